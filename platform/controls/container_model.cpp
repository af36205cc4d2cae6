// The container control's state and rules: records, columns, CNRINFO, emphasis, geometry.
#include "controls/container_model.h"

#include <algorithm>
#include <cstring>

namespace pmx::controls {

namespace {
constexpr size_t kMeasureCacheLimit = 8192;
}

ContainerModel::ContainerModel(ULONG style, TextMeasure measure) : style_(style), measure_(std::move(measure)) {
  info_.cb = sizeof(CNRINFO);
  info_.flWindowAttr = CV_ICON;
  info_.xVertSplitbar = -1;
}

TextExtent ContainerModel::measureCached(std::string_view text) {
  auto it = measureCache_.find(std::string(text));
  if (it != measureCache_.end()) return it->second;
  if (measureCache_.size() >= kMeasureCacheLimit) measureCache_.clear();
  TextExtent extent = measure_(text);
  measureCache_.emplace(std::string(text), extent);
  return extent;
}

void ContainerModel::setSize(LONG cx, LONG cy) {
  if (cx == cx_ && cy == cy_) return;
  cx_ = std::max<LONG>(0, cx);
  cy_ = std::max<LONG>(0, cy);
  layoutValid_ = false;
}

bool ContainerModel::isShown(const RECORDCORE* record) const {
  return records_.isInserted(record) && !(record->flRecordAttr & CRA_FILTERED);
}

// ---- Records --------------------------------------------------------------------------------

ULONG ContainerModel::insertRecords(PRECORDCORE first, const RECORDINSERT* insert) {
  if (!insert || insert->cb < sizeof(RECORDINSERT) || insert->pRecordParent) return 0;
  if (!records_.insert(first, insert->pRecordOrder, insert->cRecordsInsert)) return 0;
  layoutValid_ = false;
  return records_.insertedCount();
}

void ContainerModel::forgetRecord(const RECORDCORE* record) {
  if (anchor_ == record) anchor_ = nullptr;
}

LONG ContainerModel::removeRecords(const PRECORDCORE* records, ULONG count, ULONG flags) {
  std::vector<PRECORDCORE> targets;
  if (count == 0) {
    for (PRECORDCORE r = records_.first(); r; r = records_.next(r)) targets.push_back(r);
  } else {
    if (!records) return -1;
    targets.assign(records, records + count);
    std::vector<PRECORDCORE> sorted = targets;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) return -1;
    for (PRECORDCORE r : targets)
      if (!records_.isInserted(r)) return -1;
  }
  for (PRECORDCORE r : targets) {
    forgetRecord(r);
    r->flRecordAttr &= ~CRA_CURSORED;  // the cursor stays with the container, not the record
  }
  records_.remove(targets, (flags & CMA_FREE) != 0);
  layoutValid_ = false;
  return static_cast<LONG>(records_.insertedCount());
}

bool ContainerModel::freeRecords(const PRECORDCORE* records, ULONG count) {
  if (!records || count == 0) return false;
  return records_.free(std::span<const PRECORDCORE>(records, count));
}

PRECORDCORE ContainerModel::queryRecord(const RECORDCORE* record, USHORT command, USHORT order) const {
  if (!(order & (CMA_ITEMORDER | CMA_ZORDER))) return nullptr;
  switch (command) {
    case CMA_FIRST: return records_.first();
    case CMA_LAST: return records_.last();
    case CMA_NEXT: return records_.next(record);
    case CMA_PREV: return records_.prev(record);
    default: return nullptr;
  }
}

bool ContainerModel::filterRecords(PFNFILTER keep, PVOID storage) {
  bool changed = false;
  for (PRECORDCORE r = records_.first(); r; r = records_.next(r)) {
    const bool filtered = keep && !keep(r, storage);
    if (filtered == ((r->flRecordAttr & CRA_FILTERED) != 0)) continue;
    if (filtered) r->flRecordAttr |= CRA_FILTERED;
    else r->flRecordAttr &= ~CRA_FILTERED;
    changed = true;
  }
  if (changed) layoutValid_ = false;
  return changed;
}

bool ContainerModel::moveRecord(PRECORDCORE record, PRECORDCORE order) {
  if (!records_.move(record, order)) return false;
  layoutValid_ = false;
  return true;
}

bool ContainerModel::invalidateRecords(const PRECORDCORE* records, ULONG count, ULONG) {
  if (records && count > 0) {
    for (ULONG i = 0; i < count; ++i)
      if (!records_.isInserted(records[i])) return false;
  }
  layoutValid_ = false;
  return true;
}

// ---- Columns --------------------------------------------------------------------------------

ULONG ContainerModel::insertFields(PFIELDINFO first, const FIELDINFOINSERT* insert) {
  if (!insert || insert->cb < sizeof(FIELDINFOINSERT)) return 0;
  if (!fields_.insert(first, insert->pFieldInfoOrder, insert->cFieldInfoInsert)) return 0;
  layoutValid_ = false;
  return fields_.count();
}

void ContainerModel::forgetField(const FIELDINFO* field) {
  // Only pointers are compared from here on; a freed descriptor must not stay named.
  if (info_.pFieldInfoLast == field) info_.pFieldInfoLast = nullptr;
  if (info_.pFieldInfoObject == field) info_.pFieldInfoObject = nullptr;
}

LONG ContainerModel::removeFields(const PFIELDINFO* fields, ULONG count, ULONG flags) {
  std::vector<PFIELDINFO> targets;
  if (count == 0) {
    targets = fields_.order();
  } else {
    if (!fields) return -1;
    targets.assign(fields, fields + count);
  }
  if (!fields_.remove(count == 0 ? std::span<const PFIELDINFO>() : std::span<const PFIELDINFO>(targets), false))
    return -1;
  if (flags & CMA_FREE) {
    for (PFIELDINFO f : targets) forgetField(f);
    fields_.free(targets);
  }
  layoutValid_ = false;
  return static_cast<LONG>(fields_.count());
}

bool ContainerModel::freeFields(const PFIELDINFO* fields, ULONG count) {
  if (!fields || count == 0) return false;
  std::span<const PFIELDINFO> span(fields, count);
  for (PFIELDINFO f : span)
    if (!fields_.isAllocated(f) || fields_.isInserted(f)) return false;
  for (PFIELDINFO f : span) forgetField(f);
  return fields_.free(span);
}

PFIELDINFO ContainerModel::queryField(const FIELDINFO* field, USHORT command) const {
  switch (command) {
    case CMA_FIRST: return fields_.first();
    case CMA_LAST: return fields_.last();
    case CMA_NEXT: return fields_.next(field);
    case CMA_PREV: return fields_.prev(field);
    default: return nullptr;
  }
}

// ---- CNRINFO --------------------------------------------------------------------------------

ULONG ContainerModel::queryInfo(PCNRINFO out, ULONG bytes) {
  if (!out) return 0;
  CNRINFO current = info_;
  current.cb = sizeof(CNRINFO);
  current.cRecords = records_.insertedCount();
  current.cFields = fields_.count();
  RECTL workspace{};
  if (viewportRect(CMA_WORKSPACE, false, &workspace)) current.ptlOrigin = POINTL{workspace.xLeft, workspace.yBottom};
  const ULONG copied = std::min<ULONG>(bytes, sizeof(CNRINFO));
  std::memcpy(out, &current, copied);
  return copied;
}

bool ContainerModel::setInfo(const CNRINFO* in, ULONG mask) {
  if (!in) return false;
  if (mask & CMA_PSORTRECORD) info_.pSortRecord = in->pSortRecord;
  if (mask & CMA_PFIELDINFOLAST) info_.pFieldInfoLast = in->pFieldInfoLast;
  if (mask & CMA_PFIELDINFOOBJECT) info_.pFieldInfoObject = in->pFieldInfoObject;
  if (mask & CMA_CNRTITLE) info_.pszCnrTitle = in->pszCnrTitle;
  if (mask & CMA_FLWINDOWATTR) {
    if (viewOf(in->flWindowAttr) != viewOf(info_.flWindowAttr)) {
      scrollY_ = 0;
      scrollX_[0] = scrollX_[1] = 0;
    }
    info_.flWindowAttr = in->flWindowAttr;
  }
  if (mask & CMA_DELTA) info_.cDelta = in->cDelta;
  if (mask & CMA_SLBITMAPORICON) info_.slBitmapOrIcon = in->slBitmapOrIcon;
  if (mask & CMA_SLTREEBITMAPORICON) info_.slTreeBitmapOrIcon = in->slTreeBitmapOrIcon;
  if (mask & CMA_TREEBITMAP) {
    info_.hbmExpanded = in->hbmExpanded;
    info_.hbmCollapsed = in->hbmCollapsed;
  }
  if (mask & CMA_TREEICON) {
    info_.hptrExpanded = in->hptrExpanded;
    info_.hptrCollapsed = in->hptrCollapsed;
  }
  if (mask & CMA_LINESPACING) info_.cyLineSpacing = in->cyLineSpacing;
  if (mask & CMA_CXTREEINDENT) info_.cxTreeIndent = in->cxTreeIndent;
  if (mask & CMA_CXTREELINE) info_.cxTreeLine = in->cxTreeLine;
  if (mask & CMA_XVERTSPLITBAR) info_.xVertSplitbar = in->xVertSplitbar;
  layoutValid_ = false;
  if (mask & CMA_PTLORIGIN) {
    // The origin names the workspace point at the viewport's bottom-left corner.
    const ContainerLayout& L = layout();
    scrollX_[0] = std::clamp<LONG>(in->ptlOrigin.x, 0, L.maxScrollX(0));
    scrollY_ = std::clamp<LONG>(L.contentHeight - L.data.cy - in->ptlOrigin.y, 0, L.maxScrollY());
    layout_.scrollY = scrollY_;
    layout_.panes[0].scrollX = scrollX_[0];
  }
  return true;
}

// ---- Emphasis and selection -----------------------------------------------------------------

void ContainerModel::change(PRECORDCORE record, ULONG mask, bool on, EmphasisChanges* changes) {
  const ULONG before = record->flRecordAttr;
  const ULONG after = on ? before | mask : before & ~mask;
  if (before == after) return;
  record->flRecordAttr = after;
  if (changes) changes->push_back({record, before ^ after});
}

void ContainerModel::clearOthers(PRECORDCORE keep, ULONG mask, EmphasisChanges* changes) {
  for (PRECORDCORE r = records_.first(); r; r = records_.next(r))
    if (r != keep) change(r, mask, false, changes);
}

bool ContainerModel::setEmphasis(PRECORDCORE record, bool on, ULONG mask, EmphasisChanges* changes) {
  if (!record) {
    if (mask != CRA_SOURCE) return false;
    containerSource_ = on;
    return true;
  }
  if (!records_.isInserted(record)) return false;
  if (on && (mask & CRA_CURSORED)) clearOthers(record, CRA_CURSORED, changes);
  if (on && (mask & CRA_SELECTED) && !severalSelectable()) clearOthers(record, CRA_SELECTED, changes);
  change(record, mask, on, changes);
  if (mask & CRA_FILTERED) layoutValid_ = false;
  return true;
}

PRECORDCORE ContainerModel::queryEmphasis(const RECORDCORE* after, ULONG mask) const {
  PRECORDCORE r;
  if (after == recordCode(CMA_FIRST)) r = records_.first();
  else if (records_.isInserted(after)) r = records_.next(after);
  else return nullptr;
  for (; r; r = records_.next(r))
    if ((r->flRecordAttr & mask) == mask) return r;
  return nullptr;
}

PRECORDCORE ContainerModel::cursored() const {
  for (PRECORDCORE r = records_.first(); r; r = records_.next(r))
    if (r->flRecordAttr & CRA_CURSORED) return r;
  return nullptr;
}

void ContainerModel::setCursor(PRECORDCORE record, EmphasisChanges* changes) {
  clearOthers(record, CRA_CURSORED, changes);
  change(record, CRA_CURSORED, true, changes);
}

void ContainerModel::selectOnly(PRECORDCORE record, EmphasisChanges* changes) {
  clearOthers(record, CRA_SELECTED, changes);
  change(record, CRA_SELECTED, true, changes);
}

void ContainerModel::selectRange(PRECORDCORE from, PRECORDCORE to, bool keepOthers, EmphasisChanges* changes) {
  const ContainerLayout& L = layout();
  auto toIt = L.indexOf.find(to);
  if (toIt == L.indexOf.end()) return;
  auto fromIt = L.indexOf.find(from);
  size_t a = fromIt == L.indexOf.end() ? toIt->second : fromIt->second;
  size_t b = toIt->second;
  if (a > b) std::swap(a, b);
  if (!keepOthers) {
    for (PRECORDCORE r = records_.first(); r; r = records_.next(r)) {
      auto it = L.indexOf.find(r);
      const bool inRange = it != L.indexOf.end() && it->second >= a && it->second <= b;
      if (!inRange) change(r, CRA_SELECTED, false, changes);
    }
  }
  for (size_t i = a; i <= b; ++i) change(L.shown[i], CRA_SELECTED, true, changes);
}

EmphasisChanges ContainerModel::click(PRECORDCORE record, ULONG kc) {
  EmphasisChanges changes;
  if (!record || !isShown(record)) return changes;
  layout();
  if (style_ & CCS_EXTENDSEL) {
    if (kc & KC_SHIFT) {
      selectRange(anchor_ ? anchor_ : record, record, (kc & KC_CTRL) != 0, &changes);
    } else if (kc & KC_CTRL) {
      change(record, CRA_SELECTED, !(record->flRecordAttr & CRA_SELECTED), &changes);
      anchor_ = record;
    } else {
      selectOnly(record, &changes);
      anchor_ = record;
    }
  } else if (style_ & CCS_MULTIPLESEL) {
    change(record, CRA_SELECTED, !(record->flRecordAttr & CRA_SELECTED), &changes);
    anchor_ = record;
  } else {
    selectOnly(record, &changes);
  }
  setCursor(record, &changes);
  return changes;
}

EmphasisChanges ContainerModel::selectForMenu(PRECORDCORE record) {
  EmphasisChanges changes;
  if (!record || !isShown(record) || (record->flRecordAttr & CRA_SELECTED)) return changes;
  layout();
  selectOnly(record, &changes);
  if (style_ & CCS_EXTENDSEL) anchor_ = record;
  setCursor(record, &changes);
  return changes;
}

EmphasisChanges ContainerModel::moveCursor(CursorMove move, ULONG kc) {
  EmphasisChanges changes;
  const ContainerLayout& L = layout();
  const long n = static_cast<long>(L.shown.size());
  if (n == 0) return changes;
  PRECORDCORE current = cursored();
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
  PRECORDCORE record = L.shown[static_cast<size_t>(target)];
  if (style_ & CCS_EXTENDSEL) {
    if (kc & KC_SHIFT) {
      selectRange(anchor_ ? anchor_ : (current ? current : record), record, (kc & KC_CTRL) != 0, &changes);
      if (!anchor_) anchor_ = current ? current : record;
    } else if (!(kc & KC_CTRL)) {
      selectOnly(record, &changes);
      anchor_ = record;
    }
  } else if (!(style_ & CCS_MULTIPLESEL)) {
    selectOnly(record, &changes);
  }
  setCursor(record, &changes);
  scrollIntoView(record);
  return changes;
}

EmphasisChanges ContainerModel::selectCursored(ULONG kc) {
  EmphasisChanges changes;
  const ContainerLayout& L = layout();
  PRECORDCORE record = cursored();
  if (!record || !isShown(record)) {
    if (L.shown.empty()) return changes;
    record = L.shown.front();
    setCursor(record, &changes);
  }
  if ((style_ & CCS_MULTIPLESEL) || ((style_ & CCS_EXTENDSEL) && (kc & KC_CTRL))) {
    change(record, CRA_SELECTED, !(record->flRecordAttr & CRA_SELECTED), &changes);
  } else {
    selectOnly(record, &changes);
  }
  anchor_ = record;
  return changes;
}

// ---- Geometry -------------------------------------------------------------------------------

const ContainerLayout& ContainerModel::layout() {
  if (layoutValid_) return layout_;
  LayoutInput in;
  in.info = &info_;
  in.fields = &fields_.order();
  for (PRECORDCORE r = records_.first(); r; r = records_.next(r))
    if (!(r->flRecordAttr & CRA_FILTERED)) in.shown.push_back(r);
  in.recordBytes = [this](const RECORDCORE* r) { return recordBytes(r); };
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

RECTL ContainerModel::toWindowRect(const Box& box) const {
  return RECTL{box.x, cy_ - box.bottom(), box.right(), cy_ - box.y};
}

bool ContainerModel::viewportRect(USHORT which, bool rightPane, RECTL* out) {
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

PRECORDCORE ContainerModel::recordFromRect(const RECORDCORE* after, const QUERYRECFROMRECT& query, bool* ok) {
  if (ok) *ok = true;
  const ContainerLayout& L = layout();
  size_t start = 0;
  if (after != recordCode(CMA_FIRST)) {
    if (!records_.isInserted(after)) {
      if (ok) *ok = false;
      return nullptr;
    }
    // Continue behind `after` in item order, also when `after` itself is filtered.
    const RECORDCORE* r = after;
    while ((r = records_.next(r)) && !L.indexOf.count(r)) {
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

bool ContainerModel::recordRect(const QUERYRECORDRECT& query, RECTL* out) {
  if (!out || !isShown(query.pRecord)) return false;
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
      if (query.fsExtent == CMA_ICON_EXTENT) content = L.iconBoxes[i];
      else if (query.fsExtent == CMA_TEXT_EXTENT) content = L.textBoxes[i];
    }
    box = Box{L.panes[0].x + content.x - L.panes[0].scrollX, L.data.y + content.y - L.scrollY, content.cx, content.cy};
  }
  *out = toWindowRect(box);
  return true;
}

bool ContainerModel::scrollVertical(LONG pels) {
  layout();
  const LONG before = scrollY_;
  scrollY_ = std::clamp<LONG>(scrollY_ + pels, 0, layout_.maxScrollY());
  layout_.scrollY = scrollY_;
  return scrollY_ != before;
}

bool ContainerModel::pageAt(LONG x, LONG y) {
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

bool ContainerModel::scrollHorizontal(int pane, LONG pels) {
  layout();
  if (pane < 0 || pane >= layout_.paneCount) return false;
  const LONG before = scrollX_[pane];
  scrollX_[pane] = std::clamp<LONG>(scrollX_[pane] + pels, 0, layout_.maxScrollX(pane));
  layout_.panes[pane].scrollX = scrollX_[pane];
  return scrollX_[pane] != before;
}

bool ContainerModel::scrollIntoView(const RECORDCORE* record) {
  const ContainerLayout& L = layout();
  auto it = L.indexOf.find(record);
  if (it == L.indexOf.end()) return false;
  const Box& cell = L.cells[it->second];
  LONG delta = 0;
  if (cell.y < L.scrollY) delta = cell.y - L.scrollY;
  else if (cell.bottom() > L.scrollY + L.data.cy) delta = std::min(cell.y - L.scrollY, cell.bottom() - L.scrollY - L.data.cy);
  bool moved = delta != 0 && scrollVertical(delta);
  if (L.view == ContainerView::Icon) {
    const PaneGeometry& pane = layout_.panes[0];
    LONG dx = 0;
    if (cell.x < pane.scrollX) dx = cell.x - pane.scrollX;
    else if (cell.right() > pane.scrollX + pane.width) dx = std::min(cell.x - pane.scrollX, cell.right() - pane.scrollX - pane.width);
    moved = (dx != 0 && scrollHorizontal(0, dx)) || moved;
  }
  return moved;
}

void ContainerModel::setSplitBar(LONG x) {
  info_.xVertSplitbar = x;
  layoutValid_ = false;
}

Hit ContainerModel::hitTest(LONG x, LONG y) {
  const ContainerLayout& L = layout();
  const LONG ly = toLayoutY(y);
  Hit hit;
  if (x < 0 || x >= cx_ || ly < 0 || ly >= cy_) return hit;
  if (L.title.contains(x, ly)) return Hit{HitArea::Title};
  if (L.splitBar.contains(x, ly)) return Hit{HitArea::SplitBar};
  if (L.verticalScrollBar.contains(x, ly)) return Hit{HitArea::VerticalScrollBar};
  const int pane = L.paneCount == 2 && x >= L.panes[1].x ? 1 : 0;
  if (L.horizontalScrollBars.contains(x, ly)) return Hit{HitArea::HorizontalScrollBar, nullptr, pane};
  if (ly >= L.data.y - L.headingHeight && ly < L.data.y && x < L.data.right()) return Hit{HitArea::Heading, nullptr, pane};
  if (!L.data.contains(x, ly)) return hit;
  for (size_t i = 0; i < L.shown.size(); ++i) {
    if (L.recordBox(i).contains(x, ly)) {
      if (L.view == ContainerView::Details || L.view == ContainerView::Icon || x < L.recordBox(i).right())
        return Hit{HitArea::Record, L.shown[i], pane};
    }
  }
  return Hit{HitArea::Nothing, nullptr, pane};
}

}  // namespace pmx::controls
