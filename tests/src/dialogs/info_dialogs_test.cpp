// The Statistics and About dialogs: what they show, that they exist once, and how they close.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "base/app_state.h"
#include "base/menu_ids.h"
#include "dialog_driver.h"
#include "dialogs/dialog_ids.h"
#include "dialogs/info_dialogs.h"
#include "dos/display_name.h"
#include "pm/resources.h"
#include "porlen_harness.h"

using namespace porlen_test;

namespace {

class InfoDialogs : public testing::Test {
 protected:
  // The own frame and `windows` foreign windows, the first `invisible` of them invisible.
  void startWithWindows(int windows, int invisible) {
    for (int i = 0; i < windows; i++) {
      headless::desktop().openWindow("Window " + std::to_string(i), 3000 + i,
                                     i < invisible ? SWL_INVISIBLE : SWL_VISIBLE);
    }
    porlen.start();
    porlen.tick();
  }
  LONG mleTextLength(HWND dialog) {
    return LONGFROMMR(porlen.send(WinWindowFromID(dialog, ID_STATS_TEXT), MLM_QUERYTEXTLENGTH));
  }
  // The statistics text the dialog shows, exported from its MLE.
  std::string mleText(HWND dialog) {
    char buffer[256] = {};
    porlen.onProgram([&]() {
      HWND mle = WinWindowFromID(dialog, ID_STATS_TEXT);
      IPT from = 0;
      ULONG count = sizeof(buffer) - 1;
      WinSendMsg(mle, MLM_SETIMPORTEXPORT, MPFROMP(buffer), MPFROMLONG(sizeof(buffer) - 1));
      WinSendMsg(mle, MLM_EXPORT, MPFROMP(&from), MPFROMP(&count));
    });
    return buffer;
  }
  ScratchDirectory scratch;
  Porlen porlen;
};

TEST(StatisticsText, HasFourLinesWithTheCounts) {
  char text[STATISTICS_BUFFER_SIZE];
  ULONG length = formatStatistics(text, sizeof(text), 12, 3);
  EXPECT_STREQ(text, "Statistics on sessions.\n   sessions opened: 12\n   invisible: 3\n<stats are under development>");
  EXPECT_EQ(length, strlen(text));
  // The largest counts the snapshot allows still fit the buffer.
  length = formatStatistics(text, sizeof(text), 999, 999);
  EXPECT_EQ(length, strlen(text));
  EXPECT_STREQ(text + length - 29, "<stats are under development>");
}

// Twelve entries (the own frame and eleven windows), three of them invisible: the MLE holds the
// text of those counts, taken when the dialog opened.
TEST_F(InfoDialogs, StatisticsShowTheCountsOfTheLastRefreshOnce) {
  startWithWindows(11, 3);
  ASSERT_EQ(porlen.title(), "Porlen.12 active(3 invisible).");
  porlen.choose(IDM_STATS);
  HWND stats = openDialog(porlen, ID_STATS_DIALOG);
  ASSERT_NE(stats, NULLHANDLE);
  EXPECT_EQ(statsDialogOpen, 1u);
  EXPECT_EQ(headless::topLevel(stats)->title, "Porlen::Statistics");
  EXPECT_EQ(switchEntriesTitled("Porlen::Statistics"), 1);
  const std::string twelveAndThree =
      "Statistics on sessions.\n   sessions opened: 12\n   invisible: 3\n<stats are under development>";
  EXPECT_EQ(mleText(stats), twelveAndThree);
  const LONG length = LONG(twelveAndThree.size());
  EXPECT_EQ(mleTextLength(stats), length);

  // The dialog does not follow later refreshes, and a second "Stats" opens no second dialog.
  headless::desktop().openWindow("Later", 4000);
  porlen.tick();
  EXPECT_EQ(porlen.title(), "Porlen.14 active(3 invisible).");  // the window and the dialog's own entry
  EXPECT_EQ(mleText(stats), twelveAndThree);
  EXPECT_EQ(mleTextLength(stats), length);
  porlen.choose(IDM_STATS);
  EXPECT_EQ(openDialog(porlen, ID_STATS_DIALOG), stats);
  EXPECT_EQ(switchEntriesTitled("Porlen::Statistics"), 1);

  // Closed and opened again, it shows the present counts.
  press(porlen, stats, ID_STATS_CLOSE);
  EXPECT_EQ(statsDialogOpen, 0u);
  EXPECT_EQ(openDialog(porlen, ID_STATS_DIALOG), NULLHANDLE);
  EXPECT_EQ(headless::topLevel(stats), nullptr);
  porlen.tick();
  porlen.choose(IDM_STATS);
  HWND again = openDialog(porlen, ID_STATS_DIALOG);
  ASSERT_NE(again, NULLHANDLE);
  EXPECT_EQ(mleText(again),
            "Statistics on sessions.\n   sessions opened: 13\n   invisible: 3\n<stats are under development>");
}

// Esc, and any command but the dialog's own button, leave both dialogs open; the button, the
// window manager's close and any WM_CLOSE close them.
struct CloseCase {
  const char* name;
  USHORT command;
  ULONG id;
  USHORT button;
  ULONG* open;
  const char* title;
};

class InfoDialogClose : public InfoDialogs, public testing::WithParamInterface<CloseCase> {};

TEST_P(InfoDialogClose, OnlyItsButtonOrACloseClosesIt) {
  const CloseCase& c = GetParam();
  startWithWindows(1, 0);
  for (int way = 0; way < 3; way++) {
    SCOPED_TRACE(way);
    porlen.choose(c.command);
    HWND dialog = openDialog(porlen, c.id);
    ASSERT_NE(dialog, NULLHANDLE);
    EXPECT_EQ(headless::topLevel(dialog)->title, c.title);
    EXPECT_EQ(*c.open, 1u);

    // Esc at the focus, Esc at the dialog itself, and the cancel command Esc becomes.
    headless::pressKey(VK_ESC);
    porlen.send(dialog, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY, 1, 0), MPFROM2SHORT(0, VK_ESC));
    porlen.send(dialog, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
    porlen.send(dialog, WM_COMMAND, MPFROMSHORT(DID_OK), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    porlen.tick();
    EXPECT_EQ(openDialog(porlen, c.id), dialog);
    EXPECT_EQ(*c.open, 1u);
    EXPECT_EQ(headless::topLevel(dialog)->state, pmx::ShowState::Normal);

    if (way == 0) press(porlen, dialog, c.button);
    if (way == 1) headless::requestClose(dialog);
    if (way == 2) porlen.send(dialog, WM_CLOSE);
    EXPECT_EQ(*c.open, 0u);
    EXPECT_EQ(openDialog(porlen, c.id), NULLHANDLE);
    EXPECT_EQ(headless::topLevel(dialog), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, InfoDialogClose,
                         testing::Values(CloseCase{"Statistics", IDM_STATS, ID_STATS_DIALOG, ID_STATS_CLOSE,
                                                   &statsDialogOpen, "Porlen::Statistics"},
                                         CloseCase{"About", IDM_ABOUT, ID_ABOUT_DIALOG, ID_ABOUT_OK, &aboutDialogOpen,
                                                   "Porlen::About"}),
                         [](const testing::TestParamInfo<CloseCase>& info) { return info.param.name; });

// Every dialog can be open at once beside the main window; closing the main window destroys them.
TEST_F(InfoDialogs, OpenDialogsGoWithTheMainWindow) {
  startWithWindows(2, 0);
  const USHORT commands[] = {IDM_STATS, IDM_ABOUT, IDM_SETUP_TITLEBAR, IDM_SETUP_COLUMNS};
  const ULONG ids[] = {ID_STATS_DIALOG, ID_ABOUT_DIALOG, ID_TITLEBAR_DIALOG, ID_COLUMNS_DIALOG};
  std::vector<HWND> dialogs;
  for (USHORT command : commands) porlen.choose(command);
  porlen.tick();
  for (ULONG id : ids) {
    HWND dialog = openDialog(porlen, id);
    ASSERT_NE(dialog, NULLHANDLE) << id;
    EXPECT_EQ(headless::topLevel(dialog)->state, pmx::ShowState::Normal) << id;
    dialogs.push_back(dialog);
  }
  EXPECT_EQ(porlen.title(), "Porlen.7 active(0 invisible).");  // the frame, two windows, four dialogs
  EXPECT_EQ(porlen.close(), 1);
  for (HWND dialog : dialogs) EXPECT_EQ(headless::topLevel(dialog), nullptr);
}

// The line under the program's name names the display the program runs on; the rest of the
// dialog is the template's whatever the display.
TEST_F(InfoDialogs, AboutNamesTheDisplaySystemItRunsOn) {
  startWithWindows(1, 0);
  const struct {
    pmx::DisplayKind kind;
    const char* line;
  } cases[] = {{pmx::DisplayKind::X11, "A window list switcher for X11"},
               {pmx::DisplayKind::Wayland, "A window list switcher for Wayland"},
               {pmx::DisplayKind::X11, "A window list switcher for X11"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The named objects are keyed by the display too: the kind is changed only while the dialog
    // opens, and the program's objects, opened before, stay as they are.
    pmx::setDisplayKind(c.kind);
    porlen.choose(IDM_ABOUT);
    pmx::setDisplayKind(pmx::DisplayKind::X11);
    HWND about = openDialog(porlen, ID_ABOUT_DIALOG);
    ASSERT_NE(about, NULLHANDLE);
    char system[64] = {}, name[64] = {};
    porlen.onProgram([&]() {
      WinQueryDlgItemText(about, ID_ABOUT_SYSTEM_LINE, sizeof(system), system);
      WinQueryDlgItemText(about, ID_ABOUT_LINE_FIRST, sizeof(name), name);
    });
    EXPECT_STREQ(system, c.line);
    EXPECT_STREQ(name, "Porlen");
    press(porlen, about, ID_ABOUT_OK);
    ASSERT_EQ(openDialog(porlen, ID_ABOUT_DIALOG), NULLHANDLE);
  }
}

// Bitmap 505: 54 by 56 opaque pels of at most 256 colours.
TEST(AboutBitmap, IsFiftyFourByFiftySixInAtMostTwoHundredFiftySixColours) {
  const auto* bitmap = static_cast<const RESIMAGE*>(WinFindResource(NULLHANDLE, RT_BITMAP, ID_ABOUT_BITMAP_RESOURCE));
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->cx, 54u);
  EXPECT_EQ(bitmap->cy, 56u);
  std::set<ULONG> colours(bitmap->argb, bitmap->argb + bitmap->cx * bitmap->cy);
  EXPECT_LE(colours.size(), 256u);
  EXPECT_GT(colours.size(), 2u);  // an image, not a plain tile
  for (ULONG pel : colours) EXPECT_EQ(pel >> 24, 0xFFu);
}

}  // namespace
