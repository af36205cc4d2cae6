// The global application state: handles, flags and addresses that every part of the program
// shares, set once at start-up (or by the part named beside them) and valid until teardown.
#pragma once

#include "pm/pm.h"

extern HAB appHab;                // anchor block of the program's one thread
extern HMQ appHmq;                // its message queue
extern HWND hwndFrame;            // the main frame; its text is the status title
extern HWND hwndClient;           // client window of class "Mainwin"
extern HWND hwndContainer;        // the container, id 502
extern HWND hwndMenu;             // pop-up menu 1001, owned by the client
extern PFNWP oldContainerProc;    // the container's procedure before subclassing
extern ULONG refreshTimerId;      // as WinStartTimer returned it (32267, or 0)
extern HMODULE hmodHook;          // the hook library, 0 while not loaded
extern ULONG hookLibraryMissing;  // 1 when the hook library could not be loaded
extern PFN pfnHookPreAccel;       // export "hookPreAccel"
extern PFN pfnHookInPut;          // export "hookInPut"
extern PVOID snapshotHeap;        // sub-allocation heap of the switch-list snapshot

// 1 while the modeless dialog exists; set by its procedure on WM_INITDLG.
extern ULONG statsDialogOpen;       // 525
extern ULONG aboutDialogOpen;       // 504
extern ULONG hotKeyDialogOpen;      // 506
extern ULONG activationDialogOpen;  // 516
extern ULONG columnsDialogOpen;     // 527
extern ULONG titleDialogOpen;       // 540

// Fixed values of the main window.
#define MAIN_CLASS "Mainwin"
#define MAIN_TITLE "Porlen"
#define MAIN_FRAME_FLAGS 18491UL  // title bar, system menu, size border, min/max, task list, icon
#define ID_MAIN_RESOURCES 501     // frame icon
#define ID_CONTAINER 502
#define ID_POPUP_MENU 1001
#define ID_REFRESH_TIMER 32267
#define REFRESH_PERIOD_MS 300
#define SNAPSHOT_HEAP_SIZE 100000UL  // at start; it grows with the list

// Dialog resource ids, which are also the window ids of the open dialogs.
#define ID_ABOUT_DIALOG 504
#define ID_HOTKEY_DIALOG 506
#define ID_ACTIVATION_DIALOG 516
#define ID_STATS_DIALOG 525
#define ID_COLUMNS_DIALOG 527
#define ID_TITLEBAR_DIALOG 540
