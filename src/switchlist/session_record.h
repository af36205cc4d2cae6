// The container record of one switch-list entry, and how it is made from the entry.
#pragma once

#include "pm/pm.h"

#define SESSION_TITLE_SIZE 65  // MAXNAMEL + 4 characters and a terminating zero
#define SESSION_VISIBILITY_SIZE 4
#define SESSION_TYPE_SIZE 7

// A RECORDCORE followed by the entry's fields. The three texts live in buffers of the record
// itself, so they go with it when the container frees it.
typedef struct _SessionRecord {
  RECORDCORE recordCore;
  ULONG pid;
  ULONG sessionId;
  ULONG visibility;    // SWL_INVISIBLE (1) makes it the record of an invisible entry
  PSZ visibilityText;  // "inv", "vis" or the value
  ULONG programType;
  PSZ typeText;  // "pm", "fs", ... or the value
  HSWITCH switchHandle;
  HWND window;    // the key that ties the record to its entry
  PSZ title;      // also the text under the icon in icon view
  ULONG flagged;  // 1 while its window is kept on top
  CHAR visibilityBuffer[SESSION_VISIBILITY_SIZE];
  CHAR typeBuffer[SESSION_TYPE_SIZE];
  CHAR titleBuffer[SESSION_TITLE_SIZE];
} SessionRecord, *PSESSIONRECORD;

// Number of records inserted with visibility 1 and not removed since.
extern LONG invisibleCount;

// Inserts a record for the entry at the end of the container, without a repaint. FALSE when
// the entry's switch handle is 0 or no record could be had.
BOOL insertSessionRecord(HWND hwndCnr, const SWENTRY* entry);

// Texts of the "vis" and "type" columns, cut to their buffers.
void formatVisibilityText(ULONG visibility, PSZ text);
void formatTypeText(ULONG programType, PSZ text);

// Walks the records in item order.
SessionRecord* firstSessionRecord(HWND hwndCnr);
SessionRecord* nextSessionRecord(HWND hwndCnr, SessionRecord* record);
