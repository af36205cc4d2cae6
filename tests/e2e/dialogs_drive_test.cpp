// The option dialogs worked as a user works them: opened from the pop-up menu, driven with the
// keyboard (Tab, the arrows, Space, Alt+mnemonic, Enter) and the pointer (clicks on list rows and
// buttons), then the program closed; what they changed is seen in the frame's title, in the painted
// column titles and in the bytes of prln.ini.
#include <signal.h>

#include <regex>
#include <string>
#include <vector>

#include "desktop_tools.h"
#include "dialog_fixture.h"
#include "dialogs/dialog_ids.h"
#include "resource_table.h"

namespace e2e {
namespace {

// What the frame's title is made of: the status text, then the pieces of the title layout.
const std::string kStatus = R"(Porlen\.\d+ active\(\d+ invisible\)\.)";
const std::string kTime = R"( \d\d:\d\d\.)";
const std::string kDate = R"( [A-Z][a-z]{2} [A-Z][a-z]{2} [ \d]\d \d{4}\.)";

// One thing the user does, or one thing the test then waits to see.
struct Step {
  std::vector<std::string> keys;  // xdotool key names, pressed in turn
  USHORT control = 0;             // clicked: the control, or one of its rows when row >= 0
  int row = -1, rows = 0;         // the row, and how many items the list holds
  std::string title;              // the frame's title comes to match this pattern
  bool screenshot = false;        // the screen is kept as driven-<case>.png
};
Step press(std::vector<std::string> keys) {
  Step s;
  s.keys = std::move(keys);
  return s;
}
Step clickRow(USHORT list, int row, int rows) {
  Step s;
  s.control = list;
  s.row = row;
  s.rows = rows;
  return s;
}
Step click(USHORT control) { return clickRow(control, -1, 0); }
Step titleBecomes(std::string pattern) {
  Step s;
  s.title = std::move(pattern);
  return s;
}
Step screenshot() {
  Step s;
  s.screenshot = true;
  return s;
}
std::vector<std::string> repeat(const std::string& key, int times) {
  return std::vector<std::string>(size_t(times), key);
}
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct Layout {
  uint32_t columnFlags, splitColumn, columnOrder;
  std::string titleLayout;
};
const Layout kDefaults = {0x10111111, 3, 0x543210, std::string("\0\0\0c", 4)};

struct TwoListCase {
  const char* name;
  const RESDIALOG* dialog;
  const char* title;
  std::vector<std::string> menuKeys;
  USHORT firstList;
  std::vector<Step> steps;  // the last one closes the dialog
  Layout saved;             // prln.ini after the program ended
  bool columnsChanged;      // the painted column titles differ from those at the
                            // start
};
void PrintTo(const TwoListCase& c, std::ostream* out) { *out << c.name; }

class TwoListDialogs : public DialogFixture, public ::testing::WithParamInterface<TwoListCase> {
 protected:
  // The row of column titles at the top of the frame's inside.
  std::vector<uint32_t> columnTitles() {
    int x, y, width, height;
    if (!probe_->geometry(frame_, &x, &y, &width, &height)) return {};
    return readPixels(frame_, 0, 0, width, 20);
  }

  void perform(const char* name, xcb_window_t dialog, const DialogPlaces& places, const Step& step) {
    if (step.screenshot) {
      xtest::screenshot(std::string(PORLEN_SCREENSHOT_DIR) + "/driven-" + name + ".png");
    } else if (!step.keys.empty()) {
      ASSERT_TRUE(keys(step.keys));
    } else if (step.control && step.row >= 0) {
      Point at;
      ASSERT_TRUE(places.rowCentre(step.control, step.row, step.rows, &at)) << "row " << step.row << " not in view";
      ASSERT_TRUE(click(dialog, at));
    } else if (step.control) {
      ASSERT_TRUE(click(dialog, places.centre(step.control)));
    } else {
      const std::regex pattern(step.title);
      EXPECT_TRUE(probe_->waitUntil([&] { return std::regex_match(title(), pattern); }, 5000))
          << title() << " does not match " << step.title;
    }
  }
};

TEST_P(TwoListDialogs, ChangeTheLayoutThatReachesTheTitleTheColumnsAndTheFile) {
  const TwoListCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(startOnDesktop());
  const std::vector<uint32_t> titlesBefore = columnTitles();
  ASSERT_TRUE(painted(titlesBefore));

  const DialogPlaces places(*c.dialog);
  const xcb_window_t dialog = openDialog(c.menuKeys, c.title, places, c.firstList);
  ASSERT_NE(dialog, XCB_WINDOW_NONE) << c.title << " did not open ready for input";
  int x, y, width, height;
  ASSERT_TRUE(probe_->geometry(dialog, &x, &y, &width, &height));
  // The places below are found as the platform lays the dialog out: its inside must agree.
  ASSERT_EQ(width, places.width());
  ASSERT_EQ(height, places.height());

  for (size_t i = 0; i < c.steps.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    ASSERT_NO_FATAL_FAILURE(perform(c.name, dialog, places, c.steps[i]));
  }
  ASSERT_TRUE(dialogClosed(c.title)) << c.title << " is still open";

  // The container shows the columns as applied (the frame is above every other window, so its
  // pixels can be read).
  if (c.columnsChanged) {
    EXPECT_TRUE(pollUntil([&] { return columnTitles() != titlesBefore; }, 5000)) << "the column titles did not change";
  } else {
    EXPECT_TRUE(pollUntil([&] { return columnTitles() == titlesBefore; }, 5000)) << "the column titles changed";
  }
  xtest::screenshot(std::string(PORLEN_SCREENSHOT_DIR) + "/driven-" + c.name + "-closed.png");

  const std::string file = closeProgram();
  ASSERT_EQ(file.size(), 100u);
  EXPECT_EQ(readU32(file, kColumnFlagsAt), c.saved.columnFlags) << std::hex << readU32(file, kColumnFlagsAt);
  EXPECT_EQ(readU16(file, kSplitColumnAt), c.saved.splitColumn);
  EXPECT_EQ(readU32(file, kColumnOrderAt), c.saved.columnOrder) << std::hex << readU32(file, kColumnOrderAt);
  EXPECT_EQ(file.substr(kTitleLayoutAt, 4), c.saved.titleLayout);
  EXPECT_TRUE(programFaults().empty()) << programLog();
}

const std::vector<std::string> kTitleMenu = {"v", "t"}, kColumnsMenu = {"v", "s"};

// Started with its standard output and error closed (`porlen 1>&- 2>&-`), the program must not
// write its trace lines into whatever took those descriptors (the display's connection would):
// both two-list dialogs move items, which writes a trace line each, the program stays alive and
// answers, and SIGTERM still writes the settings as the dialogs left them.
class ClosedStreams : public TwoListDialogs {};

TEST_F(ClosedStreams, TheTwoListDialogsAndSigtermWork) {
  closeStandardStreams_ = true;
  ASSERT_NO_FATAL_FAILURE(startOnDesktop());
  struct Run {
    const RESDIALOG* dialog;
    const char* title;
    std::vector<std::string> menuKeys;
    USHORT firstList;
    std::vector<Step> steps;
  } runs[] = {
      {&titleBarDialogTemplate,
       "Porlen::Setup Titlebar",
       kTitleMenu,
       ID_TITLE_AVAILABLE,
       {e2e::clickRow(ID_TITLE_AVAILABLE, 1, 2), e2e::click(ID_TITLE_ADD), e2e::click(ID_TITLE_APPLY),
        titleBecomes(kStatus + kTime), e2e::click(ID_TITLE_ADD_ALL), e2e::click(ID_TITLE_OK),
        titleBecomes(kStatus + kTime + kDate)}},
      {&columnSetupDialogTemplate,
       "Porlen::Setup List",
       kColumnsMenu,
       ID_COLUMNS_SHOWN,
       {e2e::clickRow(ID_COLUMNS_SHOWN, 1, 7), e2e::click(ID_COLUMNS_REMOVE), e2e::click(ID_COLUMNS_OK)}},
  };
  for (const Run& r : runs) {
    SCOPED_TRACE(r.title);
    const DialogPlaces places(*r.dialog);
    const xcb_window_t dialog = openDialog(r.menuKeys, r.title, places, r.firstList);
    ASSERT_NE(dialog, XCB_WINDOW_NONE) << r.title << " did not open ready for input";
    for (const Step& step : r.steps) ASSERT_NO_FATAL_FAILURE(perform("closed-streams", dialog, places, step));
    ASSERT_TRUE(dialogClosed(r.title));
  }
  // Still answering: the list follows a new window within a tick or two.
  const size_t before = listedWindows();
  clients_.push_back(std::make_unique<xtest::TestClient>(std::vector<std::string>{"--window", "late"}));
  ASSERT_TRUE(clients_.back()->ready());
  EXPECT_TRUE(probe_->waitUntil([&] { return title().find("Porlen." + std::to_string(before + 1) + " ") == 0; }, 5000))
      << title();

  ASSERT_EQ(kill(program_, SIGTERM), 0);
  const int status = waitProgramExit(10000);
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 1) << describeStatus(status);
  const std::string file = fileBytes(settingsPath());
  ASSERT_EQ(file.size(), 100u);
  EXPECT_EQ(file.substr(kTitleLayoutAt, 4), std::string("td\0\0", 4));
  EXPECT_EQ(readU32(file, kColumnFlagsAt), 0x10111101u) << std::hex << readU32(file, kColumnFlagsAt);
}

INSTANTIATE_TEST_SUITE_P(
    Drive, TwoListDialogs,
    ::testing::Values(
        // "Available" has the focus first, its cursor on "Time" (the item inserted first). Each
        // Alt+">" moves the selection and leaves the focus on "-~>"; Alt+"a" applies at once;
        // "~left" moves the cursor's item up; Enter presses the focused "~ok".
        TwoListCase{"TitleByKeys",
                    &titleBarDialogTemplate,
                    "Porlen::Setup Titlebar",
                    kTitleMenu,
                    ID_TITLE_AVAILABLE,
                    {press({"space", "alt+greater"}),                     // "Time" to "Shown"
                     press(repeat("shift+Tab", 2) + repeat("space", 1)),  // back to "Available": "Date"
                     press({"alt+greater", "alt+a"}),                     // "Shown": Time, Date; applied
                     titleBecomes(kStatus + kTime + kDate),
                     press(repeat("Tab", 3) + std::vector<std::string>{"Down", "space", "alt+l"}),  // Date first
                     press(repeat("shift+Tab", 3)), screenshot(), press({"Return"}),                // "~ok"
                     titleBecomes(kStatus + kDate + kTime)},
                    {0x10111111, 3, 0x543210, std::string("dt\0\0", 4)},
                    false},
        // The pointer: a click selects a row, a click presses a button.
        TwoListCase{"TitleByPointer",
                    &titleBarDialogTemplate,
                    "Porlen::Setup Titlebar",
                    kTitleMenu,
                    ID_TITLE_AVAILABLE,
                    {clickRow(ID_TITLE_AVAILABLE, 1, 2),  // "Time"
                     click(ID_TITLE_ADD), click(ID_TITLE_APPLY), titleBecomes(kStatus + kTime),
                     click(ID_TITLE_ADD_ALL),  // "Date" after it
                     screenshot(), click(ID_TITLE_OK), titleBecomes(kStatus + kTime + kDate)},
                    {0x10111111, 3, 0x543210, std::string("td\0\0", 4)},
                    false},
        // "a~dd all" and "~cancel" by their mnemonics: nothing is applied.
        TwoListCase{"TitleCancelled",
                    &titleBarDialogTemplate,
                    "Porlen::Setup Titlebar",
                    kTitleMenu,
                    ID_TITLE_AVAILABLE,
                    {press({"alt+d"}), screenshot(), press({"alt+c"}), titleBecomes(kStatus)},
                    kDefaults,
                    false},
        // "sesid" hidden and "hwnd" moved in front of "vis": Tab to "Shown" (its cursor on "pid"),
        // Down and Space select, Alt+"<" hides, Alt+"l" moves, Alt+"o" applies and closes.
        TwoListCase{"ColumnsByKeys",
                    &columnSetupDialogTemplate,
                    "Porlen::Setup List",
                    kColumnsMenu,
                    ID_COLUMNS_SHOWN,
                    {press(repeat("Tab", 8) + std::vector<std::string>{"Down", "space", "alt+less"}),
                     // Back in "Shown" the cursor stayed at the second place ("title" now).
                     press(repeat("Tab", 5) + repeat("Down", 4) + std::vector<std::string>{"space", "alt+l"}),
                     screenshot(), press({"alt+o"})},
                    // Places: pid 0, title 1, type 2, hwnd 3, vis 4; the left pane ends at "title".
                    {0x10111101, 2, 0x342100, std::string("\0\0\0c", 4)},
                    true},
        // "sesid" hidden and "vis" moved in front of "type" by the pointer, applied; "~cancel" then
        // closes without undoing the apply.
        TwoListCase{"ColumnsByPointer",
                    &columnSetupDialogTemplate,
                    "Porlen::Setup List",
                    kColumnsMenu,
                    ID_COLUMNS_SHOWN,
                    {clickRow(ID_COLUMNS_SHOWN, 1, 7), click(ID_COLUMNS_REMOVE),  // "sesid"
                     clickRow(ID_COLUMNS_SHOWN, 4, 6), click(ID_COLUMNS_LEFT),    // "vis"
                     click(ID_COLUMNS_APPLY), screenshot(), click(ID_COLUMNS_CANCEL)},
                    // Places: pid 0, title 1, vis 2, type 3, hwnd 4.
                    {0x10111101, 2, 0x423100, std::string("\0\0\0c", 4)},
                    true},
        // The same changes, then "~cancel": neither the container nor the file changes.
        TwoListCase{"ColumnsCancelled",
                    &columnSetupDialogTemplate,
                    "Porlen::Setup List",
                    kColumnsMenu,
                    ID_COLUMNS_SHOWN,
                    {clickRow(ID_COLUMNS_SHOWN, 1, 7), click(ID_COLUMNS_REMOVE), clickRow(ID_COLUMNS_SHOWN, 4, 6),
                     click(ID_COLUMNS_LEFT), screenshot(), click(ID_COLUMNS_CANCEL)},
                    kDefaults,
                    false}),
    [](const ::testing::TestParamInfo<TwoListCase>& info) { return std::string(info.param.name); });

// ---- Statistics and About: Esc leaves them open; their one button closes them.

enum class CloseBy { Click, Space, Enter };

struct InfoCase {
  const char* name;
  const RESDIALOG* dialog;
  const char* title;
  std::vector<std::string> menuKeys;
  USHORT button;
  CloseBy closeBy;
};
void PrintTo(const InfoCase& c, std::ostream* out) { *out << c.name; }

class InfoDialogs : public DialogFixture, public ::testing::WithParamInterface<InfoCase> {};

// Esc first, then the button is pressed down (by the pointer or Space): once the button is seen
// pressed, the Esc before it has been handled, and the dialog must still be open. The release over
// the button closes it; a pointer released off the button does not, and Enter then does.
TEST_P(InfoDialogs, EscLeavesThemOpenAndTheirButtonClosesThem) {
  const InfoCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(startOnDesktop());
  const DialogPlaces places(*c.dialog);
  const xcb_window_t dialog = openDialog(c.menuKeys, c.title, places, c.button);
  ASSERT_NE(dialog, XCB_WINDOW_NONE) << c.title << " did not open ready for input";
  int x, y, width, height;
  ASSERT_TRUE(probe_->geometry(dialog, &x, &y, &width, &height));
  ASSERT_EQ(width, places.width());
  ASSERT_EQ(height, places.height());
  const std::vector<uint32_t> up = controlPixels(dialog, places, c.button);

  ASSERT_TRUE(keys({"Escape"}));
  if (c.closeBy == CloseBy::Space) {
    ASSERT_TRUE(run({"xdotool", "keydown", "space"}));
  } else {
    ASSERT_TRUE(moveTo(dialog, places.centre(c.button)));
    ASSERT_TRUE(run({"xdotool", "mousedown", "1"}));
  }
  ASSERT_TRUE(pollUntil(
      [&] {
        const std::vector<uint32_t> now = controlPixels(dialog, places, c.button);
        return !now.empty() && now != up;
      },
      5000))
      << "the button was not drawn pressed";
  xtest::screenshot(std::string(PORLEN_SCREENSHOT_DIR) + "/driven-" + c.name + ".png");
  EXPECT_EQ(windowsNamed(c.title).size(), 1u) << "Esc closed " << c.title;

  switch (c.closeBy) {
    case CloseBy::Click: ASSERT_TRUE(run({"xdotool", "mouseup", "1"})); break;
    case CloseBy::Space: ASSERT_TRUE(run({"xdotool", "keyup", "space"})); break;
    case CloseBy::Enter:
      ASSERT_TRUE(moveTo(dialog, Point{2, 2}));
      ASSERT_TRUE(run({"xdotool", "mouseup", "1"}));
      ASSERT_TRUE(pollUntil([&] { return controlPixels(dialog, places, c.button) == up; }, 5000))
          << "the button stayed pressed";
      EXPECT_EQ(windowsNamed(c.title).size(), 1u) << "a release off the button closed " << c.title;
      ASSERT_TRUE(keys({"Return"}));
      break;
  }
  EXPECT_TRUE(dialogClosed(c.title)) << c.title << " did not close";
  EXPECT_TRUE(probe_->waitUntil([&] { return title() == expectedTitle(); })) << title();

  const std::string file = closeProgram();
  ASSERT_EQ(file.size(), 100u);
  EXPECT_EQ(file.substr(kTitleLayoutAt, 4), kDefaults.titleLayout);
  EXPECT_TRUE(programFaults().empty()) << programLog();
}

const std::vector<std::string> kStatsMenu = {"Down", "Down", "Down", "Down", "Return"}, kAboutMenu = {"a"};

INSTANTIATE_TEST_SUITE_P(Drive, InfoDialogs,
                         ::testing::Values(InfoCase{"StatisticsByClick", &statsDialogTemplate, "Porlen::Statistics",
                                                    kStatsMenu, ID_STATS_CLOSE, CloseBy::Click},
                                           InfoCase{"StatisticsBySpace", &statsDialogTemplate, "Porlen::Statistics",
                                                    kStatsMenu, ID_STATS_CLOSE, CloseBy::Space},
                                           InfoCase{"StatisticsByEnter", &statsDialogTemplate, "Porlen::Statistics",
                                                    kStatsMenu, ID_STATS_CLOSE, CloseBy::Enter},
                                           InfoCase{"AboutByClick", &aboutDialogTemplate, "Porlen::About", kAboutMenu,
                                                    ID_ABOUT_OK, CloseBy::Click},
                                           InfoCase{"AboutBySpace", &aboutDialogTemplate, "Porlen::About", kAboutMenu,
                                                    ID_ABOUT_OK, CloseBy::Space},
                                           InfoCase{"AboutByEnter", &aboutDialogTemplate, "Porlen::About", kAboutMenu,
                                                    ID_ABOUT_OK, CloseBy::Enter}),
                         [](const ::testing::TestParamInfo<InfoCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
