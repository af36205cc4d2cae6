// The most-recently-used order of the list: the window active last comes first, then the others
// in the order they were last active, then those never seen active in switch-list order, and
// the program's own windows last. The records are moved in place, never taken out and put back.
#pragma once

#include "pm/pm.h"

extern ULONG activationSeen;         // the desktop's activation count the order last followed
extern ULONG mruOrderShown;          // 1 while the records stand in most-recently-used order
extern ULONG activationUnknownSaid;  // 1 once stderr has said the desktop names no active window

// Keeps the records in the order the extras ask for; `recordsChanged` says the refresh inserted
// or retitled records. Costs nothing while no window was activated and no record came. Returns
// TRUE when a record moved.
BOOL orderSessionRecords(HWND hwndCnr, BOOL recordsChanged);
