// Painting of push buttons, check boxes and radio buttons.
#include "controls/button_paint.h"

#include <algorithm>
#include <cmath>

namespace pmx::controls {

namespace {

constexpr LONG kMarkSize = 13;
constexpr LONG kMarkGap = 5;

void paintPush(cairo_t* cr, const ButtonModel& b, const MnemonicText& label, const Box& box, const Palette& p,
               const Graphics& g, const ButtonLook& look) {
  Box face = box;
  setColour(cr, p.background);
  fillBox(cr, box);
  if (b.isDefault() && !(b.style() & BS_NOBORDER)) {
    setColour(cr, p.frame);
    strokeBox(cr, box);
    face = box.inset(1);
  }
  const bool pressed = b.pressedLook();
  if (!(b.style() & BS_NOBORDER)) drawEdge(cr, p, face, pressed ? Edge::Sunken : Edge::Raised);
  const LONG shift = pressed ? 1 : 0;
  const TextExtent e = g.measure(label.display.empty() ? std::string_view("Ag") : std::string_view(label.display));
  const double x = std::floor(face.x + (face.cx - e.width) / 2.0) + shift;
  const double y = std::floor(face.y + (face.cy - e.height) / 2.0) + shift;
  cairo_save(cr);
  cairo_rectangle(cr, face.x + 2, face.y + 2, face.cx - 4, face.cy - 4);
  cairo_clip(cr);
  setColour(cr, look.enabled ? p.text : p.disabledText);
  drawMnemonicText(cr, g, x, y, label);
  cairo_restore(cr);
  if (look.focused) drawFocusRect(cr, p, face.inset(3));
}

void paintCheckMark(cairo_t* cr, const Box& m) {
  cairo_set_line_width(cr, 2);
  cairo_move_to(cr, m.x + m.cx * 0.22, m.y + m.cy * 0.52);
  cairo_line_to(cr, m.x + m.cx * 0.42, m.y + m.cy * 0.74);
  cairo_line_to(cr, m.x + m.cx * 0.80, m.y + m.cy * 0.28);
  cairo_stroke(cr);
}

void paintMarked(cairo_t* cr, const ButtonModel& b, const MnemonicText& label, const Box& box, const Palette& p,
                 const Graphics& g, const ButtonLook& look) {
  setColour(cr, p.background);
  fillBox(cr, box);
  const Box m = markBox(box);
  // The inside of the mark is the field colour at rest, the face colour while pressed or
  // highlighted; the check is drawn over either, so the two never look alike.
  const Rgb inside = b.pressedLook() ? p.shadow : p.field;
  if (b.kind() == ButtonKind::RadioButton) {
    const double r = m.cx / 2.0, cx = m.x + r, cy = m.y + r;
    setColour(cr, inside);
    cairo_arc(cr, cx, cy, r - 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1);
    setColour(cr, p.darkShadow);
    cairo_arc(cr, cx, cy, r - 0.5, 0, 2 * M_PI);
    cairo_stroke(cr);
    if (b.check()) {
      setColour(cr, look.enabled ? p.fieldText : p.disabledText);
      cairo_arc(cr, cx, cy, std::max(1.5, r * 0.42), 0, 2 * M_PI);
      cairo_fill(cr);
    }
  } else {
    setColour(cr, inside);
    fillBox(cr, m);
    drawEdge(cr, p, m, Edge::Sunken);
    setColour(cr, look.enabled ? p.fieldText : p.disabledText);
    if (b.check() == 1) paintCheckMark(cr, m);
    if (b.check() == 2) {
      setColour(cr, p.disabledText);
      fillBox(cr, m.inset(3));
    }
  }
  const LONG textX = m.right() + kMarkGap;
  const TextExtent e = g.measure(label.display.empty() ? std::string_view("Ag") : std::string_view(label.display));
  const double y = std::floor(box.y + (box.cy - e.height) / 2.0);
  cairo_save(cr);
  cairo_rectangle(cr, box.x, box.y, box.cx, box.cy);
  cairo_clip(cr);
  setColour(cr, look.enabled ? p.text : p.disabledText);
  drawMnemonicText(cr, g, textX, y, label);
  cairo_restore(cr);
  if (look.focused) {
    const Box around{textX - 2, static_cast<LONG>(y) - 1, e.width + 4, e.height + 2};
    drawFocusRect(cr, p, label.display.empty() ? m.inset(-1) : around);
  }
}

}  // namespace

Box markBox(const Box& box) {
  const LONG size = std::max<LONG>(4, std::min({kMarkSize, box.cy, box.cx}));
  return Box{box.x, box.y + (box.cy - size) / 2, size, size};
}

void paintButton(cairo_t* cr, const ButtonModel& button, std::string_view text, const Box& box, const Palette& palette,
                 const Graphics& g, const ButtonLook& look) {
  if (box.empty()) return;
  const MnemonicText label = parseMnemonic(text);
  cairo_save(cr);
  switch (button.kind()) {
    case ButtonKind::CheckBox:
    case ButtonKind::RadioButton:
    case ButtonKind::ThreeState: paintMarked(cr, button, label, box, palette, g, look); break;
    default: paintPush(cr, button, label, box, palette, g, look); break;
  }
  cairo_restore(cr);
}

}  // namespace pmx::controls
