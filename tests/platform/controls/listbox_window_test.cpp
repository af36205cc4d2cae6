// The list box window: LM_* messages, the mouse and the keys, LN_* notifications, keys handed on
// to the owner, and the scroll bar.
#include <string>
#include <vector>

#include "owner_fixture.h"

using controls_test::OwnerEvent;
using controls_test::ownerEvents;

namespace {

// Headless text is 16 pels a line: rows of 18 pels inside a 2-pel border.
constexpr LONG kCx = 120, kRow = 18;
constexpr LONG kCy = 5 * kRow + 4;  // five rows
constexpr USHORT kId = 541;

class ListBoxWindow : public controls_test::OwnerFixture {
 protected:
  HWND list = NULLHANDLE;
  void SetUp() override {
    OwnerFixture::SetUp();
    list = create(WC_LISTBOX, LS_MULTIPLESEL | WS_TABSTOP, 10, 10, kCx, kCy, kId);
    ASSERT_NE(list, NULLHANDLE);
  }
  MRESULT send(ULONG msg, MPARAM mp1, MPARAM mp2 = MPVOID) { return WinSendMsg(list, msg, mp1, mp2); }
  // A result that carries an index or a LIT_* code.
  static SHORT result(MRESULT r) { return static_cast<SHORT>(SHORT1FROMMR(r)); }
  SHORT count() { return result(send(LM_QUERYITEMCOUNT, MPVOID)); }
  std::string text(SHORT index, SHORT cch = 20) {
    char buffer[64] = "untouched";
    send(LM_QUERYITEMTEXT, MPFROM2SHORT(index, cch), buffer);
    return buffer;
  }
  std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (SHORT i = 0; i < count(); ++i) out.push_back(text(i));
    return out;
  }
  std::vector<SHORT> selected() {
    std::vector<SHORT> out;
    for (SHORT i = result(send(LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST))); i != LIT_NONE;
         i = result(send(LM_QUERYSELECTION, MPFROMSHORT(i))))
      out.push_back(i);
    return out;
  }
  void fill(int n) {
    for (int i = 0; i < n; ++i)
      send(LM_INSERTITEM, MPFROMSHORT(LIT_END), const_cast<char*>(("item" + std::to_string(i)).c_str()));
  }
  // Clicks the middle of visible row `row`.
  void clickRow(int row, ULONG kc = 0) { clickAt(list, 30, kCy - 2 - row * kRow - kRow / 2, kc); }
  SHORT top() { return result(send(LM_QUERYTOPINDEX, MPVOID)); }
};

TEST_F(ListBoxWindow, MessagesReachTheModel) {
  EXPECT_EQ(result(send(LM_INSERTITEM, MPFROMSHORT(LIT_SORTASCENDING), const_cast<char*>("Time"))), 0);
  EXPECT_EQ(result(send(LM_INSERTITEM, MPFROMSHORT(LIT_SORTASCENDING), const_cast<char*>("Date"))), 0);
  EXPECT_EQ(texts(), (std::vector<std::string>{"Date", "Time"}));

  const char* columns[] = {"pid", "sesid", "<split>"};
  LBOXINFO info{LIT_END, 3, 0, 0};
  EXPECT_EQ(LONGFROMMR(send(LM_INSERTMULTITEMS, &info, columns)), 3u);
  EXPECT_EQ(texts(), (std::vector<std::string>{"Date", "Time", "pid", "sesid", "<split>"}));
  EXPECT_EQ(LONGFROMMR(send(LM_INSERTMULTITEMS, nullptr, columns)), 0u) << "no LBOXINFO, nothing inserted";

  // A buffer of 8 takes at most 7 characters and the zero.
  EXPECT_EQ(result(send(LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(4))), 7);
  EXPECT_EQ(text(4, 8), "<split>");
  EXPECT_EQ(text(4, 4), "<sp");
  EXPECT_EQ(result(send(LM_QUERYITEMTEXT, MPFROM2SHORT(4, 4), nullptr)), 0) << "no buffer: nothing copied";
  EXPECT_EQ(text(9), "") << "a missing item gives an empty text";
  EXPECT_EQ(result(send(LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(9))), LIT_ERROR);

  EXPECT_TRUE(LONGFROMMR(send(LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE))));
  EXPECT_TRUE(LONGFROMMR(send(LM_SELECTITEM, MPFROMSHORT(3), MPFROMSHORT(TRUE))));
  EXPECT_FALSE(LONGFROMMR(send(LM_SELECTITEM, MPFROMSHORT(9), MPFROMSHORT(TRUE))));
  EXPECT_EQ(selected(), (std::vector<SHORT>{1, 3}));
  EXPECT_TRUE(LONGFROMMR(send(LM_SETITEMTEXT, MPFROMSHORT(1), const_cast<char*>("Clock"))));
  EXPECT_EQ(text(1), "Clock");
  EXPECT_EQ(result(send(LM_DELETEITEM, MPFROMSHORT(0))), 4);
  EXPECT_EQ(selected(), (std::vector<SHORT>{0, 2})) << "the selection stays with its items";
  EXPECT_EQ(result(send(LM_DELETEITEM, MPFROMSHORT(7))), LIT_ERROR);
  EXPECT_EQ(result(send(LM_SEARCHSTRING, MPFROM2SHORT(LSS_PREFIX, LIT_FIRST), const_cast<char*>("SES"))), 2);
  EXPECT_TRUE(LONGFROMMR(send(LM_SELECTITEM, MPFROMSHORT(LIT_NONE), MPFROMSHORT(FALSE))));
  EXPECT_TRUE(selected().empty());
  EXPECT_TRUE(LONGFROMMR(send(LM_DELETEALL, MPVOID)));
  EXPECT_EQ(count(), 0);
  EXPECT_EQ(result(send(LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST))), LIT_NONE);
  EXPECT_TRUE(codes().empty()) << "changes made by messages are not notified";

  HWND gone = list;
  WinDestroyWindow(list);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(gone, LM_QUERYITEMCOUNT, MPVOID, MPVOID)), 0u);
}

TEST_F(ListBoxWindow, ClicksToggleAndNotify) {
  fill(4);
  clickRow(1);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), list);
  clickRow(3);
  EXPECT_EQ(selected(), (std::vector<SHORT>{1, 3}));
  clickRow(1);
  EXPECT_EQ(selected(), (std::vector<SHORT>{3}));
  EXPECT_EQ(codes(), (std::vector<USHORT>{LN_SETFOCUS, LN_SELECT, LN_SELECT, LN_SELECT}));
  EXPECT_EQ(ownerEvents()[1].id, kId);
  ownerEvents().clear();
  clickRow(4);  // below the last item
  EXPECT_TRUE(codes().empty());
  ownerEvents().clear();
  POINTL p = inTopLevel(list, 30, kCy - 2 - 2 * kRow - kRow / 2, frame);
  headless::mouse(frame, headless::MouseAction::DoubleClick, 1, p.x, p.y);
  pump();
  std::vector<USHORT> got = codes();
  EXPECT_NE(std::find(got.begin(), got.end(), USHORT(LN_ENTER)), got.end());
}

// The keyboard as a table: key, selection after it, first visible item, what the owner got.
TEST_F(ListBoxWindow, KeysMoveTheCursorToggleAndHandTheRestOn) {
  fill(8);
  WinSetFocus(HWND_DESKTOP, list);
  ownerEvents().clear();
  struct Step {
    USHORT vk;
    ULONG character, kc;
    std::vector<SHORT> selection;
    SHORT top;
    std::vector<OwnerEvent> owner;
  };
  const OwnerEvent select{WM_CONTROL, kId, LN_SELECT}, scroll{WM_CONTROL, kId, LN_SCROLL};
  const Step steps[] = {
      {VK_SPACE, ' ', 0, {0}, 0, {select}},
      {VK_DOWN, 0, 0, {0}, 0, {}},
      {VK_SPACE, ' ', 0, {0, 1}, 0, {select}},
      {VK_END, 0, 0, {0, 1}, 3, {scroll}},
      {VK_SPACE, ' ', 0, {0, 1, 7}, 3, {select}},
      {VK_PAGEUP, 0, 0, {0, 1, 7}, 3, {}},
      {VK_HOME, 0, 0, {0, 1, 7}, 0, {scroll}},
      {VK_SPACE, ' ', 0, {1, 7}, 0, {select}},
      {VK_TAB, '\t', 0, {1, 7}, 0, {{WM_CHAR, 0, VK_TAB, 0, '\t'}}},
      {VK_ESC, 0, 0, {1, 7}, 0, {{WM_CHAR, 0, VK_ESC, 0, 0}}},
      {VK_NEWLINE, '\r', 0, {1, 7}, 0, {{WM_CONTROL, kId, LN_ENTER}, {WM_CHAR, 0, VK_NEWLINE, 0, '\r'}}},
      {0, 'd', KC_ALT, {1, 7}, 0, {{WM_CHAR, 0, 0, KC_ALT, 'd'}}},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    const Step& s = steps[i];
    ownerEvents().clear();
    key(s.vk, s.character, s.kc);
    EXPECT_EQ(selected(), s.selection);
    EXPECT_EQ(top(), s.top);
    EXPECT_EQ(ownerEvents(), s.owner);
  }
}

TEST_F(ListBoxWindow, ScrollBarAndTopIndex) {
  fill(12);
  EXPECT_EQ(top(), 0);
  // The down arrow at the bottom of the bar, the track below the thumb.
  clickAt(list, kCx - 9, 5);
  EXPECT_EQ(top(), 1);
  clickAt(list, kCx - 9, 22);
  EXPECT_EQ(top(), 5);
  EXPECT_EQ(codes(), (std::vector<USHORT>{LN_SETFOCUS, LN_SCROLL, LN_SCROLL}));
  EXPECT_TRUE(selected().empty()) << "scrolling selects nothing";
  EXPECT_TRUE(LONGFROMMR(send(LM_SETTOPINDEX, MPFROMSHORT(11))));
  EXPECT_EQ(top(), 7) << "no empty rows while items are hidden above";
  EXPECT_FALSE(LONGFROMMR(send(LM_SETTOPINDEX, MPFROMSHORT(12))));
  // Deleting items pulls the view back so that the last rows stay filled.
  for (int i = 0; i < 5; ++i) send(LM_DELETEITEM, MPFROMSHORT(0));
  EXPECT_EQ(top(), 2);
  // Dragging the thumb to the top.
  send(LM_SETTOPINDEX, MPFROMSHORT(2));
  mouseAt(list, headless::MouseAction::Down, kCx - 9, kCy - 2 - 14 - 40);
  mouseAt(list, headless::MouseAction::Move, kCx - 9, kCy + 60);
  mouseAt(list, headless::MouseAction::Up, kCx - 9, kCy + 60);
  EXPECT_EQ(top(), 0);
}

// The wheel scrolls three items a notch, as the arrows do, and stops at either end; it neither
// selects nor takes the focus.
TEST_F(ListBoxWindow, WheelScrollsThreeItemsANotch) {
  fill(12);  // five of twelve show: the top index goes from 0 to 7
  const HWND focusBefore = WinQueryFocus(HWND_DESKTOP);
  struct Step {
    int notches;
    SHORT top;
    size_t scrollNotices;  // LN_SCROLL, one for each item the view moved
  };
  const Step steps[] = {{1, 3, 3}, {1, 6, 3}, {1, 7, 1}, {1, 7, 0}, {-2, 1, 6}, {-1, 0, 1}, {-1, 0, 0}};
  for (const Step& s : steps) {
    SCOPED_TRACE("notches " + std::to_string(s.notches) + " to top " + std::to_string(s.top));
    ownerEvents().clear();
    wheelAt(list, 30, kCy / 2, s.notches);
    EXPECT_EQ(top(), s.top);
    EXPECT_EQ(codes(), std::vector<USHORT>(s.scrollNotices, LN_SCROLL));
  }
  EXPECT_TRUE(selected().empty());
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), focusBefore) << "turning the wheel does not move the focus";
}

}  // namespace
