// The Hot Key dialog: keys pressed in it become the hot key, shown in entry field 508 and menu item
// 1027 and written to the shared block; the reset; the dialog's lifetime and semaphores.
#include "activation/hot_key_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activation/hook_contract.h"
#include "activation/hook_objects.h"
#include "base/app_state.h"
#include "base/menu_ids.h"
#include "dialog_driver.h"
#include "porlen_harness.h"

using namespace porlen_test;

namespace {

// Scan codes and virtual keys of the keys the tests press.
struct Key {
  UCHAR scan;
  USHORT vkey;
  ULONG character;
};
const Key kCtrl = {0x1D, VK_CTRL, 0};
const Key kAlt = {0x38, VK_ALT, 0};
const Key kShift = {0x2A, VK_SHIFT, 0};
const Key kBackspace = {0x0E, VK_BACKSPACE, 0};
const Key kEsc = {0x01, VK_ESC, 0};
const Key kTab = {0x0F, VK_TAB, 0};
const Key kEnter = {0x1C, VK_NEWLINE, 0};
Key letter(UCHAR scan, char c) { return {scan, 0, (ULONG)c}; }

class HotKeyDialog : public testing::Test {
 protected:
  void SetUp() override { porlen.start(); }

  HWND dialog() { return openDialog(porlen, ID_HOTKEY_DIALOG); }
  void open() {
    porlen.choose(IDM_HOTKEY_SCAN);
    ASSERT_NE(dialog(), NULLHANDLE);
  }
  std::string entryText() {
    char text[64] = "(no entry field)";
    porlen.onProgram([&]() {
      HWND entry = WinWindowFromID(WinWindowFromID(HWND_DESKTOP, ID_HOTKEY_DIALOG), ID_HOTKEY_ENTRY);
      if (entry != NULLHANDLE) WinQueryWindowText(entry, sizeof(text), text);
    });
    return text;
  }
  std::string menuText() {
    char text[64] = "";
    porlen.onProgram(
        [&]() { WinSendMsg(hwndMenu, MM_QUERYITEMTEXT, MPFROM2SHORT(IDM_HOTKEY_TEXT, sizeof(text)), MPFROMP(text)); });
    return text;
  }
  // One key message as the keyboard sends it to the window with the focus.
  void key(const Key& k, ULONG extraFlags) {
    ULONG flags = KC_SCANCODE | extraFlags;
    if (k.vkey) flags |= KC_VIRTUALKEY;
    if (k.character) flags |= KC_CHAR;
    headless::runOnProgram([=]() { pmx::deliverKey(flags, k.scan, k.character, k.vkey, 1); });
  }
  void down(const Key& k) { key(k, 0); }
  void repeat(const Key& k) { key(k, KC_PREVDOWN); }
  void up(const Key& k) { key(k, KC_KEYUP | KC_PREVDOWN); }
  void press(const Key& k) {
    down(k);
    up(k);
  }
  static ULONG posts(HEV hev) {
    ULONG count = 0;
    DosQueryEventSem(hev, &count);
    return count;
  }

  ScratchDirectory scratch;
  Porlen porlen;
};

// Each key pressed and released in turn: Ctrl, Alt, then three Backspaces.
TEST_F(HotKeyDialog, TheWorkedExample) {
  open();
  EXPECT_EQ(entryText(), "<hot-key>");
  EXPECT_EQ(menuText(), "<no hotkey>  ");
  struct Step {
    Key key;
    const char* text;
  } steps[] = {
      {kCtrl, "[0x1d]"},          {kAlt, "[0x1d0x38]"}, {kBackspace, "[0x1d0x380xe]"},
      {kBackspace, "[0x1d0x38]"},  // erases the Backspace recorded last
      {kBackspace, "[0x1d0xe]"},   // takes the stale Backspace with Alt, and is
                                   // recorded itself
  };
  for (size_t i = 0; i < sizeof(steps) / sizeof(steps[0]); ++i) {
    SCOPED_TRACE("step " + std::to_string(i + 1));
    press(steps[i].key);
    EXPECT_EQ(entryText(), steps[i].text);
    EXPECT_EQ(menuText(), steps[i].text);
  }
  Bytes block = sharedBlockBytes();
  ASSERT_EQ(block.size(), 276u);
  EXPECT_EQ(block[3], 2);
  EXPECT_EQ(block[4], 0x1D);
  EXPECT_EQ(block[5], 0x0E);
}

// Three keys: length 3 and the codes in the order pressed; offsets 0 and 2 hold the last key
// message (the release of the third key); the block's corner fields are left alone.
TEST_F(HotKeyDialog, ThreeKeysReachTheSharedBlock) {
  Bytes before = sharedBlockBytes();
  open();
  down(kCtrl);
  down(kShift);
  down(letter(0x24, 'j'));
  Bytes held = sharedBlockBytes();
  ASSERT_EQ(held.size(), 276u);
  EXPECT_EQ(readU16(held, 0) & KC_KEYUP, 0);
  EXPECT_EQ(held[2], 0x24);
  up(letter(0x24, 'j'));
  up(kShift);
  up(kCtrl);
  Bytes block = sharedBlockBytes();
  EXPECT_EQ(block[3], 3);
  EXPECT_EQ(Bytes(block.begin() + 4, block.begin() + 7), (Bytes{0x1D, 0x2A, 0x24}));
  EXPECT_EQ(readU16(block, 0), KC_SCANCODE | KC_VIRTUALKEY | KC_KEYUP | KC_PREVDOWN);
  EXPECT_EQ(block[2], 0x1D);
  EXPECT_EQ(Bytes(block.begin() + 10, block.end()), Bytes(before.begin() + 10, before.end()));
  EXPECT_EQ(entryText(), "[0x1d0x2a0x24]");
}

// Esc, Tab and Enter are keys like any other: recorded, and the dialog stays open with the focus
// where it was.
TEST_F(HotKeyDialog, EscTabAndEnterAreRecordedNotObeyed) {
  open();
  HWND focusBefore = NULLHANDLE;
  porlen.onProgram([&]() { focusBefore = WinQueryFocus(HWND_DESKTOP); });
  press(kEsc);
  press(kTab);
  press(kEnter);
  EXPECT_EQ(entryText(), "[0x10xf0x1c]");
  EXPECT_EQ(hotKeyDialogOpen, 1u);
  HWND focusAfter = NULLHANDLE;
  BOOL visible = FALSE;
  porlen.onProgram([&]() {
    focusAfter = WinQueryFocus(HWND_DESKTOP);
    visible = WinIsWindowVisible(WinWindowFromID(HWND_DESKTOP, ID_HOTKEY_DIALOG));
  });
  EXPECT_TRUE(visible);
  EXPECT_EQ(focusAfter, focusBefore);
}

// A key held down: its repeats are not recorded again, but each one posts FLUSHKEYMSG and writes
// the block again.
TEST_F(HotKeyDialog, AutoRepeatIsNotRecordedButRewritesTheBlock) {
  open();
  down(kCtrl);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("repeat " + std::to_string(i + 1));
    ULONG count = 0;
    DosResetEventSem(hevFlushKeyMsg, &count);
    // Scribble on the block's key fields: the repeat must write them again.
    porlen.onProgram([]() { hookSharedBlock->lastScanCode = 0x77, hookSharedBlock->hotKeyLength = 9; });
    repeat(kCtrl);
    EXPECT_EQ(posts(hevFlushKeyMsg), 1u);
    Bytes block = sharedBlockBytes();
    EXPECT_EQ(block[2], 0x1D);
    EXPECT_EQ(block[3], 1);
    EXPECT_EQ(readU16(block, 0) & KC_PREVDOWN, KC_PREVDOWN);
  }
  // A release does not post it.
  ULONG count = 0;
  DosResetEventSem(hevFlushKeyMsg, &count);
  up(kCtrl);
  EXPECT_EQ(posts(hevFlushKeyMsg), 0u);
  EXPECT_EQ(entryText(), "[0x1d]");
}

// Six codes fill the hot key: a seventh key is ignored, and so is a Backspace unless the sixth code
// is a Backspace itself. Five codes: a Backspace removes the fifth.
TEST_F(HotKeyDialog, SixCodesAndFiveCodesWithBackspace) {
  const Key keys[] = {kCtrl, kAlt, kShift, letter(0x1E, 'a'), letter(0x30, 'b'), letter(0x2E, 'c')};
  struct Case {
    const char* name;
    size_t recorded;  // keys of `keys` pressed first
    std::vector<Key> then;
    const char* text;
    UCHAR length;
  } cases[] = {
      {"seventh key", 6, {letter(0x20, 'd')}, "[0x1d0x380x2a0x1e0x300x2e]", 6},
      {"backspace after six", 6, {kBackspace}, "[0x1d0x380x2a0x1e0x300x2e]", 6},
      {"backspace after five, then keys",
       5,
       {kBackspace, letter(0x20, 'd'), letter(0x22, 'g')},
       "[0x1d0x380x2a0x1e0x200x22]",
       6},
      {"backspace after five", 5, {kBackspace}, "[0x1d0x380x2a0x1e]", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    porlen.choose(IDM_HOTKEY_RESET);
    open();
    for (size_t i = 0; i < c.recorded; ++i) press(keys[i]);
    for (const Key& k : c.then) press(k);
    EXPECT_EQ(entryText(), c.text);
    EXPECT_EQ(menuText(), c.text);
    EXPECT_EQ(sharedBlockBytes()[3], c.length);
    headless::requestClose(dialog());
    headless::advance(0);
  }
}

// A Backspace pressed alone leaves no hot key and empty texts.
TEST_F(HotKeyDialog, ALoneBackspaceLeavesNothing) {
  open();
  down(kBackspace);
  EXPECT_EQ(entryText(), "[0xe]");
  up(kBackspace);
  EXPECT_EQ(entryText(), "");
  EXPECT_EQ(menuText(), "");
  EXPECT_EQ(hotKeyCodes.length, 0);
  EXPECT_EQ(sharedBlockBytes()[3], 0);
}

// "~Reset" with the dialog closed: item 1027 reads "<not set>", the block's key fields are 0 and
// the codes past the length keep their bytes; the dialog opens with its own text again, and the
// keys typed then start a new hot key.
TEST_F(HotKeyDialog, ResetWhileClosed) {
  open();
  press(kCtrl);
  press(kAlt);
  headless::requestClose(dialog());
  EXPECT_EQ(dialog(), NULLHANDLE);
  porlen.choose(IDM_HOTKEY_RESET);
  EXPECT_EQ(menuText(), "<not set>");
  Bytes block = sharedBlockBytes();
  EXPECT_EQ(readU16(block, 0), 0);
  EXPECT_EQ(block[2], 0);
  EXPECT_EQ(block[3], 0);
  EXPECT_EQ(Bytes(block.begin() + 4, block.begin() + 6), (Bytes{0x1D, 0x38}));
  open();
  EXPECT_EQ(entryText(), "<hot-key>");
  press(kShift);
  EXPECT_EQ(entryText(), "[0x2a]");
}

// "~Reset" with the dialog open empties its entry field at once.
TEST_F(HotKeyDialog, ResetWhileOpenEmptiesTheEntryField) {
  open();
  press(kCtrl);
  porlen.choose(IDM_HOTKEY_RESET);
  EXPECT_EQ(entryText(), "");
  EXPECT_EQ(menuText(), "<not set>");
}

// Closing keeps the hot key; reopening continues from it. SCANINGHOTKEY is posted exactly while the
// dialog is open, and the menu opens the dialog only once.
TEST_F(HotKeyDialog, CloseKeepsTheHotKeyAndScanningFollowsTheDialog) {
  EXPECT_EQ(posts(hevScanningHotKey), 0u);
  open();
  HWND first = dialog();
  EXPECT_EQ(hotKeyDialogOpen, 1u);
  EXPECT_GT(posts(hevScanningHotKey), 0u);
  porlen.choose(IDM_HOTKEY_SCAN);
  EXPECT_EQ(dialog(), first);
  press(kCtrl);
  headless::requestClose(first);
  EXPECT_EQ(dialog(), NULLHANDLE);
  EXPECT_EQ(hotKeyDialogOpen, 0u);
  EXPECT_EQ(posts(hevScanningHotKey), 0u);
  EXPECT_EQ(menuText(), "[0x1d]");
  open();
  EXPECT_EQ(entryText(), "<hot-key>");
  press(kAlt);
  EXPECT_EQ(entryText(), "[0x1d0x38]");
}

// With the mutex held elsewhere the key is recorded and shown, but the block keeps what it had; the
// next key writes the whole hot key.
TEST_F(HotKeyDialog, ABusyMutexLeavesTheBlockUntilTheNextKey) {
  open();
  press(kCtrl);
  HMTX mutex = NULLHANDLE;
  ASSERT_EQ(DosOpenMutexSem(MUTEX_ACCESSMEM, &mutex), NO_ERROR);
  ASSERT_EQ(DosRequestMutexSem(mutex, SEM_IMMEDIATE_RETURN), NO_ERROR);
  press(kAlt);
  EXPECT_EQ(entryText(), "[0x1d0x38]");
  EXPECT_EQ(sharedBlockBytes()[3], 1);
  ASSERT_EQ(DosReleaseMutexSem(mutex), NO_ERROR);
  DosCloseMutexSem(mutex);
  press(kShift);
  Bytes block = sharedBlockBytes();
  EXPECT_EQ(block[3], 3);
  EXPECT_EQ(Bytes(block.begin() + 4, block.begin() + 7), (Bytes{0x1D, 0x38, 0x2A}));
}

// The three check boxes invert their flags; nothing else reads them.
TEST_F(HotKeyDialog, MouseButtonBoxesInvertTheirFlags) {
  open();
  HWND dlg = dialog();
  struct Case {
    USHORT id;
    UCHAR* flag;
  } cases[] = {{ID_MOUSE_BUTTON1_BOX, &mouseButton1Flag},
               {ID_MOUSE_BUTTON2_BOX, &mouseButton2Flag},
               {ID_MOUSE_BUTTON3_BOX, &mouseButton3Flag}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(*c.flag, 0);
    porlen.onProgram([&]() { WinSendDlgItemMsg(dlg, c.id, BM_CLICK, MPFROMSHORT(FALSE), MPVOID); });
    EXPECT_EQ(*c.flag, 1);
    porlen.onProgram([&]() { WinSendDlgItemMsg(dlg, c.id, BM_CLICK, MPFROMSHORT(FALSE), MPVOID); });
    EXPECT_EQ(*c.flag, 0);
  }
}

}  // namespace
