// Painting of the container's views.
#include "controls/container_paint.h"

#include <algorithm>
#include <cstring>

namespace pmx::controls {

namespace {

struct Colours {
  static constexpr double text[3] = {0, 0, 0};
  static constexpr double selected[3] = {0.16, 0.36, 0.72};
  static constexpr double selectedText[3] = {1, 1, 1};
  static constexpr double separator[3] = {0.70, 0.70, 0.70};
  static constexpr double heading[3] = {0.92, 0.92, 0.92};
  static constexpr double bar[3] = {0.80, 0.80, 0.80};
  static constexpr double thumb[3] = {0.55, 0.55, 0.55};
};

void colour(cairo_t* cr, const double (&c)[3]) { setColour(cr, c[0], c[1], c[2]); }

void clipTo(cairo_t* cr, const Box& box) {
  cairo_rectangle(cr, box.x, box.y, box.cx, box.cy);
  cairo_clip(cr);
}

void line(cairo_t* cr, double x0, double y0, double x1, double y1) {
  cairo_set_line_width(cr, 1);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_stroke(cr);
}

void cursorFrame(cairo_t* cr, const Box& box) {
  const double dash[] = {1, 1};
  cairo_save(cr);
  cairo_set_dash(cr, dash, 2, 0);
  cairo_set_line_width(cr, 1);
  setColour(cr, 0, 0, 0);
  cairo_rectangle(cr, box.x + 0.5, box.y + 0.5, box.cx - 1, box.cy - 1);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Text aligned in a cell by CFA_LEFT/CFA_RIGHT/CFA_CENTER and CFA_TOP/CFA_VCENTER/CFA_BOTTOM.
void alignedText(cairo_t* cr, const Graphics& g, const Box& cell, ULONG flags, const std::string& text) {
  if (text.empty()) return;
  const TextExtent extent = g.measure(text);
  double x = cell.x + kCellPadX;
  if (flags & CFA_RIGHT)
    x = cell.right() - kCellPadX - extent.width;
  else if (flags & CFA_CENTER)
    x = cell.x + (cell.cx - extent.width) / 2.0;
  double y = cell.y + (cell.cy - extent.height) / 2.0;
  if (flags & CFA_TOP)
    y = cell.y + kRowPadY;
  else if (flags & CFA_BOTTOM)
    y = cell.bottom() - kRowPadY - extent.height;
  drawTextInRow(cr, g, cell.y, cell.cy, x, y, text);
}

void paintScrollBar(cairo_t* cr, const Box& track, const Box& thumb, bool vertical) {
  if (track.empty()) return;
  colour(cr, Colours::bar);
  fillBox(cr, track);
  if (thumb.empty()) return;
  colour(cr, Colours::thumb);
  if (vertical)
    fillBox(cr, Box{thumb.x + 2, thumb.y, thumb.cx - 4, thumb.cy});
  else
    fillBox(cr, Box{thumb.x, thumb.y + 2, thumb.cx, thumb.cy - 4});
}

void paintDetails(cairo_t* cr, const ContainerData& data, const ContainerLayout& L, const Graphics& g, bool focused) {
  const auto& records = data.records();
  const Box headings{0, L.data.y - L.headingHeight, L.data.cx, L.headingHeight};
  for (int p = 0; p < L.paneCount; ++p) {
    const PaneGeometry& pane = L.panes[p];
    if (pane.width <= 0) continue;
    cairo_save(cr);
    clipTo(cr, Box{pane.x, headings.y, pane.width, L.data.bottom() - headings.y});
    if (L.headingHeight > 0) {
      colour(cr, Colours::heading);
      fillBox(cr, Box{pane.x, headings.y, pane.width, headings.cy});
      for (const ColumnGeometry& column : L.columns) {
        if (column.pane != p) continue;
        const Box cell{L.columnWindowX(column), headings.y, column.width, headings.cy};
        const FIELDINFO& field = *column.field;
        if (!(field.flTitle & CFA_BITMAPORICON) && field.pTitleData) {
          colour(cr, Colours::text);
          alignedText(
              cr, g, cell, field.flTitle,
              std::string(static_cast<PCSZ>(field.pTitleData), strnlen(static_cast<PCSZ>(field.pTitleData), 256)));
        }
        colour(cr, Colours::separator);
        if (field.flData & CFA_HORZSEPARATOR) line(cr, cell.x, cell.bottom() - 0.5, cell.right(), cell.bottom() - 0.5);
        if (field.flData & CFA_SEPARATOR) line(cr, cell.right() - 0.5, cell.y, cell.right() - 0.5, cell.bottom());
      }
    }
    cairo_restore(cr);

    cairo_save(cr);
    clipTo(cr, Box{pane.x, L.data.y, pane.width, L.data.cy});
    for (size_t i = 0; i < L.shown.size(); ++i) {
      const Box row = L.recordBox(i);
      if (row.bottom() <= L.data.y || row.y >= L.data.bottom()) continue;
      const RECORDCORE* record = L.shown[i];
      const bool selected = record->flRecordAttr & CRA_SELECTED;
      if (selected) {
        colour(cr, Colours::selected);
        fillBox(cr, Box{pane.x - pane.scrollX, row.y, std::max(pane.contentWidth, pane.width + pane.scrollX), row.cy});
      }
      for (const ColumnGeometry& column : L.columns) {
        if (column.pane != p) continue;
        const Box cell{L.columnWindowX(column), row.y, column.width, row.cy};
        const FIELDINFO& field = *column.field;
        const size_t bytes = records.allocationSize(record);
        if (field.flData & CFA_BITMAPORICON) {
          const LONG side = std::min(cell.cx, cell.cy) - 2;
          drawIcon(cr, g, columnIcon(field, record, bytes), Box{cell.x + (cell.cx - side) / 2, cell.y + 1, side, side});
        } else {
          colour(cr, selected ? Colours::selectedText : Colours::text);
          alignedText(cr, g, cell, field.flData, columnText(field, record, bytes));
        }
      }
      if (focused && (record->flRecordAttr & CRA_CURSORED))
        cursorFrame(cr, Box{pane.x, row.y, std::min(pane.width, pane.contentWidth - pane.scrollX), row.cy});
    }
    colour(cr, Colours::separator);
    for (const ColumnGeometry& column : L.columns) {
      if (column.pane != p || !(column.field->flData & CFA_SEPARATOR)) continue;
      const double x = L.columnWindowX(column) + column.width - 0.5;
      line(cr, x, L.data.y, x, std::min(L.data.bottom(), L.data.y + L.contentHeight - L.scrollY));
    }
    cairo_restore(cr);
  }
  if (!L.splitBar.empty()) {
    colour(cr, Colours::bar);
    fillBox(cr, L.splitBar);
    colour(cr, Colours::thumb);
    line(cr, L.splitBar.x + 0.5, L.splitBar.y, L.splitBar.x + 0.5, L.splitBar.bottom());
    line(cr, L.splitBar.right() - 0.5, L.splitBar.y, L.splitBar.right() - 0.5, L.splitBar.bottom());
  }
}

void paintIcons(cairo_t* cr, const ContainerLayout& L, const Graphics& g, bool focused) {
  cairo_save(cr);
  clipTo(cr, L.data);
  const LONG dx = L.panes[0].x - L.panes[0].scrollX, dy = L.data.y - L.scrollY;
  const auto toWindow = [&](const Box& b) { return Box{b.x + dx, b.y + dy, b.cx, b.cy}; };
  for (size_t i = 0; i < L.shown.size(); ++i) {
    const Box cell = toWindow(L.cells[i]);
    if (cell.bottom() <= L.data.y || cell.y >= L.data.bottom()) continue;
    const RECORDCORE* record = L.shown[i];
    const bool selected = record->flRecordAttr & CRA_SELECTED;
    const Box icon = toWindow(L.iconBoxes[i]);
    drawIcon(cr, g, record->hptrIcon, icon);
    if (selected) {
      cairo_set_source_rgba(cr, Colours::selected[0], Colours::selected[1], Colours::selected[2], 0.35);
      fillBox(cr, icon);
    }
    const Box text = toWindow(L.textBoxes[i]);
    LONG y = text.y;
    for (const std::string& textLine : L.textLines[i]) {
      const TextExtent extent = g.measure(textLine);
      const double x = cell.x + (cell.cx - extent.width) / 2.0;
      if (selected) {
        colour(cr, Colours::selected);
        fillBox(cr, Box{static_cast<LONG>(x) - 2, y, extent.width + 4, L.lineHeight});
      }
      colour(cr, selected ? Colours::selectedText : Colours::text);
      drawTextInRow(cr, g, y, L.lineHeight, x, y, textLine);
      y += L.lineHeight;
    }
    if (focused && (record->flRecordAttr & CRA_CURSORED)) cursorFrame(cr, cell);
  }
  cairo_restore(cr);
}

void paintList(cairo_t* cr, const ContainerLayout& L, const Graphics& g, bool focused) {
  cairo_save(cr);
  clipTo(cr, L.data);
  for (size_t i = 0; i < L.shown.size(); ++i) {
    const Box row = L.recordBox(i);
    if (row.bottom() <= L.data.y || row.y >= L.data.bottom()) continue;
    const RECORDCORE* record = L.shown[i];
    const bool selected = record->flRecordAttr & CRA_SELECTED;
    LONG x = row.x;
    if (L.view == ContainerView::Name) {
      drawIcon(cr, g, record->hptrMiniIcon ? record->hptrMiniIcon : record->hptrIcon,
               Box{x + 1, row.y + 1, row.cy - 2, row.cy - 2});
      x += row.cy;
    }
    PCSZ text = L.view == ContainerView::Name ? record->pszName : record->pszText;
    if (selected) {
      colour(cr, Colours::selected);
      fillBox(cr, Box{x, row.y, row.right() - x, row.cy});
    }
    colour(cr, selected ? Colours::selectedText : Colours::text);
    if (text)
      drawTextInRow(cr, g, row.y, row.cy, x + kCellPadX, row.y + kRowPadY, std::string(text, strnlen(text, 4096)));
    if (focused && (record->flRecordAttr & CRA_CURSORED)) cursorFrame(cr, row);
  }
  cairo_restore(cr);
}

}  // namespace

void paintContainer(cairo_t* cr, const ContainerData& data, ContainerGeometry& geometry, const Graphics& g,
                    bool focused) {
  const ContainerLayout& L = geometry.layout();
  cairo_save(cr);
  setColour(cr, 1, 1, 1);
  cairo_paint(cr);
  const CNRINFO& info = data.info();
  if (!L.title.empty()) {
    if (info.pszCnrTitle) {
      std::string title(info.pszCnrTitle, strnlen(info.pszCnrTitle, 4096));
      ULONG align = CFA_LEFT;
      if (info.flWindowAttr & CA_TITLECENTER)
        align = CFA_CENTER;
      else if (info.flWindowAttr & CA_TITLERIGHT)
        align = CFA_RIGHT;
      colour(cr, Colours::text);
      alignedText(cr, g, L.title, align | CFA_VCENTER, title);
    }
    if (info.flWindowAttr & CA_TITLESEPARATOR) {
      colour(cr, Colours::separator);
      line(cr, 0, L.title.bottom() - 0.5, L.windowCx, L.title.bottom() - 0.5);
    }
  }
  switch (L.view) {
    case ContainerView::Details: paintDetails(cr, data, L, g, focused); break;
    case ContainerView::Icon: paintIcons(cr, L, g, focused); break;
    default: paintList(cr, L, g, focused); break;
  }
  paintScrollBar(cr, L.verticalScrollBar, L.verticalThumb(), true);
  if (!L.horizontalScrollBars.empty()) {
    for (int p = 0; p < L.paneCount; ++p) paintScrollBar(cr, L.horizontalTrack(p), L.horizontalThumb(p), false);
  }
  cairo_restore(cr);
}

}  // namespace pmx::controls
