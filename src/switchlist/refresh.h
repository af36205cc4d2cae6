// Keeping the container's records in line with the switch list: the first fill and the refresh
// that runs on every timer tick and every resize.
#pragma once

#include "pm/pm.h"

// 1 makes the next refresh write the status title even when the entry count did not change.
extern ULONG titleRefreshPending;

// Inserts one record per entry of the current snapshot, then repaints the container.
void fillSessionRecords(HWND hwndCnr);
// Takes a new snapshot and updates the records: gone entries are removed, changed titles
// rewritten in place, new windows appended. Returns TRUE.
BOOL refreshSessionRecords();
