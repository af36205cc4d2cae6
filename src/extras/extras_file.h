// porlen.conf beside prln.ini: read at start-up into the extras and the hot key, written back
// whenever prln.ini is written. Problems with its lines are told on standard error; nothing of
// what the user wrote in it is lost.
#pragma once

#include "pm/pm.h"

// 1 when the file at start was too large to read: it is then not written over either.
extern ULONG extrasFileTooLarge;

// Sets `extras` and `hotKeyCodes` from the file; a missing file leaves their defaults.
void loadExtrasFile();
// Writes the file from `extras` and `hotKeyCodes`, keeping the lines of the file as it is now
// that the program does not own. Replaced in one step; a new file is for its owner alone.
void saveExtrasFile();
