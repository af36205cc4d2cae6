// Painting of the one-line entry field.
#include "controls/entry_field_paint.h"

#include <cmath>
#include <string_view>

namespace pmx::controls {

Box entryTextArea(const Box& box, ULONG style) { return (style & ES_MARGIN) ? box.inset(3) : box.inset(1); }

void paintEntryField(cairo_t* cr, const EntryFieldModel& m, const Box& box, const Graphics& g,
                     const EntryFieldLook& look) {
  const Palette& p = look.palette;
  setColour(cr, p.field);
  fillBox(cr, box);
  if (look.style & ES_MARGIN) drawEdge(cr, p, box, Edge::Sunken);
  const Box area = entryTextArea(box, look.style);
  if (area.empty()) return;
  const LONG width = textWidth(g.measure, m.text());
  const LONG lineHeight = g.measure("Ag").height;
  double x = area.x - m.scroll();
  if (width < area.cx) {
    if (look.style & ES_CENTER)
      x = std::floor(area.x + (area.cx - width) / 2.0);
    else if (look.style & ES_RIGHT)
      x = area.right() - width;
  }
  const double y = std::floor(area.y + (area.cy - lineHeight) / 2.0);
  cairo_save(cr);
  cairo_rectangle(cr, area.x, area.y, area.cx, area.cy);
  cairo_clip(cr);
  const std::string_view text(m.text());
  const bool showSelection = look.focused && m.hasSelection();
  // The selection's band, from its start to its end.
  const LONG from = showSelection ? textWidth(g.measure, text.substr(0, m.selectionStart())) : 0;
  const LONG to = showSelection ? textWidth(g.measure, text.substr(0, m.selectionEnd())) : 0;
  if (showSelection) {
    setColour(cr, p.selection);
    fillBox(cr, Box{static_cast<LONG>(x) + from, static_cast<LONG>(y), to - from, lineHeight});
  }
  setColour(cr, look.enabled ? p.fieldText : p.disabledText);
  g.drawText(cr, x, y, text);
  if (showSelection) {
    // The selected part again, in the selection's text colour, clipped to its band.
    cairo_save(cr);
    cairo_rectangle(cr, x + from, y, to - from, lineHeight);
    cairo_clip(cr);
    setColour(cr, p.selectionText);
    g.drawText(cr, x, y, text);
    cairo_restore(cr);
  }
  if (look.focused && !m.readOnly()) {
    const double caretX = std::floor(x + textWidth(g.measure, text.substr(0, m.caret()))) + 0.5;
    setColour(cr, p.fieldText);
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, caretX, y);
    cairo_line_to(cr, caretX, y + lineHeight);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

}  // namespace pmx::controls
