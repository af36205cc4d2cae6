// Text with pango: one font for every control, measured and drawn the same way.
#include "text_render.h"

#include <pango/pangocairo.h>

namespace pmx::x11 {
namespace {

constexpr const char* kFont = "Sans 9";

PangoFontDescription* font() {
  static PangoFontDescription* description = pango_font_description_from_string(kFont);
  return description;
}

// A layout for measuring, on a context of its own at the screen resolution cairo assumes.
PangoLayout* measuringLayout() {
  static PangoLayout* layout = [] {
    PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    pango_cairo_context_set_resolution(context, 96.0);
    PangoLayout* l = pango_layout_new(context);
    g_object_unref(context);
    pango_layout_set_font_description(l, font());
    return l;
  }();
  return layout;
}

void setText(PangoLayout* layout, std::string_view utf8) {
  pango_layout_set_text(layout, utf8.data(), int(utf8.size()));
}

}  // namespace

TextExtent measureText(std::string_view utf8) {
  PangoLayout* layout = measuringLayout();
  setText(layout, utf8.empty() ? std::string_view(" ") : utf8);
  PangoRectangle logical{};
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  TextExtent extent;
  extent.width = utf8.empty() ? 0 : logical.width;
  extent.height = logical.height;
  extent.ascent = PANGO_PIXELS(pango_layout_get_baseline(layout));
  return extent;
}

void drawText(cairo_t* cr, double x, double y, std::string_view utf8) {
  if (!cr || utf8.empty()) return;
  PangoLayout* layout = pango_cairo_create_layout(cr);
  pango_cairo_context_set_resolution(pango_layout_get_context(layout), 96.0);
  pango_layout_context_changed(layout);
  pango_layout_set_font_description(layout, font());
  setText(layout, utf8);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout);
  g_object_unref(layout);
}

}  // namespace pmx::x11
