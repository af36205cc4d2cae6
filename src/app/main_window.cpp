// The main window procedure: everything the program does after start-up is reached from here.
#include "app/main_window.h"

#include "actions/container_notify.h"
#include "actions/window_commands.h"
#include "activation/hook_objects.h"
#include "activation/hot_key_dialog.h"
#include "app/dialog_table.h"
#include "app/settings.h"
#include "base/app_state.h"
#include "base/options.h"
#include "extras/call_up.h"
#include "switchlist/refresh.h"
#include "switchlist/selection.h"
#include "switchlist/session_record.h"
#include "switchlist/title_text.h"

ULONG sizeContainerToFrame() {
  SWP swp;
  WinQueryWindowPos(hwndFrame, &swp);
  LONG height = swp.cy - (options.columnTitles ? FRAME_BORDER_HEIGHT_TITLES : FRAME_BORDER_HEIGHT_NO_TITLES);
  WinSetWindowPos(hwndContainer, HWND_TOP, 0, 0, swp.cx - FRAME_BORDER_WIDTH, height,
                  SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
  return 1;
}

void raiseMainWindow() { WinSetWindowPos(hwndFrame, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER | SWP_SHOW | SWP_RESTORE); }

void pollShowWindowSemaphore() {
  ULONG posts = 0;
  if (DosQueryEventSem(hevShowWindow, &posts) != NO_ERROR || posts == 0) return;
  callUpMainWindow();
  DosResetEventSem(hevShowWindow, &posts);
}

static MRESULT onCreate(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  unflagMenu = NULLHANDLE;
  flagCount = 0;
  flaggedRecords = 0;
  options.titleLayout[TITLE_SLOTS - 1] = TitleAllSessionsCount;
  if (hookLibraryMissing) {
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, MISSING_LIBRARY_TEXT, MISSING_LIBRARY_CAPTION, 0, MB_OK | MB_MOVEABLE);
  }
  createHookObjects();
  // The tick looks at SHOWWINDOW_HOOK too; this only spares the call-up the wait for it.
  WinPostMsgOnEventSem(appHab, hevShowWindow, hwnd, UM_SHOWWINDOWPOSTED);
  mouseButton1Flag = mouseButton2Flag = mouseButton3Flag = 0;
  invisibleCount = 0;
  screenWidth = (ULONG)WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
  screenHeight = (ULONG)WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  publishActivationSettings();
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

static MRESULT onDestroy(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  destroyOpenDialogs();
  WinReleaseHook(appHab, NULLHANDLE, HK_PREACCEL, pfnHookPreAccel, hmodHook);
  WinReleaseHook(appHab, NULLHANDLE, HK_INPUT, pfnHookInPut, hmodHook);
  DosFreeModule(hmodHook);  // the one time the library is freed
  hmodHook = NULLHANDLE;
  closeHookObjects();
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

static void onRefreshTimer() {
  if (options.floatOnTop) raiseMainWindow();
  raiseFlaggedWindows();
  pollShowWindowSemaphore();
  refreshSessionRecords();
  if (titleLayoutHasTime()) updateTitlePieces();
}

MRESULT EXPENTRY mainWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CREATE: return onCreate(hwnd, msg, mp1, mp2);
    case WM_DESTROY: return onDestroy(hwnd, msg, mp1, mp2);
    case WM_SIZE:
      refreshSessionRecords();
      sizeContainerToFrame();
      return 0;
    case WM_COMMAND: return mainWindowCommand(hwnd, mp1, mp2);
    case WM_TIMER:
      if (SHORT1FROMMP(mp1) == refreshTimerId) onRefreshTimer();
      return 0;
    case WM_CLOSE: saveSettings(); return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_CONTROL:
      if (SHORT1FROMMP(mp1) == ID_CONTAINER) onContainerControl(mp1, mp2);
      return 0;
    case WM_SCREENSIZECHANGED:
      // The hot corner's pel moves with the screen's edge.
      screenWidth = (ULONG)WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
      screenHeight = (ULONG)WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
      publishActivationSettings();
      return 0;
    case UM_SHOWWINDOWPOSTED:
      // As the tick does: the list is brought up to date right after the call-up, before any key
      // the user types next reaches it (the most-recently-used order changed since the last tick).
      pollShowWindowSemaphore();
      refreshSessionRecords();
      return 0;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}
