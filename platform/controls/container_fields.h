// The details view's columns: FIELDINFO descriptors handed out by the container and the chain of
// those inserted, in display order.
//
// The inserted descriptors stay linked through pNextFieldInfo in the container's order (the
// last one's link is null), so a caller may walk the chain itself. Descriptors taken out
// without being freed survive, links untouched, for insertion again.
#pragma once

#include <span>
#include <unordered_set>
#include <vector>

#include "pm/controls.h"

namespace pmx::controls {

class FieldChain {
 public:
  static constexpr ULONG kMaxAllocCount = 65535;

  FieldChain() = default;
  FieldChain(const FieldChain&) = delete;
  FieldChain& operator=(const FieldChain&) = delete;
  ~FieldChain();

  // `count` zeroed descriptors, cb set, linked through pNextFieldInfo. Null for count 0.
  PFIELDINFO allocate(ULONG count);
  // Frees descriptors allocated here and not inserted. All or nothing.
  bool free(std::span<const PFIELDINFO> fields);

  // Inserts `count` descriptors of the chain starting at `first` after `order` (CMA_FIRST,
  // CMA_END or an inserted descriptor). All or nothing.
  bool insert(PFIELDINFO first, PFIELDINFO order, ULONG count);
  // Takes descriptors out (an empty span: all); with `freeThem` releases them. All or nothing.
  bool remove(std::span<const PFIELDINFO> fields, bool freeThem);

  bool isAllocated(const FIELDINFO* field) const { return allocated_.count(field) != 0; }
  bool isInserted(const FIELDINFO* field) const;
  const std::vector<PFIELDINFO>& order() const { return order_; }
  PFIELDINFO first() const { return order_.empty() ? nullptr : order_.front(); }
  PFIELDINFO last() const { return order_.empty() ? nullptr : order_.back(); }
  PFIELDINFO next(const FIELDINFO* field) const;
  PFIELDINFO prev(const FIELDINFO* field) const;
  ULONG count() const { return static_cast<ULONG>(order_.size()); }

 private:
  long indexOf(const FIELDINFO* field) const;
  void relink();

  std::unordered_set<const FIELDINFO*> allocated_;
  std::vector<PFIELDINFO> order_;
};

inline PFIELDINFO fieldCode(ULONG code) { return reinterpret_cast<PFIELDINFO>(static_cast<uintptr_t>(code)); }

}  // namespace pmx::controls
