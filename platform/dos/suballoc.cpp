// Sub-allocation heaps inside memory objects: DosSubSetMem, DosSubAllocMem, DosSubFreeMem and
// DosSubUnsetMem.
//
// The heap's bookkeeping lives outside the heap, in this process's own memory, so every byte
// of a heap can be handed out (a 100000-byte heap holds one block of 100000 bytes) and a caller
// that writes past its block can upset nothing but its own data. Blocks are handed out first fit
// in 8-byte units. A free must name a block exactly (its address and the size it was asked for),
// anything else is refused and changes nothing.
#include <cstdint>
#include <map>
#include <mutex>

#include "dos_internal.h"

namespace pmx::dos {
namespace {

constexpr ULONG kGranule = 8;
constexpr ULONG kKnownFlags = DOSSUB_INIT | DOSSUB_GROW | DOSSUB_SPARSE_OBJ | DOSSUB_SERIALIZE;

struct Heap {
  uintptr_t size = 0;
  std::map<uintptr_t, uintptr_t> blocks;  // offset -> rounded size, in address order
};

struct Heaps {
  std::mutex lock;
  std::map<uintptr_t, Heap> byBase;
};

Heaps& heaps() {
  static auto* all = new Heaps();  // never destroyed: see exit_list.cpp
  return *all;
}

uintptr_t roundUp(uintptr_t bytes) { return (bytes + kGranule - 1) / kGranule * kGranule; }

bool overlapsOtherHeap(Heaps& all, uintptr_t base, uintptr_t size) {
  for (auto& [otherBase, heap] : all.byBase)
    if (otherBase != base && otherBase < base + size && base < otherBase + heap.size) return true;
  return false;
}

}  // namespace

void forgetHeapsWithin(const void* p, size_t bytes) {
  auto& all = heaps();
  std::lock_guard guard(all.lock);
  const auto begin = reinterpret_cast<uintptr_t>(p);
  for (auto it = all.byBase.lower_bound(begin); it != all.byBase.end() && it->first < begin + bytes;)
    it = all.byBase.erase(it);
}

}  // namespace pmx::dos

using namespace pmx::dos;

extern "C" {

APIRET APIENTRY DosSubSetMem(PVOID pbBase, ULONG flag, ULONG cb) {
  if (!pbBase) return ERROR_INVALID_ADDRESS;
  if (flag & ~kKnownFlags) return ERROR_DOSSUB_BADFLAG;
  // Without DOSSUB_INIT another process would have set the heap up inside shared memory; the
  // bookkeeping of these heaps is per process, so such a heap cannot be joined.
  if (!(flag & (DOSSUB_INIT | DOSSUB_GROW))) return ERROR_DOSSUB_BADFLAG;
  const uintptr_t size = cb / kGranule * kGranule;
  if (size == 0) return ERROR_DOSSUB_BADSIZE;
  if (!isPrivateMemory(pbBase, cb) && !isSharedMemory(pbBase, cb)) return ERROR_INVALID_ADDRESS;

  auto& all = heaps();
  std::lock_guard guard(all.lock);
  const auto base = reinterpret_cast<uintptr_t>(pbBase);
  auto it = all.byBase.find(base);
  if (flag & DOSSUB_INIT) {
    if (it != all.byBase.end() || overlapsOtherHeap(all, base, size)) return ERROR_DOSSUB_OVERLAP;
    all.byBase[base].size = size;
    return NO_ERROR;
  }
  // DOSSUB_GROW: a heap gets larger, never smaller.
  if (it == all.byBase.end()) return ERROR_INVALID_ADDRESS;
  if (size < it->second.size) return ERROR_DOSSUB_BADSIZE;
  if (overlapsOtherHeap(all, base, size)) return ERROR_DOSSUB_OVERLAP;
  it->second.size = size;
  return NO_ERROR;
}

APIRET APIENTRY DosSubAllocMem(PVOID pbBase, PPVOID ppb, ULONG cb) {
  if (!ppb) return ERROR_INVALID_PARAMETER;
  *ppb = nullptr;
  if (cb == 0) return ERROR_DOSSUB_BADSIZE;
  auto& all = heaps();
  std::lock_guard guard(all.lock);
  auto it = all.byBase.find(reinterpret_cast<uintptr_t>(pbBase));
  if (it == all.byBase.end()) return ERROR_INVALID_ADDRESS;
  Heap& heap = it->second;
  const uintptr_t need = roundUp(cb);
  if (need > heap.size) return ERROR_DOSSUB_NOMEM;

  uintptr_t offset = 0;  // the first gap, in address order, that holds `need` bytes
  for (const auto& [start, size] : heap.blocks) {
    if (start - offset >= need) break;
    offset = start + size;
  }
  if (heap.size - offset < need) return ERROR_DOSSUB_NOMEM;
  heap.blocks.emplace(offset, need);
  *ppb = reinterpret_cast<void*>(it->first + offset);
  return NO_ERROR;
}

APIRET APIENTRY DosSubFreeMem(PVOID pbBase, PVOID pb, ULONG cb) {
  auto& all = heaps();
  std::lock_guard guard(all.lock);
  auto it = all.byBase.find(reinterpret_cast<uintptr_t>(pbBase));
  if (it == all.byBase.end()) return ERROR_INVALID_ADDRESS;
  Heap& heap = it->second;
  const auto address = reinterpret_cast<uintptr_t>(pb);
  if (address < it->first || address - it->first >= heap.size) return ERROR_INVALID_ADDRESS;
  if (cb == 0) return ERROR_DOSSUB_BADSIZE;
  auto block = heap.blocks.find(address - it->first);
  if (block == heap.blocks.end()) return ERROR_DOSSUB_OVERLAP;  // not the start of a block
  if (block->second != roundUp(cb)) return ERROR_DOSSUB_BADSIZE;
  heap.blocks.erase(block);
  return NO_ERROR;
}

APIRET APIENTRY DosSubUnsetMem(PVOID pbBase) {
  auto& all = heaps();
  std::lock_guard guard(all.lock);
  return all.byBase.erase(reinterpret_cast<uintptr_t>(pbBase)) ? NO_ERROR : ERROR_INVALID_ADDRESS;
}

}  // extern "C"
