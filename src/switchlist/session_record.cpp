// Making a container record from a switch entry: its fields, texts and icon.
#include "switchlist/session_record.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "base/options.h"
#include "base/program_state.h"

LONG invisibleCount;

static void resetSessionRecordState(void) { invisibleCount = 0; }
PROGRAM_STATE_RESET(resetSessionRecordState)

void formatVisibilityText(ULONG visibility, PSZ text) {
  memset(text, 0, SESSION_VISIBILITY_SIZE);
  if (visibility == SWL_INVISIBLE) {
    strcpy(text, "inv");
  } else if (visibility == SWL_VISIBLE) {
    strcpy(text, "vis");
  } else {
    snprintf(text, SESSION_VISIBILITY_SIZE, "%d", (int)visibility);
  }
}

void formatTypeText(ULONG programType, PSZ text) {
  static const char* const typeTexts[] = {"dflt", "fs",    "wnvio", "pm",  "vdm",    "group",
                                          "dll",  "wnvdm", "pdd",   "vdd", "wnreal", "wnreal"};
  LONG type = (LONG)programType;
  memset(text, 0, SESSION_TYPE_SIZE);
  if (type >= 0 && type < (LONG)(sizeof(typeTexts) / sizeof(typeTexts[0]))) {
    strcpy(text, typeTexts[type]);
  } else if (type == PROG_RESERVED) {
    strcpy(text, "reserd");
  } else {
    snprintf(text, SESSION_TYPE_SIZE, "%d", (int)type);
  }
}

BOOL insertSessionRecord(HWND hwndCnr, const SWENTRY* entry) {
  if (entry->hswitch == 0) return FALSE;
  ULONG extraBytes = sizeof(SessionRecord) - sizeof(RECORDCORE);
  SessionRecord* record = (SessionRecord*)WinSendMsg(hwndCnr, CM_ALLOCRECORD, MPFROMLONG(extraBytes), MPFROMLONG(1));
  if (record == NULL) return FALSE;  // the next refresh tries again: no record has its window
  memset((char*)record + sizeof(RECORDCORE), 0, extraBytes);

  record->flagged = 0;
  record->pid = entry->swctl.idProcess;
  record->sessionId = entry->swctl.idSession;
  record->title = record->titleBuffer;
  memcpy(record->title, entry->swctl.szSwtitle, strnlen(entry->swctl.szSwtitle, MAXNAMEL + 4));
  record->visibility = entry->swctl.uchVisibility;
  record->visibilityText = record->visibilityBuffer;
  formatVisibilityText(record->visibility, record->visibilityText);
  if (record->visibility == SWL_INVISIBLE) invisibleCount++;
  record->programType = entry->swctl.bProgType;
  record->typeText = record->typeBuffer;
  formatTypeText(record->programType, record->typeText);
  record->switchHandle = entry->hswitch;
  record->window = entry->swctl.hwnd;

  record->recordCore.cb = sizeof(RECORDCORE);
  record->recordCore.preccNextRecord = NULL;
  record->recordCore.pszIcon = record->title;
  if (options.showInvisible == 0 && record->visibility == SWL_INVISIBLE) {
    record->recordCore.flRecordAttr |= CRA_FILTERED;
  }
  record->recordCore.hptrIcon = entry->swctl.hwndIcon;
  if (record->recordCore.hptrIcon == NULLHANDLE) {
    record->recordCore.hptrIcon = (HPOINTER)LONGFROMMR(WinSendMsg(record->window, WM_QUERYICON, MPVOID, MPVOID));
  }

  RECORDINSERT insert;
  memset(&insert, 0, sizeof(insert));
  insert.cb = sizeof(RECORDINSERT);
  insert.pRecordOrder = (PRECORDCORE)CMA_END;
  insert.pRecordParent = NULL;
  insert.fInvalidateRecord = FALSE;
  insert.zOrder = CMA_TOP;
  insert.cRecordsInsert = 1;
  if (LONGFROMMR(WinSendMsg(hwndCnr, CM_INSERTRECORD, MPFROMP(record), MPFROMP(&insert))) == 0) {
    // Not inserted: give it back, so that nothing counts it and the next refresh tries again.
    if (record->visibility == SWL_INVISIBLE) invisibleCount--;
    PRECORDCORE unused = &record->recordCore;
    WinSendMsg(hwndCnr, CM_FREERECORD, MPFROMP(&unused), MPFROMLONG(1));
    return FALSE;
  }
  return TRUE;
}

SessionRecord* firstSessionRecord(HWND hwndCnr) {
  return (SessionRecord*)WinSendMsg(hwndCnr, CM_QUERYRECORD, MPVOID, MPFROM2SHORT(CMA_FIRST, CMA_ITEMORDER));
}

SessionRecord* nextSessionRecord(HWND hwndCnr, SessionRecord* record) {
  return (SessionRecord*)WinSendMsg(hwndCnr, CM_QUERYRECORD, MPFROMP(record), MPFROM2SHORT(CMA_NEXT, CMA_ITEMORDER));
}
