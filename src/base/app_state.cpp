// Definitions of the global application state, all zero until start-up sets them.
#include "base/app_state.h"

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
