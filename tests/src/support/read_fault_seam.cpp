// Interposes DosRead in the test executable: the program, linked into it statically, calls this
// one, which passes every call on to the platform's but the one a test asks to fail.
#include "read_fault_seam.h"

#include <dlfcn.h>

#include <vector>

#include "pm/pm.h"

static int readsUntilFault;

void failDosReadNumber(int n) { readsUntilFault = n; }

extern "C" APIRET APIENTRY DosRead(HFILE hFile, PVOID pBuffer, ULONG cbRead, PULONG pcbActual) {
  using DosReadFn = APIRET(APIENTRY*)(HFILE, PVOID, ULONG, PULONG);
  static DosReadFn platformDosRead = reinterpret_cast<DosReadFn>(dlsym(RTLD_NEXT, "DosRead"));
  if (readsUntilFault > 0 && --readsUntilFault == 0) {
    // As a bad sector would: the bytes are passed over, none reach the caller.
    std::vector<char> lost(cbRead);
    ULONG ignored = 0;
    platformDosRead(hFile, lost.data(), cbRead, &ignored);
    if (pcbActual != nullptr) *pcbActual = 0;
    return ERROR_READ_FAULT;
  }
  return platformDosRead(hFile, pBuffer, cbRead, pcbActual);
}
