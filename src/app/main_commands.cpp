// The pop-up menu's commands as they reach the client window: option changes, calls to the
// actions, and the opening of the modeless dialogs, each at most once.
#include "actions/session_actions.h"
#include "actions/window_commands.h"
#include "activation/hook_objects.h"
#include "activation/hot_key_dialog.h"
#include "app/dialog_table.h"
#include "app/main_window.h"
#include "base/app_state.h"
#include "base/menu_ids.h"
#include "base/options.h"
#include "switchlist/container_views.h"
#include "switchlist/selection.h"
#include "switchlist/typed_text.h"

// A flag toggles to 1 from 0 and to 0 from anything else.
#define TOGGLE(flag) ((flag) = (flag) == 0 ? 1 : 0)

static void onShowInvisible() {
  if (options.showInvisible) {
    options.showInvisible = 0;
    filterInvisible(hwndContainer);
  } else {
    options.showInvisible = 1;
    unfilterInvisible(hwndContainer);
  }
}

MRESULT mainWindowCommand(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  USHORT command = SHORT1FROMMP(mp1);
  if (handleUnflagCommand(command)) return WinDefWindowProc(hwnd, WM_COMMAND, mp1, mp2);
  if (const ModelessDialog* dialog = dialogForCommand(command)) {
    openModelessDialog(dialog);
    return WinDefWindowProc(hwnd, WM_COMMAND, mp1, mp2);
  }
  switch (command) {
    case IDM_FOCUS: focusSelectedSession(); break;
    case IDM_SHOW: showSelectedSession(); break;
    case IDM_FOCUS_ON_SELECT:
      TOGGLE(options.focusOnSelect);
      options.focusOnEnter = 0;
      break;
    case IDM_SHOW_ON_SELECT:
      TOGGLE(options.showOnSelect);
      options.showOnEnter = 0;
      break;
    case IDM_FOCUS_ON_ENTER:
      options.focusOnEnter = 1;
      options.focusOnSelect = 0;
      break;
    case IDM_SHOW_ON_ENTER:
      options.showOnEnter = 1;
      options.showOnSelect = 0;
      break;
    case IDM_KILL_PROCESS: killSelectedProcess(); break;
    case IDM_CLOSE_WINDOWS: closeSelectedWindows(); break;
    case IDM_KILL_SELECTED: killSelectedProcesses(); break;
    case IDM_SWITCH_TO: WinPostMsg(hwndContainer, UM_SWITCHTOSESSION, MPVOID, MPVOID); break;
    case IDM_ICONS: showIconView(hwndContainer); break;
    case IDM_DETAILS: showDetailsView(hwndContainer); break;
    case IDM_HOTKEY_RESET: resetHotKey(); break;
    case IDM_TOGGLE_HOOK: toggleHook(); break;
    case IDM_HIDE_ON_SHOW: TOGGLE(options.hideOnShow); break;
    case IDM_HIDE_ON_SELECT: TOGGLE(options.hideOnSelect); break;
    case IDM_FLOAT_ON_TOP: TOGGLE(options.floatOnTop); break;
    case IDM_FLAG_TO_TOP:
      options.floatOnTop = 0;
      flagSelected();
      break;
    case IDM_MINIMIZE: minimizeSelectedSessions(); break;
    case IDM_MAXIMIZE: maximizeSelectedSessions(); break;
    case IDM_SHOW_INVISIBLE: onShowInvisible(); break;
    case IDM_COLUMN_TITLES:
      toggleColumnTitles(hwndContainer);
      TOGGLE(options.columnTitles);
      break;
  }
  keepTypedTextShown(hwndContainer);  // the view commands replace the container's attributes
  return WinDefWindowProc(hwnd, WM_COMMAND, mp1, mp2);
}
