// Finding the selected record, flagging it, and unflagging it through its menu item.
#include "switchlist/selection.h"

#include <cstring>

#include "base/app_state.h"
#include "base/menu_ids.h"
#include "base/program_state.h"

HWND unflagMenu;
ULONG flagCount;
ULONG flaggedRecords;

static void resetSelectionState(void) {
  unflagMenu = NULLHANDLE;
  flagCount = 0;
  flaggedRecords = 0;
}
PROGRAM_STATE_RESET(resetSelectionState)

SessionRecord* findSelectedRecord(HWND hwndCnr) {
  RECTL viewport;
  memset(&viewport, 0, sizeof(viewport));
  WinSendMsg(hwndCnr, CM_QUERYVIEWPORTRECT, MPFROMP(&viewport), MPFROM2SHORT(CMA_WINDOW, FALSE));
  QUERYRECFROMRECT query;
  memset(&query, 0, sizeof(query));
  query.cb = sizeof(QUERYRECFROMRECT);
  query.rect = viewport;
  query.fsSearch = CMA_PARTIAL | CMA_ITEMORDER;
  SessionRecord* record =
      (SessionRecord*)WinSendMsg(hwndCnr, CM_QUERYRECORDFROMRECT, MPFROMLONG(CMA_FIRST), MPFROMP(&query));
  while (record != NULL && !(record->recordCore.flRecordAttr & CRA_SELECTED)) {
    record = (SessionRecord*)WinSendMsg(hwndCnr, CM_QUERYRECORDFROMRECT, MPFROMP(record), MPFROMP(&query));
  }
  return record;
}

static void insertMenuItem(HWND menu, SHORT position, USHORT style, USHORT id, HWND subMenu, PCSZ text) {
  MENUITEM item;
  memset(&item, 0, sizeof(item));
  item.iPosition = position;
  item.afStyle = style;
  item.afAttribute = 0;
  item.id = id;
  item.hwndSubMenu = subMenu;
  item.hItem = 0;
  WinSendMsg(menu, MM_INSERTITEM, MPFROMP(&item), MPFROMP(text));
}

void flagSelected() {
  SessionRecord* record = findSelectedRecord(hwndContainer);
  if (record == NULL || record->flagged != 0) return;
  if (unflagMenu == NULLHANDLE) {
    unflagMenu = WinCreateMenu(hwndFrame, NULL);
    insertMenuItem(hwndMenu, UNFLAG_MENU_POSITION, MIS_TEXT | MIS_SUBMENU, IDM_UNFLAG_MENU, unflagMenu, "~Unflag");
  }
  // The menu keeps its own copy of the text, so later title changes do not reach the item.
  insertMenuItem(unflagMenu, MIT_END, MIS_TEXT, (USHORT)(IDM_UNFLAG_FIRST + flagCount), NULLHANDLE, record->title);
  record->flagged = 1;
  flagCount++;
  flaggedRecords++;
}

BOOL handleUnflagCommand(USHORT command) {
  // One id beyond the items made so far; no other command uses ids from 1041 up.
  for (ULONG id = IDM_UNFLAG_FIRST; id <= IDM_UNFLAG_FIRST + flagCount; id++) {
    if (id != command) continue;
    CHAR text[UNFLAG_TEXT_SIZE];
    memset(text, 0, sizeof(text));
    WinSendMsg(unflagMenu, MM_QUERYITEMTEXT, MPFROM2SHORT(id, UNFLAG_TEXT_SIZE), MPFROMP(text));
    text[UNFLAG_TEXT_SIZE - 1] = 0;
    WinSendMsg(unflagMenu, MM_DELETEITEM, MPFROM2SHORT(id, FALSE), MPVOID);
    unflagByTitle(text);
    return TRUE;
  }
  return FALSE;
}

void unflagByTitle(PCSZ title) {
  for (SessionRecord* record = firstSessionRecord(hwndContainer); record != NULL;
       record = nextSessionRecord(hwndContainer, record)) {
    if (strcmp(record->title, title) == 0) {
      if (record->flagged != 0 && flaggedRecords > 0) flaggedRecords--;
      record->flagged = 0;
      return;
    }
  }
}
