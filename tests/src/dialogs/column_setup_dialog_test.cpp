// The column setup dialog: its lists from the container, the list operations with the split
// marker's rules, and the apply that rebuilds the container's columns and the column layout.
#include <gtest/gtest.h>

#include <optional>
#include "base/app_state.h"
#include "base/menu_ids.h"
#include "base/options.h"

#include "dialog_driver.h"
#include "dialogs/column_setup_dialog.h"
#include "dialogs/dialog_ids.h"
#include "porlen_harness.h"
#include "switchlist/container_views.h"

using namespace porlen_test;
using Texts = std::vector<std::string>;

namespace {

const Texts kDefaultShown = {"pid", "sesid", "title", "<split>", "type", "vis", "hwnd"};

class ColumnSetup : public testing::Test {
 protected:
  void startWith(const Options& stored, LONG splitBar = 500) {
    writeFile("prln.ini", settingsFile(100, 100, 600, 300, splitBar, &stored));
    headless::desktop().openWindow("Editor", 2001);
    porlen.start();
    porlen.tick();
  }
  void startWithDefaults() { startWith(defaults()); }
  static Options defaults() {
    Options o;
    setDefaultOptions(&o);
    return o;
  }
  void open() {
    porlen.choose(IDM_SETUP_COLUMNS);
    dialog = openDialog(porlen, ID_COLUMNS_DIALOG);
    ASSERT_NE(dialog, NULLHANDLE);
  }
  Texts available() { return listTexts(porlen, dialog, ID_COLUMNS_AVAILABLE); }
  Texts shown() { return listTexts(porlen, dialog, ID_COLUMNS_SHOWN); }
  void pressButton(USHORT id) { press(porlen, dialog, id); }

  // The container's columns in its order, and which of them are hidden.
  Texts chain() {
    Texts titles;
    for (const FIELDINFO& field : porlen.columns()) titles.push_back(static_cast<const char*>(field.pTitleData));
    return titles;
  }
  Texts hidden() {
    Texts titles;
    for (const FIELDINFO& field : porlen.columns()) {
      if (field.flData & CFA_INVISIBLE) titles.push_back(static_cast<const char*>(field.pTitleData));
    }
    return titles;
  }
  // Title of the last column of the left pane, "" for none.
  std::string leftPaneLast() {
    std::string title;
    porlen.onProgram([&]() {
      CNRINFO info{};
      WinSendMsg(hwndContainer, CM_QUERYCNRINFO, MPFROMP(&info), MPFROMLONG(sizeof(info)));
      if (info.pFieldInfoLast != nullptr) title = static_cast<const char*>(info.pFieldInfoLast->pTitleData);
    });
    return title;
  }

  ScratchDirectory scratch;
  Porlen porlen;
  HWND dialog = NULLHANDLE;
};

TEST_F(ColumnSetup, DefaultListsShowEveryColumnWithTheMarkerBehindTheLeftPane) {
  startWithDefaults();
  open();
  EXPECT_EQ(headless::topLevel(dialog)->title, "Porlen::Setup List");
  EXPECT_EQ(columnsDialogOpen, 1u);
  EXPECT_EQ(shown(), kDefaultShown);
  EXPECT_EQ(available(), Texts{});
}

// Where the marker is listed follows the container: hidden columns go to "Available", and the
// marker stands in front of the column that follows the left pane, in that column's list.
struct FillCase {
  const char* name;
  ULONG columnFlags;
  USHORT splitColumn;
  Texts shown;
  Texts available;
};

class ColumnLists : public ColumnSetup, public testing::WithParamInterface<FillCase> {};

TEST_P(ColumnLists, FollowTheContainer) {
  const FillCase& c = GetParam();
  Options stored = defaults();
  stored.columnFlags = c.columnFlags;
  stored.splitColumn = c.splitColumn;
  startWith(stored);
  open();
  EXPECT_EQ(shown(), c.shown);
  EXPECT_EQ(available(), c.available);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ColumnLists,
    testing::Values(
        // sesid hidden stays in the chain between pid and title.
        FillCase{"SesidHidden", 0x10111101, 3, {"pid", "title", "<split>", "type", "vis", "hwnd"}, {"sesid"}},
        // No left-pane column: the marker comes first, in the list of the first column.
        FillCase{"NoLeftPane", 0x10111111, 0, {"<split>", "pid", "sesid", "title", "type", "vis", "hwnd"}, {}},
        // The left pane ends with the last column: the marker ends "Shown".
        FillCase{"LeftPaneIsAll", 0x10111111, 6, {"pid", "sesid", "title", "type", "vis", "hwnd", "<split>"}, {}},
        // The column after the left pane is hidden: the marker goes to "Available" in front of it.
        FillCase{"HiddenAfterLeftPane", 0x10101111, 4, {"pid", "sesid", "title", "type", "hwnd"}, {"<split>", "vis"}}),
    [](const testing::TestParamInfo<FillCase>& info) { return info.param.name; });

// Hiding sesid: the column stays in the chain, last and invisible; the layout and the file say so,
// and the next start builds the same columns.
TEST_F(ColumnSetup, HidingSesidReachesTheContainerTheLayoutAndTheFile) {
  startWithDefaults();
  open();
  selectItems(porlen, dialog, ID_COLUMNS_SHOWN, {"sesid"});
  pressButton(ID_COLUMNS_REMOVE);
  EXPECT_EQ(shown(), (Texts{"pid", "title", "<split>", "type", "vis", "hwnd"}));
  EXPECT_EQ(available(), Texts{"sesid"});
  EXPECT_EQ(chain(), (Texts{"pid", "sesid", "title", "type", "vis", "hwnd"}));  // the lists are a working copy
  EXPECT_EQ(hidden(), Texts{});

  pressButton(ID_COLUMNS_APPLY);
  EXPECT_EQ(chain(), (Texts{"pid", "title", "type", "vis", "hwnd", "sesid"}));
  EXPECT_EQ(hidden(), Texts{"sesid"});
  EXPECT_EQ(porlen.columns().back().flData, 0x20611u | CFA_INVISIBLE);
  EXPECT_EQ(leftPaneLast(), "title");
  EXPECT_EQ(options.columnFlags, 0x10111101u);
  EXPECT_EQ(options.columnOrder, 0x432100u);  // pid 0, sesid 0, title 1, type 2, vis 3, hwnd 4
  EXPECT_EQ(options.splitColumn, 2u);
  EXPECT_EQ(porlen.containerInfo().xVertSplitbar, 500);
  EXPECT_EQ(openDialog(porlen, ID_COLUMNS_DIALOG), dialog);

  // Shown again through "-~>": the whole visible attribute word comes back.
  selectItems(porlen, dialog, ID_COLUMNS_AVAILABLE, {"sesid"});
  pressButton(ID_COLUMNS_ADD);
  pressButton(ID_COLUMNS_APPLY);
  EXPECT_EQ(hidden(), Texts{});
  EXPECT_EQ(porlen.columns().back().flData, 0x20611u);
  EXPECT_EQ(options.columnFlags, 0x10111111u);
  EXPECT_EQ(options.columnOrder, 0x432150u);  // sesid now fifth
  EXPECT_EQ(chain(), (Texts{"pid", "title", "type", "vis", "hwnd", "sesid"}));

  // Hidden again and "~ok": the dialog closes; the file holds the layout the next start builds
  // its columns from.
  selectItems(porlen, dialog, ID_COLUMNS_SHOWN, {"sesid"});
  pressButton(ID_COLUMNS_REMOVE);
  pressButton(ID_COLUMNS_OK);
  EXPECT_EQ(columnsDialogOpen, 0u);
  EXPECT_EQ(openDialog(porlen, ID_COLUMNS_DIALOG), NULLHANDLE);
  EXPECT_EQ(porlen.close(), 1);
  Bytes file = readFile("prln.ini");
  EXPECT_EQ(readU32(file, 36), 500u);              // split bar
  EXPECT_EQ(readU32(file, 40 + 36), 0x10111101u);  // columnFlags
  EXPECT_EQ(readU16(file, 40 + 40), 2u);           // splitColumn
  EXPECT_EQ(readU32(file, 40 + 44), 0x432100u);    // columnOrder
}

// What an apply makes of the lists: the container's columns, its left pane and split bar, the
// options and the file. Each case starts with the defaults and a split bar, moves columns
// between the lists (each move checked), then applies.
struct ListMove {
  ULONG list;  // the list the selection is made in
  Texts select;
  USHORT button;
  Texts shownAfter, availableAfter;
};

struct ApplyCase {
  const char* name;
  LONG startSplitBar;
  LONG draggedSplitBar;  // where the user left the container's split bar before opening; 0: not moved
  std::vector<ListMove> moves;
  std::optional<Texts> chain;
  Texts hidden;
  std::string leftPaneLast;
  LONG splitBar;
  std::optional<LONG> splitBarX;
  ULONG columnFlags;
  std::optional<ULONG> columnOrder;
  std::optional<USHORT> splitColumn;
  std::optional<LONG> fileSplitBar;  // the split bar record of the file after the run ends
};

class ColumnApply : public ColumnSetup, public testing::WithParamInterface<ApplyCase> {};

TEST_P(ColumnApply, ReachesTheContainerTheOptionsAndTheFile) {
  const ApplyCase& c = GetParam();
  startWith(defaults(), c.startSplitBar);
  ASSERT_EQ(porlen.containerInfo().xVertSplitbar, c.startSplitBar);
  if (c.draggedSplitBar != 0) {
    const LONG x = c.draggedSplitBar;
    porlen.onProgram([x]() {
      CNRINFO info{};
      info.cb = sizeof(info);
      info.xVertSplitbar = x;
      WinSendMsg(hwndContainer, CM_SETCNRINFO, MPFROMP(&info), MPFROMLONG(CMA_XVERTSPLITBAR));
    });
  }
  open();
  for (const ListMove& move : c.moves) {
    selectItems(porlen, dialog, move.list, move.select);
    pressButton(move.button);
    EXPECT_EQ(shown(), move.shownAfter);
    EXPECT_EQ(available(), move.availableAfter);
  }
  pressButton(ID_COLUMNS_APPLY);
  if (c.chain) {
    EXPECT_EQ(chain(), *c.chain);
  }
  EXPECT_EQ(hidden(), c.hidden);
  EXPECT_EQ(leftPaneLast(), c.leftPaneLast);
  EXPECT_EQ(porlen.containerInfo().xVertSplitbar, c.splitBar);
  if (c.splitBarX) {
    EXPECT_EQ(splitBarX, *c.splitBarX);
  }
  EXPECT_EQ(options.columnFlags, c.columnFlags);
  if (c.columnOrder) {
    EXPECT_EQ(options.columnOrder, *c.columnOrder);
  }
  if (c.splitColumn) {
    EXPECT_EQ(options.splitColumn, *c.splitColumn);
  }
  if (c.fileSplitBar) {
    EXPECT_EQ(porlen.close(), 1);
    EXPECT_EQ(LONG(readU32(readFile("prln.ini"), 36)), *c.fileSplitBar);
  }
}

const Texts kColumns = {"pid", "sesid", "title", "type", "vis", "hwnd"};

INSTANTIATE_TEST_SUITE_P(Applies, ColumnApply,
                         testing::Values(
                             // Without a change: the same columns, and the split bar where the user left it, in
                             // splitBarX too.
                             ApplyCase{"WithoutChangesKeepsTheColumnsAndTakesTheSplitBar",
                                       500,
                                       333,
                                       {},
                                       kColumns,
                                       {},
                                       "title",
                                       333,
                                       333,
                                       0x10111111,
                                       0x543210,
                                       3,
                                       std::nullopt},
                             // The marker in "Available": the split bar goes (-10, no left pane), splitColumn and the
                             // split-bar flag stay, and the file's split bar record says -10.
                             ApplyCase{"TheMarkerInAvailableRemovesTheSplitBar",
                                       500,
                                       0,
                                       {{ID_COLUMNS_SHOWN, {"<split>"}, ID_COLUMNS_REMOVE, kColumns, {"<split>"}}},
                                       std::nullopt,
                                       {},
                                       "",
                                       -10,
                                       500,
                                       0x10111111,
                                       std::nullopt,
                                       3,
                                       -10},
                             // The marker first in "Shown" (through "-~>" into an empty "Shown") without a split bar at
                             // the start: no left-pane column, the split bar on at 200 (neither the container nor
                             // splitBarX had one), and the shown column numbered from 0.
                             ApplyCase{"TheMarkerFirstInShownGivesTheLeftPaneNoColumn",
                                       -10,
                                       0,
                                       {{ID_COLUMNS_SHOWN, kDefaultShown, ID_COLUMNS_REMOVE, {}, kDefaultShown},
                                        {ID_COLUMNS_AVAILABLE,
                                         {"<split>", "hwnd"},
                                         ID_COLUMNS_ADD,
                                         {"<split>", "hwnd"},
                                         {"pid", "sesid", "title", "type", "vis"}}},
                                       Texts{"hwnd", "pid", "sesid", "title", "type", "vis"},
                                       {"pid", "sesid", "title", "type", "vis"},
                                       "",
                                       200,
                                       200,
                                       0x10100000,
                                       0,
                                       3,
                                       std::nullopt},
                             // "Shown" emptied of its columns but holding the marker: every column hidden, the split
                             // bar on where it was.
                             ApplyCase{"EveryColumnHiddenKeepsTheSplitBar",
                                       500,
                                       0,
                                       {{ID_COLUMNS_SHOWN, kColumns, ID_COLUMNS_REMOVE, {"<split>"}, kColumns}},
                                       std::nullopt,
                                       kColumns,
                                       "",
                                       500,
                                       std::nullopt,
                                       0x10000000,
                                       std::nullopt,
                                       std::nullopt,
                                       std::nullopt}),
                         [](const testing::TestParamInfo<ApplyCase>& info) { return info.param.name; });

// The list operations and the marker's rules as a table of steps.
struct ColumnStep {
  const char* what;
  Texts selectAvailable;
  Texts selectShown;
  USHORT button;
  Texts available;
  Texts shown;
  std::vector<int> shownSelection;
};

TEST_F(ColumnSetup, ListOperationsKeepTheMarkersRules) {
  startWithDefaults();
  open();
  const ColumnStep steps[] = {
      {"~<- moves the selected, in list order",
       {},
       {"sesid", "vis"},
       ID_COLUMNS_REMOVE,
       {"sesid", "vis"},
       {"pid", "title", "<split>", "type", "hwnd"},
       {}},
      {"<-> exchanges the selected of both lists",
       {"sesid"},
       {"type"},
       ID_COLUMNS_EXCHANGE,
       {"vis", "type"},
       {"pid", "title", "<split>", "hwnd", "sesid"},
       {}},
      {"a~dd all appends all in the order of Available",
       {},
       {},
       ID_COLUMNS_ADD_ALL,
       {},
       {"pid", "title", "<split>", "hwnd", "sesid", "vis", "type"},
       {}},
      {"a~dd all with nothing available",
       {},
       {},
       ID_COLUMNS_ADD_ALL,
       {},
       {"pid", "title", "<split>", "hwnd", "sesid", "vis", "type"},
       {}},
      {"~left on the first item deselects it",
       {},
       {"pid"},
       ID_COLUMNS_LEFT,
       {},
       {"pid", "title", "<split>", "hwnd", "sesid", "vis", "type"},
       {}},
      {"~left moves text and selection",
       {},
       {"hwnd"},
       ID_COLUMNS_LEFT,
       {},
       {"pid", "title", "hwnd", "<split>", "sesid", "vis", "type"},
       {2}},
      {"~right on the last item deselects it",
       {},
       {"type"},
       ID_COLUMNS_RIGHT,
       {},
       {"pid", "title", "hwnd", "<split>", "sesid", "vis", "type"},
       {}},
      {"~right moves text and selection",
       {},
       {"pid"},
       ID_COLUMNS_RIGHT,
       {},
       {"title", "pid", "hwnd", "<split>", "sesid", "vis", "type"},
       {1}},
      {"down to one column and the marker",
       {},
       {"title", "pid", "sesid", "vis", "type"},
       ID_COLUMNS_REMOVE,
       {"title", "pid", "sesid", "vis", "type"},
       {"hwnd", "<split>"},
       {}},
      {"~<- then moves nothing, whatever is selected",
       {},
       {"hwnd", "<split>"},
       ID_COLUMNS_REMOVE,
       {"title", "pid", "sesid", "vis", "type"},
       {"hwnd", "<split>"},
       {0, 1}},
      {"~right on the first item with the marker below does nothing",
       {},
       {"hwnd"},
       ID_COLUMNS_RIGHT,
       {"title", "pid", "sesid", "vis", "type"},
       {"hwnd", "<split>"},
       {0}},
      {"~left on the marker in second place does nothing",
       {},
       {"<split>"},
       ID_COLUMNS_LEFT,
       {"title", "pid", "sesid", "vis", "type"},
       {"hwnd", "<split>"},
       {1}},
  };
  for (const ColumnStep& step : steps) {
    SCOPED_TRACE(step.what);
    selectItems(porlen, dialog, ID_COLUMNS_AVAILABLE, step.selectAvailable);
    selectItems(porlen, dialog, ID_COLUMNS_SHOWN, step.selectShown);
    pressButton(step.button);
    EXPECT_EQ(available(), step.available);
    EXPECT_EQ(shown(), step.shown);
    EXPECT_EQ(listSelection(porlen, dialog, ID_COLUMNS_SHOWN), step.shownSelection);
  }
  // Nothing of this reached the container.
  EXPECT_EQ(chain(), (Texts{"pid", "sesid", "title", "type", "vis", "hwnd"}));
  EXPECT_EQ(hidden(), Texts{});
}

// With the marker first beside one column, "~<-" swaps it to second place and moves nothing.
TEST_F(ColumnSetup, RemoveSwapsALeadingMarkerBehindTheLastColumn) {
  startWithDefaults();
  open();
  selectItems(porlen, dialog, ID_COLUMNS_SHOWN, kDefaultShown);
  pressButton(ID_COLUMNS_REMOVE);
  selectItems(porlen, dialog, ID_COLUMNS_AVAILABLE, {"<split>", "vis"});
  pressButton(ID_COLUMNS_ADD);
  ASSERT_EQ(shown(), (Texts{"<split>", "vis"}));
  selectItems(porlen, dialog, ID_COLUMNS_SHOWN, {"vis"});
  pressButton(ID_COLUMNS_REMOVE);
  EXPECT_EQ(shown(), (Texts{"vis", "<split>"}));
  EXPECT_EQ(listSelection(porlen, dialog, ID_COLUMNS_SHOWN), std::vector<int>{1});  // selection stays in place
  EXPECT_EQ(available(), (Texts{"pid", "sesid", "title", "type", "hwnd"}));
}

// "~cancel" and WM_CLOSE leave the container as it was.
TEST_F(ColumnSetup, CancelAndCloseChangeNothing) {
  startWithDefaults();
  for (int way = 0; way < 2; way++) {
    open();
    selectItems(porlen, dialog, ID_COLUMNS_SHOWN, {"pid", "<split>"});
    pressButton(ID_COLUMNS_REMOVE);
    if (way == 0) pressButton(ID_COLUMNS_CANCEL);
    if (way == 1) porlen.send(dialog, WM_CLOSE);
    EXPECT_EQ(columnsDialogOpen, 0u);
    EXPECT_EQ(openDialog(porlen, ID_COLUMNS_DIALOG), NULLHANDLE);
    EXPECT_EQ(chain(), (Texts{"pid", "sesid", "title", "type", "vis", "hwnd"}));
    EXPECT_EQ(hidden(), Texts{});
    EXPECT_EQ(leftPaneLast(), "title");
    EXPECT_EQ(options.columnFlags, 0x10111111u);
  }
}

// A container with a seventh column: there is no place for it in the new order, the "critical
// error" box says so, and the apply goes on with six.
TEST_F(ColumnSetup, AColumnBeyondSixPlacesGetsTheCriticalErrorBox) {
  startWithDefaults();
  static char extraTitle[] = "extra";
  porlen.onProgram([]() {
    PFIELDINFO extra = (PFIELDINFO)WinSendMsg(hwndContainer, CM_ALLOCDETAILFIELDINFO, MPFROMLONG(1), MPVOID);
    extra->flData = CFA_STRING | CFA_INVISIBLE;
    extra->pTitleData = extraTitle;
    FIELDINFOINSERT insert{};
    insert.cb = sizeof(insert);
    insert.pFieldInfoOrder = (PFIELDINFO)CMA_END;
    insert.fInvalidateFieldInfo = TRUE;
    insert.cFieldInfoInsert = 1;
    WinSendMsg(hwndContainer, CM_INSERTDETAILFIELDINFO, MPFROMP(extra), MPFROMP(&insert));
  });
  ASSERT_EQ(chain().size(), 7u);
  open();
  headless::scriptMessageBoxAnswer(MBID_IGNORE);
  pressButton(ID_COLUMNS_APPLY);
  ASSERT_EQ(headless::messageBoxes().size(), 1u);
  const headless::MessageBoxShown& box = headless::messageBoxes()[0];
  EXPECT_EQ(box.caption, "critical error");
  EXPECT_EQ(box.text, "move beyond table requested...");
  EXPECT_EQ(box.style, ULONG(MB_ABORTRETRYIGNORE | MB_MOVEABLE));
  EXPECT_EQ(box.parent, HWND_DESKTOP);
  EXPECT_EQ(box.owner, HWND_DESKTOP);
  EXPECT_EQ(chain(), (Texts{"pid", "sesid", "title", "type", "vis", "hwnd"}));
  EXPECT_EQ(leftPaneLast(), "title");
}

}  // namespace
