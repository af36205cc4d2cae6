// The refresh of the records from a new snapshot: records are matched to entries by their
// window, titles are copied in place, and new windows are appended in switch-list order.
#include "switchlist/refresh.h"

#include <cstring>

#include "base/app_state.h"
#include "base/program_state.h"
#include "switchlist/mru_order.h"
#include "switchlist/selection.h"
#include "switchlist/session_record.h"
#include "switchlist/snapshot.h"
#include "switchlist/title_text.h"
#include "switchlist/title_trace.h"
#include "switchlist/typed_text.h"
#include "switchlist/window_index.h"

ULONG titleRefreshPending;

static void resetRefreshState(void) { titleRefreshPending = 0; }
PROGRAM_STATE_RESET(resetRefreshState)

static void invalidateAllRecords(HWND hwndCnr) {
  WinSendMsg(hwndCnr, CM_INVALIDATERECORD, MPVOID, MPFROM2SHORT(0, CMA_REPOSITION | CMA_ERASE));
}

void fillSessionRecords(HWND hwndCnr) {
  PSWBLOCK block = currentSnapshot.block;
  ULONG entries = snapshotEntries(&currentSnapshot);
  for (ULONG i = 0; i < entries; i++) insertSessionRecord(hwndCnr, &block->aswentry[i]);
  orderSessionRecords(hwndCnr, TRUE);
  invalidateAllRecords(hwndCnr);
}

// A record stays while an entry of its window is listed (in any switch handle's name); a record
// without a switch handle never stays. `firstEntries` holds the first entry of each window.
static BOOL keepRecord(const SessionRecord* record, const WindowIndex* firstEntries) {
  return record->switchHandle != 0 && findInWindowIndex(firstEntries, record->window) != NULL;
}

static void removeSessionRecord(SessionRecord* record) {
  if (record->visibility == SWL_INVISIBLE) invisibleCount--;
  if (record->flagged != 0 && flaggedRecords > 0) flaggedRecords--;
  PRECORDCORE removed = &record->recordCore;
  WinSendMsg(hwndContainer, CM_REMOVERECORD, MPFROMP(&removed), MPFROM2SHORT(1, CMA_FREE));
}

// Pass 1: records whose window is no longer listed go. A title or icon change is taken from the first
// entry of the window when that entry is the record's own, and written into the first record
// of the window (when one window has several records, that may be another than the one
// compared). Records are found by window through `keptRecords`, which ends up holding the first
// kept record of every window.
static void updateRecords(const WindowIndex* firstEntries, WindowIndex* keptRecords, BOOL* changed) {
  SessionRecord* record = firstSessionRecord(hwndContainer);
  while (record != NULL) {
    SessionRecord* next = nextSessionRecord(hwndContainer, record);
    if (keepRecord(record, firstEntries)) {
      addToWindowIndex(keptRecords, record->window, record);
      const SWENTRY* entry = (const SWENTRY*)findInWindowIndex(firstEntries, record->window);
      if (entry->hswitch == record->switchHandle && strncmp(entry->swctl.szSwtitle, record->title, MAXNAMEL + 4) != 0) {
        SessionRecord* target = (SessionRecord*)findInWindowIndex(keptRecords, record->window);
        memset(target->title, 0, SESSION_TITLE_SIZE);
        memcpy(target->title, entry->swctl.szSwtitle, strnlen(entry->swctl.szSwtitle, MAXNAMEL + 4));
        traceTitleTaken(target->title);
        *changed = TRUE;
      }
      // A window's new icon (an entry that names one) replaces the record's, as its title does.
      if (entry->hswitch == record->switchHandle && entry->swctl.hwndIcon != NULLHANDLE &&
          entry->swctl.hwndIcon != record->recordCore.hptrIcon) {
        record->recordCore.hptrIcon = entry->swctl.hwndIcon;
        *changed = TRUE;
      }
    } else {
      removeSessionRecord(record);
      *changed = TRUE;
    }
    record = next;
  }
}

// Pass 2: an entry whose window has no record gets one at the end, in switch-list order.
// `keptRecords` holds the windows of the records, and gets those of the records inserted here.
static void insertNewWindows(PSWBLOCK block, ULONG entries, WindowIndex* keptRecords, BOOL* changed) {
  for (ULONG i = 0; i < entries; i++) {
    const SWENTRY* entry = &block->aswentry[i];
    if (findInWindowIndex(keptRecords, entry->swctl.hwnd) != NULL) continue;
    if (insertSessionRecord(hwndContainer, entry)) {
      // The record is the last one in item order; any non-NULL value marks the window.
      addToWindowIndex(keptRecords, entry->swctl.hwnd, (PVOID)entry);
    }
    *changed = TRUE;  // also when the entry got no record
  }
}

BOOL refreshSessionRecords() {
  ULONG previousCount = currentSnapshot.count;
  releaseSnapshot(currentSnapshot);
  currentSnapshot = takeSnapshot(appHab);
  PSWBLOCK block = currentSnapshot.block;
  ULONG entries = snapshotEntries(&currentSnapshot);

  if (block->cswentry != previousCount || titleRefreshPending) {
    setStatusTitle(block->cswentry, invisibleCount);
    titleRefreshPending = 0;
  }

  // Both passes find records and entries by window through tables sized for everything they
  // may hold, so a tick costs time in proportion to the windows, not to their square. Every
  // window either table holds is the window of an entry (a kept record's window is listed, a
  // new record is made for a listed one), one slot each: room for the entries is enough.
  WindowIndex firstEntries, keptRecords;
  if (!createWindowIndex(&firstEntries, entries)) return TRUE;  // the next refresh tries again
  if (!createWindowIndex(&keptRecords, entries)) {
    destroyWindowIndex(&firstEntries);
    return TRUE;
  }
  for (ULONG i = 0; i < entries; i++) {
    const SWENTRY* entry = &block->aswentry[i];
    if (entry->hswitch != 0) addToWindowIndex(&firstEntries, entry->swctl.hwnd, (PVOID)entry);
  }

  BOOL changed = FALSE;
  updateRecords(&firstEntries, &keptRecords, &changed);
  if (firstSessionRecord(hwndContainer) != NULL) insertNewWindows(block, entries, &keptRecords, &changed);
  destroyWindowIndex(&keptRecords);
  destroyWindowIndex(&firstEntries);

  // New and retitled records are narrowed by the typed text at once, and put in order.
  if (changed && typedText[0] != 0) narrowSessionRecords(hwndContainer, TRUE);
  if (orderSessionRecords(hwndContainer, changed)) changed = TRUE;
  if (changed) invalidateAllRecords(hwndContainer);
  return TRUE;
}
