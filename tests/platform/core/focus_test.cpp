// Focus and activation: moving the focus between frames, a hidden frame given the focus, and the
// display's focus reports.
#include "interaction_fixture.h"

namespace pmtest {
namespace {

using W = Via;

TEST_F(Interaction, FocusChangeToAnotherFrameDeactivatesActivatesThenMovesTheFocus) {
  HWND client2;
  HWND frame2 = makeFrame(&client2);
  log().name(frame2, "frame2");
  log().name(client2, "client2");
  log().fallback(frame2, WinSubclassWindow(frame2, loggingProc));
  WinSetWindowPos(frame2, HWND_BOTTOM, 0, 0, 300, 200, SWP_SIZE | SWP_SHOW | SWP_ZORDER);
  log().clear();
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, client2));
  EXPECT_TRUE(sequenceIs({{"frame", WM_ACTIVATE, W::Sent},
                          {"frame2", WM_ACTIVATE, W::Sent},
                          {"client", WM_SETFOCUS, W::Sent},
                          {"client2", WM_SETFOCUS, W::Sent}}));
  auto acts = log().recordsOf(WM_ACTIVATE);
  EXPECT_EQ(SHORT1FROMMP(acts[0].mp1), FALSE);
  EXPECT_EQ(SHORT1FROMMP(acts[1].mp1), TRUE);
  auto focus = log().recordsOf(WM_SETFOCUS);
  EXPECT_EQ(SHORT1FROMMP(focus[0].mp2), FALSE);
  EXPECT_EQ(HWNDFROMMP(focus[0].mp1), client2);
  EXPECT_EQ(SHORT1FROMMP(focus[1].mp2), TRUE);
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frame2);
  EXPECT_EQ(headless::desktop().topWindow(), frame2);  // activation raises it

  // Without activation the focus moves, and nothing is raised or activated.
  log().clear();
  ASSERT_TRUE(WinFocusChange(HWND_DESKTOP, child, FC_NOSETACTIVE));
  EXPECT_TRUE(sequenceIs({{"client2", WM_SETFOCUS, W::Sent}, {"child", WM_SETFOCUS, W::Sent}}));
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frame2);
  EXPECT_EQ(headless::desktop().topWindow(), frame2);
}

TEST_F(Interaction, AHiddenFrameGetsTheFocusButIsActivatedOnlyWhenShown) {
  HWND client2;
  HWND hidden = makeFrame(&client2);
  HWND inner = make(client2, "inner", 9);
  WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
  const std::vector<HWND> zOrder = headless::desktop().zOrder();
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, inner));
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), inner);
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frame);
  EXPECT_EQ(headless::desktop().zOrder(), zOrder);  // the display was not asked to activate it
  WinSetWindowPos(hidden, HWND_TOP, 0, 0, 200, 100, SWP_SIZE | SWP_SHOW | SWP_ACTIVATE);
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), hidden);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), inner);  // where it was put
  EXPECT_EQ(headless::desktop().topWindow(), hidden);
}

TEST_F(Interaction, TheDisplaysFocusReportsActivateAndDeactivate) {
  headless::userFocus(frame, false);
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), NULLHANDLE);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), NULLHANDLE);
  headless::userFocus(frame, true);
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frame);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client);  // where it was
}

}  // namespace
}  // namespace pmtest
