// The container's record memory and item order.
#include "controls/container_records.h"

#include <cstdlib>
#include <unordered_set>
#include <vector>

namespace pmx::controls {

RecordStore::~RecordStore() {
  for (auto& [record, entry] : entries_) std::free(const_cast<RECORDCORE*>(record));
}

const RecordStore::Entry* RecordStore::find(const RECORDCORE* record) const {
  auto it = entries_.find(record);
  return it == entries_.end() ? nullptr : &it->second;
}

RecordStore::Entry* RecordStore::find(const RECORDCORE* record) {
  auto it = entries_.find(record);
  return it == entries_.end() ? nullptr : &it->second;
}

PRECORDCORE RecordStore::allocate(ULONG extraBytes, ULONG count) {
  if (count == 0 || count > kMaxAllocCount || extraBytes > kMaxExtraBytes) return nullptr;
  const size_t bytes = sizeof(RECORDCORE) + extraBytes;
  std::vector<PRECORDCORE> made;
  made.reserve(count);
  for (ULONG i = 0; i < count; ++i) {
    auto* record = static_cast<PRECORDCORE>(std::calloc(1, bytes));
    if (!record) {
      for (PRECORDCORE r : made) release(r);
      return nullptr;
    }
    record->cb = sizeof(RECORDCORE);
    entries_[record] = Entry{bytes};
    if (!made.empty()) made.back()->preccNextRecord = record;
    made.push_back(record);
  }
  return made.front();
}

void RecordStore::release(PRECORDCORE record) {
  entries_.erase(record);
  std::free(record);
}

bool RecordStore::free(std::span<const PRECORDCORE> records) {
  std::unordered_set<const RECORDCORE*> seen;
  for (PRECORDCORE record : records) {
    const Entry* entry = find(record);
    if (!entry || entry->inserted || !seen.insert(record).second) return false;
  }
  for (PRECORDCORE record : records) release(record);
  return true;
}

bool RecordStore::insert(PRECORDCORE first, PRECORDCORE order, ULONG count) {
  if (!first || count == 0) return false;
  const bool atFirst = order == recordCode(CMA_FIRST);
  const bool atEnd = order == recordCode(CMA_END);
  if (!atFirst && !atEnd && !isInserted(order)) return false;

  std::vector<PRECORDCORE> chain;
  std::unordered_set<const RECORDCORE*> seen;
  PRECORDCORE record = first;
  for (ULONG i = 0; i < count; ++i) {
    // Only known records are read, so a broken chain stops here instead of wandering off.
    const Entry* entry = find(record);
    if (!entry || entry->inserted || !seen.insert(record).second) return false;
    chain.push_back(record);
    if (i + 1 < count) record = record->preccNextRecord;
  }

  PRECORDCORE after = atFirst ? nullptr : atEnd ? tail_ : order;
  for (PRECORDCORE r : chain) {
    Entry& entry = *find(r);
    PRECORDCORE before = after ? find(after)->next : head_;
    entry.inserted = true;
    entry.prev = after;
    entry.next = before;
    if (after)
      find(after)->next = r;
    else
      head_ = r;
    if (before)
      find(before)->prev = r;
    else
      tail_ = r;
    after = r;
    ++insertedCount_;
  }
  return true;
}

void RecordStore::unlink(PRECORDCORE record, Entry& entry) {
  if (entry.prev)
    find(entry.prev)->next = entry.next;
  else
    head_ = entry.next;
  if (entry.next)
    find(entry.next)->prev = entry.prev;
  else
    tail_ = entry.prev;
  entry = Entry{entry.bytes};
  --insertedCount_;
  (void)record;
}

bool RecordStore::remove(std::span<const PRECORDCORE> records, bool freeThem) {
  std::vector<PRECORDCORE> targets;
  if (records.empty()) {
    for (PRECORDCORE r = head_; r; r = find(r)->next) targets.push_back(r);
  } else {
    std::unordered_set<const RECORDCORE*> seen;
    for (PRECORDCORE record : records) {
      if (!isInserted(record) || !seen.insert(record).second) return false;
    }
    targets.assign(records.begin(), records.end());
  }
  for (PRECORDCORE record : targets) {
    unlink(record, *find(record));
    if (freeThem) release(record);
  }
  // A table that held many more records than it does now gives its buckets back.
  if (entries_.bucket_count() > 1024 && entries_.size() * 8 < entries_.bucket_count()) entries_.rehash(0);
  return true;
}

bool RecordStore::move(PRECORDCORE record, PRECORDCORE order) {
  Entry* entry = find(record);
  if (!entry || !entry->inserted || order == record) return false;
  const bool atFirst = order == recordCode(CMA_FIRST);
  const bool atEnd = order == recordCode(CMA_END);
  if (!atFirst && !atEnd && !isInserted(order)) return false;
  PRECORDCORE after = atFirst ? nullptr : atEnd ? tail_ : order;
  if (after == record) return true;       // the last record moved to the end
  if (entry->prev == after) return true;  // already there
  const size_t bytes = entry->bytes;
  unlink(record, *entry);
  ++insertedCount_;
  PRECORDCORE before = after ? find(after)->next : head_;
  *entry = Entry{bytes, true, after, before};
  if (after)
    find(after)->next = record;
  else
    head_ = record;
  if (before)
    find(before)->prev = record;
  else
    tail_ = record;
  return true;
}

bool RecordStore::isAllocated(const RECORDCORE* record) const { return find(record) != nullptr; }

bool RecordStore::isInserted(const RECORDCORE* record) const {
  const Entry* entry = find(record);
  return entry && entry->inserted;
}

size_t RecordStore::allocationSize(const RECORDCORE* record) const {
  const Entry* entry = find(record);
  return entry ? entry->bytes : 0;
}

PRECORDCORE RecordStore::next(const RECORDCORE* record) const {
  const Entry* entry = find(record);
  return entry && entry->inserted ? entry->next : nullptr;
}

PRECORDCORE RecordStore::prev(const RECORDCORE* record) const {
  const Entry* entry = find(record);
  return entry && entry->inserted ? entry->prev : nullptr;
}

}  // namespace pmx::controls
