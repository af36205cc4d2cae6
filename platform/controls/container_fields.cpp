// The details view's column descriptors and their chain.
#include "controls/container_fields.h"

#include <algorithm>
#include <cstdlib>

namespace pmx::controls {

FieldChain::~FieldChain() {
  for (const FIELDINFO* field : allocated_) std::free(const_cast<FIELDINFO*>(field));
}

PFIELDINFO FieldChain::allocate(ULONG count) {
  if (count == 0 || count > kMaxAllocCount) return nullptr;
  std::vector<PFIELDINFO> made;
  for (ULONG i = 0; i < count; ++i) {
    auto* field = static_cast<PFIELDINFO>(std::calloc(1, sizeof(FIELDINFO)));
    if (!field) {
      for (PFIELDINFO f : made) {
        allocated_.erase(f);
        std::free(f);
      }
      return nullptr;
    }
    field->cb = sizeof(FIELDINFO);
    allocated_.insert(field);
    if (!made.empty()) made.back()->pNextFieldInfo = field;
    made.push_back(field);
  }
  return made.front();
}

long FieldChain::indexOf(const FIELDINFO* field) const {
  auto it = std::find(order_.begin(), order_.end(), field);
  return it == order_.end() ? -1 : static_cast<long>(it - order_.begin());
}

bool FieldChain::isInserted(const FIELDINFO* field) const { return indexOf(field) >= 0; }

PFIELDINFO FieldChain::next(const FIELDINFO* field) const {
  long i = indexOf(field);
  return i < 0 || i + 1 >= static_cast<long>(order_.size()) ? nullptr : order_[i + 1];
}

PFIELDINFO FieldChain::prev(const FIELDINFO* field) const {
  long i = indexOf(field);
  return i <= 0 ? nullptr : order_[i - 1];
}

void FieldChain::relink() {
  for (size_t i = 0; i < order_.size(); ++i)
    order_[i]->pNextFieldInfo = i + 1 < order_.size() ? order_[i + 1] : nullptr;
}

bool FieldChain::free(std::span<const PFIELDINFO> fields) {
  std::unordered_set<const FIELDINFO*> seen;
  for (PFIELDINFO field : fields)
    if (!isAllocated(field) || isInserted(field) || !seen.insert(field).second) return false;
  for (PFIELDINFO field : fields) {
    allocated_.erase(field);
    std::free(field);
  }
  return true;
}

bool FieldChain::insert(PFIELDINFO first, PFIELDINFO order, ULONG count) {
  if (!first || count == 0) return false;
  long at;
  if (order == fieldCode(CMA_FIRST))
    at = 0;
  else if (order == fieldCode(CMA_END))
    at = static_cast<long>(order_.size());
  else if (long i = indexOf(order); i >= 0)
    at = i + 1;
  else
    return false;

  std::vector<PFIELDINFO> chain;
  std::unordered_set<const FIELDINFO*> seen;
  PFIELDINFO field = first;
  for (ULONG i = 0; i < count; ++i) {
    if (!isAllocated(field) || isInserted(field) || !seen.insert(field).second) return false;
    chain.push_back(field);
    if (i + 1 < count) field = field->pNextFieldInfo;
  }
  order_.insert(order_.begin() + at, chain.begin(), chain.end());
  relink();
  return true;
}

bool FieldChain::remove(std::span<const PFIELDINFO> fields, bool freeThem) {
  std::vector<PFIELDINFO> targets;
  if (fields.empty()) {
    targets = order_;
  } else {
    std::unordered_set<const FIELDINFO*> seen;
    for (PFIELDINFO field : fields)
      if (!isInserted(field) || !seen.insert(field).second) return false;
    targets.assign(fields.begin(), fields.end());
  }
  // The descriptors before and after a removed one are relinked; the removed ones keep their
  // own links, so a chain taken out whole can go back in as it was.
  std::vector<PFIELDINFO> kept;
  for (PFIELDINFO f : order_)
    if (std::find(targets.begin(), targets.end(), f) == targets.end()) kept.push_back(f);
  std::vector<PFIELDINFO> savedLinks;
  for (PFIELDINFO f : targets) savedLinks.push_back(f->pNextFieldInfo);
  order_ = std::move(kept);
  relink();
  for (size_t i = 0; i < targets.size(); ++i) targets[i]->pNextFieldInfo = savedLinks[i];
  if (freeThem) {
    for (PFIELDINFO f : targets) {
      allocated_.erase(f);
      std::free(f);
    }
  }
  return true;
}

}  // namespace pmx::controls
