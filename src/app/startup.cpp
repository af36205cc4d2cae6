// Start-up and teardown, in the fixed order the rest of the program relies on: the client's
// WM_CREATE runs before the snapshot heap and the container exist, and the frame's first
// placement already refreshes the (still empty) list.
#include "app/startup.h"

#include <cstdio>
#include <cstring>

#include "actions/session_actions.h"
#include "activation/hook_contract.h"
#include "activation/hot_key_dialog.h"
#include "app/app_state.h"
#include "app/main_window.h"
#include "app/options.h"
#include "app/settings.h"
#include "switchlist/container_views.h"
#include "switchlist/refresh.h"
#include "switchlist/snapshot.h"

CHAR hookLibraryPath[HOOK_PATH_SIZE];

// Runs when the process ends; nothing outlives it that needs undoing.
static void APIENTRY exitListRoutine(ULONG) {}

void loadHookLibrary(PCSZ programPath) {
  if (programPath == NULL) programPath = "";
  // The library sits beside the program: keep the directory up to the last separator of either kind.
  PCSZ slash = strrchr(programPath, '/');
  PCSZ backslash = strrchr(programPath, '\\');
  PCSZ separator = slash > backslash ? slash : backslash;
  size_t directoryLength = separator != NULL ? (size_t)(separator - programPath) + 1 : 0;

  memset(hookLibraryPath, 0, sizeof(hookLibraryPath));
  hookLibraryMissing = 0;
  // A directory that leaves no room for the name would cut the path: the library counts as missing.
  if (directoryLength + sizeof(HOOK_LIBRARY_NAME) <= sizeof(hookLibraryPath)) {
    memcpy(hookLibraryPath, programPath, directoryLength);
    memcpy(hookLibraryPath + directoryLength, HOOK_LIBRARY_NAME, sizeof(HOOK_LIBRARY_NAME));
    DosLoadModule(NULL, 0, hookLibraryPath, &hmodHook);
  }
  printf("\n<<%s>>\n", hookLibraryPath);
  fflush(stdout);
  hookLibraryMissing = hmodHook == NULLHANDLE ? 1 : 0;
}

// Hands the frame to the library and installs its hooks on the system queue: the input hook
// always, the pre-accelerator hook while it is enabled.
static void installHooks() {
  if (hookLibraryMissing) return;  // no export is called without the library
  PFN setMainHwnd = NULL;
  if (DosQueryProcAddr(hmodHook, 0, HOOK_EXPORT_SETMAINHWND, &setMainHwnd) == NO_ERROR && setMainHwnd != NULL) {
    ((PFNSETMAINHWND)(void*)setMainHwnd)(hwndFrame);
  }
  DosQueryProcAddr(hmodHook, 0, HOOK_EXPORT_PREACCEL, &pfnHookPreAccel);
  // The hot key stays off when the last run ended with the hook turned off, as the menu says.
  if (options.hookEnabled) WinSetHook(appHab, NULLHANDLE, HK_PREACCEL, pfnHookPreAccel, hmodHook);
  DosQueryProcAddr(hmodHook, 0, HOOK_EXPORT_INPUT, &pfnHookInPut);
  WinSetHook(appHab, NULLHANDLE, HK_INPUT, pfnHookInPut, hmodHook);
}

ULONG runMainWindow(SHORT x, SHORT y, SHORT cx, SHORT cy, PCSZ title) {
  appHab = WinInitialize(0);
  appHmq = WinCreateMsgQueue(appHab, 0);
  WinRegisterClass(appHab, MAIN_CLASS, mainWindowProc, CS_SIZEREDRAW, 0);
  ULONG frameFlags = MAIN_FRAME_FLAGS;
  hwndFrame = WinCreateStdWindow(HWND_DESKTOP, WS_ANIMATE, &frameFlags, MAIN_CLASS, title, 0, NULLHANDLE,
                                 ID_MAIN_RESOURCES, &hwndClient);

  DosAllocMem(&snapshotHeap, SNAPSHOT_HEAP_SIZE, PAG_READ | PAG_WRITE);
  DosSubSetMem(snapshotHeap, DOSSUB_INIT | DOSSUB_SPARSE_OBJ, SNAPSHOT_HEAP_SIZE);
  currentSnapshot = takeSnapshot(appHab);

  hwndContainer = WinCreateWindow(hwndClient, WC_CONTAINER, "List",
                                  WS_GROUP | CCS_EXTENDSEL | CCS_AUTOPOSITION | CCS_READONLY, 0, 0, 0, 0,
                                  hwndFrame, HWND_TOP, ID_CONTAINER, NULL, NULL);
  oldContainerProc = WinSubclassWindow(hwndContainer, containerSubclassProc);

  // Shows the frame; its WM_SIZE refreshes the list and sizes the container.
  WinSetWindowPos(hwndFrame, HWND_TOP, x, y, cx, cy, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
  setupContainer(hwndContainer);
  hwndMenu = WinLoadMenu(hwndClient, NULLHANDLE, ID_POPUP_MENU);
  publishStoredHotKey();
  refreshTimerId = WinStartTimer(appHab, hwndClient, ID_REFRESH_TIMER, REFRESH_PERIOD_MS);
  fillSessionRecords(hwndContainer);
  installHooks();
  titleRefreshPending = 1;

  QMSG qmsg;
  while (WinGetMsg(appHab, &qmsg, NULLHANDLE, 0, 0)) WinDispatchMsg(appHab, &qmsg);

  WinDestroyWindow(hwndFrame);
  WinDestroyMsgQueue(appHmq);
  WinTerminate(appHab);
  releaseSnapshot(currentSnapshot);
  currentSnapshot.block = NULL;
  currentSnapshot.size = 0;
  DosSubUnsetMem(snapshotHeap);
  DosFreeMem(snapshotHeap);
  snapshotHeap = NULL;
  return 0;
}

int runProgram(int argc, char** argv) {
  DosExitList(EXLST_ADD, exitListRoutine);
  loadHookLibrary(argc > 0 ? argv[0] : NULL);
  SHORT x, y, cx, cy;
  loadSettings(&x, &y, &cx, &cy);
  runMainWindow(x, y, cx, cy, MAIN_TITLE);
  if (hmodHook != NULLHANDLE) DosFreeModule(hmodHook);  // unless the client's destruction freed it
  return 1;
}
