// Pictures of top-level windows: a plain border and title bar, then the window as the core
// paints it, written as PNG.
#include <cairo.h>

#include "core/paint.h"
#include "headless/headless_state.h"

namespace headless {
namespace {

bool render(HWND hwnd, const std::string& path) {
  const TopLevelState* t = topLevel(hwnd);
  SWP swp;
  if (!t || !WinQueryWindowPos(hwnd, &swp) || swp.cx <= 0 || swp.cy <= 0) return false;
  LONG l, r, top, b;
  detail::frameExtents(hwnd, &l, &r, &top, &b);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, swp.cx, swp.cy);
  cairo_t* cr = cairo_create(surface);
  if (l || r || top || b) {
    const bool active = WinQueryActiveWindow(HWND_DESKTOP) == hwnd;
    cairo_set_source_rgb(cr, 0.55, 0.55, 0.58);
    cairo_paint(cr);
    if (active)
      cairo_set_source_rgb(cr, 0.16, 0.32, 0.62);
    else
      cairo_set_source_rgb(cr, 0.45, 0.45, 0.5);
    cairo_rectangle(cr, l, b, swp.cx - l - r, top - b);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    pmx::drawText(cr, pmx::FontRequest{}, l + 4, b + (top - b - 16) / 2.0, t->title);
  }
  cairo_save(cr);
  cairo_translate(cr, l, top);
  cairo_rectangle(cr, 0, 0, swp.cx - l - r, swp.cy - top - b);
  cairo_clip(cr);
  pmx::paintTopLevel(hwnd, cr);
  cairo_restore(cr);
  cairo_destroy(cr);
  bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}

}  // namespace

bool writePng(HWND hwnd, const std::string& path) {
  bool ok = false;
  runOnProgram([&] { ok = render(hwnd, path); });  // window procedures paint on their own thread
  return ok;
}

}  // namespace headless
