// The title bar setup dialog: its lists, the list moves, and the title layout it applies.
#include <gtest/gtest.h>

#include <regex>

#include "base/app_state.h"
#include "base/menu_ids.h"
#include "base/options.h"
#include "dialog_driver.h"
#include "dialogs/dialog_ids.h"
#include "porlen_harness.h"
#include "switchlist/title_text.h"

using namespace porlen_test;
using Texts = std::vector<std::string>;

namespace {

class TitleBarDialog : public testing::Test {
 protected:
  // Seven entries, two of them invisible, and a stored layout of time then date.
  void startAndOpen() {
    Options stored;
    setDefaultOptions(&stored);
    stored.titleLayout[0] = TitleTime;
    stored.titleLayout[1] = TitleDate;
    writeFile("prln.ini", settingsFile(100, 100, 600, 300, 500, &stored));
    for (int i = 0; i < 6; i++)
      headless::desktop().openWindow("W" + std::to_string(i), 3000 + i, i < 2 ? SWL_INVISIBLE : SWL_VISIBLE);
    porlen.start();
    porlen.tick();
    porlen.choose(IDM_SETUP_TITLEBAR);
    dialog = openDialog(porlen, ID_TITLEBAR_DIALOG);
    ASSERT_NE(dialog, NULLHANDLE);
  }
  Texts available() { return listTexts(porlen, dialog, ID_TITLE_AVAILABLE); }
  Texts shown() { return listTexts(porlen, dialog, ID_TITLE_SHOWN); }
  std::string layout() { return std::string(reinterpret_cast<const char*>(options.titleLayout), TITLE_SLOTS); }

  ScratchDirectory scratch;
  Porlen porlen;
  HWND dialog = NULLHANDLE;
};

// "Time" and "Date" are offered sorted, nothing is shown, whatever the layout holds; an apply at
// once clears the layout and leaves the bare status text, which reaches the settings file.
TEST_F(TitleBarDialog, OpensWithBothPiecesAvailableAndAnApplyClearsTheLayout) {
  startAndOpen();
  EXPECT_EQ(headless::topLevel(dialog)->title, "Porlen::Setup Titlebar");
  EXPECT_EQ(titleDialogOpen, 1u);
  EXPECT_EQ(available(), (Texts{"Date", "Time"}));
  EXPECT_EQ(shown(), Texts{});
  // The stored time and date pieces are in the title, the fourth slot set at creation adds nothing.
  EXPECT_TRUE(
      std::regex_match(porlen.title(), std::regex(R"(Porlen\.7 active\(2 invisible\)\. \d\d:\d\d\. .{10} \d{4}\.)")))
      << porlen.title();

  press(porlen, dialog, ID_TITLE_APPLY);
  EXPECT_EQ(layout(), std::string(4, '\0'));
  EXPECT_EQ(porlen.title(), "Porlen.7 active(2 invisible).");
  porlen.tick();
  EXPECT_EQ(porlen.title(), "Porlen.8 active(2 invisible).");  // the dialog's own entry; no clock any more
  EXPECT_EQ(openDialog(porlen, ID_TITLEBAR_DIALOG), dialog);   // apply leaves it open
  EXPECT_EQ(porlen.close(), 1);
  Bytes file = readFile("prln.ini");
  EXPECT_EQ(Bytes(file.begin() + 92, file.begin() + 96), Bytes(4, 0));
}

// The list moves as a table of steps: select in each list, press a button, see both lists and
// the selection of "Shown".
struct Step {
  Texts selectAvailable;
  Texts selectShown;
  USHORT button;
  Texts available;
  Texts shown;
  std::vector<int> shownSelection;
};

TEST_F(TitleBarDialog, ListMovesFollowTheirButtons) {
  startAndOpen();
  const Step steps[] = {
      // "-~>" moves the selected "Time"; it arrives unselected.
      {{"Time"}, {}, ID_TITLE_ADD, {"Date"}, {"Time"}, {}},
      // "<->" with "Date" selected on the left and "Time" on the right exchanges them.
      {{"Date"}, {"Time"}, ID_TITLE_EXCHANGE, {"Time"}, {"Date"}, {}},
      // "a~dd all" moves everything, in the order of "Available".
      {{}, {}, ID_TITLE_ADD_ALL, {}, {"Date", "Time"}, {}},
      // "~left" on the first item, or with nothing selected, changes nothing.
      {{}, {"Date"}, ID_TITLE_LEFT, {}, {"Date", "Time"}, {0}},
      {{}, {}, ID_TITLE_LEFT, {}, {"Date", "Time"}, {}},
      // "~right" moves the text and its selection; on the last item it changes nothing.
      {{}, {"Date"}, ID_TITLE_RIGHT, {}, {"Time", "Date"}, {1}},
      {{}, {"Date"}, ID_TITLE_RIGHT, {}, {"Time", "Date"}, {1}},
      // "~left" moves it back.
      {{}, {"Date"}, ID_TITLE_LEFT, {}, {"Date", "Time"}, {0}},
      // "~<-" moves the selected ones back, in list order.
      {{}, {"Date", "Time"}, ID_TITLE_REMOVE, {"Date", "Time"}, {}, {}},
  };
  int number = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE("step " + std::to_string(number++));
    selectItems(porlen, dialog, ID_TITLE_AVAILABLE, step.selectAvailable);
    selectItems(porlen, dialog, ID_TITLE_SHOWN, step.selectShown);
    press(porlen, dialog, step.button);
    EXPECT_EQ(available(), step.available);
    EXPECT_EQ(shown(), step.shown);
    EXPECT_EQ(listSelection(porlen, dialog, ID_TITLE_SHOWN), step.shownSelection);
  }
}

// Each item moved leaves a trace line with its index in the source list.
TEST_F(TitleBarDialog, MovedItemsAreTraced) {
  startAndOpen();
  selectItems(porlen, dialog, ID_TITLE_AVAILABLE, {"Date", "Time"});
  testing::internal::CaptureStdout();
  press(porlen, dialog, ID_TITLE_ADD);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nselected index<0> i<-1>\n\nselected index<0> i<-1>\n");
  EXPECT_EQ(shown(), (Texts{"Date", "Time"}));
}

// "Shown" in order becomes the layout: date first, then time; "~ok" applies and closes; a later
// "~cancel" or close leaves the layout alone.
TEST_F(TitleBarDialog, OkAppliesShownInOrderAndCancelKeepsTheLayout) {
  startAndOpen();
  press(porlen, dialog, ID_TITLE_ADD_ALL);
  press(porlen, dialog, ID_TITLE_OK);
  EXPECT_EQ(titleDialogOpen, 0u);
  EXPECT_EQ(openDialog(porlen, ID_TITLEBAR_DIALOG), NULLHANDLE);
  EXPECT_EQ(layout(), std::string("dt\0\0", 4));
  EXPECT_TRUE(
      std::regex_match(porlen.title(), std::regex(R"(Porlen\.7 active\(2 invisible\)\. .{10} \d{4}\. \d\d:\d\d\.)")))
      << porlen.title();

  for (int way = 0; way < 2; way++) {
    porlen.choose(IDM_SETUP_TITLEBAR);
    dialog = openDialog(porlen, ID_TITLEBAR_DIALOG);
    ASSERT_NE(dialog, NULLHANDLE);
    EXPECT_EQ(shown(), Texts{});  // built afresh
    if (way == 0) press(porlen, dialog, ID_TITLE_CANCEL);
    if (way == 1) porlen.send(dialog, WM_CLOSE);
    EXPECT_EQ(titleDialogOpen, 0u);
    EXPECT_EQ(openDialog(porlen, ID_TITLEBAR_DIALOG), NULLHANDLE);
    EXPECT_EQ(layout(), std::string("dt\0\0", 4));
  }
  EXPECT_EQ(porlen.close(), 1);
  Bytes file = readFile("prln.ini");
  EXPECT_EQ(Bytes(file.begin() + 92, file.begin() + 96), (Bytes{'d', 't', 0, 0}));
}

}  // namespace
