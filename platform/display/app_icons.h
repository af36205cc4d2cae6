// An application's icon found from its application id, as desktops find it: the desktop entry
// named after the id (or whose StartupWMClass is the id) in the data directories' applications/,
// its Icon= key, then that icon in the hicolor theme (the PNG of the size nearest the one asked
// for) or in pixmaps/. Everything read is another program's word: the id and the Icon= value
// never name a path outside the icon directories (an absolute Icon= path excepted, which must be
// a regular readable PNG file), files are read up to a bound, and a PNG is decoded with cairo only
// after its header gives a sane size. PNG only: no SVG. And the generic picture of a window that
// has no icon of its own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pm/pm.h"

typedef struct _cairo_surface cairo_surface_t;

namespace pmx::text {

// Where icons are looked for: $XDG_DATA_HOME (default ~/.local/share) first, then each of
// $XDG_DATA_DIRS (default /usr/local/share, /usr/share); relative entries are ignored, as the
// base directory rules say. `home` for ~/.icons.
struct IconPlaces {
  std::vector<std::string> dataDirs;
  std::string home;
};
IconPlaces iconPlacesFromEnvironment();

// The PNG file of the application's icon nearest `size` pels, or empty when there is none.
std::string findAppIconFile(const IconPlaces& places, std::string_view appId, int size);

// A PNG file's picture scaled into `size` x `size` premultiplied ARGB pels (rows top first,
// centred, aspect kept); empty when the file is not a readable regular file of at most 1 MiB
// holding a PNG of at most 1024 x 1024 pels.
std::vector<uint32_t> loadPngIcon(const std::string& path, int size);

// The icon handle of an application id (SV_CXICON pels), or 0 when it has none. Looked up once
// per id for the process (places from the environment), and one handle per icon file.
HPOINTER appIcon(std::string_view appId);
// The picture shown for a window that offers none: a small window with a title bar, `size` x
// `size` premultiplied ARGB pels; and one icon handle of it (SV_CXICON pels) for the process.
std::vector<uint32_t> genericProgramPicture(int size);

// An image surface scaled, keeping its proportions, into the middle of a square of `size` pels:
// premultiplied ARGB, row by row. The icons of every source end in this one form.
std::vector<uint32_t> squarePicture(cairo_surface_t* source, int size);
HPOINTER genericAppIcon();
// Forgets what appIcon found (its handles stay valid): for tests that change the files.
void forgetAppIcons();

}  // namespace pmx::text
