// Geometry of a list box.
#include "controls/listbox_layout.h"

#include <algorithm>

namespace pmx::controls {

namespace {
constexpr LONG kBorder = 2;  // the sunken frame
constexpr LONG kRowPad = 1;  // above and below each item's text
}  // namespace

ListBoxLayout layoutListBox(LONG cx, LONG cy, LONG textHeight, LONG count, LONG top) {
  ListBoxLayout L;
  L.cx = std::max<LONG>(0, cx);
  L.cy = std::max<LONG>(0, cy);
  L.rowHeight = std::max<LONG>(1, textHeight + 2 * kRowPad);
  const Box inside{kBorder, kBorder, std::max<LONG>(0, L.cx - 2 * kBorder), std::max<LONG>(0, L.cy - 2 * kBorder)};
  L.rows = std::max<LONG>(1, inside.cy / L.rowHeight);
  L.rowsArea = inside;
  if (count > L.rows && inside.cx > 2 * kScrollBarWidth) {
    L.rowsArea.cx -= kScrollBarWidth;
    const Box strip{L.rowsArea.right(), inside.y, kScrollBarWidth, inside.cy};
    L.scrollBar = layoutScrollBar(strip, count, L.rows, top);
  }
  return L;
}

Box ListBoxLayout::row(LONG index, LONG top) const {
  return Box{rowsArea.x, rowsArea.y + (index - top) * rowHeight, rowsArea.cx, rowHeight};
}

LONG ListBoxLayout::itemAt(LONG x, LONG y, LONG top, LONG count) const {
  if (!rowsArea.contains(x, y)) return -1;
  const LONG index = top + (y - rowsArea.y) / rowHeight;
  return index >= 0 && index < count ? index : -1;
}

}  // namespace pmx::controls
