// The six named objects of the hook contract, as this library holds them.
#pragma once

#include "activation/hook_contract.h"

namespace vantrel {

// Handles of the objects the program created; NULLHANDLE (or null) for one that could not be
// opened, for instance because the program had not created it.
struct HookObjects {
  HEV showWindow = NULLHANDLE;         // posted when the user calls the program up
  HEV scanningHotKey = NULLHANDLE;     // posted while the Hot Key dialog is open
  HEV hotKeyScannedTest = NULLHANDLE;
  HEV flushKeyMsg = NULLHANDLE;        // posted again after each key the dialog handles
  HMTX accessMem = NULLHANDLE;         // held while reading `block`
  const HookSharedBlock* block = nullptr;  // read-only view of the shared block
};

// Opens the objects by name on the first call, from whichever thread calls first; every later
// call returns what that one opened. The library lets go of them when it is unloaded.
const HookObjects& hookObjects();

}  // namespace vantrel
