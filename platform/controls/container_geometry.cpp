// The container's geometry: the layout of what is shown (measured text cached), the viewport,
// records from rectangles and their rectangles, scrolling and paging, hit testing and the cursor
// keys' targets. Points that cross the interface are the platform's (bottom-left origin); the
// layout's are top-left.
#include "controls/container_geometry.h"

#include <algorithm>

namespace pmx::controls {

namespace {
constexpr size_t kMeasureCacheLimit = 8192;
}

ContainerGeometry::ContainerGeometry(ContainerData& data, ContainerSelection& selection, TextMeasure measure)
    : data_(data), selection_(selection), measure_(std::move(measure)) {
  data_.addClient(this);
}

ContainerGeometry::~ContainerGeometry() { data_.removeClient(this); }

void ContainerGeometry::setSize(LONG cx, LONG cy) {
  if (cx == cx_ && cy == cy_) return;
  cx_ = std::max<LONG>(0, cx);
  cy_ = std::max<LONG>(0, cy);
  layoutValid_ = false;
}

// Another view starts at its top-left corner.
void ContainerGeometry::viewChanged() {
  scrollY_ = 0;
  scrollX_[0] = scrollX_[1] = 0;
}

TextExtent ContainerGeometry::measureCached(std::string_view text) {
  auto it = measureCache_.find(std::string(text));
  if (it != measureCache_.end()) return it->second;
  if (measureCache_.size() >= kMeasureCacheLimit) measureCache_.clear();
  TextExtent extent = measure_(text);
  measureCache_.emplace(std::string(text), extent);
  return extent;
}

const ContainerLayout& ContainerGeometry::layout() {
  if (layoutValid_) return layout_;
  LayoutInput in;
  in.info = &data_.info();
  in.fields = &data_.fields().order();
  in.shown = data_.shownRecords();
  in.recordBytes = [this](const RECORDCORE* r) { return data_.records().allocationSize(r); };
  in.cx = cx_;
  in.cy = cy_;
  in.scrollY = scrollY_;
  in.scrollX[0] = scrollX_[0];
  in.scrollX[1] = scrollX_[1];
  layout_ = layoutContainer(in, [this](std::string_view text) { return measureCached(text); });
  scrollY_ = layout_.scrollY;
  scrollX_[0] = layout_.panes[0].scrollX;
  scrollX_[1] = layout_.paneCount > 1 ? layout_.panes[1].scrollX : 0;
  if (layout_.view == ContainerView::Icon) {
    // Icon positions in workspace coordinates, as the records carry them.
    for (size_t i = 0; i < layout_.shown.size(); ++i) {
      const Box& icon = layout_.iconBoxes[i];
      layout_.shown[i]->ptlIcon = POINTL{icon.x, layout_.contentHeight - icon.bottom()};
    }
  }
  layoutValid_ = true;
  return layout_;
}

RECTL ContainerGeometry::toWindowRect(const Box& box) const {
  return RECTL{box.x, cy_ - box.bottom(), box.right(), cy_ - box.y};
}

bool ContainerGeometry::viewportRect(USHORT which, bool rightPane, RECTL* out) {
  if (!out || (which != CMA_WINDOW && which != CMA_WORKSPACE)) return false;
  const ContainerLayout& L = layout();
  const int p = rightPane && L.paneCount == 2 ? 1 : 0;
  const PaneGeometry& pane = L.panes[p];
  if (which == CMA_WINDOW) {
    *out = toWindowRect(Box{pane.x, L.data.y, pane.width, L.data.cy});
  } else {
    const LONG top = L.contentHeight - L.scrollY;
    *out = RECTL{pane.scrollX, top - L.data.cy, pane.scrollX + pane.width, top};
  }
  return true;
}

POINTL ContainerGeometry::origin() {
  RECTL workspace{};
  viewportRect(CMA_WORKSPACE, false, &workspace);
  return POINTL{workspace.xLeft, workspace.yBottom};
}

void ContainerGeometry::setOrigin(POINTL origin) {
  const ContainerLayout& L = layout();
  scrollX_[0] = std::clamp<LONG>(origin.x, 0, L.maxScrollX(0));
  scrollY_ = std::clamp<LONG>(L.contentHeight - L.data.cy - origin.y, 0, L.maxScrollY());
  layout_.scrollY = scrollY_;
  layout_.panes[0].scrollX = scrollX_[0];
}

PRECORDCORE ContainerGeometry::recordFromRect(const RECORDCORE* after, const QUERYRECFROMRECT& query, bool* ok) {
  if (ok) *ok = true;
  const ContainerLayout& L = layout();
  size_t start = 0;
  if (after != recordCode(CMA_FIRST)) {
    if (!data_.records().isInserted(after)) {
      if (ok) *ok = false;
      return nullptr;
    }
    // Continue behind `after` in item order, also when `after` itself is filtered.
    const RECORDCORE* r = after;
    while ((r = data_.records().next(r)) && !L.indexOf.count(r)) {
    }
    start = r ? L.indexOf.at(r) : L.shown.size();
  }
  const RECTL& q = query.rect;
  const bool complete = (query.fsSearch & CMA_COMPLETE) != 0;
  const bool rows = L.view == ContainerView::Details;
  for (size_t i = start; i < L.shown.size(); ++i) {
    const RECTL r = toWindowRect(L.recordBox(i));
    const bool overlapX = r.xLeft < q.xRight && q.xLeft < r.xRight;
    const bool overlapY = r.yBottom < q.yTop && q.yBottom < r.yTop;
    bool hit;
    if (complete) {
      // A details row spans every column, so only its height has to fit.
      const bool insideX = rows ? overlapX : r.xLeft >= q.xLeft && r.xRight <= q.xRight;
      hit = insideX && r.yBottom >= q.yBottom && r.yTop <= q.yTop;
    } else {
      hit = overlapX && overlapY;
    }
    if (hit) return L.shown[i];
  }
  return nullptr;
}

bool ContainerGeometry::recordRect(const QUERYRECORDRECT& query, RECTL* out) {
  if (!out || !data_.isShown(query.pRecord)) return false;
  const ContainerLayout& L = layout();
  const size_t i = L.indexOf.at(query.pRecord);
  Box box;
  if (L.view == ContainerView::Details) {
    const int p = query.fRightSplitWindow && L.paneCount == 2 ? 1 : 0;
    const PaneGeometry& pane = L.panes[p];
    box = Box{pane.x - pane.scrollX, L.data.y + L.cells[i].y - L.scrollY, pane.contentWidth, L.rowHeight};
  } else {
    Box content = L.cells[i];
    if (L.view == ContainerView::Icon) {
      if (query.fsExtent == CMA_ICON_EXTENT)
        content = L.iconBoxes[i];
      else if (query.fsExtent == CMA_TEXT_EXTENT)
        content = L.textBoxes[i];
    }
    box = Box{L.panes[0].x + content.x - L.panes[0].scrollX, L.data.y + content.y - L.scrollY, content.cx, content.cy};
  }
  *out = toWindowRect(box);
  return true;
}

bool ContainerGeometry::scrollVertical(LONG pels) {
  layout();
  const LONG before = scrollY_;
  scrollY_ = std::clamp<LONG>(scrollY_ + pels, 0, layout_.maxScrollY());
  layout_.scrollY = scrollY_;
  return scrollY_ != before;
}

bool ContainerGeometry::scrollLines(LONG lines) {
  const ContainerLayout& L = layout();
  const LONG unit = L.rowHeight > 0 ? L.rowHeight : std::max<LONG>(1, L.lineHeight);
  return scrollVertical(lines * unit);
}

bool ContainerGeometry::pageAt(LONG x, LONG y) {
  const Hit hit = hitTest(x, y);
  const ContainerLayout& L = layout();
  const LONG ly = toLayoutY(y);
  if (hit.area == HitArea::VerticalScrollBar) {
    const Box thumb = L.verticalThumb();
    if (thumb.empty() || (ly >= thumb.y && ly < thumb.bottom())) return false;
    const LONG page = std::max<LONG>(L.rowHeight, L.data.cy - L.rowHeight);
    return scrollVertical(ly < thumb.y ? -page : page);
  }
  if (hit.area == HitArea::HorizontalScrollBar) {
    const Box thumb = L.horizontalThumb(hit.pane);
    if (thumb.empty() || (x >= thumb.x && x < thumb.right())) return false;
    const LONG page = std::max<LONG>(8, L.panes[hit.pane].width - 16);
    return scrollHorizontal(hit.pane, x < thumb.x ? -page : page);
  }
  return false;
}

bool ContainerGeometry::scrollHorizontal(int pane, LONG pels) {
  layout();
  if (pane < 0 || pane >= layout_.paneCount) return false;
  const LONG before = scrollX_[pane];
  scrollX_[pane] = std::clamp<LONG>(scrollX_[pane] + pels, 0, layout_.maxScrollX(pane));
  layout_.panes[pane].scrollX = scrollX_[pane];
  return scrollX_[pane] != before;
}

bool ContainerGeometry::scrollIntoView(const RECORDCORE* record) {
  const ContainerLayout& L = layout();
  auto it = L.indexOf.find(record);
  if (it == L.indexOf.end()) return false;
  const Box& cell = L.cells[it->second];
  LONG delta = 0;
  if (cell.y < L.scrollY)
    delta = cell.y - L.scrollY;
  else if (cell.bottom() > L.scrollY + L.data.cy)
    delta = std::min(cell.y - L.scrollY, cell.bottom() - L.scrollY - L.data.cy);
  bool moved = delta != 0 && scrollVertical(delta);
  if (L.view == ContainerView::Icon) {
    const PaneGeometry& pane = layout_.panes[0];
    LONG dx = 0;
    if (cell.x < pane.scrollX)
      dx = cell.x - pane.scrollX;
    else if (cell.right() > pane.scrollX + pane.width)
      dx = std::min(cell.x - pane.scrollX, cell.right() - pane.scrollX - pane.width);
    moved = (dx != 0 && scrollHorizontal(0, dx)) || moved;
  }
  return moved;
}

Hit ContainerGeometry::hitTest(LONG x, LONG y) {
  const ContainerLayout& L = layout();
  const LONG ly = toLayoutY(y);
  Hit hit;
  if (x < 0 || x >= cx_ || ly < 0 || ly >= cy_) return hit;
  if (L.title.contains(x, ly)) return Hit{HitArea::Title};
  if (L.splitBar.contains(x, ly)) return Hit{HitArea::SplitBar};
  if (L.verticalScrollBar.contains(x, ly)) return Hit{HitArea::VerticalScrollBar};
  const int pane = L.paneCount == 2 && x >= L.panes[1].x ? 1 : 0;
  if (L.horizontalScrollBars.contains(x, ly)) return Hit{HitArea::HorizontalScrollBar, nullptr, pane};
  if (ly >= L.data.y - L.headingHeight && ly < L.data.y && x < L.data.right())
    return Hit{HitArea::Heading, nullptr, pane};
  if (!L.data.contains(x, ly)) return hit;
  for (size_t i = 0; i < L.shown.size(); ++i) {
    if (L.recordBox(i).contains(x, ly)) {
      if (L.view == ContainerView::Details || L.view == ContainerView::Icon || x < L.recordBox(i).right())
        return Hit{HitArea::Record, L.shown[i], pane};
    }
  }
  return Hit{HitArea::Nothing, nullptr, pane};
}

PRECORDCORE ContainerGeometry::cursorTarget(CursorMove move) {
  const ContainerLayout& L = layout();
  const long n = static_cast<long>(L.shown.size());
  if (n == 0) return nullptr;
  PRECORDCORE current = selection_.cursored();
  auto it = current ? L.indexOf.find(current) : L.indexOf.end();
  const long index = it == L.indexOf.end() ? -1 : static_cast<long>(it->second);
  long perRow = 1;
  if (L.view == ContainerView::Icon) {
    perRow = 0;
    for (const Box& cell : L.cells) {
      if (cell.y != L.cells.front().y) break;
      ++perRow;
    }
  }
  const long page = std::max<long>(1, L.rowHeight > 0 ? L.data.cy / L.rowHeight : 1);
  long target = index;
  if (index < 0) {
    target = move == CursorMove::End ? n - 1 : 0;
  } else {
    switch (move) {
      case CursorMove::Up: target = index - perRow; break;
      case CursorMove::Down: target = index + perRow; break;
      case CursorMove::Left: target = L.view == ContainerView::Icon ? index - 1 : index; break;
      case CursorMove::Right: target = L.view == ContainerView::Icon ? index + 1 : index; break;
      case CursorMove::Home: target = 0; break;
      case CursorMove::End: target = n - 1; break;
      case CursorMove::PageUp: target = index - page * perRow; break;
      case CursorMove::PageDown: target = index + page * perRow; break;
    }
    if (target < 0 || target >= n) target = std::clamp<long>(target, 0, n - 1);
  }
  return L.shown[static_cast<size_t>(target)];
}

EmphasisChanges ContainerGeometry::moveCursor(CursorMove move, ULONG kc) {
  PRECORDCORE record = cursorTarget(move);
  if (!record) return {};
  EmphasisChanges changes = selection_.moveCursorTo(record, kc);
  scrollIntoView(record);
  return changes;
}

}  // namespace pmx::controls
