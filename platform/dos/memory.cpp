// DosAllocMem and DosFreeMem: private memory objects of whole pages.
//
// Objects are mapped anonymously, so they read as zero. Without PAG_COMMIT the mapping reserves
// no swap and the kernel provides each page on first touch, which is what committing on demand
// means here.
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <map>
#include <mutex>

#include "dos_internal.h"

namespace pmx::dos {
namespace {

constexpr ULONG kAccessFlags = PAG_READ | PAG_WRITE | PAG_EXECUTE;
constexpr ULONG kKnownFlags = kAccessFlags | PAG_GUARD | PAG_COMMIT | OBJ_TILE;

struct PrivateObjects {
  std::mutex lock;
  std::map<uintptr_t, size_t> sizeByBase;  // base address -> mapped bytes
};

PrivateObjects& objects() {
  static auto* registry = new PrivateObjects();  // never destroyed: see exit_list.cpp
  return *registry;
}

size_t roundToPages(size_t bytes) {
  const size_t page = size_t(sysconf(_SC_PAGESIZE));
  return (bytes + page - 1) / page * page;
}

}  // namespace

bool isPrivateMemory(const void* p, size_t bytes) {
  auto& reg = objects();
  std::lock_guard guard(reg.lock);
  const auto address = reinterpret_cast<uintptr_t>(p);
  auto it = reg.sizeByBase.upper_bound(address);
  if (it == reg.sizeByBase.begin()) return false;
  --it;
  return address - it->first <= it->second && bytes <= it->second - (address - it->first);
}

}  // namespace pmx::dos

using namespace pmx::dos;

extern "C" {

APIRET APIENTRY DosAllocMem(PPVOID ppb, ULONG cb, ULONG flag) {
  if (!ppb) return ERROR_INVALID_PARAMETER;
  *ppb = nullptr;
  if (cb == 0 || (flag & ~kKnownFlags) || !(flag & kAccessFlags)) return ERROR_INVALID_PARAMETER;
  int prot = 0;
  if (flag & PAG_READ) prot |= PROT_READ;
  if (flag & PAG_WRITE) prot |= PROT_WRITE;
  if (flag & PAG_EXECUTE) prot |= PROT_EXEC;
  const size_t bytes = roundToPages(cb);
  const int commit = (flag & PAG_COMMIT) ? 0 : MAP_NORESERVE;
  void* p = mmap(nullptr, bytes, prot, MAP_PRIVATE | MAP_ANONYMOUS | commit, -1, 0);
  if (p == MAP_FAILED) return ERROR_NOT_ENOUGH_MEMORY;
  {
    auto& reg = objects();
    std::lock_guard guard(reg.lock);
    reg.sizeByBase[reinterpret_cast<uintptr_t>(p)] = bytes;
  }
  *ppb = p;
  return NO_ERROR;
}

APIRET APIENTRY DosFreeMem(PVOID pb) {
  if (!pb) return ERROR_INVALID_ADDRESS;
  size_t bytes = 0;
  {
    auto& reg = objects();
    std::lock_guard guard(reg.lock);
    auto it = reg.sizeByBase.find(reinterpret_cast<uintptr_t>(pb));
    if (it != reg.sizeByBase.end()) {
      bytes = it->second;
      reg.sizeByBase.erase(it);
    }
  }
  if (bytes > 0) {
    forgetHeapsWithin(pb, bytes);
    munmap(pb, bytes);
    return NO_ERROR;
  }
  APIRET rc = ERROR_INVALID_ADDRESS;
  freeSharedMemory(pb, &rc);
  return rc;
}

}  // extern "C"
