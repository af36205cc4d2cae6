// The three exports of vantrel.dll that the program looks up by name.
//
// The hook procedures see every input message of the screen. For now they make sure the named
// objects are open and pass each message on; recognising the hot key and the hot corner goes
// between those two steps.
#include <type_traits>

#include "hook_objects.h"
#include "main_frame.h"

#define VANTREL_EXPORT extern "C" __attribute__((visibility("default")))

// Keeps the program's frame window; returns the one kept before (the program ignores it).
VANTREL_EXPORT ULONG EXPENTRY setmainhwnd(HWND hwndFrame) {
  return vantrel::rememberMainFrame(hwndFrame);
}

// HK_PREACCEL: sees key messages before accelerators are translated. FALSE passes it on.
VANTREL_EXPORT BOOL EXPENTRY hookPreAccel(HAB hab, PQMSG pQmsg, ULONG option) {
  (void)hab;
  (void)pQmsg;
  (void)option;
  vantrel::hookObjects();
  return FALSE;
}

// HK_INPUT: sees every input message. FALSE passes it on.
VANTREL_EXPORT BOOL EXPENTRY hookInPut(HAB hab, PQMSG pQmsg, ULONG fs) {
  (void)hab;
  (void)pQmsg;
  (void)fs;
  vantrel::hookObjects();
  return FALSE;
}

// What the program calls them as.
static_assert(std::is_same_v<decltype(&setmainhwnd), PFNSETMAINHWND>);
static_assert(std::is_same_v<decltype(&hookPreAccel), PFNPREACCELHOOK>);
static_assert(std::is_same_v<decltype(&hookInPut), PFNINPUTHOOK>);
