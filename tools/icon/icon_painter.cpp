#include "icon_painter.h"

#include <cmath>

#include "resource_table.h"

static void shapePath(cairo_t* cr, const FRAMEICONSHAPE& s) {
  if (s.radius == 0) {
    cairo_rectangle(cr, s.x0, s.y0, s.x1 - s.x0, s.y1 - s.y0);
    return;
  }
  const double r = s.radius;
  cairo_new_sub_path(cr);
  cairo_arc(cr, s.x1 - r, s.y0 + r, r, -M_PI / 2, 0);
  cairo_arc(cr, s.x1 - r, s.y1 - r, r, 0, M_PI / 2);
  cairo_arc(cr, s.x0 + r, s.y1 - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, s.x0 + r, s.y0 + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void paintFrameIcon(cairo_t* cr, double size) {
  ULONG count = 0;
  const FRAMEICONSHAPE* shapes = frameIconShapes(&count);
  cairo_save(cr);
  cairo_scale(cr, size / FRAME_ICON_SIZE, size / FRAME_ICON_SIZE);
  for (ULONG i = 0; i < count; i++) {
    const ULONG argb = shapes[i].argb;
    cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
                          ((argb >> 24) & 0xFF) / 255.0);
    shapePath(cr, shapes[i]);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}
