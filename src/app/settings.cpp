// Reading and writing prln.ini. The fields are taken raw, as the file holds them: no header, no
// check; a short file reads as zeros for what it lacks.
#include "app/settings.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/app_state.h"
#include "base/options.h"
#include "dos/file_problem.h"
#include "dos/temporary_files.h"
#include "extras/extras_file.h"
#include "switchlist/container_views.h"

APIRET openSettingsFile(PCSZ name, ULONG mode, PHFILE file) {
  ULONG action = 0;
  if (mode == SETTINGS_OPEN_WRITE) {
    return DosOpen(name, file, &action, 1, FILE_NORMAL, OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_REPLACE_IF_EXISTS,
                   OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE, NULL);
  }
  return DosOpen(name, file, &action, 1, FILE_READONLY, OPEN_ACTION_FAIL_IF_NEW | OPEN_ACTION_OPEN_IF_EXISTS,
                 OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE, NULL);
}

APIRET readSettingsRecord(HFILE file, ULONG length, PVOID* buffer) {
  *buffer = calloc(1, length);
  if (*buffer == NULL) return ERROR_NOT_ENOUGH_MEMORY;
  ULONG bytesRead = 0;  // not looked at: bytes the file does not supply stay zero
  return DosRead(file, *buffer, length, &bytesRead);
}

void writeSettingsRecord(HFILE file, ULONG length, const void* data) {
  ULONG written = 0;
  DosWrite(file, data, length, &written);
}

// The user must not believe the settings were kept when they were not. What is under the name
// (a directory, a dangling link) is said when the platform knows it.
static void reportSaveFailure(APIRET rc) {
  const char* problem = pmx::lastFileProblem();
  const char* why = problem != NULL                                            ? problem
                    : rc == ERROR_ACCESS_DENIED                                ? "not allowed to write there"
                    : rc == ERROR_DISK_FULL                                    ? "the disk is full"
                    : rc == ERROR_PATH_NOT_FOUND || rc == ERROR_FILE_NOT_FOUND ? "no such directory"
                                                                               : "it could not be written";
  fprintf(stderr, "porlen: the settings were not saved to %s: %s (error %lu)\n", SETTINGS_FILE_NAME, why,
          (unsigned long)rc);
}

// A missing file is a first run and says nothing; anything else under the name that cannot be
// read (a directory, a dangling link, another user's link) is said, and the defaults are used.
static void reportReadFailure(APIRET rc) {
  const char* problem = pmx::lastFileProblem();
  if (problem == NULL && rc == ERROR_FILE_NOT_FOUND) return;
  const char* why = problem != NULL             ? problem
                    : rc == ERROR_ACCESS_DENIED ? "not allowed to read it"
                                                : "it could not be opened";
  fprintf(stderr, "porlen: the settings were not read from %s: %s (error %lu); the defaults are used\n",
          SETTINGS_FILE_NAME, why, (unsigned long)rc);
}

void loadSettings(SHORT* x, SHORT* y, SHORT* cx, SHORT* cy) {
  // What a run that was killed while it wrote the file left beside it.
  pmx::removeAbandonedTemporaries(SETTINGS_FILE_NAME);
  *x = DEFAULT_FRAME_X;
  *y = DEFAULT_FRAME_Y;
  *cx = DEFAULT_FRAME_CX;
  *cy = DEFAULT_FRAME_CY;
  loadExtrasFile();  // porlen.conf beside the file, whatever becomes of this one

  HFILE file = NULLHANDLE;
  APIRET openRc = openSettingsFile(SETTINGS_FILE_NAME, SETTINGS_OPEN_READ, &file);
  if (openRc != NO_ERROR) {
    reportReadFailure(openRc);
    setDefaultOptions(&options);  // splitBarX keeps its initial 500
    return;
  }
  PVOID placement = NULL, splitBar = NULL, stored = NULL;
  readSettingsRecord(file, SETTINGS_PLACEMENT_LENGTH, &placement);
  APIRET splitBarRc = readSettingsRecord(file, SETTINGS_SPLITBAR_LENGTH, &splitBar);
  APIRET optionsRc = readSettingsRecord(file, SETTINGS_OPTIONS_LENGTH, &stored);
  DosClose(file);

  // The placement is used whatever its read returned; only the low 16 bits count.
  if (placement != NULL) {
    SWP swp;
    memcpy(&swp, placement, sizeof(SWP));
    *cy = (SHORT)swp.cy;
    *cx = (SHORT)swp.cx;
    *y = (SHORT)swp.y;
    *x = (SHORT)swp.x;
    splitBarX = *cx / 2;
  }
  if (splitBarRc == NO_ERROR && splitBar != NULL) memcpy(&splitBarX, splitBar, sizeof(LONG));
  if (optionsRc == NO_ERROR && stored != NULL) {
    memcpy(&options, stored, sizeof(Options));
    options.reserved1 = 0;
    options.reserved2 = 0;
  } else {
    setDefaultOptions(&options);
  }
  free(placement);
  free(splitBar);
  free(stored);
}

ULONG saveSettings() {
  saveExtrasFile();  // porlen.conf goes with the file, whatever becomes of this one
  SWP swp;
  memset(&swp, 0, sizeof(swp));
  WinQueryWindowPos(hwndFrame, &swp);

  // The split bar as the container has it now, which the user may have dragged.
  CNRINFO cnrInfo;
  memset(&cnrInfo, 0, sizeof(cnrInfo));
  WinSendMsg(hwndContainer, CM_QUERYCNRINFO, MPFROMP(&cnrInfo), MPFROMLONG(sizeof(cnrInfo)));
  LONG splitBar = cnrInfo.xVertSplitbar;

  UCHAR stored[SETTINGS_OPTIONS_LENGTH];
  memset(stored, 0, sizeof(stored));
  memcpy(stored, &options, sizeof(Options));
  memset(stored + offsetof(Options, reserved1), 0, sizeof(USHORT));
  memset(stored + offsetof(Options, reserved2), 0, sizeof(USHORT));

  // A signal that ends the program (a second one, after the close had its time) waits until the
  // file is whole and in place.
  ULONG nesting = 0;
  DosEnterMustComplete(&nesting);
  HFILE file = NULLHANDLE;
  APIRET rc = openSettingsFile(SETTINGS_FILE_NAME, SETTINGS_OPEN_WRITE, &file);
  if (rc == NO_ERROR) {
    writeSettingsRecord(file, SETTINGS_PLACEMENT_LENGTH, &swp);
    writeSettingsRecord(file, SETTINGS_SPLITBAR_LENGTH, &splitBar);
    writeSettingsRecord(file, SETTINGS_OPTIONS_LENGTH, stored);
    // The close puts the new file in place; a write that failed on the way fails it, and the
    // old file stays as it was.
    rc = DosClose(file);
  }
  if (rc != NO_ERROR) reportSaveFailure(rc);
  DosExitMustComplete(&nesting);
  return 1;
}
