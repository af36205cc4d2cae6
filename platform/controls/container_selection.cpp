// The container's emphasis and selection: the CRA_* bits of its records, the single cursor, the
// selection styles (single, extended, multiple), clicks, cursor keys and the context menu's pick.
#include "controls/container_model.h"

#include <algorithm>

namespace pmx::controls {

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
  if (after == recordCode(CMA_FIRST))
    r = records_.first();
  else if (records_.isInserted(after))
    r = records_.next(after);
  else
    return nullptr;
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

}  // namespace pmx::controls
