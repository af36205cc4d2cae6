// The container's geometry on known text metrics: viewport, record-from-rect, record
// rectangles, panes of the split details view, the icon view's flow, scrolling, hit testing.
#include <functional>
#include <vector>

#include "container_fixture.h"

using namespace pmx::controls;
using controls_test::ContainerFixture;

namespace {

class Geometry : public ContainerFixture {
 protected:
  void SetUp() override {
    geometry.setSize(300, 200);
    detailsView(100);
    addRows(20);
  }
  std::vector<int> found(const RECTL& rect, ULONG how) {
    QUERYRECFROMRECT q{sizeof q, rect, how | CMA_ITEMORDER};
    std::vector<int> out;
    for (PRECORDCORE r = geometry.recordFromRect(recordCode(CMA_FIRST), q, nullptr); r;
         r = geometry.recordFromRect(r, q, nullptr))
      out.push_back(indexOf(r));
    return out;
  }
  static std::vector<int> range(int from, int to) {
    std::vector<int> out;
    for (int i = from; i <= to; ++i) out.push_back(i);
    return out;
  }
};

// 14-pel text lines: column titles 20 pels high, rows 18; 20 rows overflow the 180-pel data area.
TEST_F(Geometry, ViewportOfEachPane) {
  RECTL left{}, right{}, work{};
  ASSERT_TRUE(geometry.viewportRect(CMA_WINDOW, false, &left));
  ASSERT_TRUE(geometry.viewportRect(CMA_WINDOW, true, &right));
  ASSERT_TRUE(geometry.viewportRect(CMA_WORKSPACE, false, &work));
  EXPECT_EQ((std::vector<LONG>{left.xLeft, left.yBottom, left.xRight, left.yTop}), (std::vector<LONG>{0, 0, 100, 180}));
  EXPECT_EQ((std::vector<LONG>{right.xLeft, right.yBottom, right.xRight, right.yTop}),
            (std::vector<LONG>{100 + kSplitBarWidth, 0, 300 - kScrollBarSize, 180}));
  EXPECT_EQ((std::vector<LONG>{work.xLeft, work.yBottom, work.xRight, work.yTop}),
            (std::vector<LONG>{0, 180, 100, 360}));
  geometry.scrollVertical(36);
  ASSERT_TRUE(geometry.viewportRect(CMA_WORKSPACE, false, &work));
  EXPECT_EQ(work.yTop, 324);
  CNRINFO info{};
  data.queryInfo(&info, sizeof info, geometry.origin());
  EXPECT_EQ(info.ptlOrigin.y, 144) << "the workspace point at the viewport's bottom-left";
  EXPECT_FALSE(geometry.viewportRect(CMA_ITEMORDER, false, &work));
}

TEST_F(Geometry, RecordsFromTheViewportFollowScrolling) {
  struct Case {
    LONG scroll;
    ULONG how;
    std::vector<int> expected;
  } cases[] = {
      {0, CMA_PARTIAL, range(0, 9)},    {0, CMA_COMPLETE, range(0, 9)},
      {27, CMA_PARTIAL, range(1, 11)},                                        // rows 1 and 11 are cut by the edges
      {27, CMA_COMPLETE, range(2, 10)}, {10000, CMA_PARTIAL, range(10, 19)},  // scrolled to the end, no further
  };
  for (const Case& c : cases) {
    geometry.scrollVertical(-100000);
    geometry.scrollVertical(c.scroll);
    RECTL viewport{};
    geometry.viewportRect(CMA_WINDOW, false, &viewport);
    EXPECT_EQ(found(viewport, c.how), c.expected) << "scroll " << c.scroll << " how " << c.how;
  }
}

TEST_F(Geometry, FilteredRecordsTakeNoPlace) {
  rows[0]->core.flRecordAttr |= CRA_FILTERED;
  rows[2]->core.flRecordAttr |= CRA_FILTERED;
  data.invalidateRecords(nullptr, 0, CMA_REPOSITION);
  RECTL viewport{};
  geometry.viewportRect(CMA_WINDOW, false, &viewport);
  EXPECT_EQ(found(viewport, CMA_PARTIAL), (std::vector<int>{1, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  // Continuing behind a filtered record goes on with the next shown one.
  QUERYRECFROMRECT q{sizeof q, viewport, CMA_PARTIAL | CMA_ITEMORDER};
  EXPECT_EQ(geometry.recordFromRect(rec(2), q, nullptr), rec(3));
  bool ok = true;
  controls_test::Row stray{};
  EXPECT_EQ(geometry.recordFromRect(&stray.core, q, &ok), nullptr);
  EXPECT_FALSE(ok);
}

// The selected entry as the program finds it: the first selected record, in item order, that is
// at least partly in view.
TEST_F(Geometry, FirstSelectedRecordInView) {
  auto firstSelectedInView = [&]() -> int {
    RECTL viewport{};
    geometry.viewportRect(CMA_WINDOW, false, &viewport);
    QUERYRECFROMRECT q{sizeof q, viewport, CMA_PARTIAL | CMA_ITEMORDER};
    PRECORDCORE r = geometry.recordFromRect(recordCode(CMA_FIRST), q, nullptr);
    while (r && !(r->flRecordAttr & CRA_SELECTED)) r = geometry.recordFromRect(r, q, nullptr);
    return r ? indexOf(r) : -1;
  };
  selection.setEmphasis(rec(0), true, CRA_SELECTED, nullptr);
  selection.setEmphasis(rec(12), true, CRA_SELECTED, nullptr);
  EXPECT_EQ(firstSelectedInView(), 0);
  geometry.scrollVertical(3 * 18);
  EXPECT_EQ(firstSelectedInView(), 12);
  geometry.scrollVertical(10000);
  EXPECT_EQ(firstSelectedInView(), 12);
  selection.setEmphasis(rec(12), false, CRA_SELECTED, nullptr);
  EXPECT_EQ(firstSelectedInView(), -1);
}

TEST_F(Geometry, RecordRectanglesInEachPane) {
  QUERYRECORDRECT q{sizeof q, rec(1), FALSE, CMA_TEXT_EXTENT};
  RECTL r{};
  ASSERT_TRUE(geometry.recordRect(q, &r));
  // Left pane: the number column, "pid" (3 characters) plus padding.
  EXPECT_EQ((std::vector<LONG>{r.xLeft, r.yBottom, r.xRight, r.yTop}),
            (std::vector<LONG>{0, 144, 21 + 2 * kCellPadX, 162}));
  q.fRightSplitWindow = TRUE;
  ASSERT_TRUE(geometry.recordRect(q, &r));
  EXPECT_EQ(r.xLeft, 100 + kSplitBarWidth);
  EXPECT_EQ(r.yTop, 162);
  rows[1]->core.flRecordAttr |= CRA_FILTERED;
  data.invalidateRecords(nullptr, 0, CMA_REPOSITION);
  EXPECT_FALSE(geometry.recordRect(q, &r));
}

TEST_F(Geometry, SplitColumnDecidesThePanes) {
  auto panesOf = [&]() {
    std::vector<int> out;
    for (const ColumnGeometry& c : geometry.layout().columns) out.push_back(c.pane);
    return out;
  };
  EXPECT_EQ(panesOf(), (std::vector<int>{0, 1, 1}));
  CNRINFO info{};
  info.pFieldInfoLast = title;
  data.setInfo(&info, CMA_PFIELDINFOLAST);
  EXPECT_EQ(panesOf(), (std::vector<int>{0, 0, 1}));
  info.pFieldInfoLast = nullptr;  // no split column: every column left of the bar
  data.setInfo(&info, CMA_PFIELDINFOLAST);
  EXPECT_EQ(panesOf(), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(geometry.layout().paneCount, 2);
  info.xVertSplitbar = -10;  // no split bar: one pane
  data.setInfo(&info, CMA_XVERTSPLITBAR);
  EXPECT_EQ(geometry.layout().paneCount, 1);
  EXPECT_TRUE(geometry.layout().splitBar.empty());
  // A hidden column stays in the chain but takes no place.
  title->flData |= CFA_INVISIBLE;
  geometry.invalidateLayout();
  ASSERT_EQ(geometry.layout().columns.size(), 2u);
  EXPECT_EQ(geometry.layout().columns[1].field, type);
  EXPECT_EQ(data.queryField(number, CMA_NEXT), title);
}

TEST_F(Geometry, PanesScrollSidewaysOnTheirOwn) {
  type->cxWidth = 500;
  geometry.invalidateLayout();
  const ContainerLayout& L = geometry.layout();
  EXPECT_FALSE(L.panes[0].needsScrollBar);
  EXPECT_TRUE(L.panes[1].needsScrollBar);
  EXPECT_FALSE(L.horizontalScrollBars.empty());
  EXPECT_TRUE(geometry.scrollHorizontal(1, 50));
  EXPECT_EQ(geometry.layout().panes[1].scrollX, 50);
  EXPECT_EQ(geometry.layout().panes[0].scrollX, 0);
  EXPECT_FALSE(geometry.scrollHorizontal(0, 50)) << "the left pane's content fits";
  RECTL work{};
  geometry.viewportRect(CMA_WORKSPACE, true, &work);
  EXPECT_EQ(work.xLeft, 50);
}

TEST_F(Geometry, HitTesting) {
  const LONG cy = 200;
  auto at = [&](LONG x, LONG yFromTop) { return geometry.hitTest(x, cy - 1 - yFromTop); };
  EXPECT_EQ(at(10, 5).area, HitArea::Heading);
  EXPECT_EQ(at(101, 50).area, HitArea::SplitBar);
  EXPECT_EQ(at(295, 50).area, HitArea::VerticalScrollBar);
  Hit hit = at(10, 20 + 18 * 3 + 5);
  EXPECT_EQ(hit.area, HitArea::Record);
  EXPECT_EQ(hit.record, rec(3));
  hit = at(200, 20 + 18 * 3 + 5);
  EXPECT_EQ(hit.record, rec(3)) << "a row is hit in either pane";
  EXPECT_EQ(hit.pane, 1);
  geometry.scrollVertical(18);
  EXPECT_EQ(at(10, 20 + 18 * 3 + 5).record, rec(4));
  EXPECT_EQ(at(-1, 50).area, HitArea::Nothing);
}

TEST_F(Geometry, SplitBarFollowsWindowWidth) {
  CNRINFO info{};
  info.xVertSplitbar = 1000;  // beyond the window: the bar stays inside it
  data.setInfo(&info, CMA_XVERTSPLITBAR);
  const ContainerLayout& L = geometry.layout();
  EXPECT_LE(L.splitBar.right(), 300 - kScrollBarSize);
  EXPECT_EQ(L.panes[1].width, 0);
  CNRINFO back{};
  data.queryInfo(&back, sizeof back, geometry.origin());
  EXPECT_EQ(back.xVertSplitbar, 1000) << "the position asked for is kept";
}

// The layout is worked out again after every change of the data that alters what is shown, from
// whichever side it comes (a record's CRA_FILTERED set through the selection too).
TEST_F(Geometry, EveryChangeOfTheDataReachesTheLayout) {
  auto odd = [](PRECORDCORE r, PVOID) -> BOOL { return reinterpret_cast<controls_test::Row*>(r)->number % 2 == 1; };
  PRECORDCORE third[] = {rec(3)};
  struct Case {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"a filter", [&] { data.filterRecords(odd, nullptr); }},
      {"no filter", [&] { data.filterRecords(nullptr, nullptr); }},
      {"a move", [&] { data.moveRecord(rec(5), recordCode(CMA_FIRST)); }},
      {"a removal", [&] { data.removeRecords(third, 1, 0); }},
      {"an insertion", [&] { addRows(1); }},
      {"CRA_FILTERED through the selection", [&] { selection.setEmphasis(rec(7), true, CRA_FILTERED, nullptr); }},
  };
  for (const Case& c : cases) {
    geometry.layout();
    c.change();
    EXPECT_EQ(geometry.layout().shown, data.shownRecords()) << c.what;
  }
  data.setSplitBar(150);
  EXPECT_EQ(geometry.layout().splitBar.x, 150);
  PFIELDINFO typeColumn[] = {type};
  ASSERT_EQ(data.removeFields(typeColumn, 1, 0), 2);
  EXPECT_EQ(geometry.layout().columns.size(), 2u);
}

// CNRINFO's origin names the workspace point at the viewport's bottom-left corner: setting it
// scrolls there, as far as the content goes; another view starts at the top again.
TEST_F(Geometry, OriginScrollsAndAnotherViewStartsAtTheTop) {
  struct Case {
    LONG y;
    LONG scrollY;
    LONG origin;
  } cases[] = {
      {144, 36, 144},
      {-50, 180, 0},    // below the content: the last row at the bottom
      {10000, 0, 180},  // above it: the first row at the top
  };
  for (const Case& c : cases) {
    geometry.setOrigin(POINTL{0, c.y});
    EXPECT_EQ(geometry.layout().scrollY, c.scrollY) << c.y;
    EXPECT_EQ(geometry.origin().y, c.origin) << c.y;
  }
  geometry.scrollVertical(36);
  CNRINFO info = data.info();
  ASSERT_TRUE(data.setInfo(&info, CMA_FLWINDOWATTR));
  EXPECT_EQ(geometry.layout().scrollY, 36) << "the same view stays where it was";
  info.flWindowAttr = CV_ICON | CV_TEXT;
  ASSERT_TRUE(data.setInfo(&info, CMA_FLWINDOWATTR));
  EXPECT_GT(geometry.layout().maxScrollY(), 36);
  EXPECT_EQ(geometry.layout().scrollY, 0);
}

class IconGeometry : public ContainerFixture {
 protected:
  void SetUp() override {
    geometry.setSize(300, 200);
    iconView(40);
    addRows(20);
  }
};

// Cells of 71 x 60 pels ("record 10" is 63 pels wide), 6 pels apart, three to a row.
TEST_F(IconGeometry, IconsFlowInRows) {
  const ContainerLayout& L = geometry.layout();
  EXPECT_FALSE(L.verticalScrollBar.empty());
  QUERYRECORDRECT q{sizeof q, rec(4), FALSE, 0};
  RECTL r{};
  ASSERT_TRUE(geometry.recordRect(q, &r));
  EXPECT_EQ((std::vector<LONG>{r.xLeft, r.yBottom, r.xRight, r.yTop}), (std::vector<LONG>{83, 68, 154, 128}));
  q.fsExtent = CMA_ICON_EXTENT;
  ASSERT_TRUE(geometry.recordRect(q, &r));
  EXPECT_EQ((std::vector<LONG>{r.xLeft, r.yBottom, r.xRight, r.yTop}), (std::vector<LONG>{98, 86, 138, 126}));
  EXPECT_EQ(rec(4)->ptlIcon.x, 98);
  EXPECT_EQ(rec(4)->ptlIcon.y, L.contentHeight - 114);
  EXPECT_EQ(L.contentHeight, 6 + 7 * 66);

  // The keys move through the grid.
  selection.click(rec(0), 0);
  geometry.moveCursor(CursorMove::Down, 0);
  EXPECT_EQ(selection.cursored(), rec(3));
  geometry.moveCursor(CursorMove::Right, 0);
  EXPECT_EQ(selection.cursored(), rec(4));
  EXPECT_EQ(selected(), (std::vector<int>{4}));
}

TEST_F(IconGeometry, LongTextsWrapIntoTwoLines) {
  rows[0]->core.pszIcon = keep("a rather long window title that goes on and on");
  data.invalidateRecords(nullptr, 0, CMA_TEXTCHANGED);
  const ContainerLayout& L = geometry.layout();
  ASSERT_EQ(L.textLines[0].size(), 2u);
  for (const std::string& line : L.textLines[0])
    EXPECT_LE(controls_test::fixedMeasure(line).width, L.textBoxes[0].cx) << line;
  EXPECT_EQ(L.textLines[0][0], "a rather long");
  EXPECT_NE(L.textLines[0][1].find("\xE2\x80\xA6"), std::string::npos) << "the cut line ends in an ellipsis";
  EXPECT_EQ(L.textLines[1], (std::vector<std::string>{"record 1"}));
}

TEST(WrapText, BreaksAtSpacesAndInsideLongWords) {
  struct Case {
    const char* text;
    LONG width;
    int lines;
    std::vector<std::string> expected;
  } cases[] = {
      {"short", 70, 2, {"short"}},
      {"two words", 42, 2, {"two", "words"}},
      {"abcdefghij", 35, 3, {"abcde", "fghij"}},
      {"abcdefghijklmno", 35, 2, {"abcde", "fghi\xE2\x80\xA6"}},
      {"", 35, 2, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(wrapText(c.text, c.width, c.lines, controls_test::fixedMeasure), c.expected) << c.text;
}

}  // namespace
