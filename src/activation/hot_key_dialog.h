// The Hot Key dialog (506): records the scan codes of the keys pressed as the hot key and hands
// them to the hook library; and the reset of the hot key.
#pragma once

#include "activation/hook_contract.h"
#include "pm/pm.h"

#define ID_HOTKEY_ENTRY 508       // entry field that shows the hot key
#define ID_MOUSE_BUTTON1_BOX 509  // the three mouse-button check boxes
#define ID_MOUSE_BUTTON2_BOX 510
#define ID_MOUSE_BUTTON3_BOX 511

#define SCAN_BACKSPACE 0x0E  // the one key with a meaning of its own while recording

// The program's copy of the hot key, kept in porlen.conf from one run to the next. Slot n (1..7) is
// slots[n - 1]; a slot above the length keeps the byte last written there, and slot 7 is never
// written: it is only looked at as the slot after the sixth code.
typedef struct _HotKeyCodes {
  UCHAR length;  // 0..6
  UCHAR slots[HOTKEY_MAX_CODES + 1];
} HotKeyCodes;

extern HotKeyCodes hotKeyCodes;

// Flags of the dialog's three mouse-button check boxes, 0 at every start.
extern UCHAR mouseButton1Flag;
extern UCHAR mouseButton2Flag;
extern UCHAR mouseButton3Flag;

MRESULT EXPENTRY hotKeyDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// A key message of the open dialog: mp1 carries the KC_* flags and the scan code, mp2 the virtual
// key in its high word.
void hotKeyDialogChar(MPARAM mp1, MPARAM mp2);
// The hot key as "[0x1d0x38]", a new string the caller frees; NULL while it is empty.
PSZ formatHotKey();
// Menu command 1021.
void resetHotKey();
// The hot key kept from the last run, shown in menu item 1027 and handed to the hook library as
// the dialog hands a recorded one; nothing while it is empty.
void publishStoredHotKey();
