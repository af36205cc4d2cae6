// The view commands of the pop-up menu: icon or details view, column titles, and the hiding of
// the records of invisible entries.
#include <cstring>

#include "base/options.h"
#include "switchlist/container_views.h"
#include "switchlist/session_record.h"

static void setWindowAttributes(HWND hwndCnr, ULONG attributes) {
  CNRINFO cnrInfo;
  memset(&cnrInfo, 0, sizeof(cnrInfo));
  cnrInfo.cb = sizeof(CNRINFO);
  cnrInfo.flWindowAttr = attributes;
  WinSendMsg(hwndCnr, CM_SETCNRINFO, MPFROMP(&cnrInfo), MPFROMLONG(CMA_FLWINDOWATTR));
}

void showIconView(HWND hwndCnr) { setWindowAttributes(hwndCnr, ICON_VIEW_ATTRIBUTES); }

void showDetailsView(HWND hwndCnr) { setWindowAttributes(hwndCnr, detailsViewAttributes()); }

// Follows the container's present attribute word, not the option: after the icon view, which
// has no titles, the first toggle turns them on.
void toggleColumnTitles(HWND hwndCnr) {
  SWP swp;
  memset(&swp, 0, sizeof(swp));
  WinQueryWindowPos(hwndCnr, &swp);
  CNRINFO cnrInfo;
  memset(&cnrInfo, 0, sizeof(cnrInfo));
  WinSendMsg(hwndCnr, CM_QUERYCNRINFO, MPFROMP(&cnrInfo), MPFROMLONG(sizeof(cnrInfo)));
  LONG height = swp.cy;
  if (cnrInfo.flWindowAttr & CA_DETAILSVIEWTITLES) {
    cnrInfo.flWindowAttr &= ~CA_DETAILSVIEWTITLES;
    height -= COLUMN_TITLES_HEIGHT;
  } else {
    cnrInfo.flWindowAttr |= CA_DETAILSVIEWTITLES;
    height += COLUMN_TITLES_HEIGHT;
  }
  WinSetWindowPos(hwndCnr, HWND_TOP, swp.x, swp.y, swp.cx, height, SWP_SIZE | SWP_SHOW | SWP_ACTIVATE);
  cnrInfo.cb = sizeof(CNRINFO);
  WinSendMsg(hwndCnr, CM_SETCNRINFO, MPFROMP(&cnrInfo), MPFROMLONG(CMA_FLWINDOWATTR));
}

static void invalidateRecords(HWND hwndCnr) {
  WinSendMsg(hwndCnr, CM_INVALIDATERECORD, MPVOID, MPFROM2SHORT(0, CMA_REPOSITION | CMA_ERASE));
}

void filterInvisible(HWND hwndCnr) {
  BOOL changed = FALSE;
  for (SessionRecord* record = firstSessionRecord(hwndCnr); record != NULL;
       record = nextSessionRecord(hwndCnr, record)) {
    if (record->visibility == SWL_INVISIBLE && !(record->recordCore.flRecordAttr & CRA_FILTERED)) {
      record->recordCore.flRecordAttr |= CRA_FILTERED;
      changed = TRUE;
    }
  }
  if (changed) invalidateRecords(hwndCnr);
}

// Clears every attribute of the records shown again, selection and cursor included.
void unfilterInvisible(HWND hwndCnr) {
  BOOL changed = FALSE;
  for (SessionRecord* record = firstSessionRecord(hwndCnr); record != NULL;
       record = nextSessionRecord(hwndCnr, record)) {
    if (record->visibility == SWL_INVISIBLE && (record->recordCore.flRecordAttr & CRA_FILTERED)) {
      record->recordCore.flRecordAttr = 0;
      changed = TRUE;
    }
  }
  if (changed) invalidateRecords(hwndCnr);
}
