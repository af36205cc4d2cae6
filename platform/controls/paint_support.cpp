// The platform's text and icons for the controls' painting.
#include "controls/paint_support.h"

#include "core/paint.h"

namespace pmx::controls {

Graphics platformGraphics(const FontRequest& font) {
  Graphics g;
  if (font.points > 0) {
    g.measure = [font](std::string_view text) { return pmx::measureText(font, text); };
    g.drawText = [font](cairo_t* cr, double x, double y, std::string_view text) {
      pmx::drawText(cr, font, x, y, text);
    };
  } else {
    g.measure = [](std::string_view text) { return pmx::measureText(text); };
    g.drawText = [](cairo_t* cr, double x, double y, std::string_view text) { pmx::drawText(cr, x, y, text); };
  }
  g.iconPixels = [](HPOINTER icon, ULONG* cx, ULONG* cy, const ULONG** argb) {
    return pmx::iconPixels(icon, cx, cy, argb);
  };
  return g;
}

}  // namespace pmx::controls
