// The Hot Key dialog and the hot key reset. Each key message the dialog gets is recorded by its
// scan code, shown in entry field 508 and in menu item 1027, and written to the shared block.
#include "activation/hot_key_dialog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "activation/hook_objects.h"
#include "base/app_state.h"
#include "base/close_dialog.h"
#include "base/menu_ids.h"
#include "base/program_state.h"

HotKeyCodes hotKeyCodes;
UCHAR mouseButton1Flag;
UCHAR mouseButton2Flag;
UCHAR mouseButton3Flag;

static void resetHotKeyState(void) {
  memset(&hotKeyCodes, 0, sizeof(hotKeyCodes));
  mouseButton1Flag = mouseButton2Flag = mouseButton3Flag = 0;
}
PROGRAM_STATE_RESET(resetHotKeyState)

#define HOTKEY_RESET_TEXT "<not set>"

// Slot n of the hot key; "slot 0" is the length byte, which is what the last code is compared with
// while the hot key is empty.
static UCHAR slotAt(ULONG n) { return n == 0 ? hotKeyCodes.length : hotKeyCodes.slots[n - 1]; }
static void setSlot(ULONG n, UCHAR code) { hotKeyCodes.slots[n - 1] = code; }

static HWND hotKeyEntryField() {
  HWND dialog = WinWindowFromID(HWND_DESKTOP, ID_HOTKEY_DIALOG);
  return dialog != NULLHANDLE ? WinWindowFromID(dialog, ID_HOTKEY_ENTRY) : NULLHANDLE;
}

static void setHotKeyTexts(PCSZ text) {
  HWND entry = hotKeyEntryField();
  if (entry != NULLHANDLE) WinSetWindowText(entry, text);
  WinSendMsg(hwndMenu, MM_SETITEMTEXT, MPFROMSHORT(IDM_HOTKEY_TEXT), MPFROMP(text));
}

// Shows the hot key where it has a text; an empty hot key leaves both texts as they are.
static void showHotKey() {
  PSZ text = formatHotKey();
  if (text == NULL) return;
  setHotKeyTexts(text);
  free(text);
}

PSZ formatHotKey() {
  if (hotKeyCodes.length == 0) return NULL;
  // "[", up to six "0xNN", "]" and the terminating zero.
  PSZ text = (PSZ)calloc(2 + HOTKEY_MAX_CODES * 4 + 1, 1);
  if (text == NULL) return NULL;
  size_t used = 0;
  text[used++] = '[';
  for (ULONG n = 1; n <= hotKeyCodes.length && n <= HOTKEY_MAX_CODES; ++n) {
    used += (size_t)snprintf(text + used, 5, "0x%x", slotAt(n));
  }
  text[used] = ']';
  return text;
}

void hotKeyDialogChar(MPARAM mp1, MPARAM mp2) {
  const USHORT flags = SHORT1FROMMP(mp1);
  const UCHAR scan = CHAR4FROMMP(mp1);
  const USHORT vkey = SHORT2FROMMP(mp2);
  const BOOL keyUp = (flags & KC_KEYUP) != 0;
  ULONG n = hotKeyCodes.length;

  // Backspace erases a Backspace recorded last, or the fifth code.
  if (!keyUp && (flags & KC_VIRTUALKEY) && vkey == VK_BACKSPACE &&
      ((n >= 1 && slotAt(n) == SCAN_BACKSPACE) || n == 5)) {
    hotKeyCodes.length = (UCHAR)(n - 1);
    showHotKey();
    publishHotKey(flags, scan);
    return;
  }

  if (keyUp && (flags & KC_SCANCODE)) {
    // A Backspace alone is never kept.
    if (n == 1 && slotAt(1) == SCAN_BACKSPACE) {
      hotKeyCodes.length = 0;
      setSlot(1, 0);
    }
    PSZ text = formatHotKey();
    setHotKeyTexts(text != NULL ? text : "");
    free(text);
  } else if (!keyUp && (flags & KC_SCANCODE)) {
    // A Backspace right after an erased one takes the stale Backspace slot and the code before it.
    if (slotAt(n + 1) == SCAN_BACKSPACE && scan == SCAN_BACKSPACE) {
      setSlot(n + 1, 0);
      if (n > 0) --n;
      hotKeyCodes.length = (UCHAR)n;
      showHotKey();
    }
    // A repeat of the key pressed last is not recorded, nor is a seventh key.
    if (scan != slotAt(n) && n < HOTKEY_MAX_CODES) {
      ++n;
      setSlot(n, scan);
      hotKeyCodes.length = (UCHAR)n;
    }
  }

  if (!keyUp) {
    ULONG posts = 0;
    DosResetEventSem(hevFlushKeyMsg, &posts);
    DosPostEventSem(hevFlushKeyMsg);
  }
  showHotKey();
  publishHotKey(flags, scan);
}

void resetHotKey() {
  hotKeyCodes.length = 0;
  HWND entry = hotKeyEntryField();
  if (entry != NULLHANDLE) WinSetWindowText(entry, "");
  WinSendMsg(hwndMenu, MM_SETITEMTEXT, MPFROMSHORT(IDM_HOTKEY_TEXT), MPFROMP(HOTKEY_RESET_TEXT));
  publishHotKey(0, 0);
}

void publishStoredHotKey() {
  if (hotKeyCodes.length == 0) return;
  showHotKey();
  publishHotKey(0, 0);
}

MRESULT EXPENTRY hotKeyDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      hotKeyDialogOpen = 1;
      DosPostEventSem(hevScanningHotKey);
      WinRefreshHooks(appHab);  // the hook lets every key through to the dialog while it records
      return 0;
    case WM_CHAR:
      // Every key is recorded: Esc, Tab and Enter neither close the dialog nor move the focus.
      hotKeyDialogChar(mp1, mp2);
      return 0;
    case WM_CONTROL:
      if (SHORT2FROMMP(mp1) == BN_CLICKED) {
        switch (SHORT1FROMMP(mp1)) {
          case ID_MOUSE_BUTTON1_BOX: mouseButton1Flag = mouseButton1Flag == 0 ? 1 : 0; break;
          case ID_MOUSE_BUTTON2_BOX: mouseButton2Flag = mouseButton2Flag == 0 ? 1 : 0; break;
          case ID_MOUSE_BUTTON3_BOX: mouseButton3Flag = mouseButton3Flag == 0 ? 1 : 0; break;
        }
      }
      break;
    case WM_CLOSE: return closeModelessDialog(hwnd, &hotKeyDialogOpen);
    case WM_DESTROY: {
      // However the dialog goes (closed, or with the main window), the hook stops recording.
      ULONG posts = 0;
      DosResetEventSem(hevScanningHotKey, &posts);
      WinRefreshHooks(appHab);
      return 0;
    }
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
