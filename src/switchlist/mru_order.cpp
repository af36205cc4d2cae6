// Upkeep of the most-recently-used order. The desktop stamps each activation with a rising
// number; a tick with no new number and no new record does nothing, and one with them walks the
// records once and moves only the records activated since, to the front, and the program's own
// records, to the end.
#include "switchlist/mru_order.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/app_state.h"
#include "base/program_state.h"
#include "extras/extras.h"
#include "switchlist/session_record.h"
#include "switchlist/snapshot.h"
#include "switchlist/window_index.h"

ULONG activationSeen;
ULONG mruOrderShown;
ULONG activationUnknownSaid;

typedef struct _StampedRecord {
  SessionRecord* record;
  ULONG stamp;
  ULONG place;  // its place in item order before the move, so that equal stamps keep it
} StampedRecord;

// The records of one arrangement: those that go to the front, by stamp, and the own ones.
typedef struct _RecordLists {
  StampedRecord* front;
  ULONG frontCount;
  SessionRecord** own;
  ULONG ownCount;
} RecordLists;

// The records of this process's own windows. Asked once per arrangement: getpid is a system call.
static ULONG ownProcess;
static BOOL ownRecord(const SessionRecord* record) { return record->pid == ownProcess; }

static void resetMruOrderState(void) {
  activationSeen = 0;
  mruOrderShown = 0;
  activationUnknownSaid = 0;
  ownProcess = 0;
}
PROGRAM_STATE_RESET(resetMruOrderState)

static BOOL allocateLists(RecordLists* lists, ULONG capacity) {
  lists->frontCount = lists->ownCount = 0;
  lists->front = (StampedRecord*)malloc((capacity + 1) * sizeof(StampedRecord));
  lists->own = (SessionRecord**)malloc((capacity + 1) * sizeof(SessionRecord*));
  return lists->front != NULL && lists->own != NULL;
}

static void freeLists(RecordLists* lists) {
  free(lists->front);
  free(lists->own);
}

static void moveRecord(HWND hwndCnr, SessionRecord* record, PRECORDCORE after) {
  TREEMOVE move;
  move.preccMove = &record->recordCore;
  move.preccNewParent = NULL;
  move.pRecordOrder = after;
  move.flMoveSiblings = FALSE;
  WinSendMsg(hwndCnr, CM_MOVETREE, MPFROMP(&move), MPVOID);
}

// Latest activation first; records of equal stamps (never active: 0) keep their order.
static int laterActivation(const void* a, const void* b) {
  const StampedRecord* x = (const StampedRecord*)a;
  const StampedRecord* y = (const StampedRecord*)b;
  if (x->stamp != y->stamp) return x->stamp > y->stamp ? -1 : 1;
  return x->place < y->place ? -1 : x->place > y->place ? 1 : 0;
}

// Puts the front records at the front in stamp order, and the own records at the end.
static void placeRecords(HWND hwndCnr, RecordLists* lists) {
  qsort(lists->front, lists->frontCount, sizeof(StampedRecord), laterActivation);
  PRECORDCORE after = (PRECORDCORE)CMA_FIRST;
  for (ULONG i = 0; i < lists->frontCount; i++) {
    moveRecord(hwndCnr, lists->front[i].record, after);
    after = &lists->front[i].record->recordCore;
  }
  for (ULONG i = 0; i < lists->ownCount; i++) moveRecord(hwndCnr, lists->own[i], (PRECORDCORE)CMA_END);
}

// Room for every record: each record was made for an entry of the current snapshot, at most
// one per entry. (Asking the container for its count would lay out every record.)
static ULONG recordRoom() { return snapshotEntries(&currentSnapshot); }

// The first time (and after the order was switched on): every record by its latest activation.
static void arrangeAll(HWND hwndCnr) {
  ownProcess = (ULONG)getpid();
  RecordLists lists;
  if (allocateLists(&lists, recordRoom())) {
    ULONG place = 0;
    for (SessionRecord* r = firstSessionRecord(hwndCnr); r != NULL && place <= recordRoom();
         r = nextSessionRecord(hwndCnr, r), place++) {
      if (ownRecord(r)) {
        lists.own[lists.ownCount++] = r;
      } else {
        StampedRecord s = {r, WinQueryActivationStamp(appHab, r->window), place};
        lists.front[lists.frontCount++] = s;
      }
    }
    placeRecords(hwndCnr, &lists);
  }
  freeLists(&lists);
}

// A later tick: only what was activated since the last look moves to the front, and own records
// that new records landed behind go back to the end.
static BOOL followActivations(HWND hwndCnr, BOOL newActivations) {
  ownProcess = (ULONG)getpid();
  RecordLists lists;
  BOOL moved = FALSE;
  if (allocateLists(&lists, recordRoom())) {
    BOOL ownOutOfPlace = FALSE;
    ULONG place = 0;
    for (SessionRecord* r = firstSessionRecord(hwndCnr); r != NULL && place <= recordRoom();
         r = nextSessionRecord(hwndCnr, r), place++) {
      if (ownRecord(r)) {
        lists.own[lists.ownCount++] = r;
        continue;
      }
      if (lists.ownCount > 0) ownOutOfPlace = TRUE;
      if (!newActivations) continue;
      ULONG stamp = WinQueryActivationStamp(appHab, r->window);
      if (stamp > activationSeen) {
        StampedRecord s = {r, stamp, place};
        lists.front[lists.frontCount++] = s;
      }
    }
    if (!ownOutOfPlace) lists.ownCount = 0;
    // The front records are the activations of one tick: usually one, seldom more than a few.
    moved = lists.frontCount > 0 || lists.ownCount > 0;
    if (moved) placeRecords(hwndCnr, &lists);
  }
  freeLists(&lists);
  return moved;
}

// Back to the switch list's order: the records as the entries of the current snapshot stand.
static void arrangeAsSwitchList(HWND hwndCnr) {
  PSWBLOCK block = currentSnapshot.block;
  ULONG entries = snapshotEntries(&currentSnapshot);
  WindowIndex records, placed;
  if (!createWindowIndex(&records, entries)) return;
  if (!createWindowIndex(&placed, entries)) {
    destroyWindowIndex(&records);
    return;
  }
  for (SessionRecord* r = firstSessionRecord(hwndCnr); r != NULL; r = nextSessionRecord(hwndCnr, r)) {
    if (findInWindowIndex(&records, r->window) == NULL) addToWindowIndex(&records, r->window, r);
  }
  PRECORDCORE after = (PRECORDCORE)CMA_FIRST;
  for (ULONG i = 0; i < entries; i++) {
    HWND window = block->aswentry[i].swctl.hwnd;
    SessionRecord* r = (SessionRecord*)findInWindowIndex(&records, window);
    if (r == NULL || findInWindowIndex(&placed, window) != NULL) continue;
    addToWindowIndex(&placed, window, r);
    moveRecord(hwndCnr, r, after);
    after = &r->recordCore;
  }
  destroyWindowIndex(&placed);
  destroyWindowIndex(&records);
}

BOOL orderSessionRecords(HWND hwndCnr, BOOL recordsChanged) {
  if (extras.order != LIST_ORDER_MRU) {
    if (!mruOrderShown) return FALSE;
    mruOrderShown = 0;
    arrangeAsSwitchList(hwndCnr);
    return TRUE;
  }
  ULONG latest = WinQueryActivationStamp(appHab, HWND_DESKTOP);
  if (latest == 0) {
    if (!activationUnknownSaid) {
      fprintf(stderr,
              "porlen: the window manager does not say which window is active "
              "(_NET_ACTIVE_WINDOW); the list keeps the switch-list order\n");
      activationUnknownSaid = 1;
    }
    return FALSE;
  }
  if (!mruOrderShown) {
    // The refresh before the first fill finds no records: the order starts with the records.
    if (firstSessionRecord(hwndCnr) == NULL) return FALSE;
    arrangeAll(hwndCnr);
    mruOrderShown = 1;
    activationSeen = latest;
    return TRUE;
  }
  if (latest == activationSeen && !recordsChanged) return FALSE;
  BOOL moved = followActivations(hwndCnr, latest != activationSeen);
  activationSeen = latest;
  return moved;
}
