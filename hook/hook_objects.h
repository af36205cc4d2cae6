// The named objects of the hook contract, as one call of this library uses them.
#pragma once

#include "activation/hook_contract.h"

namespace vantrel {

// Handles of the objects the library reads; NULLHANDLE (or null) for one that could not be
// opened, for instance because no program holds it.
struct HookObjects {
  HEV scanningHotKey = NULLHANDLE;         // posted while the Hot Key dialog is open
  HMTX accessMem = NULLHANDLE;             // held while reading `block`
  const HookSharedBlock* block = nullptr;  // read-only view of the shared block
};

// The objects opened by name for one call of the library and closed when it ends. Holding them
// no longer than that, the library never keeps a program's names alive after the program has
// closed them or died: the next program to start can create them. SHOWWINDOW_HOOK is opened
// only to post it.
class ObjectsInUse {
 public:
  ObjectsInUse();
  ~ObjectsInUse();
  ObjectsInUse(const ObjectsInUse&) = delete;
  ObjectsInUse& operator=(const ObjectsInUse&) = delete;

  const HookObjects& objects() const { return objects_; }
  // Posts SHOWWINDOW_HOOK of the program that holds it, if one does.
  void postShowWindow() const;

 private:
  HookObjects objects_;
};

}  // namespace vantrel
