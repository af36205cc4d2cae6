// Window icons: the picture of a window at 40 pels, from _NET_WM_ICON or from the WM_HINTS icon
// pixmap and mask, and the one copy of each picture that every window showing it shares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pm/pm.h"

namespace pmx::x11 {

inline constexpr int kIconSize = 40;

// `data` is the property as 32-bit items: images of width, height and width x height
// non-premultiplied ARGB pixels, one after another. Returns `size` x `size` premultiplied ARGB
// pixels, rows top first, made from the image whose larger side is nearest `size` (the larger
// image on a tie), scaled with its aspect kept and centred; empty when the data holds no
// well-formed image.
std::vector<uint32_t> iconFromNetWmIcon(const uint32_t* data, size_t count, int size = kIconSize);

// The picture shown for a window that offers none: a small window with a title bar.
std::vector<uint32_t> genericProgramIcon(int size = kIconSize);

// ---- Shared icon handles. Windows of one program usually carry the same picture, so each
// distinct picture is one platform icon handle, counted by the windows that hold it.

// A handle for `pixels` (kIconSize squared, premultiplied ARGB), taking one reference: the
// handle already made for the same pixels, or a new one. NULLHANDLE when none can be made.
HPOINTER acquireIcon(const std::vector<uint32_t>& pixels);
// Gives one reference back; the handle is destroyed with its last one.
void releaseIcon(HPOINTER icon);
// Handles alive in the cache (for tests and benchmarks).
size_t sharedIconCount();

}  // namespace pmx::x11
