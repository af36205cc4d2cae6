// Switch, show and focus on the selected entry, and the container's subclass procedure.
#include "actions/session_actions.h"

#include "base/app_state.h"
#include "base/options.h"
#include "switchlist/selection.h"
#include "switchlist/typed_text.h"

void switchToSelectedSession() {
  SessionRecord* record = findSelectedRecord(hwndContainer);
  if (record == NULL) return;
  WinSwitchToProgram(record->switchHandle);
}

// Sessions of these types are switched to through the switch list; the rest through their window.
static BOOL switchedThroughList(ULONG programType) {
  return programType == PROG_FULLSCREEN || programType == PROG_WINDOWABLEVIO || programType == PROG_VDM;
}

// The window that takes the focus: the client of the entry's window, or the window itself.
static HWND focusTarget(HWND window) {
  HWND client = WinWindowFromID(window, FID_CLIENT);
  return client != NULLHANDLE ? client : window;
}

static void keepListOnTop() { WinSetWindowPos(hwndFrame, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ZORDER); }

// Lets the entry's frame draw itself active.
static void activateTitleBar(HWND window) {
  HWND titleBar = WinWindowFromID(window, FID_TITLEBAR);
  if (titleBar != NULLHANDLE) WinPostMsg(window, WM_ACTIVATE, MPFROMSHORT(1), MPFROMHWND(titleBar));
}

void showSelectedSession() {
  SessionRecord* record = findSelectedRecord(hwndContainer);
  if (record == NULL) return;
  if (switchedThroughList(record->programType)) {
    if (options.hideOnShow) hideMainWindow();
    WinSwitchToProgram(record->switchHandle);
    if (!options.hideOnShow) keepListOnTop();
    return;
  }
  HWND target = focusTarget(record->window);
  WinFocusChange(HWND_DESKTOP, target, 0);
  WinPostMsg(hwndFrame, WM_ACTIVATE, MPFROMSHORT(0), MPFROMHWND(target));
  if (!options.hideOnShow) keepListOnTop();
  activateTitleBar(record->window);
  WinSetWindowPos(record->window, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_RESTORE);
  if (options.hideOnShow) hideMainWindow();
}

void focusSelectedSession() {
  SessionRecord* record = findSelectedRecord(hwndContainer);
  if (record == NULL) return;
  HWND target = focusTarget(record->window);
  WinFocusChange(HWND_DESKTOP, target, FC_NOSETACTIVE);
  WinPostMsg(hwndFrame, WM_ACTIVATE, MPFROMSHORT(0), MPFROMHWND(target));
  activateTitleBar(record->window);
}

void hideMainWindow() { WinSetWindowPos(hwndFrame, HWND_BOTTOM, 0, 0, 0, 0, SWP_MINIMIZE); }

MRESULT EXPENTRY containerSubclassProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_BUTTON1UP:
      if (options.focusOnSelect) WinPostMsg(hwndContainer, UM_FOCUSSESSION, MPVOID, MPVOID);
      if (options.showOnSelect) WinPostMsg(hwndContainer, UM_SHOWSESSION, MPVOID, MPVOID);
      if (options.hideOnSelect) hideMainWindow();
      return 0;
    case UM_FOCUSSESSION: focusSelectedSession(); return 0;
    case UM_SHOWSESSION: showSelectedSession(); return 0;
    case UM_SWITCHTOSESSION: switchToSelectedSession(); return 0;
    case WM_CHAR:
      if (typedTextKey(hwnd, mp1, mp2)) return MRFROMLONG(TRUE);
      break;
  }
  return oldContainerProc(hwnd, msg, mp1, mp2);
}
