// The Activation dialog: it shows the stored corner settings, every change goes into Options at
// once, a change of corner, pause or "Hot key in corner" reaches the shared block at once, and
// it closes (by its close button or by Esc) so that the menu can open it again.
#include "activation/activation_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "activation/hook_contract.h"
#include "activation/hook_objects.h"
#include "base/app_state.h"
#include "base/menu_ids.h"
#include "base/options.h"
#include "dialog_driver.h"
#include "porlen_harness.h"

using namespace porlen_test;

namespace {

const USHORT kCornerButtons[] = {ID_CORNER_NONE, ID_CORNER_NW, ID_CORNER_NE, ID_CORNER_SE, ID_CORNER_SW};

class ActivationDialog : public testing::Test {
 protected:
  void startWith(USHORT corner, USHORT pause, ULONG keyInCorner, ULONG lock) {
    Options stored;
    setDefaultOptions(&stored);
    stored.hotCorner = corner;
    stored.cornerPause = pause;
    stored.hotKeyInCorner = keyInCorner;
    stored.lockInPlace = lock;
    writeFile("prln.ini", settingsFile(100, 100, 600, 300, 500, &stored));
    porlen.start();
  }
  HWND dialog() { return openDialog(porlen, ID_ACTIVATION_DIALOG); }
  HWND open() {
    porlen.choose(IDM_ACTIVATION);
    return dialog();
  }
  LONG itemMsg(USHORT id, ULONG msg, MPARAM mp1 = MPVOID, MPARAM mp2 = MPVOID) {
    LONG result = 0;
    HWND dlg = dialog();
    porlen.onProgram([&]() { result = LONGFROMMR(WinSendDlgItemMsg(dlg, id, msg, mp1, mp2)); });
    return result;
  }
  LONG spinValue() {
    LONG value = -1;
    itemMsg(ID_PAUSE_SPIN, SPBM_QUERYVALUE, MPFROMP(&value), MPFROM2SHORT(0, SPBQ_DONOTUPDATE));
    return value;
  }
  // A click with the mouse a little inside the control's left edge, where a button's box is.
  void clickControl(USHORT id) {
    HWND dlg = dialog();
    SWP swp{};
    porlen.onProgram([&]() { WinQueryWindowPos(WinWindowFromID(dlg, id), &swp); });
    ASSERT_GT(swp.cx, 0);
    headless::click(dlg, swp.x + 3, swp.y + swp.cy / 2);
  }

  ScratchDirectory scratch;
  Porlen porlen;
};

// The stored values come back into the controls; the current corner is highlighted, not checked.
TEST_F(ActivationDialog, OpensWithTheStoredValues) {
  startWith(HOTCORNER_TOPRIGHT, 42, 1, 0);
  ASSERT_NE(open(), NULLHANDLE);
  EXPECT_EQ(activationDialogOpen, 1u);
  for (USHORT id : kCornerButtons) {
    SCOPED_TRACE(id);
    EXPECT_EQ(itemMsg(id, BM_QUERYHILITE), id == ID_CORNER_NE ? 1 : 0);
    EXPECT_EQ(itemMsg(id, BM_QUERYCHECK), 0);
  }
  EXPECT_EQ(spinValue(), 42);
  EXPECT_EQ(options.cornerPause, 42);
  EXPECT_EQ(itemMsg(ID_KEY_IN_CORNER_BOX, BM_QUERYCHECK), 1);
  EXPECT_EQ(itemMsg(ID_LOCK_IN_PLACE_BOX, BM_QUERYCHECK), 0);
  LONG upper = 0, lower = -1;
  itemMsg(ID_PAUSE_SPIN, SPBM_QUERYLIMITS, MPFROMP(&upper), MPFROMP(&lower));
  EXPECT_EQ(upper, 99);
  EXPECT_EQ(lower, 0);
}

// Each corner button stores its value and writes it to the block at once, clearing the highlight of
// the others; the clicked one is checked.
TEST_F(ActivationDialog, ACornerClickReachesOptionsAndTheBlockAtOnce) {
  startWith(HOTCORNER_BOTTOMLEFT, 3, 0, 0);
  ASSERT_NE(open(), NULLHANDLE);
  struct Case {
    USHORT id;
    USHORT corner;
  } cases[] = {{ID_CORNER_NONE, HOTCORNER_NONE},     {ID_CORNER_NW, HOTCORNER_TOPLEFT},
               {ID_CORNER_NE, HOTCORNER_TOPRIGHT},   {ID_CORNER_SE, HOTCORNER_BOTTOMRIGHT},
               {ID_CORNER_SW, HOTCORNER_BOTTOMLEFT}, {ID_CORNER_NONE, HOTCORNER_NONE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    clickControl(c.id);
    EXPECT_EQ(options.hotCorner, c.corner);
    Bytes block = sharedBlockBytes();
    ASSERT_EQ(block.size(), 276u);
    EXPECT_EQ(readU16(block, 260), c.corner);
    EXPECT_EQ(readU16(block, 262), 3);
    EXPECT_EQ(itemMsg(c.id, BM_QUERYCHECK), 1);
    for (USHORT other : kCornerButtons) {
      if (other != c.id) {
        EXPECT_EQ(itemMsg(other, BM_QUERYHILITE), 0) << other;
      }
    }
  }
}

// With the mutex held elsewhere a corner click changes Options but not the block.
TEST_F(ActivationDialog, ABusyMutexKeepsTheCornerOutOfTheBlock) {
  startWith(HOTCORNER_TOPLEFT, 0, 0, 0);
  ASSERT_NE(open(), NULLHANDLE);
  HMTX mutex = NULLHANDLE;
  ASSERT_EQ(DosOpenMutexSem(MUTEX_ACCESSMEM, &mutex), NO_ERROR);
  ASSERT_EQ(DosRequestMutexSem(mutex, SEM_IMMEDIATE_RETURN), NO_ERROR);
  clickControl(ID_CORNER_SE);
  EXPECT_EQ(options.hotCorner, HOTCORNER_BOTTOMRIGHT);
  EXPECT_EQ(readU16(sharedBlockBytes(), 260), HOTCORNER_TOPLEFT);
  ASSERT_EQ(DosReleaseMutexSem(mutex), NO_ERROR);
  DosCloseMutexSem(mutex);
  clickControl(ID_CORNER_SW);
  EXPECT_EQ(readU16(sharedBlockBytes(), 260), HOTCORNER_BOTTOMLEFT);
}

// Spinning up from 0 stores every value up to 99 and stops there; spinning down stops at 0. Each
// value reaches the block at once, without waiting for a corner click.
TEST_F(ActivationDialog, ThePauseSpinsWithinZeroToNinetyNine) {
  startWith(HOTCORNER_NONE, 0, 0, 0);
  ASSERT_NE(open(), NULLHANDLE);
  for (int expected = 1; expected <= 99; ++expected) {
    itemMsg(ID_PAUSE_SPIN, SPBM_SPINUP, MPFROMLONG(1));
    ASSERT_EQ(options.cornerPause, expected);
    ASSERT_EQ(readU16(sharedBlockBytes(), 262), expected);
  }
  itemMsg(ID_PAUSE_SPIN, SPBM_SPINUP, MPFROMLONG(1));
  EXPECT_EQ(options.cornerPause, 99);
  EXPECT_EQ(spinValue(), 99);
  EXPECT_EQ(readU16(sharedBlockBytes(), 262), 99);

  itemMsg(ID_PAUSE_SPIN, SPBM_SPINDOWN, MPFROMLONG(98));
  EXPECT_EQ(options.cornerPause, 1);
  EXPECT_EQ(readU16(sharedBlockBytes(), 262), 1);
  itemMsg(ID_PAUSE_SPIN, SPBM_SPINDOWN, MPFROMLONG(1));
  itemMsg(ID_PAUSE_SPIN, SPBM_SPINDOWN, MPFROMLONG(1));
  EXPECT_EQ(options.cornerPause, 0);
  EXPECT_EQ(spinValue(), 0);
  EXPECT_EQ(readU16(sharedBlockBytes(), 262), 0);
}

// "Hot key in corner" reaches the block at each click, and a busy mutex keeps it (and the pause)
// out of the block until the next change, as for a corner.
TEST_F(ActivationDialog, HotKeyInCornerReachesTheBlockAtOnce) {
  startWith(HOTCORNER_TOPLEFT, 5, 0, 0);
  ASSERT_NE(open(), NULLHANDLE);
  clickControl(ID_KEY_IN_CORNER_BOX);
  EXPECT_EQ(options.hotKeyInCorner, 1u);
  EXPECT_EQ(readU32(sharedBlockBytes(), 264), 1u);
  clickControl(ID_KEY_IN_CORNER_BOX);
  EXPECT_EQ(readU32(sharedBlockBytes(), 264), 0u);

  HMTX mutex = NULLHANDLE;
  ASSERT_EQ(DosOpenMutexSem(MUTEX_ACCESSMEM, &mutex), NO_ERROR);
  ASSERT_EQ(DosRequestMutexSem(mutex, SEM_IMMEDIATE_RETURN), NO_ERROR);
  clickControl(ID_KEY_IN_CORNER_BOX);
  itemMsg(ID_PAUSE_SPIN, SPBM_SPINUP, MPFROMLONG(1));
  EXPECT_EQ(options.hotKeyInCorner, 1u);
  EXPECT_EQ(options.cornerPause, 6);
  EXPECT_EQ(readU32(sharedBlockBytes(), 264), 0u);
  EXPECT_EQ(readU16(sharedBlockBytes(), 262), 5);
  ASSERT_EQ(DosReleaseMutexSem(mutex), NO_ERROR);
  DosCloseMutexSem(mutex);
  itemMsg(ID_PAUSE_SPIN, SPBM_SPINUP, MPFROMLONG(1));
  EXPECT_EQ(readU32(sharedBlockBytes(), 264), 1u);
  EXPECT_EQ(readU16(sharedBlockBytes(), 262), 7);
}

// The two check boxes invert their options; the file keeps them, and the dialog opened again (after
// its close button) shows every stored value.
TEST_F(ActivationDialog, CloseAndReopenShowsTheStoredValues) {
  startWith(HOTCORNER_NONE, 5, 0, 0);
  ASSERT_NE(open(), NULLHANDLE);
  clickControl(ID_KEY_IN_CORNER_BOX);
  clickControl(ID_LOCK_IN_PLACE_BOX);
  EXPECT_EQ(options.hotKeyInCorner, 1u);
  EXPECT_EQ(options.lockInPlace, 1u);
  clickControl(ID_CORNER_SE);
  itemMsg(ID_PAUSE_SPIN, SPBM_SPINUP, MPFROMLONG(2));
  headless::requestClose(dialog());
  EXPECT_EQ(dialog(), NULLHANDLE);
  EXPECT_EQ(activationDialogOpen, 0u);

  ASSERT_NE(open(), NULLHANDLE);
  EXPECT_EQ(itemMsg(ID_CORNER_SE, BM_QUERYHILITE), 1);
  EXPECT_EQ(itemMsg(ID_CORNER_SE, BM_QUERYCHECK), 0);
  EXPECT_EQ(spinValue(), 7);
  EXPECT_EQ(itemMsg(ID_KEY_IN_CORNER_BOX, BM_QUERYCHECK), 1);
  EXPECT_EQ(itemMsg(ID_LOCK_IN_PLACE_BOX, BM_QUERYCHECK), 1);

  EXPECT_EQ(porlen.close(), 1);
  Bytes file = readFile("prln.ini");
  ASSERT_EQ(file.size(), 100u);
  EXPECT_EQ(readU16(file, 40 + 20), HOTCORNER_BOTTOMRIGHT);
  EXPECT_EQ(readU16(file, 40 + 22), 7);
  EXPECT_EQ(readU32(file, 40 + 24), 1u);
  EXPECT_EQ(readU32(file, 40 + 28), 1u);
}

// Esc closes the dialog as its close button does: the menu opens it again afterwards.
TEST_F(ActivationDialog, EscClosesItAndTheMenuOpensItAgain) {
  startWith(HOTCORNER_TOPLEFT, 0, 0, 0);
  HWND first = open();
  ASSERT_NE(first, NULLHANDLE);
  porlen.onProgram([&]() { WinSetFocus(HWND_DESKTOP, WinWindowFromID(first, ID_PAUSE_SPIN)); });
  headless::pressKey(VK_ESC, 0, 0x01);
  EXPECT_EQ(dialog(), NULLHANDLE);
  EXPECT_EQ(activationDialogOpen, 0u);
  EXPECT_EQ(options.hotCorner, HOTCORNER_TOPLEFT);
  EXPECT_NE(open(), NULLHANDLE);
  EXPECT_EQ(activationDialogOpen, 1u);
}

// The menu opens one Activation dialog at a time.
TEST_F(ActivationDialog, OnlyOneAtATime) {
  startWith(HOTCORNER_NONE, 0, 0, 0);
  HWND first = open();
  ASSERT_NE(first, NULLHANDLE);
  porlen.choose(IDM_ACTIVATION);
  int dialogs = 0;
  porlen.onProgram([&]() {
    for (HWND h : headless::desktop().zOrder())
      if (WinQueryWindowUShort(h, QWS_ID) == ID_ACTIVATION_DIALOG) ++dialogs;
  });
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(dialog(), first);
}

}  // namespace
