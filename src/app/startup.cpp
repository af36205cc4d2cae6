// Start-up and teardown, in the fixed order the rest of the program relies on: the client's
// WM_CREATE runs before the snapshot heap and the container exist, and the frame's first
// placement already refreshes the (still empty) list.
#include "app/startup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "actions/session_actions.h"
#include "activation/hook_contract.h"
#include "activation/hook_objects.h"
#include "activation/hot_key_dialog.h"
#include "app/main_window.h"
#include "app/settings.h"
#include "base/app_state.h"
#include "base/options.h"
#include "base/program_state.h"
#include "dos/display_name.h"
#include "switchlist/container_views.h"
#include "switchlist/refresh.h"
#include "switchlist/snapshot.h"

CHAR hookLibraryPath[HOOK_PATH_SIZE];

static void resetStartupState(void) { memset(hookLibraryPath, 0, sizeof(hookLibraryPath)); }
PROGRAM_STATE_RESET(resetStartupState)

// Runs when the process ends; nothing outlives it that needs undoing.
static void APIENTRY exitListRoutine(ULONG) {}

// Says on standard error why the hot key and the hot corner will not work: the library could not
// be loaded (the loader's reason), or it lacks some of its exports. The message box of a missing
// library says only that it is missing.
static void reportHookLibraryProblem(PCSZ loadFailure) {
  if (hmodHook == NULLHANDLE) {
    fprintf(stderr, "porlen: cannot load the hook library %s: %s\n",
            hookLibraryPath[0] != '\0' ? hookLibraryPath : HOOK_LIBRARY_NAME,
            loadFailure[0] != '\0' ? loadFailure : "no reason given");
    return;
  }
  static PCSZ const exports[] = {HOOK_EXPORT_SETMAINHWND, HOOK_EXPORT_PREACCEL, HOOK_EXPORT_INPUT};
  CHAR missing[128] = "";
  for (ULONG i = 0; i < sizeof(exports) / sizeof(exports[0]); i++) {
    PFN pfn = NULL;
    if (DosQueryProcAddr(hmodHook, 0, exports[i], &pfn) == NO_ERROR && pfn != NULL) continue;
    if (missing[0] != '\0') strncat(missing, ", ", sizeof(missing) - strlen(missing) - 1);
    strncat(missing, exports[i], sizeof(missing) - strlen(missing) - 1);
  }
  if (missing[0] != '\0')
    fprintf(stderr, "porlen: the hook library %s lacks %s; the hot key and the hot corner will not work\n",
            hookLibraryPath, missing);
}

void loadHookLibrary(PCSZ programPath) {
  if (programPath == NULL) programPath = "";
  // The library sits beside the program: keep the directory up to the last separator of either kind.
  PCSZ slash = strrchr(programPath, '/');
  PCSZ backslash = strrchr(programPath, '\\');
  PCSZ separator = slash > backslash ? slash : backslash;
  size_t directoryLength = separator != NULL ? (size_t)(separator - programPath) + 1 : 0;

  memset(hookLibraryPath, 0, sizeof(hookLibraryPath));
  hookLibraryMissing = 0;
  CHAR reason[512] = "";
  // A directory that leaves no room for the name would cut the path: the library counts as missing.
  if (directoryLength + sizeof(HOOK_LIBRARY_NAME) <= sizeof(hookLibraryPath)) {
    memcpy(hookLibraryPath, programPath, directoryLength);
    memcpy(hookLibraryPath + directoryLength, HOOK_LIBRARY_NAME, sizeof(HOOK_LIBRARY_NAME));
    DosLoadModule(reason, sizeof(reason), hookLibraryPath, &hmodHook);
  } else {
    snprintf(reason, sizeof(reason), "the program's directory leaves no room for its name");
  }
  printf("\n<<%s>>\n", hookLibraryPath);
  fflush(stdout);
  hookLibraryMissing = hmodHook == NULLHANDLE ? 1 : 0;
  reportHookLibraryProblem(reason);
}

// Hands the frame to the library and installs its hooks on the system queue: the input hook
// always, the pre-accelerator hook while it is enabled.
static void installHooks() {
  if (hookLibraryMissing) return;  // no export is called without the library
  // Objects of another program (or none) would give the hooks nothing of this one to call up.
  if (!hookObjectsCreated) {
    fprintf(stderr, "porlen: the named objects could not all be created; the hot key and the hot corner are off\n");
    return;
  }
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
  // Another program got the names first (it started at the same moment): it is the one that
  // runs. The frame was never shown, so there is nothing to keep.
  if (hookObjectsHeldElsewhere) {
    WinDestroyWindow(hwndFrame);
    WinDestroyMsgQueue(appHmq);
    WinTerminate(appHab);
    return 0;
  }

  DosAllocMem(&snapshotHeap, SNAPSHOT_HEAP_SIZE, PAG_READ | PAG_WRITE);
  DosSubSetMem(snapshotHeap, DOSSUB_INIT | DOSSUB_SPARSE_OBJ, SNAPSHOT_HEAP_SIZE);
  snapshotHeapSize = SNAPSHOT_HEAP_SIZE;
  currentSnapshot = takeSnapshot(appHab);

  hwndContainer =
      WinCreateWindow(hwndClient, WC_CONTAINER, "List", WS_GROUP | CCS_EXTENDSEL | CCS_AUTOPOSITION | CCS_READONLY, 0,
                      0, 0, 0, hwndFrame, HWND_TOP, ID_CONTAINER, NULL, NULL);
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
  snapshotHeapSize = 0;
  return 0;
}

// One program per display: a start that finds another one holding the objects calls it up (as
// the hot key does) and ends with status 0, having written nothing.
static int sayHandedOver(APIRET callUpRc) {
  if (callUpRc != NO_ERROR) {
    fprintf(stderr, "porlen: another program holds the named objects of this display; not started\n");
    return 1;
  }
  fprintf(stderr, "porlen: already running on this display; brought it forward\n");
  return 0;
}

int runProgram(int argc, char** argv) {
  if (callRunningProgramUp() == NO_ERROR) return sayHandedOver(NO_ERROR);
  DosExitList(EXLST_ADD, exitListRoutine);
  loadHookLibrary(argc > 0 ? argv[0] : NULL);
  SHORT x, y, cx, cy;
  loadSettings(&x, &y, &cx, &cy);
  runMainWindow(x, y, cx, cy, MAIN_TITLE);
  if (hmodHook != NULLHANDLE) DosFreeModule(hmodHook);  // unless the client's destruction freed it
  if (hookObjectsHeldElsewhere) return sayHandedOver(callRunningProgramUp());
  return 1;
}

int showRunningProgram() {
  if (callRunningProgramUp() == NO_ERROR) return 0;
  fprintf(stderr, "porlen: no Porlen runs on display %s\n", pmx::displayName().c_str());
  return 1;
}
