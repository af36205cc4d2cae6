// Draws premultiplied ARGB pixels: an icon scaled into a box, or a bitmap at
// its own size.
#include "controls/paint_support.h"

namespace pmx::controls {

void drawIcon(cairo_t* cr, const Graphics& graphics, HPOINTER icon, const Box& box) {
  ULONG cx = 0, cy = 0;
  const ULONG* argb = nullptr;
  if (!icon || !graphics.iconPixels || !graphics.iconPixels(icon, &cx, &cy, &argb) || !argb || cx == 0 || cy == 0)
    return;
  if (box.empty()) return;
  // The pixels are only read: cairo takes a mutable pointer but the surface is
  // never drawn to.
  cairo_surface_t* image = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(const_cast<ULONG*>(argb)), CAIRO_FORMAT_ARGB32, static_cast<int>(cx),
      static_cast<int>(cy), static_cast<int>(cx * 4));
  cairo_save(cr);
  cairo_rectangle(cr, box.x, box.y, box.cx, box.cy);
  cairo_clip(cr);
  cairo_translate(cr, box.x, box.y);
  cairo_scale(cr, static_cast<double>(box.cx) / cx, static_cast<double>(box.cy) / cy);
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(image);
}

void drawPixels(cairo_t* cr, ULONG cx, ULONG cy, const ULONG* argb, const Box& box) {
  if (!argb || cx == 0 || cy == 0 || box.empty()) return;
  cairo_surface_t* image = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(const_cast<ULONG*>(argb)), CAIRO_FORMAT_ARGB32, static_cast<int>(cx),
      static_cast<int>(cy), static_cast<int>(cx * 4));
  cairo_save(cr);
  cairo_rectangle(cr, box.x, box.y, box.cx, box.cy);
  cairo_clip(cr);
  const double x = box.x + (box.cx - static_cast<LONG>(cx)) / 2;
  const double y = box.y + (box.cy - static_cast<LONG>(cy)) / 2;
  cairo_set_source_surface(cr, image, x, y);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(image);
}

}  // namespace pmx::controls
