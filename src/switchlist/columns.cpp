// The details view's six columns, and the container's set-up at start-up: columns hidden,
// ordered and split as the saved column layout says.
#include <cstddef>
#include <cstring>

#include "base/options.h"
#include "base/program_state.h"
#include "switchlist/container_views.h"
#include "switchlist/session_record.h"

LONG splitBarX = 500;

static void resetColumnsState(void) { splitBarX = 500; }
PROGRAM_STATE_RESET(resetColumnsState)

const DetailColumnInfo detailColumns[DetailColumnCount] = {
    {"pid", offsetof(SessionRecord, pid), 0x20611, 0x10011},
    {"sesid", offsetof(SessionRecord, sessionId), 0x20611, 0x10011},
    {"title", offsetof(SessionRecord, title), 0xC11, 0x10011},
    {"type", offsetof(SessionRecord, typeText), 0xE14, 0x10014},
    {"vis", offsetof(SessionRecord, visibilityText), 0xE14, 0x10014},
    {"hwnd", offsetof(SessionRecord, window), 0x20614, 0x10014},
};

ULONG detailsViewAttributes() {
  return options.columnTitles != 0 ? DETAILS_VIEW_TITLES_ATTRIBUTES : DETAILS_VIEW_ATTRIBUTES;
}

static BOOL columnShown(int column) { return (options.columnFlags >> (4 * column)) & 1; }

// Display places of the columns: each shown column goes to the place the layout gives it (a
// later one taking a place over from an earlier one), every other column to the first free place.
static void orderColumns(PFIELDINFO columns[DetailColumnCount], PFIELDINFO places[DetailColumnCount]) {
  for (int place = 0; place < DetailColumnCount; place++) places[place] = NULL;
  for (int column = 0; column < DetailColumnCount; column++) {
    if (!columnShown(column)) continue;
    ULONG place = (options.columnOrder >> (4 * column)) & 0xF;
    if (place < DetailColumnCount) places[place] = columns[column];
  }
  for (int column = 0; column < DetailColumnCount; column++) {
    BOOL placed = FALSE;
    for (int place = 0; place < DetailColumnCount; place++) placed |= places[place] == columns[column];
    if (placed) continue;
    for (int place = 0; place < DetailColumnCount; place++) {
      if (places[place] == NULL) {
        places[place] = columns[column];
        break;
      }
    }
  }
}

void setupContainer(HWND hwndCnr) {
  PFIELDINFO field = (PFIELDINFO)WinSendMsg(hwndCnr, CM_ALLOCDETAILFIELDINFO, MPFROMLONG(DetailColumnCount), MPVOID);
  PFIELDINFO columns[DetailColumnCount];
  for (int column = 0; column < DetailColumnCount; column++) {
    if (field == NULL) return;  // the container gave fewer columns than asked for
    columns[column] = field;
    field = field->pNextFieldInfo;
  }
  for (int column = 0; column < DetailColumnCount; column++) {
    PFIELDINFO info = columns[column];
    info->cb = sizeof(FIELDINFO);
    info->flData = detailColumns[column].flData | (columnShown(column) ? 0 : CFA_INVISIBLE);
    info->flTitle = detailColumns[column].flTitle;
    info->pTitleData = (PVOID)detailColumns[column].titleText;
    info->offStruct = detailColumns[column].offStruct;
    info->pUserData = NULL;
  }

  PFIELDINFO places[DetailColumnCount];
  orderColumns(columns, places);
  for (int place = 0; place < DetailColumnCount; place++) {
    places[place]->pNextFieldInfo = place + 1 < DetailColumnCount ? places[place + 1] : NULL;
  }
  PFIELDINFO splitColumn = NULL;
  if (options.splitColumn >= 1 && options.splitColumn <= DetailColumnCount) {
    splitColumn = places[options.splitColumn - 1];
  }

  FIELDINFOINSERT insert;
  memset(&insert, 0, sizeof(insert));
  insert.cb = sizeof(FIELDINFOINSERT);
  insert.pFieldInfoOrder = (PFIELDINFO)CMA_FIRST;
  insert.fInvalidateFieldInfo = TRUE;
  insert.cFieldInfoInsert = DetailColumnCount;
  WinSendMsg(hwndCnr, CM_INSERTDETAILFIELDINFO, MPFROMP(places[0]), MPFROMP(&insert));

  CNRINFO cnrInfo;
  memset(&cnrInfo, 0, sizeof(cnrInfo));
  cnrInfo.cb = sizeof(CNRINFO);
  cnrInfo.flWindowAttr = detailsViewAttributes();
  cnrInfo.slBitmapOrIcon.cx = SESSION_ICON_SIZE;
  cnrInfo.slBitmapOrIcon.cy = SESSION_ICON_SIZE;
  WinSendMsg(hwndCnr, CM_SETCNRINFO, MPFROMP(&cnrInfo), MPFROMLONG(CMA_FLWINDOWATTR | CMA_SLBITMAPORICON));

  memset(&cnrInfo, 0, sizeof(cnrInfo));
  cnrInfo.cb = sizeof(CNRINFO);
  cnrInfo.pFieldInfoLast = splitColumn;
  cnrInfo.xVertSplitbar = (options.columnFlags & COLUMN_FLAGS_SPLITBAR) ? splitBarX : NO_SPLIT_BAR;
  WinSendMsg(hwndCnr, CM_SETCNRINFO, MPFROMP(&cnrInfo), MPFROMLONG(CMA_PFIELDINFOLAST | CMA_XVERTSPLITBAR));
}
