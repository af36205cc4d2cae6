// The main window procedure: the container's layout, the option commands, the refresh tick,
// the messages it answers without default processing, and the close.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <regex>

#include "base/app_state.h"
#include "base/menu_ids.h"
#include "base/options.h"
#include "porlen_harness.h"
#include "switchlist/title_text.h"

using namespace porlen_test;

namespace {

class MainWindow : public testing::Test {
 protected:
  void startWith(const Options& stored, LONG cx = 600, LONG cy = 300) {
    writeFile("prln.ini", settingsFile(100, 100, cx, cy, 500, &stored));
    porlen.start();
  }
  static Options defaults() {
    Options o;
    setDefaultOptions(&o);
    return o;
  }
  ScratchDirectory scratch;
  Porlen porlen;
};

TEST_F(MainWindow, TheContainerFillsTheFrameLessTheFixedBorders) {
  porlen.start();
  Placement container = porlen.containerPlacement();
  EXPECT_EQ(container.cx, 592);
  EXPECT_EQ(container.cy, 275);
  BOOL visible = FALSE;
  porlen.onProgram([&]() { visible = WinIsWindowVisible(hwndContainer); });
  EXPECT_TRUE(visible);

  // A resize of the frame lays the container out anew.
  porlen.onProgram([]() { WinSetWindowPos(hwndFrame, HWND_TOP, 0, 0, 800, 500, SWP_SIZE); });
  container = porlen.containerPlacement();
  EXPECT_EQ(container.cx, 792);
  EXPECT_EQ(container.cy, 475);
}

TEST_F(MainWindow, WithoutColumnTitlesTheContainerIsSevenPelsShorter) {
  Options stored = defaults();
  stored.columnTitles = 0;
  startWith(stored);
  Placement container = porlen.containerPlacement();
  EXPECT_EQ(container.cx, 592);
  EXPECT_EQ(container.cy, 268);

  porlen.choose(IDM_COLUMN_TITLES);
  EXPECT_EQ(options.columnTitles, 1u);
  EXPECT_EQ(porlen.containerPlacement().cy, 275);
  EXPECT_TRUE(porlen.containerInfo().flWindowAttr & CA_DETAILSVIEWTITLES);
  porlen.choose(IDM_COLUMN_TITLES);
  EXPECT_EQ(options.columnTitles, 0u);
  EXPECT_EQ(porlen.containerPlacement().cy, 268);
}

// Whatever the file held, the fourth title slot is "all sessions count" after every start.
TEST_F(MainWindow, TheFourthTitleSlotIsSetAtCreation) {
  Options stored = defaults();
  stored.titleLayout[3] = TitleDate;
  startWith(stored);
  EXPECT_EQ(options.titleLayout[3], TitleAllSessionsCount);
  porlen.tick();
  EXPECT_EQ(porlen.title(), "Porlen.1 active(0 invisible).");  // the slot adds nothing
  porlen.close();
  EXPECT_EQ(readFile("prln.ini").at(95), 'c');
}

TEST_F(MainWindow, OtherTimersAndControlsAreAnsweredWithZeroAndNothingElse) {
  porlen.start();
  headless::desktop().openWindow("Editor", 2001);
  EXPECT_EQ(porlen.send(hwndClient, WM_TIMER, MPFROMSHORT(1)), nullptr);
  EXPECT_EQ(porlen.send(hwndClient, WM_TIMER, MPFROMSHORT(ID_REFRESH_TIMER + 1)), nullptr);
  EXPECT_EQ(porlen.title(), "Porlen");  // no refresh ran
  EXPECT_EQ(porlen.records().size(), 1u);
  EXPECT_EQ(porlen.send(hwndClient, WM_CONTROL, MPFROM2SHORT(503, CN_ENTER)), nullptr);
  EXPECT_EQ(porlen.send(hwndClient, WM_CONTROL, MPFROM2SHORT(ID_CONTAINER, CN_KILLFOCUS)), nullptr);

  EXPECT_EQ(porlen.send(hwndClient, WM_TIMER, MPFROMSHORT(ID_REFRESH_TIMER)), nullptr);
  EXPECT_EQ(porlen.title(), "Porlen.2 active(0 invisible).");
  EXPECT_EQ(porlen.records().size(), 2u);
}

// The option commands: toggles, set-and-clear pairs, and the flags they leave alone.
struct CommandCase {
  const char* name;
  USHORT command;
  size_t field;  // offset in Options
  size_t width;
  ULONG before;
  ULONG after;
  size_t otherField;  // a second field the command sets, or SIZE_MAX
  ULONG otherBefore;
  ULONG otherAfter;
};

ULONG fieldOf(const Options& o, size_t offset, size_t width) {
  ULONG value = 0;
  memcpy(&value, reinterpret_cast<const char*>(&o) + offset, width);
  return value;
}

void setField(Options& o, size_t offset, size_t width, ULONG value) {
  memcpy(reinterpret_cast<char*>(&o) + offset, &value, width);
}

#define FIELD(name) offsetof(Options, name), sizeof(Options::name)
#define NONE SIZE_MAX, 0, 0

class OptionCommand : public testing::TestWithParam<CommandCase> {
 protected:
  ScratchDirectory scratch;
  Porlen porlen;
};

TEST_P(OptionCommand, ChangesItsOptions) {
  const CommandCase& c = GetParam();
  Options stored;
  setDefaultOptions(&stored);
  setField(stored, c.field, c.width, c.before);
  if (c.otherField != SIZE_MAX) setField(stored, c.otherField, sizeof(USHORT), c.otherBefore);
  writeFile("prln.ini", settingsFile(100, 100, 600, 300, 500, &stored));
  porlen.start();
  Options expected = options;
  setField(expected, c.field, c.width, c.after);
  if (c.otherField != SIZE_MAX) setField(expected, c.otherField, sizeof(USHORT), c.otherAfter);

  porlen.choose(c.command);
  EXPECT_EQ(fieldOf(options, c.field, c.width), c.after);
  if (c.otherField != SIZE_MAX) {
    EXPECT_EQ(fieldOf(options, c.otherField, sizeof(USHORT)), c.otherAfter);
  }
  EXPECT_EQ(memcmp(&options, &expected, sizeof(Options)), 0) << "another option changed";
}

INSTANTIATE_TEST_SUITE_P(
    Commands, OptionCommand,
    testing::Values(CommandCase{"FocusOnSelectOn", IDM_FOCUS_ON_SELECT, FIELD(focusOnSelect), 0, 1,
                                offsetof(Options, focusOnEnter), 1, 0},
                    CommandCase{"FocusOnSelectOff", IDM_FOCUS_ON_SELECT, FIELD(focusOnSelect), 1, 0,
                                offsetof(Options, focusOnEnter), 1, 0},
                    CommandCase{"FocusOnSelectFromTwo", IDM_FOCUS_ON_SELECT, FIELD(focusOnSelect), 2, 0,
                                offsetof(Options, focusOnEnter), 0, 0},
                    CommandCase{"ShowOnSelectOff", IDM_SHOW_ON_SELECT, FIELD(showOnSelect), 1, 0,
                                offsetof(Options, showOnEnter), 1, 0},
                    CommandCase{"ShowOnSelectOn", IDM_SHOW_ON_SELECT, FIELD(showOnSelect), 0, 1,
                                offsetof(Options, showOnEnter), 0, 0},
                    CommandCase{"FocusOnEnterSets", IDM_FOCUS_ON_ENTER, FIELD(focusOnEnter), 0, 1,
                                offsetof(Options, focusOnSelect), 1, 0},
                    CommandCase{"FocusOnEnterStaysSet", IDM_FOCUS_ON_ENTER, FIELD(focusOnEnter), 1, 1,
                                offsetof(Options, focusOnSelect), 0, 0},
                    CommandCase{"ShowOnEnterSets", IDM_SHOW_ON_ENTER, FIELD(showOnEnter), 0, 1,
                                offsetof(Options, showOnSelect), 1, 0},
                    CommandCase{"ShowOnEnterStaysSet", IDM_SHOW_ON_ENTER, FIELD(showOnEnter), 1, 1,
                                offsetof(Options, showOnSelect), 1, 0},
                    CommandCase{"HideOnShowOn", IDM_HIDE_ON_SHOW, FIELD(hideOnShow), 0, 1, NONE},
                    CommandCase{"HideOnShowOff", IDM_HIDE_ON_SHOW, FIELD(hideOnShow), 1, 0, NONE},
                    CommandCase{"HideOnSelectOn", IDM_HIDE_ON_SELECT, FIELD(hideOnSelect), 0, 1, NONE},
                    CommandCase{"FloatOnTopOn", IDM_FLOAT_ON_TOP, FIELD(floatOnTop), 0, 1, NONE},
                    CommandCase{"FloatOnTopOff", IDM_FLOAT_ON_TOP, FIELD(floatOnTop), 1, 0, NONE},
                    CommandCase{"FlagToTopClearsFloat", IDM_FLAG_TO_TOP, FIELD(floatOnTop), 1, 0, NONE},
                    CommandCase{"InvisibleHidden", IDM_SHOW_INVISIBLE, FIELD(showInvisible), 1, 0, NONE},
                    CommandCase{"InvisibleShown", IDM_SHOW_INVISIBLE, FIELD(showInvisible), 0, 1, NONE},
                    CommandCase{"InvisibleFromTwo", IDM_SHOW_INVISIBLE, FIELD(showInvisible), 2, 0, NONE},
                    CommandCase{"ColumnTitlesOff", IDM_COLUMN_TITLES, FIELD(columnTitles), 1, 0, NONE},
                    CommandCase{"ColumnTitlesOn", IDM_COLUMN_TITLES, FIELD(columnTitles), 0, 1, NONE},
                    // Submenu items, the hot key's static item, "~Unflag" and unknown ids change nothing.
                    CommandCase{"KillSubmenu", IDM_KILL_MENU, FIELD(floatOnTop), 1, 1, NONE},
                    CommandCase{"HotKeyText", IDM_HOTKEY_TEXT, FIELD(floatOnTop), 1, 1, NONE},
                    CommandCase{"UnflagSubmenu", IDM_UNFLAG_MENU, FIELD(floatOnTop), 1, 1, NONE},
                    CommandCase{"UnknownId", 9999, FIELD(floatOnTop), 1, 1, NONE}),
    [](const testing::TestParamInfo<CommandCase>& info) { return info.param.name; });

// "Fo~cus on select" twice leaves both focus modes off.
TEST_F(MainWindow, BothFocusModesCanEndUpOff) {
  porlen.start();
  porlen.choose(IDM_FOCUS_ON_SELECT);
  porlen.choose(IDM_FOCUS_ON_SELECT);
  EXPECT_EQ(options.focusOnSelect, 0);
  EXPECT_EQ(options.focusOnEnter, 0);
}

// With "float on top" the frame is restored, shown and raised on every tick.
TEST_F(MainWindow, FloatOnTopBringsTheMinimisedFrameBackWithinATick) {
  porlen.start();
  porlen.choose(IDM_FLOAT_ON_TOP);
  headless::desktop().openWindow("Editor", 2001);
  porlen.onProgram([]() { WinSetWindowPos(hwndFrame, HWND_BOTTOM, 0, 0, 0, 0, SWP_MINIMIZE); });
  ASSERT_EQ(headless::topLevel(hwndFrame)->state, pmx::ShowState::Minimized);
  porlen.tick();
  EXPECT_EQ(headless::topLevel(hwndFrame)->state, pmx::ShowState::Normal);
  EXPECT_EQ(headless::desktop().topWindow(), hwndFrame);
}

// A close from any sender writes the file before the loop ends.
TEST_F(MainWindow, WmCloseFromAnySenderWritesTheFileAndEndsTheLoop) {
  porlen.start();
  porlen.onProgram([]() { WinPostMsg(hwndClient, WM_CLOSE, MPVOID, MPVOID); });
  EXPECT_TRUE(porlen.ended());
  EXPECT_EQ(headless::exitStatus(), 1);
  EXPECT_EQ(readFile("prln.ini").size(), 100u);
}

// The time and date pieces of the title for known local times.
TEST(TitlePieces, TimeAndDateForAKnownTime) {
  struct Case {
    int year, month, day, weekday, hour, minute, second;
    const char* time;
    const char* date;
  } cases[] = {
      {2025, 3, 4, 2, 9, 5, 7, " 09:05.", " Tue Mar  4 2025."},
      {1999, 12, 31, 5, 23, 59, 59, " 23:59.", " Fri Dec 31 1999."},
      {2026, 1, 1, 4, 0, 0, 0, " 00:00.", " Thu Jan  1 2026."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    struct tm when {};
    when.tm_year = c.year - 1900;
    when.tm_mon = c.month - 1;
    when.tm_mday = c.day;
    when.tm_wday = c.weekday;
    when.tm_hour = c.hour;
    when.tm_min = c.minute;
    when.tm_sec = c.second;
    CHAR piece[24];
    EXPECT_EQ(formatTitlePiece(TitleTime, &when, piece, sizeof(piece)), strlen(c.time));
    EXPECT_STREQ(piece, c.time);
    EXPECT_EQ(formatTitlePiece(TitleDate, &when, piece, sizeof(piece)), strlen(c.date));
    EXPECT_STREQ(piece, c.date);
    for (int other : {int(TitleNone), int(TitleSessionsCount), int(TitleAllSessionsCount), int('x')}) {
      EXPECT_EQ(formatTitlePiece(other, &when, piece, sizeof(piece)), 0u) << other;
      EXPECT_STREQ(piece, "");
    }
    EXPECT_EQ(formatTitlePiece(TitleDate, &when, piece, 10), 0u) << "too long for the room given";
  }
  CHAR piece[24] = "old";
  EXPECT_EQ(formatTitlePiece(TitleTime, nullptr, piece, sizeof(piece)), 0u) << "no local time";
  EXPECT_STREQ(piece, "");
}

// The pieces follow the status text in slot order, the date's and the time's shape as above
// (their figures come from the clock, which the test does not hold).
TEST_F(MainWindow, TheClockFollowsTheStatusTextInSlotOrder) {
  Options stored = defaults();
  stored.titleLayout[0] = TitleDate;
  stored.titleLayout[1] = TitleTime;
  stored.titleLayout[2] = TitleSessionsCount;
  startWith(stored);
  porlen.tick();
  EXPECT_TRUE(std::regex_match(porlen.title(),
                               std::regex(R"(Porlen\.1 active\(0 invisible\)\. (Sun|Mon|Tue|Wed|Thu|Fri|Sat) )"
                                          R"((Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 123]\d \d{4}\. )"
                                          R"(([01]\d|2[0-3]):[0-5]\d\.)")))
      << porlen.title();
}

TEST_F(MainWindow, TitlePiecesLeaveATitleWithoutParenthesisAlone) {
  porlen.start();
  options.titleLayout[0] = TitleTime;
  porlen.onProgram([]() { updateTitlePieces(); });
  EXPECT_EQ(porlen.title(), "Porlen");
  // Pieces never run past the title's 100-byte buffer.
  porlen.onProgram([]() {
    WinSetWindowText(hwndFrame, (std::string(96, 'x') + ")").c_str());
    options.titleLayout[1] = TitleDate;
    updateTitlePieces();
  });
  EXPECT_EQ(porlen.title(), std::string(96, 'x') + ")");
  // A title that ends with its ')' gets the pieces right behind it; older pieces are replaced.
  options.titleLayout[1] = TitleNone;
  porlen.onProgram([]() {
    WinSetWindowText(hwndFrame, "(a) old pieces");
    updateTitlePieces();
  });
  EXPECT_EQ(porlen.title().substr(0, 4), "(a) ");
  EXPECT_EQ(porlen.title().size(), 4u + 7u);  // " HH:MM." behind "(a)" and the character after it
  porlen.onProgram([]() {
    WinSetWindowText(hwndFrame, "(b)");
    updateTitlePieces();
  });
  EXPECT_EQ(porlen.title().size(), 3u + 7u);
}

}  // namespace
