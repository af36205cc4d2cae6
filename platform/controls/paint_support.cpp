// The platform's text and icons for the controls' painting.
#include "controls/paint_support.h"

#include "core/paint.h"

namespace pmx::controls {

Graphics platformGraphics(const FontRequest& font) {
  Graphics g;
  // A request without a size is no font of its own: the driver's.
  const FontRequest used = font.points > 0 ? font : FontRequest{};
  g.measure = [used](std::string_view text) { return pmx::measureText(used, text); };
  g.drawText = [used](cairo_t* cr, double x, double y, std::string_view text) { pmx::drawText(cr, used, x, y, text); };
  g.iconPixels = [](HPOINTER icon, ULONG* cx, ULONG* cy, const ULONG** argb) {
    return pmx::iconPixels(icon, cx, cy, argb);
  };
  return g;
}

}  // namespace pmx::controls
