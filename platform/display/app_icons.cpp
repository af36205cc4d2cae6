// Application icons from desktop entries and the hicolor icon theme.
#include "app_icons.h"

#include <cairo.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <unordered_map>

#include "driver.h"

namespace pmx::text {

namespace {

constexpr size_t kMaxDesktopEntryBytes = 64 * 1024;
constexpr size_t kMaxPngBytes = 1024 * 1024;
constexpr uint32_t kMaxPngSide = 1024;
constexpr size_t kMaxNameBytes = 255;        // a file name's length
constexpr size_t kMaxEntriesScanned = 4096;  // desktop entries read per directory for StartupWMClass
constexpr size_t kMaxIdsRemembered = 4096;   // application ids whose answer is kept
constexpr int kAppIconSize = 40;             // SV_CXICON

// A name that stays one file name inside the directory it is looked up in: no '/', no control
// characters, not "." or "..", not longer than a file name.
bool isPlainName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameBytes || name == "." || name == "..") return false;
  for (unsigned char c : name)
    if (c == '/' || c < 0x20 || c == 0x7f) return false;
  return true;
}

bool endsWithNoCase(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && strncasecmp(s.data() + s.size() - tail.size(), tail.data(), tail.size()) == 0;
}

// A regular file's bytes, at most `limit` of them; false for anything else (a fifo is never
// waited on, a device never read) and for a longer file.
bool readSmallFile(const std::string& path, size_t limit, std::string* out) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0 && size_t(st.st_size) <= limit;
  if (ok) {
    out->resize(limit + 1);
    size_t got = 0;
    for (ssize_t n; got < out->size() && (n = read(fd, out->data() + got, out->size() - got)) != 0;) {
      if (n < 0) {
        ok = false;
        break;
      }
      got += size_t(n);
    }
    out->resize(got);
    ok = ok && got <= limit;  // grown since fstat: not read further
  }
  close(fd);
  return ok;
}

bool isRegularFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), R_OK) == 0;
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The value of `key` (no locale) in the [Desktop Entry] group; empty when it has none.
std::string desktopEntryValue(std::string_view text, std::string_view key) {
  bool inEntry = false;
  while (!text.empty()) {
    const size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = trimmed(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      inEntry = line == "[Desktop Entry]";
      continue;
    }
    const size_t equals = line.find('=');
    if (!inEntry || equals == std::string_view::npos) continue;
    if (trimmed(line.substr(0, equals)) == key) return std::string(trimmed(line.substr(equals + 1)));
  }
  return "";
}

// What the applications/ folders say, for the ids no entry is named after: each entry's
// StartupWMClass and Icon, in the order the directories come (file names sorted in each).
struct WindowClassIcon {
  std::string windowClass, icon;
};
std::vector<WindowClassIcon> readWindowClasses(const IconPlaces& places) {
  std::vector<WindowClassIcon> found;
  for (const std::string& dir : places.dataDirs) {
    const std::string applications = dir + "/applications";
    DIR* d = opendir(applications.c_str());
    if (!d) continue;
    std::vector<std::string> names;
    while (dirent* e = readdir(d)) {
      if (names.size() >= kMaxEntriesScanned) break;
      if (isPlainName(e->d_name) && endsWithNoCase(e->d_name, ".desktop")) names.push_back(e->d_name);
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
      std::string text;
      if (!readSmallFile(applications + "/" + name, kMaxDesktopEntryBytes, &text)) continue;
      std::string windowClass = desktopEntryValue(text, "StartupWMClass");
      if (!windowClass.empty()) found.push_back({std::move(windowClass), desktopEntryValue(text, "Icon")});
    }
  }
  return found;
}

// The applications/ folders are read for window classes once per set of places.
struct WindowClasses {
  bool read = false;
  std::string places;
  std::vector<WindowClassIcon> entries;
};
WindowClasses& windowClasses() {
  static auto* w = new WindowClasses;
  return *w;
}

const std::vector<WindowClassIcon>& windowClassesOf(const IconPlaces& places) {
  WindowClasses& w = windowClasses();
  std::string key;
  for (const std::string& dir : places.dataDirs) key += dir + '\n';
  if (!w.read || key != w.places) {
    w.entries = readWindowClasses(places);
    w.places = key;
    w.read = true;
  }
  return w.entries;
}

// The Icon= value of the application's desktop entry: the one named after the id in the first
// directory that has it, else one whose StartupWMClass is the id. Empty when none says.
std::string iconOfApplication(const IconPlaces& places, std::string_view appId) {
  const std::string file = std::string(appId) + ".desktop";
  for (const std::string& dir : places.dataDirs) {
    std::string text;
    if (readSmallFile(dir + "/applications/" + file, kMaxDesktopEntryBytes, &text))
      return desktopEntryValue(text, "Icon");
  }
  for (const WindowClassIcon& w : windowClassesOf(places))
    if (w.windowClass == appId) return w.icon;
  return "";
}

// The hicolor theme's PNG of `name` nearest `size` (of two as near, the larger), in the base
// directories in their order (~/.icons, then each data directory's icons/); else pixmaps/.
std::string themeIconFile(const IconPlaces& places, const std::string& name, int size) {
  std::vector<std::string> bases;
  if (!places.home.empty()) bases.push_back(places.home + "/.icons");
  for (const std::string& dir : places.dataDirs) bases.push_back(dir + "/icons");
  std::string best;
  int bestSide = 0;
  for (const std::string& base : bases) {
    const std::string theme = base + "/hicolor";
    DIR* d = opendir(theme.c_str());
    if (!d) continue;
    while (dirent* e = readdir(d)) {
      int w = 0, h = 0, used = 0;
      // Only "NxN": scaled (@2) and scalable folders are left alone.
      if (sscanf(e->d_name, "%dx%d%n", &w, &h, &used) != 2 || e->d_name[used] != '\0' || w != h || w <= 0 ||
          w > int(kMaxPngSide))
        continue;
      const int distance = std::abs(w - size), bestDistance = std::abs(bestSide - size);
      if (!best.empty() && (distance > bestDistance || (distance == bestDistance && w <= bestSide))) continue;
      const std::string path = theme + "/" + e->d_name + "/apps/" + name + ".png";
      if (!isRegularFile(path)) continue;
      best = path;
      bestSide = w;
    }
    closedir(d);
  }
  if (!best.empty()) return best;
  for (const std::string& dir : places.dataDirs) {
    const std::string path = dir + "/pixmaps/" + name + ".png";
    if (isRegularFile(path)) return path;
  }
  return "";
}

uint32_t bigEndian32(const unsigned char* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

struct PngReader {
  const std::string* bytes;
  size_t at = 0;
};
cairo_status_t readPng(void* closure, unsigned char* data, unsigned int length) {
  auto* r = static_cast<PngReader*>(closure);
  if (r->bytes->size() - r->at < length) return CAIRO_STATUS_READ_ERROR;
  memcpy(data, r->bytes->data() + r->at, length);
  r->at += length;
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

IconPlaces iconPlacesFromEnvironment() {
  IconPlaces places;
  const char* home = getenv("HOME");
  if (home && home[0] == '/') places.home = home;
  auto addList = [&places](std::string_view list) {
    while (!list.empty()) {
      const size_t end = std::min(list.find(':'), list.size());
      std::string dir(list.substr(0, end));
      list.remove_prefix(std::min(end + 1, list.size()));
      while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
      if (!dir.empty() && dir[0] == '/' &&
          std::find(places.dataDirs.begin(), places.dataDirs.end(), dir) == places.dataDirs.end())
        places.dataDirs.push_back(std::move(dir));
    }
  };
  const char* dataHome = getenv("XDG_DATA_HOME");
  if (dataHome && dataHome[0] == '/')
    addList(dataHome);
  else if (!places.home.empty())
    addList(places.home + "/.local/share");
  const char* dataDirs = getenv("XDG_DATA_DIRS");
  addList(dataDirs && *dataDirs ? dataDirs : "/usr/local/share:/usr/share");
  return places;
}

std::string findAppIconFile(const IconPlaces& places, std::string_view appId, int size) {
  if (!isPlainName(appId)) return "";
  const std::string icon = iconOfApplication(places, appId);
  if (icon.empty()) return "";
  if (icon[0] == '/') {
    // A path of its own: the desktop entry is the user's or the system's, so it is taken
    // wherever it points, if it is a PNG file that can be read.
    return endsWithNoCase(icon, ".png") && isRegularFile(icon) ? icon : "";
  }
  std::string name = icon;
  for (const char* extension : {".png", ".svg", ".xpm"})
    if (endsWithNoCase(name, extension)) name.resize(name.size() - strlen(extension));
  if (!isPlainName(name)) return "";
  return themeIconFile(places, name, size);
}

std::vector<uint32_t> loadPngIcon(const std::string& path, int size) {
  std::string bytes;
  if (size <= 0 || !readSmallFile(path, kMaxPngBytes, &bytes)) return {};
  // The header's size before cairo decodes: a small file may claim a picture of gigabytes.
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() < 33 || memcmp(p, "\x89PNG\r\n\x1a\n", 8) != 0 || memcmp(p + 12, "IHDR", 4) != 0) return {};
  const uint32_t width = bigEndian32(p + 16), height = bigEndian32(p + 20);
  if (width == 0 || height == 0 || width > kMaxPngSide || height > kMaxPngSide) return {};
  PngReader reader{&bytes};
  cairo_surface_t* source = cairo_image_surface_create_from_png_stream(readPng, &reader);
  if (cairo_surface_status(source) != CAIRO_STATUS_SUCCESS || cairo_image_surface_get_width(source) != int(width) ||
      cairo_image_surface_get_height(source) != int(height)) {
    cairo_surface_destroy(source);
    return {};
  }
  std::vector<uint32_t> out = squarePicture(source, size);
  cairo_surface_destroy(source);
  return out;
}

std::vector<uint32_t> squarePicture(cairo_surface_t* source, int size) {
  const int width = cairo_image_surface_get_width(source), height = cairo_image_surface_get_height(source);
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(target);
  const double scale = double(size) / double(std::max(width, height));
  cairo_translate(cr, (size - width * scale) / 2.0, (size - height * scale) / 2.0);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, source, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_rectangle(cr, 0, 0, width, height);
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_surface_flush(target);
  std::vector<uint32_t> out(size_t(size) * size);
  const unsigned char* pels = cairo_image_surface_get_data(target);
  const int stride = cairo_image_surface_get_stride(target);
  for (int y = 0; y < size; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(pels + size_t(y) * stride);
    std::copy(row, row + size, out.begin() + size_t(y) * size);
  }
  cairo_surface_destroy(target);
  return out;
}

std::vector<uint32_t> genericProgramPicture(int size) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  const double unit = size / 40.0;
  cairo_scale(cr, unit, unit);
  // A window of 32 x 26 with a title bar, centred, as a program's window is drawn at this size.
  cairo_rectangle(cr, 4.5, 7.5, 31, 25);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0.25, 0.25, 0.3);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_rectangle(cr, 5, 8, 30, 6);
  cairo_set_source_rgb(cr, 0.2, 0.35, 0.65);
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  std::vector<uint32_t> out(size_t(size) * size);
  const unsigned char* bytes = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < size; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(bytes + size_t(y) * stride);
    std::copy(row, row + size, out.begin() + size_t(y) * size);
  }
  cairo_surface_destroy(surface);
  return out;
}

namespace {

// Looked up with a string_view on every refresh: no string is made for an id already known.
struct IdHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct AppIcons {
  std::unordered_map<std::string, HPOINTER, IdHash, std::equal_to<>> byId;
  std::unordered_map<std::string, HPOINTER> byFile;  // one handle per picture file, kept for the run
  HPOINTER generic = NULLHANDLE;
};
AppIcons& appIcons() {
  static auto* a = new AppIcons;
  return *a;
}

}  // namespace

HPOINTER appIcon(std::string_view appId) {
  AppIcons& a = appIcons();
  if (auto it = a.byId.find(appId); it != a.byId.end()) return it->second;
  // Ids are other programs' words: a program that makes up new ones endlessly costs a look-up
  // each, never unbounded memory.
  if (a.byId.size() >= kMaxIdsRemembered) a.byId.clear();
  HPOINTER icon = NULLHANDLE;
  const std::string file = findAppIconFile(iconPlacesFromEnvironment(), appId, kAppIconSize);
  if (!file.empty()) {
    if (auto it = a.byFile.find(file); it != a.byFile.end()) {
      icon = it->second;
    } else {
      const std::vector<uint32_t> pels = loadPngIcon(file, kAppIconSize);
      if (!pels.empty()) icon = pmx::createIcon(kAppIconSize, kAppIconSize, pels.data());
      a.byFile[file] = icon;
    }
  }
  a.byId.emplace(std::string(appId), icon);
  return icon;
}

HPOINTER genericAppIcon() {
  AppIcons& a = appIcons();
  if (a.generic == NULLHANDLE) {
    const std::vector<uint32_t> pels = genericProgramPicture(kAppIconSize);
    a.generic = pmx::createIcon(kAppIconSize, kAppIconSize, pels.data());
  }
  return a.generic;
}

void forgetAppIcons() {
  appIcons().byId.clear();
  appIcons().byFile.clear();
  windowClasses().read = false;
}

}  // namespace pmx::text
