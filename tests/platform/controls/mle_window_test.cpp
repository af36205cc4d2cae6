// The multi-line entry field window: import through the caller's buffer, lines and scrolling of
// a read-only text, typing into an editable one, keys handed on, and its presentation colours.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "owner_fixture.h"

using controls_test::OwnerEvent;
using controls_test::ownerEvents;

namespace {

constexpr USHORT kId = 526;
constexpr ULONG kStatsStyle = MLS_WORDWRAP | MLS_BORDER | MLS_VSCROLL | MLS_READONLY | MLS_IGNORETAB | WS_TABSTOP;

class MleWindow : public controls_test::OwnerFixture {
 protected:
  HWND mle = NULLHANDLE;
  char buffer[99] = {};
  void make(ULONG style, LONG cx, LONG cy) {
    if (mle) WinDestroyWindow(mle);
    mle = create(WC_MLE, style, 10, 40, cx, cy, kId);
    ASSERT_NE(mle, NULLHANDLE);
  }
  MRESULT send(ULONG msg, MPARAM mp1, MPARAM mp2 = MPVOID) { return WinSendMsg(mle, msg, mp1, mp2); }
  LONG importText(const char* text, IPT at = 0) {
    send(MLM_SETIMPORTEXPORT, buffer, MPFROMLONG(sizeof buffer));
    std::snprintf(buffer, sizeof buffer, "%s", text);
    IPT ipt = at;
    const LONG taken = LONGFROMMR(send(MLM_IMPORT, &ipt, MPFROMLONG(std::strlen(buffer))));
    EXPECT_EQ(ipt, at + taken);
    return taken;
  }
  LONG length() { return LONGFROMMR(send(MLM_QUERYTEXTLENGTH, MPVOID)); }
  LONG lines() { return LONGFROMMR(send(MLM_QUERYLINECOUNT, MPVOID)); }
};

const char kStats[] = "Statistics on sessions.\n   sessions opened: 12\n   invisible: 3\n<stats are under development>";

TEST_F(MleWindow, ImportsTheStatisticsText) {
  make(kStatsStyle, 260, 120);
  EXPECT_EQ(importText(kStats), static_cast<LONG>(std::strlen(kStats)));
  EXPECT_EQ(length(), static_cast<LONG>(std::strlen(kStats)));
  EXPECT_EQ(lines(), 4);
  // Narrow, the long lines wrap at their blanks.
  make(kStatsStyle, 130, 120);
  importText(kStats);
  EXPECT_EQ(lines(), 8);
  EXPECT_EQ(codes(), (std::vector<USHORT>{MLN_CHANGE, MLN_CHANGE}));

  // The import takes no more than the buffer holds, whatever length it is asked for.
  make(kStatsStyle, 260, 120);
  send(MLM_SETIMPORTEXPORT, buffer, MPFROMLONG(10));
  std::memset(buffer, 'x', sizeof buffer);
  IPT ipt = 0;
  EXPECT_EQ(LONGFROMMR(send(MLM_IMPORT, &ipt, MPFROMLONG(5000))), 10u);
  EXPECT_EQ(length(), 10);
  EXPECT_EQ(LONGFROMMR(send(MLM_IMPORT, nullptr, MPFROMLONG(5))), 0u) << "no insertion point";
}

TEST_F(MleWindow, ReadOnlyScrollsWithArrowsAndHandsOnTheRest) {
  make(kStatsStyle, 200, 60);  // room for three lines
  importText("one\ntwo\nthree\nfour\nfive\nsix");
  WinSetFocus(HWND_DESKTOP, mle);
  ownerEvents().clear();
  struct Step {
    USHORT vk;
    ULONG character;
    std::vector<OwnerEvent> owner;
  };
  const OwnerEvent scrolled{WM_CONTROL, kId, MLN_VSCROLL};
  const Step steps[] = {
      {VK_DOWN, 0, {scrolled}},
      {VK_PAGEDOWN, 0, {scrolled}},
      {VK_DOWN, 0, {}},  // already at the bottom
      {VK_HOME, 0, {scrolled}},
      {VK_TAB, '\t', {{WM_CHAR, 0, VK_TAB, 0, '\t'}}},
      {VK_ESC, 0, {{WM_CHAR, 0, VK_ESC, 0, 0}}},
      {VK_NEWLINE, '\r', {{WM_CHAR, 0, VK_NEWLINE, 0, '\r'}}},
      {0, 'a', {{WM_CHAR, 0, 0, 0, 'a'}}},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    ownerEvents().clear();
    key(steps[i].vk, steps[i].character);
    EXPECT_EQ(ownerEvents(), steps[i].owner);
  }
  EXPECT_EQ(length(), 27) << "a read-only field keeps its text";
  // The scroll bar's down arrow scrolls too.
  ownerEvents().clear();
  clickAt(mle, 200 - 9, 5);
  EXPECT_EQ(codes(), (std::vector<USHORT>{MLN_VSCROLL}));
}

TEST_F(MleWindow, WheelScrollsLinesUpToTheEnds) {
  make(kStatsStyle, 200, 60);  // room for three lines
  importText("one\ntwo\nthree\nfour\nfive\nsix\nseven");
  ownerEvents().clear();
  const OwnerEvent scrolled{WM_CONTROL, kId, MLN_VSCROLL};
  struct Step {
    int notches;
    size_t linesMoved;  // one MLN_VSCROLL for each
  };
  // Four lines below the view: a notch moves three, the next the one left, then nothing.
  const Step steps[] = {{1, 3}, {1, 1}, {1, 0}, {-1, 3}, {-1, 1}, {-1, 0}};
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    ownerEvents().clear();
    wheelAt(mle, 50, 30, steps[i].notches);
    EXPECT_EQ(ownerEvents(), std::vector<OwnerEvent>(steps[i].linesMoved, scrolled));
  }
}

TEST_F(MleWindow, EditableAfterSetReadOnlyFalse) {
  make(kStatsStyle, 200, 60);
  importText("ab");
  EXPECT_TRUE(LONGFROMMR(send(MLM_QUERYREADONLY, MPVOID)));
  EXPECT_TRUE(LONGFROMMR(send(MLM_SETREADONLY, MPFROMLONG(FALSE)))) << "the result is the former state";
  WinSetFocus(HWND_DESKTOP, mle);
  ownerEvents().clear();
  key(VK_END);
  type('c');
  key(VK_NEWLINE, '\r');
  type('d');
  EXPECT_EQ(length(), 5);
  EXPECT_EQ(lines(), 2);
  const std::vector<USHORT> got = codes();
  EXPECT_EQ(std::count(got.begin(), got.end(), USHORT(MLN_CHANGE)), 3);
  ownerEvents().clear();
  key(VK_TAB, '\t');
  EXPECT_EQ(keysHandedOn(), (std::vector<USHORT>{VK_TAB})) << "MLS_IGNORETAB: Tab is the dialog's";
}

// The statistics field as the dialog shows it: black on a grey of 200, 200, 200.
TEST_F(MleWindow, PresentationColours) {
  make(kStatsStyle, 260, 100);
  const ULONG grey = 0xC8C8C8, black = 0x000000;
  ASSERT_TRUE(WinSetPresParam(mle, PP_BACKGROUNDCOLOR, sizeof grey, const_cast<ULONG*>(&grey)));
  ASSERT_TRUE(WinSetPresParam(mle, PP_FOREGROUNDCOLOR, sizeof black, const_cast<ULONG*>(&black)));
  importText(kStats);
  ASSERT_TRUE(headless::writePng(frame, "mle_statistics.png"));
  const controls_test::Picture picture("mle_statistics.png");
  ASSERT_TRUE(picture.loaded());
  const POINTL inside = inTopLevel(mle, 200, 10, frame);
  EXPECT_EQ(picture.pel(inside.x, inside.y), grey);
  // Some pel of the first line is drawn in black.
  bool dark = false;
  for (LONG x = 6; x < 60 && !dark; ++x)
    for (LONG y = 100 - 16; y < 100 - 4 && !dark; ++y) {
      const POINTL p = inTopLevel(mle, x, y, frame);
      dark = picture.pel(p.x, p.y) == black;
    }
  EXPECT_TRUE(dark);
}

}  // namespace
