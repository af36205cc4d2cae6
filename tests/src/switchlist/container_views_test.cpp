// The container's columns as the saved layout orders, hides and splits them, and the view
// commands: icon and details view, column titles, and the filter of invisible entries.
#include <gtest/gtest.h>

#include <cstring>

#include "base/app_state.h"
#include "base/menu_ids.h"
#include "base/options.h"
#include "porlen_harness.h"
#include "switchlist/container_views.h"
#include "switchlist/session_record.h"

using namespace porlen_test;

namespace {

using Titles = std::vector<std::string>;

struct LayoutCase {
  const char* name;
  ULONG columnFlags;
  ULONG columnOrder;
  USHORT splitColumn;
  LONG splitBar;
  Titles chain;
  Titles hidden;
  const char* lastLeftColumn;  // nullptr: none
  LONG xVertSplitbar;
};

class ColumnLayout : public testing::TestWithParam<LayoutCase> {
 protected:
  ScratchDirectory scratch;
  Porlen porlen;
};

TEST_P(ColumnLayout, OrdersHidesAndSplitsTheColumns) {
  const LayoutCase& c = GetParam();
  Options stored;
  setDefaultOptions(&stored);
  stored.columnFlags = c.columnFlags;
  stored.columnOrder = c.columnOrder;
  stored.splitColumn = c.splitColumn;
  writeFile("prln.ini", settingsFile(100, 100, 600, 300, c.splitBar, &stored));
  porlen.start();

  Titles chain, hidden;
  for (const FIELDINFO& field : porlen.columns()) {
    std::string title = static_cast<const char*>(field.pTitleData);
    chain.push_back(title);
    if (field.flData & CFA_INVISIBLE) hidden.push_back(title);
  }
  EXPECT_EQ(chain, c.chain);
  EXPECT_EQ(hidden, c.hidden);
  CNRINFO info = porlen.containerInfo();
  if (c.lastLeftColumn == nullptr) {
    EXPECT_EQ(info.pFieldInfoLast, nullptr);
  } else {
    ASSERT_NE(info.pFieldInfoLast, nullptr);
    EXPECT_STREQ(static_cast<const char*>(info.pFieldInfoLast->pTitleData), c.lastLeftColumn);
  }
  EXPECT_EQ(info.xVertSplitbar, c.xVertSplitbar);
}

const Titles kNatural = {"pid", "sesid", "title", "type", "vis", "hwnd"};

INSTANTIATE_TEST_SUITE_P(
    Layouts, ColumnLayout,
    testing::Values(LayoutCase{"Defaults", 0x10111111, 0x543210, 3, 500, kNatural, {}, "title", 500},
                    LayoutCase{"SesidHidden", 0x10111101, 0x543210, 3, 500, kNatural, {"sesid"}, "title", 500},
                    LayoutCase{"Reversed",
                               0x10111111,
                               0x012345,
                               3,
                               420,
                               {"hwnd", "vis", "type", "title", "sesid", "pid"},
                               {},
                               "type",
                               420},
                    LayoutCase{"ThreeShown",
                               0x10100101,
                               0x000102,
                               3,
                               300,
                               {"hwnd", "title", "pid", "sesid", "type", "vis"},
                               {"sesid", "type", "vis"},
                               "pid",
                               300},
                    LayoutCase{"SavedWithoutSesid",
                               0x10111101,
                               0x432100,
                               2,
                               250,
                               {"pid", "title", "type", "vis", "hwnd", "sesid"},
                               {"sesid"},
                               "title",
                               250},
                    LayoutCase{"NoSplitBar", 0x00111111, 0x543210, 3, 500, kNatural, {}, "title", NO_SPLIT_BAR},
                    LayoutCase{"SplitBarRemovedBefore", 0x10111111, 0x543210, 3, -10, kNatural, {}, "title", -10},
                    LayoutCase{"SplitColumnZero", 0x10111111, 0x543210, 0, 500, kNatural, {}, nullptr, 500},
                    LayoutCase{"SplitColumnSeven", 0x10111111, 0x543210, 7, 500, kNatural, {}, nullptr, 500},
                    LayoutCase{"SplitColumnSix", 0x10111111, 0x543210, 6, 500, kNatural, {}, "hwnd", 500},
                    LayoutCase{"PlacesOutOfRange", 0x10111111, 0xFFFFFFFF, 3, 500, kNatural, {}, "title", 500},
                    LayoutCase{"AllOnePlace",
                               0x10111111,
                               0x000000,
                               1,
                               500,
                               {"hwnd", "pid", "sesid", "title", "type", "vis"},
                               {},
                               "hwnd",
                               500},
                    LayoutCase{"AllHidden", 0x00000000, 0x012345, 3, 500, kNatural, kNatural, "title", NO_SPLIT_BAR}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

class ContainerViews : public testing::Test {
 protected:
  ScratchDirectory scratch;
  Porlen porlen;
};

TEST_F(ContainerViews, TheContainerStartsInDetailsViewWithFortyPelIcons) {
  porlen.start();
  CNRINFO info = porlen.containerInfo();
  EXPECT_EQ(info.flWindowAttr, 0x8028u);
  EXPECT_EQ(info.slBitmapOrIcon.cx, 40);
  EXPECT_EQ(info.slBitmapOrIcon.cy, 40);
  std::vector<FIELDINFO> columns = porlen.columns();
  ASSERT_EQ(columns.size(), 6u);
  const ULONG flData[] = {0x20611, 0x20611, 0xC11, 0xE14, 0xE14, 0x20614};
  const ULONG flTitle[] = {0x10011, 0x10011, 0x10011, 0x10014, 0x10014, 0x10014};
  const ULONG offsets[] = {
      offsetof(SessionRecord, pid),      offsetof(SessionRecord, sessionId),      offsetof(SessionRecord, title),
      offsetof(SessionRecord, typeText), offsetof(SessionRecord, visibilityText), offsetof(SessionRecord, window)};
  for (int k = 0; k < 6; k++) {
    EXPECT_EQ(columns[k].flData, flData[k]) << k;
    EXPECT_EQ(columns[k].flTitle, flTitle[k]) << k;
    EXPECT_EQ(columns[k].offStruct, offsets[k]) << k;
    EXPECT_EQ(columns[k].pUserData, nullptr);
  }
}

TEST_F(ContainerViews, IconAndDetailsViewFollowTheColumnTitlesOption) {
  porlen.start();
  Placement before = porlen.containerPlacement();
  porlen.choose(IDM_ICONS);
  EXPECT_EQ(porlen.containerInfo().flWindowAttr, ULONG(CV_ICON | CV_TEXT));
  porlen.choose(IDM_DETAILS);
  EXPECT_EQ(porlen.containerInfo().flWindowAttr, 0x8028u);

  // In icon view the toggle follows the container's attribute word: titles were off there, so
  // the container grows, and the option flips to 0.
  porlen.choose(IDM_ICONS);
  porlen.choose(IDM_COLUMN_TITLES);
  EXPECT_EQ(options.columnTitles, 0u);
  EXPECT_EQ(porlen.containerPlacement().cy, before.cy + 7);
  porlen.choose(IDM_DETAILS);
  EXPECT_EQ(porlen.containerInfo().flWindowAttr, 0x28u);
}

TEST_F(ContainerViews, HidingAndShowingInvisibleEntriesLeavesThemUnselected) {
  headless::desktop().openWindow("hidden", 2001, SWL_INVISIBLE);
  headless::desktop().openWindow("shown", 2002);
  porlen.start();
  porlen.onProgram([]() {
    for (SessionRecord* r = firstSessionRecord(hwndContainer); r != nullptr; r = nextSessionRecord(hwndContainer, r)) {
      WinSendMsg(hwndContainer, CM_SETRECORDEMPHASIS, MPFROMP(r), MPFROM2SHORT(TRUE, CRA_SELECTED));
    }
  });
  porlen.choose(IDM_SHOW_INVISIBLE);
  std::vector<RecordSeen> records = porlen.records();
  EXPECT_TRUE(records[0].attributes & CRA_FILTERED);
  EXPECT_FALSE(records[1].attributes & CRA_FILTERED);
  porlen.choose(IDM_SHOW_INVISIBLE);
  records = porlen.records();
  EXPECT_EQ(records[0].attributes, 0u);
  EXPECT_TRUE(records[1].attributes & CRA_SELECTED);
}

}  // namespace
