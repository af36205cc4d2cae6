// Frames minimised, maximised and restored, the state the display reports, the activation an
// owned window gives back when hidden, and points mapped between windows.
#include "interaction_fixture.h"

namespace pmtest {
namespace {

using W = Via;

TEST_F(Interaction, MinimisedFramesReportTheStateAndKeepTheirRectangle) {
  ASSERT_TRUE(WinSetWindowPos(frame, HWND_BOTTOM, 0, 0, 0, 0, SWP_MINIMIZE));
  SWP swp = pos(frame);
  EXPECT_EQ(swp.fl, ULONG(SWP_MINIMIZE));
  EXPECT_EQ(swp.x, 100);
  EXPECT_EQ(swp.cx, 600);
  EXPECT_EQ(swp.cy, 300);
  EXPECT_TRUE(log().recordsOf(WM_SIZE).empty());
  EXPECT_EQ(headless::topLevel(frame)->state, pmx::ShowState::Minimized);
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), NULLHANDLE);  // a minimised window is not active

  ASSERT_TRUE(WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_RESTORE | SWP_ZORDER));
  EXPECT_EQ(pos(frame).fl, 0u);
  EXPECT_EQ(headless::topLevel(frame)->state, pmx::ShowState::Normal);
}

TEST_F(Interaction, MaximiseFillsTheScreenAndRestoreGoesBack) {
  ASSERT_TRUE(WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_MAXIMIZE));
  SWP swp = pos(frame);
  EXPECT_EQ(swp.fl, ULONG(SWP_MAXIMIZE));
  EXPECT_EQ(swp.cx, 1024);
  EXPECT_EQ(swp.cy, 768);
  EXPECT_EQ(pos(client).cx, 1016);
  EXPECT_EQ(pos(client).cy, 743);
  // Minimised from maximised, restore gives the maximised window back; restore again the normal one.
  WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_MINIMIZE);
  WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_RESTORE);
  EXPECT_EQ(pos(frame).fl, ULONG(SWP_MAXIMIZE));
  WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_RESTORE);
  swp = pos(frame);
  EXPECT_EQ(swp.fl, 0u);
  EXPECT_EQ(swp.x, 100);
  EXPECT_EQ(swp.y, 100);
  EXPECT_EQ(swp.cx, 600);
  EXPECT_EQ(pos(client).cx, 592);
  auto sizes = log().recordsOf(WM_SIZE);
  ASSERT_EQ(sizes.size(), 4u);  // frame and client, to the screen and back
  EXPECT_EQ(LONGFROMMP(sizes[3].mp2), LONGFROMMP(MPFROM2SHORT(592, 275)));
}

TEST_F(Interaction, WhatTheDisplayReportsBecomesTheFramesState) {
  headless::userPlace(frame, 10, 20, 400, 250, pmx::ShowState::Normal);
  SWP swp = pos(frame);
  EXPECT_EQ(swp.x, 10);
  EXPECT_EQ(swp.cx, 400);
  EXPECT_TRUE(sequenceIs({{"frame", WM_SIZE, W::Sent}, {"client", WM_SIZE, W::Sent}, {"frame", WM_MOVE, W::Sent}},
                         {WM_SIZE, WM_MOVE}));
  headless::userPlace(frame, 0, 0, 0, 0, pmx::ShowState::Minimized);
  swp = pos(frame);
  EXPECT_EQ(swp.fl, ULONG(SWP_MINIMIZE));
  EXPECT_EQ(swp.cx, 400);  // the rectangle it will come back to
  headless::userPlace(frame, 0, 0, 0, 0, pmx::ShowState::Hidden);
  EXPECT_FALSE(WinIsWindowVisible(frame));
}

TEST_F(Interaction, HidingAnActiveOwnedWindowGivesTheActivationBackToItsOwner) {
  HWND dialog = make(HWND_DESKTOP, "dialog", 600, 0, 0, 100, 100, frame, 0);
  WinSetWindowPos(dialog, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ACTIVATE);
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), dialog);
  WinShowWindow(dialog, FALSE);
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frame);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client);
}

TEST_F(Interaction, MapWindowPointsGoesThroughTheDesktop) {
  POINTL pts[2] = {{0, 0}, {5, 6}};
  ASSERT_TRUE(WinMapWindowPoints(child, HWND_DESKTOP, pts, 2));
  EXPECT_EQ(pts[0].x, 100 + 4 + 10);
  EXPECT_EQ(pts[1].y, 100 + 4 + 20 + 6);
  ASSERT_TRUE(WinMapWindowPoints(HWND_DESKTOP, client, pts, 1));
  EXPECT_EQ(pts[0].x, 10);
  EXPECT_EQ(pts[0].y, 20);
  EXPECT_FALSE(WinMapWindowPoints(0x80FFFFFF, client, pts, 1));
  RECTL r;
  ASSERT_TRUE(WinQueryWindowRect(child, &r));
  EXPECT_EQ(r.xRight, 50);
  EXPECT_EQ(r.yTop, 30);
  EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), 1024);
  EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN), 768);
  EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXICON), 40);
}

}  // namespace
}  // namespace pmtest
