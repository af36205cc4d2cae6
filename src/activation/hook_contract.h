// The contract between the program and its hook library vantrel.dll: the three exports, the
// six named objects, and the layout of the shared block. Both sides compile this one header.
#pragma once

#include <cstddef>

#include "pm/pm.h"

// The hook library's file name, looked for beside the program.
#define HOOK_LIBRARY_NAME "vantrel.dll"

// Exports, looked up by name.
#define HOOK_EXPORT_SETMAINHWND "setmainhwnd"
#define HOOK_EXPORT_PREACCEL "hookPreAccel"
#define HOOK_EXPORT_INPUT "hookInPut"

typedef ULONG(EXPENTRY* PFNSETMAINHWND)(HWND hwndFrame);

// Event semaphores.
#define SEM_SHOWWINDOW_HOOK "\\SEM32\\PRLNSEM\\SHOWWINDOW_HOOK"
#define SEM_SCANINGHOTKEY "\\SEM32\\PRLNSEM\\SCANINGHOTKEY"
#define SEM_HOTKEYSCANEDTEST "\\SEM32\\PRLNSEM\\HOTKEYSCANEDTEST"
#define SEM_FLUSHKEYMSG "\\SEM32\\PRLNSEM\\FLUSHKEYMSG"
// Mutex semaphore around every access to the shared block.
#define MUTEX_ACCESSMEM "\\SEM32\\PRLNSEM\\ACCESSMEM_MUTEX"
// Shared memory.
#define SHAREMEM_HOOK "\\SHAREMEM\\PRLNMEM\\HOOK_SHAREDMEM"

#define HOTKEY_MAX_CODES 6

// The shared block: 276 bytes, little-endian, zero when created. The program only writes it,
// while it holds MUTEX_ACCESSMEM; the library reads it.
#pragma pack(push, 1)
typedef struct _HookSharedBlock {
  USHORT lastKeyFlags;                      // KC_* flags of the last key the Hot Key dialog handled
  UCHAR lastScanCode;                       // its scan code
  UCHAR hotKeyLength;                       // 0..6
  UCHAR hotKeyScanCodes[HOTKEY_MAX_CODES];  // in the order pressed
  UCHAR libraryArea[250];                   // the library's own; the program never touches it
  USHORT hotCorner;                         // 0 none, 1 top left, 2 top right, 3 bottom right, 4 bottom left
  USHORT cornerPause;                       // seconds, 0..99
  ULONG hotKeyInCorner;                     // 0 or 1
  ULONG screenWidth;                        // pels
  ULONG screenHeight;                       // pels
} HookSharedBlock;
#pragma pack(pop)

static_assert(sizeof(HookSharedBlock) == 276, "the shared block is 276 bytes");
static_assert(offsetof(HookSharedBlock, lastKeyFlags) == 0);
static_assert(offsetof(HookSharedBlock, lastScanCode) == 2);
static_assert(offsetof(HookSharedBlock, hotKeyLength) == 3);
static_assert(offsetof(HookSharedBlock, hotKeyScanCodes) == 4);
static_assert(offsetof(HookSharedBlock, libraryArea) == 10);
static_assert(offsetof(HookSharedBlock, hotCorner) == 260);
static_assert(offsetof(HookSharedBlock, cornerPause) == 262);
static_assert(offsetof(HookSharedBlock, hotKeyInCorner) == 264);
static_assert(offsetof(HookSharedBlock, screenWidth) == 268);
static_assert(offsetof(HookSharedBlock, screenHeight) == 272);

// Hot corners.
#define HOTCORNER_NONE 0
#define HOTCORNER_TOPLEFT 1
#define HOTCORNER_TOPRIGHT 2
#define HOTCORNER_BOTTOMRIGHT 3
#define HOTCORNER_BOTTOMLEFT 4
