// The container's records, columns and CNRINFO: what it holds and how it is set up, and the
// clients told when any of it changes.
#include "controls/container_data.h"

#include <algorithm>
#include <cstring>

namespace pmx::controls {

ContainerData::ContainerData(ULONG style) : style_(style) {
  info_.cb = sizeof(CNRINFO);
  info_.flWindowAttr = CV_ICON;
  info_.xVertSplitbar = -1;
}

void ContainerData::addClient(Client* client) { clients_.push_back(client); }

void ContainerData::removeClient(Client* client) { std::erase(clients_, client); }

void ContainerData::notifyContent() {
  for (Client* client : clients_) client->contentChanged();
}

bool ContainerData::isShown(const RECORDCORE* record) const {
  return records_.isInserted(record) && !(record->flRecordAttr & CRA_FILTERED);
}

std::vector<PRECORDCORE> ContainerData::shownRecords() const {
  std::vector<PRECORDCORE> shown;
  for (PRECORDCORE r = records_.first(); r; r = records_.next(r))
    if (!(r->flRecordAttr & CRA_FILTERED)) shown.push_back(r);
  return shown;
}

// ---- Records --------------------------------------------------------------------------------

ULONG ContainerData::insertRecords(PRECORDCORE first, const RECORDINSERT* insert) {
  if (!insert || insert->cb < sizeof(RECORDINSERT) || insert->pRecordParent) return 0;
  if (!records_.insert(first, insert->pRecordOrder, insert->cRecordsInsert)) return 0;
  notifyContent();
  return records_.insertedCount();
}

LONG ContainerData::removeRecords(const PRECORDCORE* records, ULONG count, ULONG flags) {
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
    for (Client* client : clients_) client->recordRemoved(r);
    r->flRecordAttr &= ~CRA_CURSORED;  // the cursor stays with the container, not the record
  }
  records_.remove(targets, (flags & CMA_FREE) != 0);
  notifyContent();
  return static_cast<LONG>(records_.insertedCount());
}

bool ContainerData::freeRecords(const PRECORDCORE* records, ULONG count) {
  if (!records || count == 0) return false;
  return records_.free(std::span<const PRECORDCORE>(records, count));
}

PRECORDCORE ContainerData::queryRecord(const RECORDCORE* record, USHORT command, USHORT order) const {
  if (!(order & (CMA_ITEMORDER | CMA_ZORDER))) return nullptr;
  switch (command) {
    case CMA_FIRST: return records_.first();
    case CMA_LAST: return records_.last();
    case CMA_NEXT: return records_.next(record);
    case CMA_PREV: return records_.prev(record);
    default: return nullptr;
  }
}

bool ContainerData::filterRecords(PFNFILTER keep, PVOID storage) {
  bool changed = false;
  for (PRECORDCORE r = records_.first(); r; r = records_.next(r)) {
    const bool filtered = keep && !keep(r, storage);
    if (filtered == ((r->flRecordAttr & CRA_FILTERED) != 0)) continue;
    if (filtered)
      r->flRecordAttr |= CRA_FILTERED;
    else
      r->flRecordAttr &= ~CRA_FILTERED;
    changed = true;
  }
  if (changed) notifyContent();
  return changed;
}

bool ContainerData::moveRecord(PRECORDCORE record, PRECORDCORE order) {
  if (!records_.move(record, order)) return false;
  notifyContent();
  return true;
}

bool ContainerData::invalidateRecords(const PRECORDCORE* records, ULONG count, ULONG) {
  if (records && count > 0) {
    for (ULONG i = 0; i < count; ++i)
      if (!records_.isInserted(records[i])) return false;
  }
  notifyContent();
  return true;
}

// ---- Columns --------------------------------------------------------------------------------

ULONG ContainerData::insertFields(PFIELDINFO first, const FIELDINFOINSERT* insert) {
  if (!insert || insert->cb < sizeof(FIELDINFOINSERT)) return 0;
  if (!fields_.insert(first, insert->pFieldInfoOrder, insert->cFieldInfoInsert)) return 0;
  notifyContent();
  return fields_.count();
}

void ContainerData::forgetField(const FIELDINFO* field) {
  // Only pointers are compared from here on; a freed descriptor must not stay named.
  if (info_.pFieldInfoLast == field) info_.pFieldInfoLast = nullptr;
  if (info_.pFieldInfoObject == field) info_.pFieldInfoObject = nullptr;
}

LONG ContainerData::removeFields(const PFIELDINFO* fields, ULONG count, ULONG flags) {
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
  notifyContent();
  return static_cast<LONG>(fields_.count());
}

bool ContainerData::freeFields(const PFIELDINFO* fields, ULONG count) {
  if (!fields || count == 0) return false;
  std::span<const PFIELDINFO> span(fields, count);
  for (PFIELDINFO f : span)
    if (!fields_.isAllocated(f) || fields_.isInserted(f)) return false;
  for (PFIELDINFO f : span) forgetField(f);
  return fields_.free(span);
}

PFIELDINFO ContainerData::queryField(const FIELDINFO* field, USHORT command) const {
  switch (command) {
    case CMA_FIRST: return fields_.first();
    case CMA_LAST: return fields_.last();
    case CMA_NEXT: return fields_.next(field);
    case CMA_PREV: return fields_.prev(field);
    default: return nullptr;
  }
}

// ---- CNRINFO --------------------------------------------------------------------------------

ULONG ContainerData::queryInfo(PCNRINFO out, ULONG bytes, POINTL origin) const {
  if (!out) return 0;
  CNRINFO current = info_;
  current.cb = sizeof(CNRINFO);
  current.cRecords = records_.insertedCount();
  current.cFields = fields_.count();
  current.ptlOrigin = origin;
  const ULONG copied = std::min<ULONG>(bytes, sizeof(CNRINFO));
  std::memcpy(out, &current, copied);
  return copied;
}

bool ContainerData::setInfo(const CNRINFO* in, ULONG mask) {
  if (!in) return false;
  if (mask & CMA_PSORTRECORD) info_.pSortRecord = in->pSortRecord;
  if (mask & CMA_PFIELDINFOLAST) info_.pFieldInfoLast = in->pFieldInfoLast;
  if (mask & CMA_PFIELDINFOOBJECT) info_.pFieldInfoObject = in->pFieldInfoObject;
  if (mask & CMA_CNRTITLE) info_.pszCnrTitle = in->pszCnrTitle;
  bool otherView = false;
  if (mask & CMA_FLWINDOWATTR) {
    otherView = viewOf(in->flWindowAttr) != viewOf(info_.flWindowAttr);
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
  if (otherView)
    for (Client* client : clients_) client->viewChanged();
  notifyContent();
  return true;
}

void ContainerData::setSplitBar(LONG x) {
  info_.xVertSplitbar = x;
  notifyContent();
}

}  // namespace pmx::controls
