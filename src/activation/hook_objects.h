// The program's side of the link with the hook library: the six named objects, the writers of
// the shared block, and the switching of the pre-accelerator hook.
#pragma once

#include "activation/hook_contract.h"
#include "pm/pm.h"

extern HEV hevShowWindow;         // SHOWWINDOW_HOOK: posted by the library to call the program up
extern HEV hevScanningHotKey;     // SCANINGHOTKEY: posted while the Hot Key dialog is open
extern HEV hevHotKeyScannedTest;  // HOTKEYSCANEDTEST
extern HEV hevFlushKeyMsg;        // FLUSHKEYMSG
extern HMTX hmtxAccessMem;        // ACCESSMEM_MUTEX, held around every write of the block
extern HookSharedBlock* hookSharedBlock;

// Screen size as the main window took it at its creation.
extern ULONG screenWidth;
extern ULONG screenHeight;

// 1 when this process created all six objects: only then are the hooks installed.
extern ULONG hookObjectsCreated;
// 1 when another running program held SHOWWINDOW_HOOK's name at creation: that program is the
// one to call up, and this start ends.
extern ULONG hookObjectsHeldElsewhere;

// Creates the four event semaphores, the mutex and the shared block; failures leave null handles.
// When the first name is held by another running program, nothing is created and the result is
// ERROR_DUPLICATE_NAME; otherwise NO_ERROR, whatever the later objects gave.
APIRET createHookObjects();
// Posts SHOWWINDOW_HOOK of the program that holds the objects, which brings it forward at its
// next tick, as the hot key does. NO_ERROR when one was posted; ERROR_SEM_NOT_FOUND (or what
// the open gave) when no program holds it.
APIRET callRunningProgramUp();
// Closes the event semaphores and the mutex and frees the block, in the order they were made.
void closeHookObjects();
// Writes the hot corner, its pause, "Hot key in corner" and the screen size into the block.
void publishActivationSettings();
// Writes the last key, the hot key's length and its scan codes into the block.
void publishHotKey(USHORT keyFlags, UCHAR scanCode);
// Menu command 1022: the pre-accelerator hook off or on.
void toggleHook();
// Shows the error box when `result` is FALSE; returns `result`.
BOOL reportHookFailure(BOOL result, PCSZ caption, PCSZ text);
