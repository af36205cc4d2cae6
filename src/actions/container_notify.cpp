// Enter runs the focus and show actions the options choose; the context-menu request puts the
// pop-up menu up at the pointer and brings its items up to date.
#include "actions/container_notify.h"

#include "actions/session_actions.h"
#include "base/app_state.h"
#include "base/menu_ids.h"
#include "base/options.h"
#include "switchlist/selection.h"

static void setItemAttribute(USHORT id, USHORT attribute, BOOL on) {
  WinSendMsg(hwndMenu, MM_SETITEMATTR, MPFROM2SHORT(id, TRUE), MPFROM2SHORT(attribute, on ? attribute : 0));
}

static void setItemText(USHORT id, PCSZ text) { WinSendMsg(hwndMenu, MM_SETITEMTEXT, MPFROMSHORT(id), MPFROMP(text)); }

// Items that act on the selected entry: enabled only while there is one.
static const USHORT recordItems[] = {IDM_FOCUS,         IDM_SHOW,          IDM_KILL_MENU, IDM_KILL_PROCESS,
                                     IDM_CLOSE_WINDOWS, IDM_KILL_SELECTED, IDM_SWITCH_TO, IDM_FLAG_TO_TOP,
                                     IDM_MINIMIZE,      IDM_MAXIMIZE};

static void showContextMenu() {
  POINTL pointer = {0, 0};
  WinQueryPointerPos(HWND_DESKTOP, &pointer);
  WinMapWindowPoints(HWND_DESKTOP, hwndClient, &pointer, 1);
  WinPopupMenu(hwndClient, hwndClient, hwndMenu, pointer.x, pointer.y, 0,
               PU_HCONSTRAIN | PU_VCONSTRAIN | PU_MOUSEBUTTON1 | PU_KEYBOARD);

  setItemAttribute(IDM_FOCUS_ON_SELECT, MIA_CHECKED, options.focusOnSelect != 0);
  setItemAttribute(IDM_SHOW_ON_SELECT, MIA_CHECKED, options.showOnSelect != 0);
  setItemAttribute(IDM_FOCUS_ON_ENTER, MIA_CHECKED, options.focusOnEnter != 0);
  setItemAttribute(IDM_SHOW_ON_ENTER, MIA_CHECKED, options.showOnEnter != 0);
  setItemAttribute(IDM_HIDE_ON_SELECT, MIA_CHECKED, options.hideOnSelect != 0);
  setItemAttribute(IDM_HIDE_ON_SHOW, MIA_CHECKED, options.hideOnShow != 0);
  setItemAttribute(IDM_FLOAT_ON_TOP, MIA_CHECKED, options.floatOnTop != 0);

  // Each text names what the command will do.
  setItemText(IDM_SHOW_INVISIBLE, options.showInvisible ? "~Visible sessions" : "~All sessions");
  setItemText(IDM_TOGGLE_HOOK, options.hookEnabled ? "~Disable hook" : "~Enable hook");
  setItemText(IDM_COLUMN_TITLES, options.columnTitles ? "~No columns titles" : "~Columns titles");

  BOOL selected = findSelectedRecord(hwndContainer) != NULL;
  for (USHORT id : recordItems) setItemAttribute(id, MIA_DISABLED, !selected);
}

void onContainerControl(MPARAM mp1, MPARAM mp2) {
  (void)mp2;
  switch (SHORT2FROMMP(mp1)) {
    case CN_ENTER:
      if (options.focusOnEnter) WinPostMsg(hwndContainer, UM_FOCUSSESSION, MPVOID, MPVOID);
      if (options.showOnEnter) WinPostMsg(hwndContainer, UM_SHOWSESSION, MPVOID, MPVOID);
      break;
    case CN_CONTEXTMENU: showContextMenu(); break;
  }
}
