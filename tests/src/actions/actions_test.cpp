// Actions on the selected entries: the selected entry, flagging and unflagging, switch, show
// and focus on a click, Enter and menu commands, the window and process commands, and the
// context menu's marks, texts and enabled items.
#include <gtest/gtest.h>

#include <algorithm>

#include "actions/session_actions.h"
#include "base/app_state.h"
#include "base/menu_ids.h"
#include "base/options.h"
#include "porlen_harness.h"
#include "switchlist/selection.h"
#include "switchlist/session_record.h"

using namespace porlen_test;
using headless::Call;
using headless::desktop;
using headless::Op;

namespace {

class Actions : public testing::Test {
 protected:
  void SetUp() override {
    first = desktop().openWindow("First", 2001);
    second = desktop().openWindow("Second", 2002);
    fullScreen = desktop().openWindow("Full screen", 2003, SWL_VISIBLE, PROG_FULLSCREEN);
  }
  void start(const Options* stored = nullptr) {
    if (stored != nullptr) writeFile("prln.ini", settingsFile(100, 100, 600, 300, 500, stored));
    porlen.start();
    porlen.tick();
  }
  // Selects the records of these windows (and no others).
  void select(std::vector<HWND> windows) {
    porlen.onProgram([windows]() {
      for (SessionRecord* r = firstSessionRecord(hwndContainer); r != nullptr;
           r = nextSessionRecord(hwndContainer, r)) {
        BOOL on = std::find(windows.begin(), windows.end(), r->window) != windows.end();
        WinSendMsg(hwndContainer, CM_SETRECORDEMPHASIS, MPFROMP(r), MPFROM2SHORT(on, CRA_SELECTED));
      }
    });
  }
  std::vector<Call> callsOn(HWND hwnd, Op op) {
    std::vector<Call> out;
    for (const Call& c : desktop().calls()) {
      if (c.op == op && c.hwnd == hwnd) out.push_back(c);
    }
    return out;
  }
  std::vector<Call> calls(Op op) {
    std::vector<Call> out;
    for (const Call& c : desktop().calls()) {
      if (c.op == op) out.push_back(c);
    }
    return out;
  }
  void clickContainer() {
    porlen.onProgram([]() { WinPostMsg(hwndContainer, WM_BUTTON1UP, MPFROM2SHORT(5, 5), MPFROM2SHORT(0, 0)); });
  }
  ScratchDirectory scratch;
  Porlen porlen;
  HWND first = NULLHANDLE, second = NULLHANDLE, fullScreen = NULLHANDLE;
};

TEST_F(Actions, TheSelectedEntryIsTheFirstSelectedRecordInView) {
  start();
  SessionRecord* found = nullptr;
  porlen.onProgram([&]() { found = findSelectedRecord(hwndContainer); });
  EXPECT_EQ(found, nullptr);
  select({second, fullScreen});
  porlen.onProgram([&]() { found = findSelectedRecord(hwndContainer); });
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->window, second);
}

// Of several selected records, the first one in view is the selected entry; the commands on
// every selected record reach the ones scrolled out of view too.
TEST_F(Actions, ASelectedRecordScrolledOutOfViewIsPassedOver) {
  std::vector<HWND> more;
  for (int i = 0; i < 40; i++) more.push_back(desktop().openWindow("More " + std::to_string(i), 3000 + i));
  start();
  select({first, more[30]});
  porlen.onProgram([]() { WinSendMsg(hwndContainer, CM_SCROLLWINDOW, MPFROMSHORT(CMA_VERTICAL), MPFROMLONG(560)); });
  SessionRecord* found = nullptr;
  porlen.onProgram([&]() { found = findSelectedRecord(hwndContainer); });
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->window, more[30]);

  desktop().clearCalls();
  porlen.choose(IDM_MINIMIZE);
  EXPECT_EQ(callsOn(first, Op::SetPos).size(), 1u);
  EXPECT_EQ(callsOn(more[30], Op::SetPos).size(), 1u);
  desktop().addProcess(2001);
  desktop().addProcess(3030);
  porlen.choose(IDM_KILL_PROCESS);
  ASSERT_EQ(calls(Op::Kill).size(), 1u);
  EXPECT_EQ(calls(Op::Kill)[0].pid, 3030u);
}

// A click with the defaults shows the selected entry and keeps the list above it.
TEST_F(Actions, AClickShowsTheSelectedSession) {
  start();
  select({second});
  desktop().clearCalls();
  clickContainer();
  std::vector<Call> focus = callsOn(second, Op::Focus);
  ASSERT_EQ(focus.size(), 1u);
  EXPECT_EQ(focus[0].flags, 0u);
  std::vector<Call> placed = callsOn(second, Op::SetPos);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0].flags, ULONG(SWP_SHOW | SWP_RESTORE));
  EXPECT_EQ(desktop().topWindow(), hwndFrame);
}

// A click where nothing is selected still runs the hide option: the list is minimised.
TEST_F(Actions, HideOnSelectMinimisesTheListEvenWithoutSelection) {
  start();
  porlen.choose(IDM_HIDE_ON_SELECT);
  clickContainer();
  EXPECT_EQ(headless::topLevel(hwndFrame)->state, pmx::ShowState::Minimized);
  EXPECT_TRUE(calls(Op::Focus).empty());
}

// A click with "focus on select" and Enter both focus without activating; "show" (on select,
// which a click always does, or on Enter when asked) then focuses again, activating.
struct FocusCase {
  const char* name;
  std::vector<USHORT> options;  // menu items chosen after the start
  bool enter;                   // Enter on the container, else a click
  std::vector<ULONG> focusFlags;
};

class FocusOnSelectAndEnter : public Actions, public testing::WithParamInterface<FocusCase> {};

TEST_P(FocusOnSelectAndEnter, FocusWithoutActivatingThenShowWhenAsked) {
  const FocusCase& c = GetParam();
  start();
  for (USHORT option : c.options) porlen.choose(option);
  select({second});
  desktop().clearCalls();
  if (c.enter) {
    porlen.send(hwndClient, WM_CONTROL, MPFROM2SHORT(ID_CONTAINER, CN_ENTER));
  } else {
    clickContainer();
  }
  std::vector<ULONG> flags;
  for (const Call& call : callsOn(second, Op::Focus)) flags.push_back(call.flags);
  EXPECT_EQ(flags, c.focusFlags);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FocusOnSelectAndEnter,
    testing::Values(FocusCase{"ClickWithFocusOnSelect", {IDM_FOCUS_ON_SELECT}, false, {FC_NOSETACTIVE, 0}},
                    FocusCase{"EnterWithTheDefaults", {}, true, {FC_NOSETACTIVE}},
                    FocusCase{"EnterWithShowOnEnter", {IDM_SHOW_ON_ENTER}, true, {FC_NOSETACTIVE, 0}}),
    [](const testing::TestParamInfo<FocusCase>& info) { return info.param.name; });

TEST_F(Actions, SwitchToAndShowOfAFullScreenSessionGoThroughTheSwitchList) {
  start();
  select({fullScreen});
  HSWITCH hswitch = porlen.records()[2].switchHandle;
  desktop().clearCalls();
  porlen.choose(IDM_SWITCH_TO);
  ASSERT_EQ(calls(Op::SwitchTo).size(), 1u);
  EXPECT_EQ(calls(Op::SwitchTo)[0].hswitch, hswitch);
  porlen.choose(IDM_SHOW);
  EXPECT_EQ(calls(Op::SwitchTo).size(), 2u);
  EXPECT_TRUE(callsOn(fullScreen, Op::Focus).empty());
  EXPECT_EQ(desktop().topWindow(), hwndFrame);
}

TEST_F(Actions, WindowCommandsActOnEverySelectedRecord) {
  start();
  select({first, fullScreen});
  desktop().clearCalls();
  porlen.choose(IDM_MINIMIZE);
  EXPECT_EQ(callsOn(first, Op::SetPos).at(0).flags, ULONG(SWP_MINIMIZE));
  EXPECT_EQ(callsOn(fullScreen, Op::SetPos).at(0).flags, ULONG(SWP_MINIMIZE));
  EXPECT_TRUE(callsOn(second, Op::SetPos).empty());
  desktop().clearCalls();
  porlen.choose(IDM_MAXIMIZE);
  EXPECT_EQ(callsOn(first, Op::SetPos).at(0).flags, ULONG(SWP_MAXIMIZE));
  porlen.choose(IDM_CLOSE_WINDOWS);
  EXPECT_EQ(callsOn(first, Op::Close).size(), 1u);
  EXPECT_EQ(callsOn(fullScreen, Op::Close).size(), 1u);
  desktop().addProcess(2001);
  desktop().addProcess(2003);
  porlen.choose(IDM_KILL_SELECTED);
  std::vector<Call> kills = calls(Op::Kill);
  ASSERT_EQ(kills.size(), 2u);
  EXPECT_EQ(kills[0].pid, 2001u);
  EXPECT_EQ(kills[1].pid, 2003u);
}

// Button 2 on a row that is not selected: the menu's commands act on that row, not on the row
// clicked before; on one of several selected rows they act on all of them.
TEST_F(Actions, MenuCommandsActOnTheRowButtonTwoPressed) {
  start();
  auto pressOn = [&](HWND window, int button) {
    POINTL point{0, 0};
    porlen.onProgram([&]() {
      for (SessionRecord* r = firstSessionRecord(hwndContainer); r != nullptr;
           r = nextSessionRecord(hwndContainer, r)) {
        if (r->window != window) continue;
        QUERYRECORDRECT query{sizeof(QUERYRECORDRECT), &r->recordCore, FALSE, CMA_TEXT_EXTENT};
        RECTL rect{};
        WinSendMsg(hwndContainer, CM_QUERYRECORDRECT, MPFROMP(&rect), MPFROMP(&query));
        point = {rect.xLeft + 2, (rect.yBottom + rect.yTop) / 2};
        WinMapWindowPoints(hwndContainer, hwndFrame, &point, 1);
      }
    });
    ASSERT_NE(point.y, 0);
    headless::click(hwndFrame, point.x, point.y, button);
    porlen.onProgram([]() { WinSendMsg(hwndMenu, MM_ENDMENUMODE, MPFROMSHORT(TRUE), MPVOID); });
  };
  pressOn(first, 1);
  pressOn(second, 2);
  desktop().clearCalls();
  porlen.choose(IDM_MINIMIZE);
  EXPECT_EQ(callsOn(second, Op::SetPos).size(), 1u);
  EXPECT_TRUE(callsOn(first, Op::SetPos).empty());
  desktop().addProcess(2002);
  porlen.choose(IDM_KILL_PROCESS);
  ASSERT_EQ(calls(Op::Kill).size(), 1u);
  EXPECT_EQ(calls(Op::Kill)[0].pid, 2002u);

  select({first, fullScreen});
  pressOn(fullScreen, 2);
  desktop().clearCalls();
  porlen.choose(IDM_MINIMIZE);
  EXPECT_EQ(callsOn(first, Op::SetPos).size(), 1u);
  EXPECT_EQ(callsOn(fullScreen, Op::SetPos).size(), 1u);
  EXPECT_TRUE(callsOn(second, Op::SetPos).empty());
}

TEST_F(Actions, KillProcessActsOnTheSelectedEntryOnly) {
  start();
  select({second, fullScreen});
  desktop().addProcess(2002);
  desktop().clearCalls();
  porlen.choose(IDM_KILL_PROCESS);
  std::vector<Call> kills = calls(Op::Kill);
  ASSERT_EQ(kills.size(), 1u);
  EXPECT_EQ(kills[0].pid, 2002u);
}

MENUITEM menuItem(Porlen& porlen, HWND menu, USHORT id) {
  MENUITEM item{};
  porlen.onProgram([&]() { WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(id, TRUE), MPFROMP(&item)); });
  return item;
}

std::string menuText(Porlen& porlen, HWND menu, USHORT id) {
  char text[100] = {};
  porlen.onProgram([&]() { WinSendMsg(menu, MM_QUERYITEMTEXT, MPFROM2SHORT(id, sizeof(text)), MPFROMP(text)); });
  return text;
}

// Flagging: the first flag adds "~Unflag" after "Flag to ~top"; the flagged window is raised
// and restored on every tick; its item unflags it and goes; ids are never reused.
TEST_F(Actions, FlaggingRaisesTheWindowUntilItsItemIsChosen) {
  start();
  select({first});
  porlen.choose(IDM_FLOAT_ON_TOP);
  porlen.choose(IDM_FLAG_TO_TOP);
  EXPECT_EQ(options.floatOnTop, 0);
  EXPECT_EQ(porlen.records()[0].flagged, 1u);
  ASSERT_NE(unflagMenu, NULLHANDLE);
  EXPECT_EQ(SHORT1FROMMR(porlen.send(hwndMenu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(13))), IDM_UNFLAG_MENU);
  EXPECT_EQ(menuText(porlen, hwndMenu, IDM_UNFLAG_MENU), "~Unflag");
  EXPECT_EQ(menuText(porlen, unflagMenu, IDM_UNFLAG_FIRST), "First");

  porlen.choose(IDM_FLAG_TO_TOP);  // already flagged: no second item
  EXPECT_EQ(LONGFROMMR(porlen.send(unflagMenu, MM_QUERYITEMCOUNT)), 1u);

  porlen.onProgram([this]() { WinSetWindowPos(first, HWND_BOTTOM, 0, 0, 0, 0, SWP_MINIMIZE); });
  desktop().clearCalls();
  porlen.tick();
  std::vector<Call> raised = callsOn(first, Op::SetPos);
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].flags, ULONG(SWP_ZORDER | SWP_SHOW | SWP_RESTORE));
  EXPECT_FALSE(desktop().window(first)->minimized);

  porlen.choose(IDM_UNFLAG_FIRST);
  EXPECT_EQ(porlen.records()[0].flagged, 0u);
  EXPECT_EQ(LONGFROMMR(porlen.send(unflagMenu, MM_QUERYITEMCOUNT)), 0u);
  desktop().clearCalls();
  porlen.tick();
  EXPECT_TRUE(callsOn(first, Op::SetPos).empty());

  select({second});
  porlen.choose(IDM_FLAG_TO_TOP);
  EXPECT_EQ(menuText(porlen, unflagMenu, IDM_UNFLAG_FIRST + 1), "Second");
  EXPECT_EQ(SHORT1FROMMR(porlen.send(hwndMenu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(13))), IDM_UNFLAG_MENU);
}

// The tick raises flagged windows by a count of flags, not by a walk over every record: a flag
// whose record goes with its window, or that is ended through its item, leaves the other flags
// raised; with no flag left the tick raises nothing.
TEST_F(Actions, FlagsStayRaisedWhileAnyIsLeftAndNothingIsRaisedAfterTheLast) {
  start();
  select({first});
  porlen.choose(IDM_FLAG_TO_TOP);
  select({second});
  porlen.choose(IDM_FLAG_TO_TOP);
  select({fullScreen});
  porlen.choose(IDM_FLAG_TO_TOP);
  EXPECT_EQ(flaggedRecords, 3u);
  desktop().closeWindow(first);
  porlen.tick();  // the record of the closed window goes
  EXPECT_EQ(flaggedRecords, 2u);
  porlen.choose(IDM_UNFLAG_FIRST + 1);  // "Second"
  desktop().clearCalls();
  porlen.tick();
  EXPECT_TRUE(callsOn(second, Op::SetPos).empty());
  EXPECT_EQ(callsOn(fullScreen, Op::SetPos).size(), 1u);
  porlen.choose(IDM_UNFLAG_FIRST + 2);
  EXPECT_EQ(flaggedRecords, 0u);
  desktop().clearCalls();
  porlen.tick();
  EXPECT_TRUE(calls(Op::SetPos).empty());
}

// The context menu: check marks as the options say, the texts that name what a command will
// do, and the record items enabled only while an entry is selected.
TEST_F(Actions, TheContextMenuIsBroughtUpToDate) {
  Options stored;
  setDefaultOptions(&stored);
  stored.hideOnShow = 1;
  stored.floatOnTop = 1;
  stored.showInvisible = 0;
  stored.columnTitles = 0;
  stored.hookEnabled = 0;
  start(&stored);
  porlen.send(hwndClient, WM_CONTROL, MPFROM2SHORT(ID_CONTAINER, CN_CONTEXTMENU));
  auto checked = [&](USHORT id) { return (menuItem(porlen, hwndMenu, id).afAttribute & MIA_CHECKED) != 0; };
  auto disabled = [&](USHORT id) { return (menuItem(porlen, hwndMenu, id).afAttribute & MIA_DISABLED) != 0; };
  EXPECT_FALSE(checked(IDM_FOCUS_ON_SELECT));
  EXPECT_TRUE(checked(IDM_SHOW_ON_SELECT));
  EXPECT_TRUE(checked(IDM_FOCUS_ON_ENTER));
  EXPECT_FALSE(checked(IDM_SHOW_ON_ENTER));
  EXPECT_FALSE(checked(IDM_HIDE_ON_SELECT));
  EXPECT_TRUE(checked(IDM_HIDE_ON_SHOW));
  EXPECT_TRUE(checked(IDM_FLOAT_ON_TOP));
  EXPECT_EQ(menuText(porlen, hwndMenu, IDM_SHOW_INVISIBLE), "~All sessions");
  EXPECT_EQ(menuText(porlen, hwndMenu, IDM_TOGGLE_HOOK), "~Enable hook");
  EXPECT_EQ(menuText(porlen, hwndMenu, IDM_COLUMN_TITLES), "~Columns titles");
  const USHORT recordItems[] = {IDM_FOCUS,         IDM_SHOW,      IDM_KILL_MENU,   IDM_KILL_PROCESS, IDM_CLOSE_WINDOWS,
                                IDM_KILL_SELECTED, IDM_SWITCH_TO, IDM_FLAG_TO_TOP, IDM_MINIMIZE,     IDM_MAXIMIZE};
  for (USHORT id : recordItems) EXPECT_TRUE(disabled(id)) << id;

  porlen.send(hwndMenu, MM_ENDMENUMODE, MPFROMSHORT(TRUE));
  select({second});
  porlen.choose(IDM_SHOW_ON_ENTER);
  porlen.send(hwndClient, WM_CONTROL, MPFROM2SHORT(ID_CONTAINER, CN_CONTEXTMENU));
  EXPECT_TRUE(checked(IDM_SHOW_ON_ENTER));
  EXPECT_FALSE(checked(IDM_SHOW_ON_SELECT));
  for (USHORT id : recordItems) EXPECT_FALSE(disabled(id)) << id;
}

}  // namespace
