// Interposes DosRead in the test executable: the program, linked into it statically, calls this
// one, which passes every call on to the platform's but the one a test asks to fail.
#include "read_fault_seam.h"

#include <dlfcn.h>

#include "pm/pm.h"

static int readsUntilFault;

void failDosReadNumber(int n) { readsUntilFault = n; }

extern "C" APIRET APIENTRY DosRead(HFILE hFile, PVOID pBuffer, ULONG cbRead, PULONG pcbActual) {
  if (readsUntilFault > 0 && --readsUntilFault == 0) {
    if (pcbActual != nullptr) *pcbActual = 0;
    return ERROR_READ_FAULT;
  }
  using DosReadFn = APIRET(APIENTRY*)(HFILE, PVOID, ULONG, PULONG);
  static DosReadFn platformDosRead = reinterpret_cast<DosReadFn>(dlsym(RTLD_NEXT, "DosRead"));
  return platformDosRead(hFile, pBuffer, cbRead, pcbActual);
}
