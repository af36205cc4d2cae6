// Painting of a list box.
#include "controls/listbox_paint.h"

#include <algorithm>

namespace pmx::controls {

namespace {
constexpr LONG kTextIndent = 3;
}

void paintListBox(cairo_t* cr, const ListBoxModel& model, const ListBoxLayout& L, const Graphics& g,
                  const ListBoxLook& look) {
  const Palette& p = look.palette;
  cairo_save(cr);
  setColour(cr, p.field);
  cairo_paint(cr);
  drawEdge(cr, p, Box{0, 0, L.cx, L.cy}, Edge::Sunken);

  cairo_save(cr);
  cairo_rectangle(cr, L.rowsArea.x, L.rowsArea.y, L.rowsArea.cx, L.rowsArea.cy);
  cairo_clip(cr);
  const LONG textHeight = g.measure("Ay").height;
  const LONG last = std::min(model.count(), model.top() + L.rows + 1);
  for (LONG i = model.top(); i < last; ++i) {
    const ListItem& item = model.at(i);
    const Box row = L.row(i, model.top());
    if (item.selected) {
      setColour(cr, p.selection);
      fillBox(cr, row);
    }
    if (!look.enabled)
      setColour(cr, p.disabledText);
    else
      setColour(cr, item.selected ? p.selectionText : p.fieldText);
    g.drawText(cr, row.x + kTextIndent, row.y + (row.cy - textHeight) / 2.0, item.text);
    if (look.focused && i == model.cursor()) {
      // On a selected item the frame is drawn in the selection's text colour so that it shows.
      Palette framed = p;
      if (item.selected) framed.focus = p.selectionText;
      drawFocusRect(cr, framed, row);
    }
  }
  cairo_restore(cr);

  paintScrollBar(cr, L.scrollBar, p);
  cairo_restore(cr);
}

}  // namespace pmx::controls
