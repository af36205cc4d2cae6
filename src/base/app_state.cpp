// Definitions of the global application state, all zero until start-up sets them.
#include "base/app_state.h"

#include "base/program_state.h"

HAB appHab;
HMQ appHmq;
HWND hwndFrame;
HWND hwndClient;
HWND hwndContainer;
HWND hwndMenu;
PFNWP oldContainerProc;
ULONG refreshTimerId;
HMODULE hmodHook;
ULONG hookLibraryMissing;
PFN pfnHookPreAccel;
PFN pfnHookInPut;
PVOID snapshotHeap;

ULONG statsDialogOpen;
ULONG aboutDialogOpen;
ULONG hotKeyDialogOpen;
ULONG activationDialogOpen;
ULONG columnsDialogOpen;
ULONG titleDialogOpen;

static void resetAppState(void) {
  appHab = NULLHANDLE;
  appHmq = NULLHANDLE;
  hwndFrame = hwndClient = hwndContainer = hwndMenu = NULLHANDLE;
  oldContainerProc = NULL;
  refreshTimerId = 0;
  hmodHook = NULLHANDLE;
  hookLibraryMissing = 0;
  pfnHookPreAccel = pfnHookInPut = NULL;
  snapshotHeap = NULL;
  statsDialogOpen = aboutDialogOpen = hotKeyDialogOpen = activationDialogOpen = 0;
  columnsDialogOpen = titleDialogOpen = 0;
}
PROGRAM_STATE_RESET(resetAppState)
