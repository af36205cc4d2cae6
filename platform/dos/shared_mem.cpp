// Named shared memory: DosAllocSharedMem and DosGetNamedSharedMem, freed with DosFreeMem.
//
// The creator's address is the object's own mapping. DosGetNamedSharedMem gives the address of
// a second mapping of the object, read-only or read-write as asked, made the first time this
// process asks and shared by every later call while the process holds the object: each call
// is freed on its own, and the last free of the last address lets the object go. A program that
// gets and frees the memory on every call thus maps and unmaps nothing. Memory is zero when
// created and always committed.
#include <sys/mman.h>

#include <cstdint>
#include <map>
#include <mutex>

#include "dos_internal.h"
#include "object_names.h"
#include "shared_object.h"

namespace pmx::dos {
namespace {

constexpr ULONG kKnownFlags = PAG_READ | PAG_WRITE | PAG_COMMIT | PAG_GUARD | OBJ_TILE | OBJ_GETTABLE | OBJ_GIVEABLE;

struct Mapping {
  std::shared_ptr<SharedObject> object;
  size_t uses = 0;  // calls that gave this address and were not freed yet
};

struct SharedMappings {
  std::mutex lock;
  std::map<uintptr_t, Mapping> byAddress;  // payload address -> object
};

SharedMappings& mappings() {
  static auto* all = new SharedMappings();  // never destroyed: see exit_list.cpp
  return *all;
}

// PAG_* access bits to PROT_* bits; -1 when none is given. Execution is not offered.
int protectionOf(ULONG flag) {
  int prot = 0;
  if (flag & PAG_READ) prot |= PROT_READ;
  if (flag & PAG_WRITE) prot |= PROT_READ | PROT_WRITE;
  return prot ? prot : -1;
}

// Hands out `p`, an address of `object`, once more.
APIRET publish(std::shared_ptr<SharedObject> object, void* p, PPVOID ppb) {
  {
    auto& all = mappings();
    std::lock_guard guard(all.lock);
    Mapping& mapping = all.byAddress[reinterpret_cast<uintptr_t>(p)];
    mapping.object = std::move(object);
    ++mapping.uses;
  }
  *ppb = p;
  return NO_ERROR;
}

// The creator's address: the object's own mapping, protected as asked.
APIRET publishCreated(std::shared_ptr<SharedObject> object, int prot, PPVOID ppb) {
  if (!object->protectPayload(prot)) return ERROR_ACCESS_DENIED;
  void* p = object->payload();
  return publish(std::move(object), p, ppb);
}

// An opener's address: the object's second mapping of that access, which the creator's mapping
// and its protection never share.
APIRET publishOpened(std::shared_ptr<SharedObject> object, int prot, PPVOID ppb) {
  void* p = object->view((prot & PROT_WRITE) != 0);
  if (!p) return ERROR_NOT_ENOUGH_MEMORY;
  return publish(std::move(object), p, ppb);
}

}  // namespace

bool isSharedMemory(const void* p, size_t bytes) {
  auto& all = mappings();
  std::lock_guard guard(all.lock);
  const auto address = reinterpret_cast<uintptr_t>(p);
  auto it = all.byAddress.upper_bound(address);
  if (it == all.byAddress.begin()) return false;
  --it;
  const size_t size = it->second.object->payloadBytes();
  return address - it->first <= size && bytes <= size - (address - it->first);
}

bool freeSharedMemory(void* p, APIRET* rc) {
  std::shared_ptr<SharedObject> object;
  {
    auto& all = mappings();
    std::lock_guard guard(all.lock);
    auto it = all.byAddress.find(reinterpret_cast<uintptr_t>(p));
    if (it == all.byAddress.end()) return false;
    *rc = NO_ERROR;
    if (--it->second.uses > 0) return true;
    object = std::move(it->second.object);
    all.byAddress.erase(it);
  }
  forgetHeapsWithin(p, object->payloadBytes());
  object.reset();  // the last holder removes the name
  *rc = NO_ERROR;
  return true;
}

}  // namespace pmx::dos

using namespace pmx::dos;

extern "C" {

APIRET APIENTRY DosAllocSharedMem(PPVOID ppb, PCSZ pszName, ULONG cb, ULONG flag) {
  if (!ppb) return ERROR_INVALID_PARAMETER;
  *ppb = nullptr;
  const int prot = protectionOf(flag);
  if (cb == 0 || (flag & ~kKnownFlags) || prot < 0) return ERROR_INVALID_PARAMETER;
  std::shared_ptr<SharedObject> object;
  APIRET rc;
  if (pszName) {
    std::string posixName;
    rc = posixObjectName(pszName, NameSpace::SharedMemory, true, &posixName);
    if (rc == NO_ERROR) rc = SharedObject::createNamed(posixName, ObjectKind::Memory, cb, nullptr, &object);
    reportNotCreated(pszName, rc);
  } else {
    rc = SharedObject::createUnnamed(ObjectKind::Memory, cb, nullptr, &object);
  }
  return rc != NO_ERROR ? rc : publishCreated(std::move(object), prot, ppb);
}

APIRET APIENTRY DosGetNamedSharedMem(PPVOID ppb, PCSZ pszName, ULONG flag) {
  if (!ppb) return ERROR_INVALID_PARAMETER;
  *ppb = nullptr;
  const int prot = protectionOf(flag);
  if (!pszName || (flag & ~kKnownFlags) || prot < 0) return ERROR_INVALID_PARAMETER;
  std::string posixName;
  APIRET rc = posixObjectName(pszName, NameSpace::SharedMemory, false, &posixName);
  if (rc != NO_ERROR) return rc;
  std::shared_ptr<SharedObject> object;
  rc = SharedObject::openNamed(posixName, ObjectKind::Memory, &object);
  return rc != NO_ERROR ? rc : publishOpened(std::move(object), prot, ppb);
}

}  // extern "C"
