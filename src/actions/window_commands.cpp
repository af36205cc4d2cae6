// Minimise, maximise, close and kill on every selected record (scrolled out of view or not), or
// kill on the one selected entry in view.
#include "actions/window_commands.h"

#include "base/app_state.h"
#include "switchlist/selection.h"

typedef void (*RecordAction)(SessionRecord* record);

static void forEachSelectedRecord(RecordAction action) {
  for (SessionRecord* record = firstSessionRecord(hwndContainer); record != NULL;
       record = nextSessionRecord(hwndContainer, record)) {
    if (record->recordCore.flRecordAttr & CRA_SELECTED) action(record);
  }
}

static void minimizeSession(SessionRecord* record) {
  WinSetWindowPos(record->window, HWND_BOTTOM, 0, 0, 0, 0, SWP_MINIMIZE);
}

static void maximizeSession(SessionRecord* record) {
  WinSetWindowPos(record->window, HWND_BOTTOM, 0, 0, 0, 0, SWP_MAXIMIZE);
}

static void closeSessionWindow(SessionRecord* record) { WinPostMsg(record->window, WM_CLOSE, MPVOID, MPVOID); }

static void killSessionProcess(SessionRecord* record) { DosKillProcess(DKP_PROCESS, record->pid); }

void minimizeSelectedSessions() { forEachSelectedRecord(minimizeSession); }
void maximizeSelectedSessions() { forEachSelectedRecord(maximizeSession); }
void closeSelectedWindows() { forEachSelectedRecord(closeSessionWindow); }
void killSelectedProcesses() { forEachSelectedRecord(killSessionProcess); }

void killSelectedProcess() {
  SessionRecord* record = findSelectedRecord(hwndContainer);
  if (record == NULL) return;
  DosKillProcess(DKP_PROCESS, record->pid);
}

void raiseSessionWindow(HWND window) {
  WinSetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_RESTORE | SWP_SHOW | SWP_ZORDER);
}

void raiseFlaggedWindows() {
  if (flaggedRecords == 0) return;  // the usual tick: no walk over every record
  for (SessionRecord* record = firstSessionRecord(hwndContainer); record != NULL;
       record = nextSessionRecord(hwndContainer, record)) {
    if (record->flagged != 0) raiseSessionWindow(record->window);
  }
}
