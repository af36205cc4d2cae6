// Text with pango: the driver's own font, or a window's presentation font, measured and drawn
// the same way.
#include "text_render.h"

#include <pango/pangocairo.h>

#include <cctype>
#include <map>
#include <string>

namespace pmx::text {
namespace {

PangoFontDescription* font() {
  static PangoFontDescription* description = [] {
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, kOwnFamily);
    pango_font_description_set_size(d, kOwnPoints * PANGO_SCALE);
    return d;
  }();
  return description;
}

// Classic face names that programs ask for, mapped to the fontconfig aliases every desktop has.
std::string familyFor(const std::string& face) {
  std::string lower;
  for (char c : face) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  if (lower == "helv" || lower == "helvetica" || lower == "system proportional" || lower == "warpsans")
    return kOwnFamily;
  if (lower == "tms rmn" || lower == "times new roman" || lower == "times") return "Serif";
  if (lower == "courier" || lower == "system monospaced" || lower == "system vio") return "Monospace";
  return face;
}

// One description per font asked for. A program asks for a handful; past a bound, the
// driver's own font serves, so a stream of odd names cannot grow the table without end.
PangoFontDescription* fontFor(const FontRequest& wanted) {
  if (wanted.points <= 0 || wanted.face.empty()) return font();
  static std::map<std::pair<int, std::string>, PangoFontDescription*> cache;
  const auto key = std::make_pair(wanted.points, wanted.face);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  if (cache.size() >= 32) return font();
  PangoFontDescription* description = pango_font_description_new();
  pango_font_description_set_family(description, familyFor(wanted.face).c_str());
  pango_font_description_set_size(description, wanted.points * PANGO_SCALE);
  cache.emplace(key, description);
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

TextExtent measureText(const FontRequest& wanted, std::string_view utf8) {
  PangoLayout* layout = measuringLayout();
  pango_layout_set_font_description(layout, fontFor(wanted));
  setText(layout, utf8.empty() ? std::string_view(" ") : utf8);
  PangoRectangle logical{};
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  TextExtent extent;
  extent.width = utf8.empty() ? 0 : logical.width;
  extent.height = logical.height;
  extent.ascent = PANGO_PIXELS(pango_layout_get_baseline(layout));
  return extent;
}

std::string familyFound(const FontRequest& wanted) {
  PangoContext* context = pango_layout_get_context(measuringLayout());
  PangoFont* loaded = pango_context_load_font(context, fontFor(wanted));
  if (!loaded) return {};
  PangoFontDescription* found = pango_font_describe(loaded);
  const char* family = pango_font_description_get_family(found);
  std::string name = family ? family : "";
  pango_font_description_free(found);
  g_object_unref(loaded);
  return name;
}

void drawText(cairo_t* cr, const FontRequest& wanted, double x, double y, std::string_view utf8) {
  if (!cr || utf8.empty()) return;
  PangoLayout* layout = pango_cairo_create_layout(cr);
  pango_cairo_context_set_resolution(pango_layout_get_context(layout), 96.0);
  pango_layout_context_changed(layout);
  pango_layout_set_font_description(layout, fontFor(wanted));
  setText(layout, utf8);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout);
  g_object_unref(layout);
}

}  // namespace pmx::text
