// Geometry of a list box: a sunken border, rows of one text line each, and a vertical scroll bar
// at the right when the items do not all fit. Window pels, top-left origin, y down.
#pragma once

#include "controls/scroll_bar.h"

namespace pmx::controls {

struct ListBoxLayout {
  LONG cx = 0, cy = 0;
  Box rowsArea;  // inside the border, left of the scroll bar
  LONG rowHeight = 1;
  LONG rows = 1;  // whole rows that fit (at least one)
  ScrollBarGeometry scrollBar;

  // The box of the item `index` while `top` is the first visible one (it may lie outside).
  Box row(LONG index, LONG top) const;
  // The item under a point, or -1.
  LONG itemAt(LONG x, LONG y, LONG top, LONG count) const;
};

ListBoxLayout layoutListBox(LONG cx, LONG cy, LONG textHeight, LONG count, LONG top);

}  // namespace pmx::controls
