// Opening the named objects of the hook contract once, and closing them when the library goes.
#include "hook_objects.h"

#include <mutex>

namespace vantrel {
namespace {

struct OpenedObjects {
  HookObjects objects;

  OpenedObjects() {
    // Failures leave a null handle: the program may not have created the object.
    DosOpenEventSem(SEM_SHOWWINDOW_HOOK, &objects.showWindow);
    DosOpenEventSem(SEM_SCANINGHOTKEY, &objects.scanningHotKey);
    DosOpenEventSem(SEM_HOTKEYSCANEDTEST, &objects.hotKeyScannedTest);
    DosOpenEventSem(SEM_FLUSHKEYMSG, &objects.flushKeyMsg);
    DosOpenMutexSem(MUTEX_ACCESSMEM, &objects.accessMem);
    PVOID block = nullptr;
    if (DosGetNamedSharedMem(&block, SHAREMEM_HOOK, PAG_READ) == NO_ERROR)
      objects.block = static_cast<const HookSharedBlock*>(block);
  }

  // Runs when the library is unloaded (or the process ends), so that the names go away with
  // the program's own handles instead of outliving it.
  ~OpenedObjects() {
    if (objects.block) DosFreeMem(const_cast<HookSharedBlock*>(objects.block));
    if (objects.accessMem) DosCloseMutexSem(objects.accessMem);
    for (HEV hev : {objects.showWindow, objects.scanningHotKey, objects.hotKeyScannedTest, objects.flushKeyMsg})
      if (hev) DosCloseEventSem(hev);
  }
};

}  // namespace

const HookObjects& hookObjects() {
  static OpenedObjects opened;  // thread-safe first use
  return opened.objects;
}

}  // namespace vantrel
