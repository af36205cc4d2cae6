// Lays out the container's views: the details view's columns, panes and rows, the icon view's
// flowed cells, the name and text views' rows, and where the scroll bars go.
#include "controls/container_layout.h"

#include <algorithm>
#include <cstring>

namespace pmx::controls {

namespace {

constexpr size_t kMaxFieldText = 4096;

template <typename T> bool readField(const RECORDCORE* record, size_t recordBytes, ULONG offset, T* out) {
  if (!record || offset > recordBytes || recordBytes - offset < sizeof(T)) return false;
  std::memcpy(out, reinterpret_cast<const char*>(record) + offset, sizeof(T));
  return true;
}

std::string boundedString(PCSZ text) {
  if (!text) return {};
  return std::string(text, strnlen(text, kMaxFieldText));
}

std::string recordText(const RECORDCORE* record, ContainerView view) {
  switch (view) {
    case ContainerView::Icon: return boundedString(record->pszIcon);
    case ContainerView::Name: return boundedString(record->pszName);
    case ContainerView::Text: return boundedString(record->pszText);
    case ContainerView::Details: break;
  }
  return {};
}

}  // namespace

ContainerView viewOf(ULONG attr) {
  if (attr & CV_DETAIL) return ContainerView::Details;
  if (attr & CV_ICON) return ContainerView::Icon;
  if (attr & CV_NAME) return ContainerView::Name;
  if (attr & (CV_TEXT | CV_TREE)) return ContainerView::Text;
  return ContainerView::Icon;
}

std::string columnText(const FIELDINFO& field, const RECORDCORE* record, size_t recordBytes) {
  if (field.flData & CFA_STRING) {
    PSZ text = nullptr;
    return readField(record, recordBytes, field.offStruct, &text) ? boundedString(text) : std::string();
  }
  if (field.flData & CFA_ULONG) {
    ULONG value = 0;
    return readField(record, recordBytes, field.offStruct, &value) ? std::to_string(value) : std::string();
  }
  return {};
}

HPOINTER columnIcon(const FIELDINFO& field, const RECORDCORE* record, size_t recordBytes) {
  HPOINTER icon = NULLHANDLE;
  if (!(field.flData & CFA_BITMAPORICON)) return NULLHANDLE;
  return readField(record, recordBytes, field.offStruct, &icon) ? icon : NULLHANDLE;
}

Box ContainerLayout::recordBox(size_t index) const {
  const Box& cell = cells[index];
  if (view == ContainerView::Icon) {
    return Box{panes[0].x + cell.x - panes[0].scrollX, data.y + cell.y - scrollY, cell.cx, cell.cy};
  }
  if (view == ContainerView::Details) return Box{data.x, data.y + cell.y - scrollY, data.cx, cell.cy};
  return Box{panes[0].x + cell.x - panes[0].scrollX, data.y + cell.y - scrollY, cell.cx, cell.cy};
}

LONG ContainerLayout::columnWindowX(const ColumnGeometry& column) const {
  const PaneGeometry& pane = panes[column.pane];
  return pane.x + column.x - pane.scrollX;
}

LONG ContainerLayout::maxScrollY() const { return std::max<LONG>(0, contentHeight - data.cy); }

LONG ContainerLayout::maxScrollX(int pane) const {
  if (pane < 0 || pane >= paneCount) return 0;
  return std::max<LONG>(0, panes[pane].contentWidth - panes[pane].width);
}

Box scrollThumb(const Box& track, LONG content, LONG visible, LONG offset, bool vertical) {
  const LONG length = vertical ? track.cy : track.cx;
  if (track.empty() || content <= 0 || length <= 0) return Box{};
  const LONG thumbLength =
      std::min(length, std::max<LONG>(kMinThumbLength, length * std::min(visible, content) / content));
  const LONG range = content - visible;
  const LONG travel = length - thumbLength;
  LONG start = 0;
  if (range > 0) {
    const LONG at = std::clamp<LONG>(offset, 0, range);
    start = travel * at / range;
    // The thumb touches an end of the track only at that end of the content, so that a press
    // beside it can always page the rest of the way.
    if (travel >= 2) start = std::clamp<LONG>(start, at > 0 ? 1 : 0, at < range ? travel - 1 : travel);
  }
  return vertical ? Box{track.x, track.y + start, track.cx, thumbLength}
                  : Box{track.x + start, track.y, thumbLength, track.cy};
}

Box ContainerLayout::verticalThumb() const {
  return scrollThumb(verticalScrollBar, contentHeight, data.cy, scrollY, true);
}

Box ContainerLayout::horizontalTrack(int pane) const {
  if (pane < 0 || pane >= paneCount || horizontalScrollBars.empty()) return Box{};
  return Box{panes[pane].x, horizontalScrollBars.y, panes[pane].width, horizontalScrollBars.cy};
}

Box ContainerLayout::horizontalThumb(int pane) const {
  if (pane < 0 || pane >= paneCount || !panes[pane].needsScrollBar) return Box{};
  return scrollThumb(horizontalTrack(pane), panes[pane].contentWidth, panes[pane].width, panes[pane].scrollX, false);
}

namespace {

struct Flow {
  LONG cellW = 0, cellH = 0;
  int perRow = 1;
};

// Places panes, the split bar and the scroll bars once the content's size is known; `contentFor`
// gives the content height for a usable width (the icon view flows, so its height depends on it).
void placeRegions(ContainerLayout& L, const CNRINFO& info, LONG top,
                  const std::function<void(LONG usableWidth)>& contentFor) {
  const LONG W = L.windowCx, H = L.windowCy;
  bool vbar = false;
  bool hbar = false;
  for (int pass = 0; pass < 3; ++pass) {
    const LONG usable = std::max<LONG>(0, W - (vbar ? kScrollBarSize : 0));
    if (L.paneCount == 2) {
      const LONG split = std::clamp<LONG>(info.xVertSplitbar, 0, std::max<LONG>(0, usable - kSplitBarWidth));
      L.panes[0].x = 0;
      L.panes[0].width = split;
      L.panes[1].x = std::min(usable, split + kSplitBarWidth);
      L.panes[1].width = std::max<LONG>(0, usable - L.panes[1].x);
    } else {
      L.panes[0].x = 0;
      L.panes[0].width = usable;
    }
    contentFor(usable);
    hbar = false;
    for (int p = 0; p < L.paneCount; ++p) {
      L.panes[p].needsScrollBar = L.panes[p].contentWidth > L.panes[p].width;
      hbar = hbar || L.panes[p].needsScrollBar;
    }
    const LONG dataH = std::max<LONG>(0, H - top - L.headingHeight - (hbar ? kScrollBarSize : 0));
    const bool needV = L.contentHeight > dataH;
    if (needV == vbar) break;
    vbar = needV;
  }
  const LONG usable = std::max<LONG>(0, W - (vbar ? kScrollBarSize : 0));
  L.data =
      Box{0, top + L.headingHeight, usable, std::max<LONG>(0, H - top - L.headingHeight - (hbar ? kScrollBarSize : 0))};
  L.verticalScrollBar = vbar ? Box{usable, L.data.y, W - usable, L.data.cy} : Box{};
  L.horizontalScrollBars = hbar ? Box{0, L.data.bottom(), usable, H - L.data.bottom()} : Box{};
  if (L.paneCount == 2) L.splitBar = Box{L.panes[0].width, top, L.panes[1].x - L.panes[0].width, L.data.bottom() - top};
}

}  // namespace

ContainerLayout layoutContainer(const LayoutInput& in, const TextMeasure& measure) {
  const CNRINFO& info = *in.info;
  ContainerLayout L;
  L.view = viewOf(info.flWindowAttr);
  L.windowCx = std::max<LONG>(0, in.cx);
  L.windowCy = std::max<LONG>(0, in.cy);
  L.lineHeight = std::max(1, measure("Ay").height);
  L.shown = in.shown;
  for (size_t i = 0; i < L.shown.size(); ++i) L.indexOf[L.shown[i]] = i;
  const LONG lineH = L.lineHeight;

  LONG top = 0;
  if (info.flWindowAttr & CA_CONTAINERTITLE) {
    L.title = Box{0, 0, L.windowCx, lineH + 6 + ((info.flWindowAttr & CA_TITLESEPARATOR) ? 2 : 0)};
    top = L.title.cy;
  }
  L.iconSize = info.slBitmapOrIcon.cx > 0 && info.slBitmapOrIcon.cy > 0 ? info.slBitmapOrIcon
                                                                        : SIZEL{kDefaultIconSize, kDefaultIconSize};
  L.rowHeight = lineH + 2 * kRowPadY + std::max<LONG>(0, info.cyLineSpacing);
  const size_t n = L.shown.size();

  if (L.view == ContainerView::Details) {
    const auto& fields = *in.fields;
    const bool split = info.xVertSplitbar >= 0;
    long lastLeft = -1;
    for (size_t i = 0; i < fields.size(); ++i)
      if (fields[i] == info.pFieldInfoLast) lastLeft = static_cast<long>(i);
    const bool miniIcons = (info.flWindowAttr & CV_MINI) != 0;
    L.headingHeight = (info.flWindowAttr & CA_DETAILSVIEWTITLES) ? lineH + 6 : 0;
    L.paneCount = split ? 2 : 1;
    LONG paneX[2] = {0, 0};
    for (size_t i = 0; i < fields.size(); ++i) {
      FIELDINFO* field = fields[i];
      if (field->flData & CFA_INVISIBLE) continue;
      ColumnGeometry column;
      column.field = field;
      column.pane = split && lastLeft >= 0 && static_cast<long>(i) > lastLeft ? 1 : 0;
      LONG width = 0;
      if (field->cxWidth > 0) {
        width = static_cast<LONG>(field->cxWidth);
      } else {
        if (L.headingHeight > 0 && !(field->flTitle & CFA_BITMAPORICON))
          width = textWidth(measure, boundedString(static_cast<PCSZ>(field->pTitleData)));
        if (field->flData & CFA_BITMAPORICON) {
          width = std::max<LONG>(width, miniIcons ? L.rowHeight - 2 : L.iconSize.cx);
        } else {
          for (PRECORDCORE record : L.shown)
            width = std::max<LONG>(width, textWidth(measure, columnText(*field, record, in.recordBytes(record))));
        }
        width += 2 * kCellPadX;
      }
      if (!miniIcons && (field->flData & CFA_BITMAPORICON))
        L.rowHeight = std::max<LONG>(L.rowHeight, L.iconSize.cy + 2);
      column.x = paneX[column.pane];
      column.width = width;
      paneX[column.pane] += width;
      L.columns.push_back(column);
    }
    L.panes[0].contentWidth = paneX[0];
    L.panes[1].contentWidth = paneX[1];
    L.contentHeight = static_cast<LONG>(n) * L.rowHeight;
    const LONG contentW = std::max(paneX[0], paneX[1]);
    for (size_t i = 0; i < n; ++i) L.cells.push_back(Box{0, static_cast<LONG>(i) * L.rowHeight, contentW, L.rowHeight});
    placeRegions(L, info, top, [](LONG) {});
  } else if (L.view == ContainerView::Icon) {
    std::vector<std::string> texts;
    LONG widest = 0;
    for (PRECORDCORE record : L.shown) {
      texts.push_back(recordText(record, L.view));
      widest = std::max(widest, textWidth(measure, texts.back()));
    }
    const LONG textW = std::clamp<LONG>(widest, L.iconSize.cx, std::max<LONG>(L.iconSize.cx * 3, 96));
    int maxLines = 1;
    for (const std::string& text : texts) {
      L.textLines.push_back(wrapText(text, textW, 2, measure));
      maxLines = std::max<int>(maxLines, static_cast<int>(L.textLines.back().size()));
    }
    Flow flow;
    flow.cellW = textW + 2 * kCellPadX;
    flow.cellH = kRowPadY + L.iconSize.cy + 2 + maxLines * lineH + kRowPadY;
    placeRegions(L, info, top, [&](LONG usable) {
      flow.perRow = std::max<int>(1, static_cast<int>((usable - kIconGap) / (flow.cellW + kIconGap)));
      const LONG rows = (static_cast<LONG>(n) + flow.perRow - 1) / flow.perRow;
      L.contentHeight = n == 0 ? 0 : kIconGap + rows * (flow.cellH + kIconGap);
      L.panes[0].contentWidth = kIconGap + flow.perRow * (flow.cellW + kIconGap);
      if (L.panes[0].contentWidth > usable && flow.perRow > 1) L.panes[0].contentWidth = usable;
    });
    for (size_t i = 0; i < n; ++i) {
      const LONG col = static_cast<LONG>(i) % flow.perRow, row = static_cast<LONG>(i) / flow.perRow;
      Box cell{kIconGap + col * (flow.cellW + kIconGap), kIconGap + row * (flow.cellH + kIconGap), flow.cellW,
               flow.cellH};
      L.cells.push_back(cell);
      L.iconBoxes.push_back(
          Box{cell.x + (cell.cx - L.iconSize.cx) / 2, cell.y + kRowPadY, L.iconSize.cx, L.iconSize.cy});
      L.textBoxes.push_back(Box{cell.x + kCellPadX, L.iconBoxes.back().bottom() + 2, textW,
                                static_cast<LONG>(L.textLines[i].size()) * lineH});
    }
  } else {
    LONG widest = 0;
    const bool withIcon = L.view == ContainerView::Name;
    for (PRECORDCORE record : L.shown) widest = std::max(widest, textWidth(measure, recordText(record, L.view)));
    const LONG contentW = widest + 2 * kCellPadX + (withIcon ? L.rowHeight : 0);
    L.panes[0].contentWidth = contentW;
    L.contentHeight = static_cast<LONG>(n) * L.rowHeight;
    for (size_t i = 0; i < n; ++i) L.cells.push_back(Box{0, static_cast<LONG>(i) * L.rowHeight, contentW, L.rowHeight});
    placeRegions(L, info, top, [](LONG) {});
  }

  L.scrollY = std::clamp<LONG>(in.scrollY, 0, L.maxScrollY());
  for (int p = 0; p < L.paneCount; ++p) L.panes[p].scrollX = std::clamp<LONG>(in.scrollX[p], 0, L.maxScrollX(p));
  return L;
}

}  // namespace pmx::controls
