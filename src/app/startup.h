// The program's entry, start-up and teardown: the hook library, the settings, the main window
// with its container, the first fill of the list, the hooks and the message loop.
#pragma once

#include "pm/pm.h"

// Size of the buffer in which the hook library's path is built.
#define HOOK_PATH_SIZE 256

// The hook library's path as loadHookLibrary built it (empty when the program's directory left
// no room for the name).
extern CHAR hookLibraryPath[HOOK_PATH_SIZE];

// The whole run: uses argv[0] only. Returns 1, the exit status of every normal end; 0 when
// another program already runs on this display, which it brought forward instead.
int runProgram(int argc, char** argv);
// `porlen --show`: brings the program running on this display forward. Returns 0, or 1 (with a
// line on standard error) when none runs.
int showRunningProgram();
// Loads vantrel.dll from the program's own directory; sets hmodHook and hookLibraryMissing.
void loadHookLibrary(PCSZ programPath);
// Creates and runs the main window until the message loop ends, then tears down. Returns 0.
ULONG runMainWindow(SHORT x, SHORT y, SHORT cx, SHORT cy, PCSZ title);
