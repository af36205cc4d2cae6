// The container's emphasis and selection: the CRA_* bits of its records, the single cursor, the
// selection styles (single, extended, multiple), clicks, cursor keys and the context menu's pick.
#include "controls/container_selection.h"

#include <algorithm>

namespace pmx::controls {

ContainerSelection::ContainerSelection(ContainerData& data) : data_(data) { data_.addClient(this); }

ContainerSelection::~ContainerSelection() { data_.removeClient(this); }

void ContainerSelection::recordRemoved(const RECORDCORE* record) {
  if (anchor_ == record) anchor_ = nullptr;
}

void ContainerSelection::change(PRECORDCORE record, ULONG mask, bool on, EmphasisChanges* changes) {
  const ULONG before = record->flRecordAttr;
  const ULONG after = on ? before | mask : before & ~mask;
  if (before == after) return;
  record->flRecordAttr = after;
  if (changes) changes->push_back({record, before ^ after});
}

void ContainerSelection::clearOthers(PRECORDCORE keep, ULONG mask, EmphasisChanges* changes) {
  for (PRECORDCORE r = data_.records().first(); r; r = data_.records().next(r))
    if (r != keep) change(r, mask, false, changes);
}

bool ContainerSelection::setEmphasis(PRECORDCORE record, bool on, ULONG mask, EmphasisChanges* changes) {
  if (!record) {
    if (mask != CRA_SOURCE) return false;
    containerSource_ = on;
    return true;
  }
  if (!data_.records().isInserted(record)) return false;
  if (on && (mask & CRA_CURSORED)) clearOthers(record, CRA_CURSORED, changes);
  if (on && (mask & CRA_SELECTED) && !severalSelectable()) clearOthers(record, CRA_SELECTED, changes);
  change(record, mask, on, changes);
  if (mask & CRA_FILTERED) data_.recordsChanged();
  return true;
}

PRECORDCORE ContainerSelection::queryEmphasis(const RECORDCORE* after, ULONG mask) const {
  PRECORDCORE r;
  if (after == recordCode(CMA_FIRST))
    r = data_.records().first();
  else if (data_.records().isInserted(after))
    r = data_.records().next(after);
  else
    return nullptr;
  for (; r; r = data_.records().next(r))
    if ((r->flRecordAttr & mask) == mask) return r;
  return nullptr;
}

PRECORDCORE ContainerSelection::cursored() const {
  for (PRECORDCORE r = data_.records().first(); r; r = data_.records().next(r))
    if (r->flRecordAttr & CRA_CURSORED) return r;
  return nullptr;
}

void ContainerSelection::setCursor(PRECORDCORE record, EmphasisChanges* changes) {
  clearOthers(record, CRA_CURSORED, changes);
  change(record, CRA_CURSORED, true, changes);
}

void ContainerSelection::selectOnly(PRECORDCORE record, EmphasisChanges* changes) {
  clearOthers(record, CRA_SELECTED, changes);
  change(record, CRA_SELECTED, true, changes);
}

// Selects the shown records from `from` to `to` (either way round; `from` not shown: `to` alone)
// and, unless `keepOthers`, clears every other record's selection.
void ContainerSelection::selectRange(PRECORDCORE from, PRECORDCORE to, bool keepOthers, EmphasisChanges* changes) {
  const std::vector<PRECORDCORE> shown = data_.shownRecords();
  auto place = [&](const RECORDCORE* record) { return std::find(shown.begin(), shown.end(), record) - shown.begin(); };
  const long b0 = place(to);
  if (b0 == static_cast<long>(shown.size())) return;
  const long a0 = place(from);
  long a = a0 == static_cast<long>(shown.size()) ? b0 : a0;
  long b = b0;
  if (a > b) std::swap(a, b);
  if (!keepOthers) {
    long index = 0;
    for (PRECORDCORE r = data_.records().first(); r; r = data_.records().next(r)) {
      const bool isShown = !(r->flRecordAttr & CRA_FILTERED);
      const bool inRange = isShown && index >= a && index <= b;
      if (isShown) ++index;
      if (!inRange) change(r, CRA_SELECTED, false, changes);
    }
  }
  for (long i = a; i <= b; ++i) change(shown[static_cast<size_t>(i)], CRA_SELECTED, true, changes);
}

EmphasisChanges ContainerSelection::click(PRECORDCORE record, ULONG kc) {
  EmphasisChanges changes;
  if (!record || !data_.isShown(record)) return changes;
  if (data_.style() & CCS_EXTENDSEL) {
    if (kc & KC_SHIFT) {
      selectRange(anchor_ ? anchor_ : record, record, (kc & KC_CTRL) != 0, &changes);
    } else if (kc & KC_CTRL) {
      change(record, CRA_SELECTED, !(record->flRecordAttr & CRA_SELECTED), &changes);
      anchor_ = record;
    } else {
      selectOnly(record, &changes);
      anchor_ = record;
    }
  } else if (data_.style() & CCS_MULTIPLESEL) {
    change(record, CRA_SELECTED, !(record->flRecordAttr & CRA_SELECTED), &changes);
    anchor_ = record;
  } else {
    selectOnly(record, &changes);
  }
  setCursor(record, &changes);
  return changes;
}

EmphasisChanges ContainerSelection::selectForMenu(PRECORDCORE record) {
  EmphasisChanges changes;
  if (!record || !data_.isShown(record) || (record->flRecordAttr & CRA_SELECTED)) return changes;
  selectOnly(record, &changes);
  if (data_.style() & CCS_EXTENDSEL) anchor_ = record;
  setCursor(record, &changes);
  return changes;
}

EmphasisChanges ContainerSelection::moveCursorTo(PRECORDCORE record, ULONG kc) {
  EmphasisChanges changes;
  if (!record || !data_.isShown(record)) return changes;
  PRECORDCORE current = cursored();
  if (data_.style() & CCS_EXTENDSEL) {
    if (kc & KC_SHIFT) {
      selectRange(anchor_ ? anchor_ : (current ? current : record), record, (kc & KC_CTRL) != 0, &changes);
      if (!anchor_) anchor_ = current ? current : record;
    } else if (!(kc & KC_CTRL)) {
      selectOnly(record, &changes);
      anchor_ = record;
    }
  } else if (!(data_.style() & CCS_MULTIPLESEL)) {
    selectOnly(record, &changes);
  }
  setCursor(record, &changes);
  return changes;
}

EmphasisChanges ContainerSelection::selectCursored(ULONG kc) {
  EmphasisChanges changes;
  PRECORDCORE record = cursored();
  if (!record || !data_.isShown(record)) {
    const std::vector<PRECORDCORE> shown = data_.shownRecords();
    if (shown.empty()) return changes;
    record = shown.front();
    setCursor(record, &changes);
  }
  if ((data_.style() & CCS_MULTIPLESEL) || ((data_.style() & CCS_EXTENDSEL) && (kc & KC_CTRL))) {
    change(record, CRA_SELECTED, !(record->flRecordAttr & CRA_SELECTED), &changes);
  } else {
    selectOnly(record, &changes);
  }
  anchor_ = record;
  return changes;
}

}  // namespace pmx::controls
