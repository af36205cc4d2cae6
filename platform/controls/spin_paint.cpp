// Geometry and painting of a spin button.
#include "controls/spin_paint.h"

#include <algorithm>

namespace pmx::controls {

namespace {

constexpr LONG kTextPad = 4;

void arrowButton(cairo_t* cr, const Palette& p, const Box& box, bool up, bool pressed, bool enabled) {
  setColour(cr, p.background);
  fillBox(cr, box);
  drawEdge(cr, p, box, pressed ? Edge::Sunken : Edge::Raised);
  setColour(cr, enabled ? p.text : p.disabledText);
  Box inner = box;
  if (pressed) {
    inner.x += 1;
    inner.y += 1;
  }
  fillArrow(cr, inner, std::max(2.0, std::min(inner.cx * 0.28, inner.cy * 0.4)), up);
}

}  // namespace

SpinLayout layoutSpinButton(LONG cx, LONG cy, bool arrows) {
  SpinLayout L;
  const LONG arrowWidth = arrows ? std::clamp<LONG>(cy * 3 / 4, 12, 18) : 0;
  L.field = Box{0, 0, std::max<LONG>(0, cx - arrowWidth), cy};
  if (arrows) {
    L.up = Box{L.field.right(), 0, arrowWidth, cy / 2};
    L.down = Box{L.field.right(), L.up.bottom(), arrowWidth, cy - L.up.cy};
  }
  return L;
}

void paintSpinButton(cairo_t* cr, const SpinButtonModel& model, const SpinLayout& L, const Graphics& g,
                     const SpinLook& look) {
  const Palette& p = look.palette;
  cairo_save(cr);
  setColour(cr, p.background);
  cairo_paint(cr);
  setColour(cr, p.field);
  fillBox(cr, L.field);
  if (look.border) drawEdge(cr, p, L.field, Edge::Sunken);

  const Box text = L.field.inset(2);
  cairo_save(cr);
  cairo_rectangle(cr, text.x, text.y, text.cx, text.cy);
  cairo_clip(cr);
  const TextExtent extent = g.measure(model.text().empty() ? std::string_view("0") : std::string_view(model.text()));
  const LONG width = model.text().empty() ? 0 : extent.width;
  double x = text.x + kTextPad;
  if ((look.justify & SPBS_JUSTCENTER) == SPBS_JUSTCENTER)
    x = text.x + (text.cx - width) / 2.0;
  else if (look.justify & SPBS_JUSTRIGHT)
    x = text.right() - kTextPad - width;
  const double y = text.y + (text.cy - extent.height) / 2.0;
  const bool showSelection = look.focused && model.replacing() && !model.text().empty();
  if (showSelection) {
    // The whole number is selected: the next digit typed replaces it.
    setColour(cr, p.selection);
    fillBox(cr, Box{static_cast<LONG>(x) - 1, static_cast<LONG>(y), width + 2, extent.height});
  }
  if (!look.enabled)
    setColour(cr, p.disabledText);
  else
    setColour(cr, showSelection ? p.selectionText : p.fieldText);
  g.drawText(cr, x, y, model.text());
  if (look.focused && !model.replacing()) {
    setColour(cr, p.fieldText);
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, x + width + 1.5, y);
    cairo_line_to(cr, x + width + 1.5, y + extent.height);
    cairo_stroke(cr);
  }
  cairo_restore(cr);

  if (!L.up.empty()) {
    arrowButton(cr, p, L.up, true, look.pressed == SpinArrow::Up, look.enabled && model.value() < model.upper());
    arrowButton(cr, p, L.down, false, look.pressed == SpinArrow::Down, look.enabled && model.value() > model.lower());
  }
  cairo_restore(cr);
}

}  // namespace pmx::controls
