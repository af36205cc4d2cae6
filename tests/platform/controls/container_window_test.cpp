// The container window: container messages in, notifications out, mouse and keys, a subclass
// that swallows button-1 releases, the split bar dragged, and pictures of its views.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "window_fixture.h"

using controls_test::Notice;
using controls_test::notices;

namespace {

struct Row {
  RECORDCORE core;
  ULONG number;
  PSZ title;
  PSZ type;
};

constexpr LONG kCx = 400, kCy = 250;
constexpr LONG kHeading = 22, kRow = 20;  // headless text lines are 16 pels

class ContainerWindow : public controls_test::WindowFixture {
 protected:
  HWND cnr = NULLHANDLE;
  std::vector<Row*> rows;
  std::vector<std::string> titles;
  PFIELDINFO columns[3] = {};

  void SetUp() override {
    WindowFixture::SetUp();
    cnr = WinCreateWindow(client, WC_CONTAINER, "List", WS_VISIBLE | CCS_EXTENDSEL | CCS_READONLY, 0, 0, kCx, kCy,
                          client, HWND_TOP, 502, nullptr, nullptr);
    ASSERT_NE(cnr, NULLHANDLE);
    titles.reserve(64);
  }
  MRESULT send(ULONG msg, MPARAM mp1, MPARAM mp2) { return WinSendMsg(cnr, msg, mp1, mp2); }

  void addRows(int n, HPOINTER icon = NULLHANDLE) {
    for (int i = 0; i < n; ++i) {
      auto* row = static_cast<Row*>(
          PVOIDFROMMR(send(CM_ALLOCRECORD, MPFROMLONG(sizeof(Row) - sizeof(RECORDCORE)), MPFROMLONG(1))));
      ASSERT_NE(row, nullptr);
      titles.push_back(i % 3 == 0 ? "Terminal - session " + std::to_string(i) : "Editor " + std::to_string(i));
      row->number = 1000 + static_cast<ULONG>(rows.size());
      row->title = titles.back().data();
      row->type = const_cast<char*>("pm");
      row->core.pszIcon = row->title;
      row->core.hptrIcon = icon;
      RECORDINSERT ri{sizeof ri, reinterpret_cast<PRECORDCORE>(CMA_END), nullptr, FALSE, CMA_TOP, 1};
      ASSERT_NE(LONGFROMMR(send(CM_INSERTRECORD, &row->core, &ri)), 0u);
      rows.push_back(row);
    }
    send(CM_INVALIDATERECORD, nullptr, MPFROM2SHORT(0, CMA_REPOSITION | CMA_ERASE));
  }
  void details(LONG split) {
    auto* first = static_cast<PFIELDINFO>(PVOIDFROMMR(send(CM_ALLOCDETAILFIELDINFO, MPFROMSHORT(3), nullptr)));
    ASSERT_NE(first, nullptr);
    columns[0] = first;
    columns[1] = first->pNextFieldInfo;
    columns[2] = columns[1]->pNextFieldInfo;
    const char* names[] = {"pid", "title", "type"};
    const ULONG offsets[] = {offsetof(Row, number), offsetof(Row, title), offsetof(Row, type)};
    const ULONG data[] = {0x20611, 0xC11, 0xE14};
    for (int i = 0; i < 3; ++i) {
      columns[i]->flData = data[i];
      columns[i]->flTitle = 0x10011;
      columns[i]->pTitleData = const_cast<char*>(names[i]);
      columns[i]->offStruct = offsets[i];
    }
    FIELDINFOINSERT fi{sizeof fi, reinterpret_cast<PFIELDINFO>(CMA_FIRST), TRUE, 3};
    ASSERT_EQ(LONGFROMMR(send(CM_INSERTDETAILFIELDINFO, first, &fi)), 3u);
    CNRINFO info{};
    info.cb = sizeof info;
    info.flWindowAttr = CV_DETAIL | CV_MINI | CA_DETAILSVIEWTITLES;
    info.slBitmapOrIcon = SIZEL{40, 40};
    send(CM_SETCNRINFO, &info, MPFROMLONG(CMA_FLWINDOWATTR | CMA_SLBITMAPORICON));
    info.pFieldInfoLast = columns[0];
    info.xVertSplitbar = split;
    send(CM_SETCNRINFO, &info, MPFROMLONG(CMA_PFIELDINFOLAST | CMA_XVERTSPLITBAR));
  }
  // The middle of row i, in the frame's coordinates.
  POINTL rowPoint(int i, LONG x = 30) { return inTopLevel(cnr, x, kCy - kHeading - kRow * i - kRow / 2, frame); }
  void mouse(headless::MouseAction action, int button, POINTL p, ULONG kc = 0) {
    headless::mouse(frame, action, button, p.x, p.y, kc);
    pump();
  }
  void click(POINTL p, ULONG kc = 0) {
    headless::click(frame, p.x, p.y, 1, kc);
    pump();
  }
  void key(USHORT vk, ULONG kc = 0) {
    headless::pressKey(vk, 0, 0, kc);
    pump();
  }
  std::vector<int> selected() {
    std::vector<int> out;
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i]->core.flRecordAttr & CRA_SELECTED) out.push_back(static_cast<int>(i));
    return out;
  }
  int indexOf(const RECORDCORE* r) {
    for (size_t i = 0; i < rows.size(); ++i)
      if (&rows[i]->core == r) return static_cast<int>(i);
    return -1;
  }
  CNRINFO info() {
    CNRINFO out{};
    send(CM_QUERYCNRINFO, &out, MPFROMLONG(sizeof out));
    return out;
  }
};

TEST_F(ContainerWindow, MessagesReachTheModel) {
  details(150);
  addRows(5);
  EXPECT_EQ(info().cRecords, 5u);
  EXPECT_EQ(info().cFields, 3u);
  auto* first =
      static_cast<PRECORDCORE>(PVOIDFROMMR(send(CM_QUERYRECORD, nullptr, MPFROM2SHORT(CMA_FIRST, CMA_ITEMORDER))));
  EXPECT_EQ(first, &rows[0]->core);
  auto* next =
      static_cast<PRECORDCORE>(PVOIDFROMMR(send(CM_QUERYRECORD, first, MPFROM2SHORT(CMA_NEXT, CMA_ITEMORDER))));
  EXPECT_EQ(next, &rows[1]->core);
  // Removing a record that is not in the container fails and removes nothing.
  Row stray{};
  PRECORDCORE bad[] = {&rows[0]->core, &stray.core};
  EXPECT_EQ(static_cast<LONG>(LONGFROMMR(send(CM_REMOVERECORD, bad, MPFROM2SHORT(2, CMA_FREE)))), -1);
  PRECORDCORE good[] = {&rows[1]->core};
  EXPECT_EQ(LONGFROMMR(send(CM_REMOVERECORD, good, MPFROM2SHORT(1, CMA_FREE | CMA_INVALIDATE))), 4u);
  rows.erase(rows.begin() + 1);
  EXPECT_EQ(info().cRecords, 4u);
  // The viewport of the left pane, below the column titles.
  RECTL viewport{};
  ASSERT_TRUE(LONGFROMMR(send(CM_QUERYVIEWPORTRECT, &viewport, MPFROM2SHORT(CMA_WINDOW, FALSE))));
  EXPECT_EQ((std::vector<LONG>{viewport.xLeft, viewport.yBottom, viewport.xRight, viewport.yTop}),
            (std::vector<LONG>{0, 0, 150, kCy - kHeading}));
  QUERYRECFROMRECT q{sizeof q, viewport, CMA_PARTIAL | CMA_ITEMORDER};
  EXPECT_EQ(PVOIDFROMMR(send(CM_QUERYRECORDFROMRECT, MPFROMLONG(CMA_FIRST), &q)), &rows[0]->core);
  EXPECT_EQ(PVOIDFROMMR(send(CM_QUERYRECORDFROMRECT, &stray.core, &q)), nullptr);
  // A destroyed container answers nothing and does not crash.
  HWND gone = cnr;
  WinDestroyWindow(cnr);
  EXPECT_EQ(PVOIDFROMMR(WinSendMsg(gone, CM_QUERYRECORD, nullptr, MPFROM2SHORT(CMA_FIRST, CMA_ITEMORDER))), nullptr);
}

TEST_F(ContainerWindow, MouseAndKeysSelectAndNotify) {
  details(150);
  addRows(8);
  click(rowPoint(2));
  EXPECT_EQ(selected(), (std::vector<int>{2}));
  std::vector<Notice> emphasis = noticesOf(CN_EMPHASIS);
  ASSERT_FALSE(emphasis.empty());
  EXPECT_EQ(emphasis[0].id, 502);
  EXPECT_EQ(indexOf(emphasis[0].record), 2);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), cnr);

  click(rowPoint(4), KC_CTRL);
  EXPECT_EQ(selected(), (std::vector<int>{2, 4}));
  click(rowPoint(6, 250), KC_SHIFT);  // in the right pane
  EXPECT_EQ(selected(), (std::vector<int>{4, 5, 6}));

  key(VK_DOWN);
  EXPECT_EQ(selected(), (std::vector<int>{7}));
  notices().clear();
  key(VK_NEWLINE);
  std::vector<Notice> enter = noticesOf(CN_ENTER);
  ASSERT_EQ(enter.size(), 1u) << "one notification for a key press and release";
  EXPECT_EQ(indexOf(enter[0].record), 7);
  EXPECT_EQ(enter[0].detail, 1u);

  notices().clear();
  mouse(headless::MouseAction::DoubleClick, 1, rowPoint(3));
  enter = noticesOf(CN_ENTER);
  ASSERT_FALSE(enter.empty());
  EXPECT_EQ(indexOf(enter.back().record), 3);
  EXPECT_EQ(enter.back().detail, 0u);

  notices().clear();
  headless::click(frame, rowPoint(5).x, rowPoint(5).y, 2);
  pump();
  std::vector<Notice> menu = noticesOf(CN_CONTEXTMENU);
  ASSERT_EQ(menu.size(), 1u);
  EXPECT_EQ(indexOf(menu[0].record), 5);
  notices().clear();
  const POINTL below = inTopLevel(cnr, 30, 5, frame);  // white space under the rows
  headless::click(frame, below.x, below.y, 2);
  pump();
  menu = noticesOf(CN_CONTEXTMENU);
  ASSERT_EQ(menu.size(), 1u);
  EXPECT_EQ(menu[0].record, nullptr);
  notices().clear();
  key(VK_MENU);
  EXPECT_EQ(noticesOf(CN_CONTEXTMENU).size(), 1u);
}

// Button 2 on a record that is not selected makes it the only selected record before the owner
// hears of the menu; on a selected record the selection stays; from the keyboard nothing changes.
TEST_F(ContainerWindow, TheContextMenuActsOnTheRecordUnderThePointer) {
  struct Case {
    const char* what;
    std::vector<int> before;
    int row;  // -1: the white space under the rows, -2: the menu key
    std::vector<int> after;
    int noticed;  // the record the notification names, -1 none
  };
  const Case cases[] = {
      {"an unselected row replaces the selection", {1}, 4, {4}, 4},
      {"with nothing selected", {}, 2, {2}, 2},
      {"a row of several selected keeps them", {1, 3, 4}, 3, {1, 3, 4}, 3},
      {"white space keeps the selection", {1}, -1, {1}, -1},
      {"the menu key keeps the selection", {1, 3}, -2, {1, 3}, 5},
  };
  details(150);
  addRows(6);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (size_t i = 0; i < rows.size(); ++i) {
      const bool on = std::find(c.before.begin(), c.before.end(), static_cast<int>(i)) != c.before.end();
      send(CM_SETRECORDEMPHASIS, &rows[i]->core, MPFROM2SHORT(on, CRA_SELECTED));
    }
    send(CM_SETRECORDEMPHASIS, &rows[5]->core, MPFROM2SHORT(TRUE, CRA_CURSORED));
    notices().clear();
    if (c.row == -2) {
      key(VK_MENU);
    } else {
      const POINTL p = c.row >= 0 ? rowPoint(c.row) : inTopLevel(cnr, 30, 5, frame);
      headless::click(frame, p.x, p.y, 2);
      pump();
    }
    EXPECT_EQ(selected(), c.after);
    std::vector<Notice> menu = noticesOf(CN_CONTEXTMENU);
    ASSERT_EQ(menu.size(), 1u);
    EXPECT_EQ(indexOf(menu[0].record), c.noticed);
    // The owner hears of the new selection before it is asked for the menu.
    EXPECT_EQ(notices().back().code, CN_CONTEXTMENU);
    if (c.after != c.before) {
      ASSERT_FALSE(noticesOf(CN_EMPHASIS).empty());
      EXPECT_EQ(indexOf(static_cast<PRECORDCORE>(
                    PVOIDFROMMR(send(CM_QUERYRECORDEMPHASIS, MPFROMLONG(CMA_FIRST), MPFROMSHORT(CRA_CURSORED))))),
                c.row);
    }
  }
}

PFNWP previousProc = nullptr;
int releasesSwallowed = 0;
MRESULT EXPENTRY swallowRelease(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_BUTTON1UP) {
    ++releasesSwallowed;
    return MRFROMLONG(0);
  }
  return previousProc(hwnd, msg, mp1, mp2);
}

TEST_F(ContainerWindow, SubclassSwallowingReleasesStillSelects) {
  details(150);
  addRows(4);
  previousProc = WinSubclassWindow(cnr, swallowRelease);
  releasesSwallowed = 0;
  click(rowPoint(1));
  EXPECT_EQ(selected(), (std::vector<int>{1}));
  EXPECT_EQ(releasesSwallowed, 1);
  click(rowPoint(3));
  EXPECT_EQ(selected(), (std::vector<int>{3}));
}

TEST_F(ContainerWindow, SplitBarFollowsADrag) {
  details(150);
  addRows(4);
  previousProc = WinSubclassWindow(cnr, swallowRelease);
  releasesSwallowed = 0;
  // The drag reads the queue itself: the press, the moves and the release are all queued first.
  headless::mouse(frame, headless::MouseAction::Down, 1, inTopLevel(cnr, 151, 100, frame).x, 100);
  headless::mouse(frame, headless::MouseAction::Move, 1, inTopLevel(cnr, 200, 100, frame).x, 100);
  headless::mouse(frame, headless::MouseAction::Move, 1, inTopLevel(cnr, 221, 100, frame).x, 100);
  headless::mouse(frame, headless::MouseAction::Up, 1, inTopLevel(cnr, 221, 100, frame).x, 100);
  pump();
  EXPECT_EQ(info().xVertSplitbar, 220);
  EXPECT_EQ(releasesSwallowed, 0) << "the drag took the release";
  EXPECT_TRUE(selected().empty());
}

TEST_F(ContainerWindow, ScrollingKeepsRecordFromRectInStep) {
  details(150);
  addRows(30);
  send(CM_SCROLLWINDOW, MPFROMSHORT(CMA_VERTICAL), MPFROMLONG(5 * kRow));
  RECTL viewport{};
  send(CM_QUERYVIEWPORTRECT, &viewport, MPFROM2SHORT(CMA_WINDOW, FALSE));
  QUERYRECFROMRECT q{sizeof q, viewport, CMA_PARTIAL | CMA_ITEMORDER};
  EXPECT_EQ(indexOf(static_cast<PRECORDCORE>(PVOIDFROMMR(send(CM_QUERYRECORDFROMRECT, MPFROMLONG(CMA_FIRST), &q)))), 5);
  click(rowPoint(0));
  EXPECT_EQ(selected(), (std::vector<int>{5})) << "the click lands on the row shown there";
}

// CNRINFO's origin (the workspace point at the viewport's bottom-left corner) read and set
// through CM_QUERYCNRINFO and CM_SETCNRINFO scrolls the view as CM_SCROLLWINDOW does.
TEST_F(ContainerWindow, TheOriginSetThroughCnrinfoScrolls) {
  details(150);
  addRows(30);
  const LONG top = info().ptlOrigin.y;  // scrolled to the top: the content above the viewport
  ASSERT_GT(top, 5 * kRow);
  CNRINFO in{};
  in.cb = sizeof in;
  in.ptlOrigin = POINTL{0, top - 5 * kRow};
  ASSERT_TRUE(LONGFROMMR(send(CM_SETCNRINFO, &in, MPFROMLONG(CMA_PTLORIGIN))));
  EXPECT_EQ(info().ptlOrigin.y, top - 5 * kRow);
  RECTL viewport{};
  send(CM_QUERYVIEWPORTRECT, &viewport, MPFROM2SHORT(CMA_WINDOW, FALSE));
  QUERYRECFROMRECT q{sizeof q, viewport, CMA_PARTIAL | CMA_ITEMORDER};
  EXPECT_EQ(indexOf(static_cast<PRECORDCORE>(PVOIDFROMMR(send(CM_QUERYRECORDFROMRECT, MPFROMLONG(CMA_FIRST), &q)))), 5);
}

// The wheel over the list scrolls three rows a notch and stops with the last row in full view;
// it leaves the selection and the focus alone. Over the frame's border nothing scrolls.
TEST_F(ContainerWindow, WheelScrollsThreeRowsANotchAndStopsAtTheEnds) {
  details(150);
  addRows(30);
  auto firstShown = [&](ULONG how) {
    RECTL viewport{};
    send(CM_QUERYVIEWPORTRECT, &viewport, MPFROM2SHORT(CMA_WINDOW, FALSE));
    QUERYRECFROMRECT q{sizeof q, viewport, how | CMA_ITEMORDER};
    return indexOf(static_cast<PRECORDCORE>(PVOIDFROMMR(send(CM_QUERYRECORDFROMRECT, MPFROMLONG(CMA_FIRST), &q))));
  };
  auto lastFullyShown = [&] {
    RECTL viewport{};
    send(CM_QUERYVIEWPORTRECT, &viewport, MPFROM2SHORT(CMA_WINDOW, FALSE));
    QUERYRECFROMRECT q{sizeof q, viewport, CMA_COMPLETE | CMA_ITEMORDER};
    int last = -1;
    for (auto* r = static_cast<PRECORDCORE>(PVOIDFROMMR(send(CM_QUERYRECORDFROMRECT, MPFROMLONG(CMA_FIRST), &q))); r;
         r = static_cast<PRECORDCORE>(PVOIDFROMMR(send(CM_QUERYRECORDFROMRECT, r, &q))))
      last = indexOf(r);
    return last;
  };
  auto wheel = [&](POINTL at, int notches) {
    headless::wheel(frame, at.x, at.y, notches);
    pump();
  };
  const HWND focusBefore = WinQueryFocus(HWND_DESKTOP);
  wheel(rowPoint(2), 1);
  EXPECT_EQ(firstShown(CMA_PARTIAL), 3);
  wheel(rowPoint(2), 2);
  EXPECT_EQ(firstShown(CMA_PARTIAL), 9);
  wheel(rowPoint(2), -1);
  EXPECT_EQ(firstShown(CMA_PARTIAL), 6);
  wheel(rowPoint(2), 50);
  EXPECT_EQ(lastFullyShown(), 29) << "the last row can be reached";
  const int bottom = firstShown(CMA_PARTIAL);
  EXPECT_GT(bottom, 9);
  wheel(rowPoint(2), 1);
  EXPECT_EQ(firstShown(CMA_PARTIAL), bottom) << "no scrolling past the end";
  wheel(rowPoint(2), -50);
  EXPECT_EQ(firstShown(CMA_COMPLETE), 0);
  // Over the frame's border, outside the container, the list stays where it is.
  wheel(rowPoint(0), 1);
  wheel(POINTL{1, 1}, 1);
  EXPECT_EQ(firstShown(CMA_PARTIAL), 3);
  EXPECT_TRUE(selected().empty());
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), focusBefore);
}

// Pictures of the views, looked at by eye when the drawing changes.
TEST_F(ContainerWindow, PicturesOfTheViews) {
  ULONG pixels[40 * 40];
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      const bool border = x < 3 || y < 3 || x > 36 || y > 36;
      const bool bar = y >= 3 && y < 10;
      pixels[y * 40 + x] = border ? 0xFF203060u : bar ? 0xFF3070C0u : 0xFFF0F0F0u;
    }
  HPOINTER icon = pmx::createIcon(40, 40, pixels);
  details(170);
  addRows(14, icon);
  rows[3]->core.flRecordAttr |= CRA_FILTERED;
  send(CM_INVALIDATERECORD, nullptr, MPFROM2SHORT(0, CMA_REPOSITION));
  click(rowPoint(1));
  click(rowPoint(2), KC_CTRL);
  ASSERT_TRUE(headless::writePng(frame, "container_details.png"));
  CNRINFO view{};
  view.flWindowAttr = CV_ICON | CV_TEXT;
  send(CM_SETCNRINFO, &view, MPFROMLONG(CMA_FLWINDOWATTR));
  ASSERT_TRUE(headless::writePng(frame, "container_icons.png"));
}

}  // namespace
