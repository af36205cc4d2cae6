// The refresh of the records from a new snapshot: records are matched to entries by their
// window, titles are copied in place, and new windows are appended in switch-list order.
#include "switchlist/refresh.h"

#include <cstdlib>
#include <cstring>

#include "app/app_state.h"
#include "dialogs/title_text.h"
#include "switchlist/session_record.h"
#include "switchlist/snapshot.h"

ULONG titleRefreshPending;

static void invalidateAllRecords(HWND hwndCnr) {
  WinSendMsg(hwndCnr, CM_INVALIDATERECORD, MPVOID, MPFROM2SHORT(0, CMA_REPOSITION | CMA_ERASE));
}

void fillSessionRecords(HWND hwndCnr) {
  PSWBLOCK block = currentSnapshot.block;
  ULONG entries = snapshotEntries(&currentSnapshot);
  for (ULONG i = 0; i < entries; i++) insertSessionRecord(hwndCnr, &block->aswentry[i]);
  invalidateAllRecords(hwndCnr);
}

// The first record in item order whose window is `window` (and, unless 0 is given as the
// switch handle to ignore it, whose switch handle is `switchHandle`).
static SessionRecord* findRecordOfWindow(HWND window, BOOL matchSwitchHandle, HSWITCH switchHandle) {
  for (SessionRecord* record = firstSessionRecord(hwndContainer); record != NULL;
       record = nextSessionRecord(hwndContainer, record)) {
    if (record->window != window) continue;
    if (matchSwitchHandle && record->switchHandle != switchHandle) continue;
    return record;
  }
  return NULL;
}

// Pass 1 for one record: TRUE when an entry of its window is still listed (its title is copied
// when the entry is the record's own and the title changed).
static BOOL keepRecord(SessionRecord* record, PSWBLOCK block, ULONG entries, BOOL* changed) {
  if (record->switchHandle == 0) return FALSE;
  for (ULONG i = 0; i < entries; i++) {
    const SWENTRY* entry = &block->aswentry[i];
    if (entry->hswitch == 0 || entry->swctl.hwnd != record->window) continue;
    if (entry->hswitch == record->switchHandle &&
        strncmp(entry->swctl.szSwtitle, record->title, MAXNAMEL + 4) != 0) {
      SessionRecord* target = findRecordOfWindow(record->window, FALSE, 0);
      memset(target->title, 0, SESSION_TITLE_SIZE);
      memcpy(target->title, entry->swctl.szSwtitle, strnlen(entry->swctl.szSwtitle, MAXNAMEL + 4));
      *changed = TRUE;
    }
    return TRUE;
  }
  return FALSE;
}

static void removeSessionRecord(SessionRecord* record) {
  SessionRecord* target = findRecordOfWindow(record->window, TRUE, record->switchHandle);
  if (target->visibility == SWL_INVISIBLE) invisibleCount--;
  PRECORDCORE removed = &target->recordCore;
  WinSendMsg(hwndContainer, CM_REMOVERECORD, MPFROMP(&removed), MPFROM2SHORT(1, CMA_FREE));
}

// Pass 2: an entry whose window has no record gets one at the end. The windows of the records
// are gathered once, so that the scan for each entry runs over memory rather than messages;
// records inserted here join them.
static void insertNewWindows(PSWBLOCK block, ULONG entries, BOOL* changed) {
  ULONG recordCount = 0;
  for (SessionRecord* r = firstSessionRecord(hwndContainer); r != NULL; r = nextSessionRecord(hwndContainer, r)) {
    recordCount++;
  }
  HWND* windows = (HWND*)malloc((recordCount + entries) * sizeof(HWND));
  if (windows == NULL) return;  // the next refresh tries again
  ULONG windowCount = 0;
  for (SessionRecord* r = firstSessionRecord(hwndContainer); r != NULL; r = nextSessionRecord(hwndContainer, r)) {
    windows[windowCount++] = r->window;
  }
  for (ULONG i = 0; i < entries; i++) {
    const SWENTRY* entry = &block->aswentry[i];
    BOOL listed = FALSE;
    for (ULONG k = 0; k < windowCount && !listed; k++) listed = windows[k] == entry->swctl.hwnd;
    if (listed) continue;
    if (insertSessionRecord(hwndContainer, entry)) windows[windowCount++] = entry->swctl.hwnd;
    *changed = TRUE;  // also when the entry got no record
  }
  free(windows);
}

BOOL refreshSessionRecords() {
  ULONG previousCount = currentSnapshot.count;
  releaseSnapshot(currentSnapshot);
  currentSnapshot = takeSnapshot(appHab);
  PSWBLOCK block = currentSnapshot.block;
  ULONG entries = snapshotEntries(&currentSnapshot);

  if (block->cswentry != previousCount || titleRefreshPending) {
    setStatusTitle(block->cswentry);
    titleRefreshPending = 0;
  }

  BOOL changed = FALSE;
  SessionRecord* record = firstSessionRecord(hwndContainer);
  while (record != NULL) {
    if (keepRecord(record, block, entries, &changed)) {
      record = nextSessionRecord(hwndContainer, record);
      continue;
    }
    removeSessionRecord(record);
    changed = TRUE;
    record = firstSessionRecord(hwndContainer);
  }

  if (firstSessionRecord(hwndContainer) != NULL) insertNewWindows(block, entries, &changed);

  if (changed) invalidateAllRecords(hwndContainer);
  return TRUE;
}
