// The container's records: the memory it hands out and the item order of those inserted.
//
// Records are allocated here (a RECORDCORE followed by the caller's own bytes, zero-filled) and
// stay known to the store until freed, so that every pointer a caller passes back can be checked
// before it is touched. The item order is a doubly linked list kept beside the records, never in
// them: the caller's bytes and its preccNextRecord links are the caller's.
#pragma once

#include <cstddef>
#include <span>
#include <unordered_map>

#include "pm/controls.h"

namespace pmx::controls {

class RecordStore {
 public:
  // Largest count and extra size one CM_ALLOCRECORD may ask for.
  static constexpr ULONG kMaxAllocCount = 65535;
  static constexpr ULONG kMaxExtraBytes = 65535;

  RecordStore() = default;
  RecordStore(const RecordStore&) = delete;
  RecordStore& operator=(const RecordStore&) = delete;
  ~RecordStore();

  // `count` zero-filled records of sizeof(RECORDCORE) + extraBytes, cb set, chained through
  // preccNextRecord. Null when count is 0 or either value is out of range.
  PRECORDCORE allocate(ULONG extraBytes, ULONG count);
  // Frees records that were allocated here and are not inserted. All or nothing.
  bool free(std::span<const PRECORDCORE> records);

  // Inserts `count` records of the chain starting at `first` (following preccNextRecord) after
  // `order` (CMA_FIRST, CMA_END or an inserted record). All or nothing: every record must be
  // allocated here, not inserted yet and not repeated. Returns false on bad input.
  bool insert(PRECORDCORE first, PRECORDCORE order, ULONG count);
  // Takes records out of the item order; with `freeThem` releases their memory too. All or
  // nothing: every record must be inserted and named once. An empty span takes out all.
  bool remove(std::span<const PRECORDCORE> records, bool freeThem);
  // Moves an inserted record to just after `order` (CMA_FIRST, CMA_END or another inserted
  // record) in one step, without taking it out. False on bad input.
  bool move(PRECORDCORE record, PRECORDCORE order);

  bool isAllocated(const RECORDCORE* record) const;
  bool isInserted(const RECORDCORE* record) const;
  // Bytes allocated for a record (RECORDCORE plus extra), 0 for an unknown record.
  size_t allocationSize(const RECORDCORE* record) const;

  PRECORDCORE first() const { return head_; }
  PRECORDCORE last() const { return tail_; }
  // Neighbours in item order; null at the ends and for records that are not inserted.
  PRECORDCORE next(const RECORDCORE* record) const;
  PRECORDCORE prev(const RECORDCORE* record) const;
  ULONG insertedCount() const { return insertedCount_; }

 private:
  struct Entry {
    size_t bytes = 0;
    bool inserted = false;
    PRECORDCORE prev = nullptr;
    PRECORDCORE next = nullptr;
  };
  const Entry* find(const RECORDCORE* record) const;
  Entry* find(const RECORDCORE* record);
  void unlink(PRECORDCORE record, Entry& entry);
  void release(PRECORDCORE record);

  std::unordered_map<const RECORDCORE*, Entry> entries_;
  PRECORDCORE head_ = nullptr;
  PRECORDCORE tail_ = nullptr;
  ULONG insertedCount_ = 0;
};

// Placement codes passed where a record pointer is expected.
inline PRECORDCORE recordCode(ULONG code) { return reinterpret_cast<PRECORDCORE>(static_cast<uintptr_t>(code)); }

}  // namespace pmx::controls
