// porlen-export-icon THEMEDIR: writes the frame's icon (resource 501) into an icon theme's
// directory, for the desktop entry and the software centres: THEMEDIR/NxN/apps/porlen.png at
// every size the desktops ask for, each drawn at its size, and THEMEDIR/scalable/apps/porlen.svg.
#include <cairo-svg.h>
#include <cairo.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "icon_painter.h"
#include "resource_table.h"

static const int sizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// Makes each directory of path that is missing.
static bool makeDirectories(const std::string& path) {
  for (size_t at = 1; at <= path.size(); at++) {
    if (at < path.size() && path[at] != '/') continue;
    const std::string part = path.substr(0, at);
    if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
      std::fprintf(stderr, "porlen-export-icon: cannot make %s: %s\n", part.c_str(), std::strerror(errno));
      return false;
    }
  }
  return true;
}

static bool finish(cairo_surface_t* surface, const std::string& file, bool png) {
  cairo_status_t status = png ? cairo_surface_write_to_png(surface, file.c_str()) : CAIRO_STATUS_SUCCESS;
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "porlen-export-icon: cannot write %s: %s\n", file.c_str(), cairo_status_to_string(status));
    return false;
  }
  return true;
}

static bool paintInto(cairo_surface_t* surface, double size) {
  cairo_t* cr = cairo_create(surface);
  paintFrameIcon(cr, size);
  const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  return ok;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: porlen-export-icon THEMEDIR\n");
    return 2;
  }
  const std::string theme = argv[1];
  for (int size : sizes) {
    const std::string dir = theme + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
    if (!makeDirectories(dir)) return 1;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    if (!paintInto(surface, size) || !finish(surface, dir + "/porlen.png", true)) return 1;
  }
  const std::string dir = theme + "/scalable/apps";
  if (!makeDirectories(dir)) return 1;
  const std::string svg = dir + "/porlen.svg";
  cairo_surface_t* surface = cairo_svg_surface_create(svg.c_str(), FRAME_ICON_SIZE, FRAME_ICON_SIZE);
  cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
  if (!paintInto(surface, FRAME_ICON_SIZE) || !finish(surface, svg, false)) return 1;
  return 0;
}
