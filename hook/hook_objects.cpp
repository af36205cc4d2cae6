// Opening the named objects of the hook contract for one call, and closing them after it.
#include "hook_objects.h"

#include "dos/call_up_trace.h"

namespace vantrel {

ObjectsInUse::ObjectsInUse() {
  // Failures leave a null handle: no program may hold the object now.
  DosOpenEventSem(SEM_SCANINGHOTKEY, &objects_.scanningHotKey);
  DosOpenMutexSem(MUTEX_ACCESSMEM, &objects_.accessMem);
  PVOID block = nullptr;
  if (DosGetNamedSharedMem(&block, SHAREMEM_HOOK, PAG_READ) == NO_ERROR)
    objects_.block = static_cast<const HookSharedBlock*>(block);
}

ObjectsInUse::~ObjectsInUse() {
  if (objects_.block) DosFreeMem(const_cast<HookSharedBlock*>(objects_.block));
  if (objects_.accessMem) DosCloseMutexSem(objects_.accessMem);
  if (objects_.scanningHotKey) DosCloseEventSem(objects_.scanningHotKey);
}

void ObjectsInUse::postShowWindow() const {
  HEV showWindow = NULLHANDLE;
  if (DosOpenEventSem(SEM_SHOWWINDOW_HOOK, &showWindow) != NO_ERROR) return;
  DosPostEventSem(showWindow);
  pmx::traceCallUp("posted");
  DosCloseEventSem(showWindow);
}

}  // namespace vantrel
