// Placement states, focus and activation, mouse and keys, and painting.
#include <cairo.h>

#include "core/paint.h"
#include "core_fixture.h"

namespace pmtest {
namespace {

using W = Via;

class Interaction : public CoreTest {
 protected:
  // A shown, active frame 600x300 at (100, 100) with a logged client and a child at
  // (10, 20) 50x30 in the client, owned by the frame like the program's container.
  void SetUp() override {
    CoreTest::SetUp();
    frame = makeFrame(&client);
    log().fallback(frame, WinSubclassWindow(frame, loggingProc));
    ASSERT_TRUE(WinSetWindowPos(frame, HWND_TOP, 100, 100, 600, 300, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE));
    child = make(client, "child", 502, 10, 20, 50, 30, frame);
    pump(hab);
    log().clear();
  }
  SWP pos(HWND h) {
    SWP swp{};
    WinQueryWindowPos(h, &swp);
    return swp;
  }
  HWND frame = NULLHANDLE, client = NULLHANDLE, child = NULLHANDLE;
};

// ---- Placement states ------------------------------------------------------------------------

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

// ---- Focus and activation --------------------------------------------------------------------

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

// ---- Mouse -----------------------------------------------------------------------------------

TEST_F(Interaction, ButtonsGoToTheDeepestWindowInItsOwnCoordinatesAndGiveItTheFocus) {
  // Frame coordinates: client at (4, 4), child at (10, 20) in it.
  headless::click(frame, 4 + 10 + 5, 4 + 20 + 7);
  pump(hab);
  EXPECT_TRUE(sequenceIs({{"child", WM_BUTTON1DOWN, W::Posted}, {"child", WM_BUTTON1UP, W::Posted}},
                         {WM_BUTTON1DOWN, WM_BUTTON1UP}));
  auto down = log().recordsOf(WM_BUTTON1DOWN)[0];
  EXPECT_EQ(SHORT1FROMMP(down.mp1), 5);
  EXPECT_EQ(SHORT2FROMMP(down.mp1), 7);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), child);
}

TEST_F(Interaction, TheWindowPressedKeepsTheMouseUntilRelease) {
  headless::mouse(frame, pmx::MouseAction::Down, 1, 20, 30);
  headless::mouse(frame, pmx::MouseAction::Move, 1, 300, 200);  // far outside the child
  headless::mouse(frame, pmx::MouseAction::Up, 1, 300, 200);
  headless::mouse(frame, pmx::MouseAction::Move, 1, 300, 200);
  pump(hab);
  EXPECT_TRUE(sequenceIs({{"child", WM_BUTTON1DOWN, W::Posted},
                          {"child", WM_MOUSEMOVE, W::Posted},
                          {"child", WM_BUTTON1UP, W::Posted},
                          {"client", WM_MOUSEMOVE, W::Posted}},
                         {WM_BUTTON1DOWN, WM_BUTTON1UP, WM_MOUSEMOVE}));
  EXPECT_EQ(static_cast<SHORT>(SHORT1FROMMP(log().recordsOf(WM_MOUSEMOVE)[0].mp1)), 300 - 14);
}

TEST_F(Interaction, DisabledWindowsGetNoButtons) {
  WinEnableWindow(child, FALSE);
  headless::click(frame, 20, 30);
  pump(hab);
  EXPECT_TRUE(log().recordsOf(WM_BUTTON1DOWN).empty());
  EXPECT_NE(WinQueryFocus(HWND_DESKTOP), child);
}

TEST_F(Interaction, ASecondPressSoonAfterIsADoubleClick) {
  headless::click(frame, 20, 30);
  headless::jumpClock(200);
  headless::click(frame, 21, 30);
  headless::jumpClock(600);
  headless::click(frame, 21, 30);
  pump(hab);
  EXPECT_TRUE(sequenceIs({{"child", WM_BUTTON1DOWN, W::Posted},
                          {"child", WM_BUTTON1DBLCLK, W::Posted},
                          {"child", WM_BUTTON1DOWN, W::Posted}},
                         {WM_BUTTON1DOWN, WM_BUTTON1DBLCLK}));
}

// WinSetCapture: one window gets every mouse message, from the program's other windows and from
// anywhere on the screen (the display's pointer is held for its top-level window), in its own
// coordinates, and no press moves the focus; until it is released or destroyed.
TEST_F(Interaction, ACaptureGetsEveryMouseMessageAndHoldsTheDisplaysPointerUntilReleased) {
  const HWND other = make(HWND_DESKTOP, "other", 7, 800, 500, 150, 100);
  ASSERT_TRUE(headless::topLevel(other));
  WinSetFocus(HWND_DESKTOP, client);
  log().clear();
  ASSERT_TRUE(WinSetCapture(HWND_DESKTOP, child));
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), child);
  EXPECT_EQ(headless::pointerGrab(), frame) << "the display's pointer is held for the top-level window";

  // The child's origin on the desktop: frame (100, 100), client (4, 4) in it, child (10, 20).
  const LONG ox = 114, oy = 124;
  headless::click(other, 10, 10);
  headless::jumpClock(600);
  headless::clickOutside(50, 60);  // another program's window, or the bare desktop
  pump(hab);
  EXPECT_TRUE(sequenceIs({{"child", WM_BUTTON1DOWN, W::Posted},
                          {"child", WM_BUTTON1UP, W::Posted},
                          {"child", WM_BUTTON1DOWN, W::Posted},
                          {"child", WM_BUTTON1UP, W::Posted}},
                         {WM_BUTTON1DOWN, WM_BUTTON1UP}));
  const auto downs = log().recordsOf(WM_BUTTON1DOWN);
  ASSERT_EQ(downs.size(), 2u);
  EXPECT_EQ(static_cast<SHORT>(SHORT1FROMMP(downs[0].mp1)), 810 - ox);
  EXPECT_EQ(static_cast<SHORT>(SHORT2FROMMP(downs[0].mp1)), 510 - oy);
  EXPECT_EQ(static_cast<SHORT>(SHORT1FROMMP(downs[1].mp1)), 50 - ox);
  EXPECT_EQ(static_cast<SHORT>(SHORT2FROMMP(downs[1].mp1)), 60 - oy);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client) << "the capturing window decides what a press means";

  // A press that went to the capture keeps the mouse until release, captured or not.
  log().clear();
  headless::mouse(other, pmx::MouseAction::Down, 1, 20, 20);
  ASSERT_TRUE(WinSetCapture(HWND_DESKTOP, NULLHANDLE));
  EXPECT_EQ(headless::pointerGrab(), NULLHANDLE);
  headless::mouse(other, pmx::MouseAction::Up, 1, 20, 20);
  headless::jumpClock(600);
  // Released: each window has its own clicks again, and a click elsewhere is another program's.
  headless::clickOutside(50, 60);
  headless::click(other, 20, 20);
  pump(hab);
  EXPECT_TRUE(sequenceIs({{"child", WM_BUTTON1DOWN, W::Posted},
                          {"child", WM_BUTTON1UP, W::Posted},
                          {"other", WM_BUTTON1DOWN, W::Posted},
                          {"other", WM_BUTTON1UP, W::Posted}},
                         {WM_BUTTON1DOWN, WM_BUTTON1UP}));
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);
}

TEST_F(Interaction, ACaptureEndsWithItsWindowAndStandsWhenTheDisplayRefusesThePointer) {
  EXPECT_FALSE(WinSetCapture(HWND_DESKTOP, 0x80001234)) << "no such window";
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);
  ASSERT_TRUE(WinSetCapture(HWND_DESKTOP, child));
  WinDestroyWindow(child);
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);
  EXPECT_EQ(headless::pointerGrab(), NULLHANDLE) << "the display's pointer goes with the window";

  // Another client holds the pointer: the program's own windows are captured all the same, and a
  // click elsewhere stays with the other program.
  const HWND other = make(HWND_DESKTOP, "other", 7, 800, 500, 150, 100);
  headless::holdPointerElsewhere(true);
  log().clear();
  ASSERT_TRUE(WinSetCapture(HWND_DESKTOP, client));
  EXPECT_EQ(headless::pointerGrab(), NULLHANDLE);
  headless::clickOutside(50, 60);
  headless::click(other, 10, 10);
  pump(hab);
  EXPECT_TRUE(sequenceIs({{"client", WM_BUTTON1DOWN, W::Posted}, {"client", WM_BUTTON1UP, W::Posted}},
                         {WM_BUTTON1DOWN, WM_BUTTON1UP}));
  WinSetCapture(HWND_DESKTOP, NULLHANDLE);
  headless::holdPointerElsewhere(false);
}

// ---- Keys ------------------------------------------------------------------------------------

// A control passes a key it does not want to its owner, the frame; the frame hands it to its
// client. The client sees it once.
TEST_F(Interaction, KeysAControlPassesOnReachTheClientOnce) {
  WinSetFocus(HWND_DESKTOP, child);
  log().clear();
  headless::pressKey(VK_ENTER, 0, 28);
  pump(hab);
  EXPECT_TRUE(sequenceIs({{"child", WM_CHAR, W::Posted},
                          {"frame", WM_CHAR, W::Sent},
                          {"client", WM_CHAR, W::Sent},
                          {"child", WM_CHAR, W::Posted},
                          {"frame", WM_CHAR, W::Sent},
                          {"client", WM_CHAR, W::Sent}},
                         {WM_CHAR}));
  auto down = log().recordsOf(WM_CHAR)[0];
  EXPECT_EQ(SHORT1FROMMP(down.mp1), KC_VIRTUALKEY | KC_SCANCODE);
  EXPECT_EQ(CHAR4FROMMP(down.mp1), 28);
  EXPECT_EQ(CHAR3FROMMP(down.mp1), 1);
  EXPECT_EQ(SHORT2FROMMP(down.mp2), VK_ENTER);
  EXPECT_TRUE(SHORT1FROMMP(log().recordsOf(WM_CHAR)[3].mp1) & KC_KEYUP);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), child);
}

TEST_F(Interaction, KeysOfTheClientItselfAreNotHandedBackToIt) {
  WinSetFocus(HWND_DESKTOP, client);
  log().clear();
  headless::pressKey(0, 'a');
  pump(hab);
  EXPECT_TRUE(sequenceIs({{"client", WM_CHAR, W::Posted},
                          {"frame", WM_CHAR, W::Sent},
                          {"client", WM_CHAR, W::Posted},
                          {"frame", WM_CHAR, W::Sent}},
                         {WM_CHAR}));
}

TEST_F(Interaction, TheCloseButtonPostsCloseToTheFrame) {
  headless::requestClose(frame);
  pump(hab);
  EXPECT_TRUE(sequenceIs({{"frame", WM_CLOSE, W::Posted}, {"client", WM_CLOSE, W::Sent}}, {WM_CLOSE}));
}

// ---- Painting --------------------------------------------------------------------------------

TEST_F(Interaction, PaintingGoesParentFirstBottomUpAndSkipsHiddenWindows) {
  make(client, "upper", 503, 0, 0, 5, 5, frame);
  make(client, "hidden", 504, 0, 0, 5, 5, frame, 0);
  const int paintsBefore = headless::topLevel(frame)->paints;
  log().clear();
  WinInvalidateRect(frame, nullptr, TRUE);
  ASSERT_TRUE(WinUpdateWindow(frame));
  EXPECT_TRUE(sequenceIs({{"frame", WM_PAINT, W::Sent},
                          {"client", WM_PAINT, W::Sent},
                          {"child", WM_PAINT, W::Sent},
                          {"upper", WM_PAINT, W::Sent}},
                         {WM_PAINT}));
  EXPECT_EQ(headless::topLevel(frame)->paints, paintsBefore + 1);
  log().clear();
  ASSERT_TRUE(WinUpdateWindow(frame));  // nothing invalid: nothing painted
  EXPECT_TRUE(log().recordsOf(WM_PAINT).empty());
}

TEST_F(Interaction, InvalidWindowsArePaintedWhenTheQueueIsEmpty) {
  WinPostMsg(client, WM_USER, MPVOID, MPVOID);
  WinInvalidateRect(child, nullptr, FALSE);
  WinStartTimer(hab, client, 1, 10);
  QMSG q;
  ASSERT_TRUE(WinGetMsg(hab, &q, NULLHANDLE, 0, 0));
  EXPECT_EQ(q.msg, ULONG(WM_USER));
  EXPECT_TRUE(log().recordsOf(WM_PAINT).empty());  // posted messages first
  ASSERT_TRUE(WinGetMsg(hab, &q, NULLHANDLE, 0, 0));
  EXPECT_EQ(q.msg, ULONG(WM_TIMER));
  EXPECT_FALSE(log().recordsOf(WM_PAINT).empty());  // painted before waiting for the timer
}

TEST_F(Interaction, OnlyWindowsMeetingTheInvalidRectangleArePaintedAndExposeRepaintsAll) {
  WinUpdateWindow(frame);
  log().clear();
  RECTL farRight{500, 0, 590, 270};  // client coordinates, away from the child
  WinInvalidateRect(client, &farRight, FALSE);
  WinUpdateWindow(frame);
  EXPECT_TRUE(sequenceIs({{"frame", WM_PAINT, W::Sent}, {"client", WM_PAINT, W::Sent}}, {WM_PAINT}));
  log().clear();
  // The whole surface and beyond: what lies outside the window is dropped.
  headless::runOnProgram([this] { pmx::deliverExpose(frame, -10, -10, 10000, 10000); });
  WinUpdateWindow(frame);
  EXPECT_TRUE(sequenceIs({{"frame", WM_PAINT, W::Sent}, {"client", WM_PAINT, W::Sent}, {"child", WM_PAINT, W::Sent}},
                         {WM_PAINT}));
}

RECTL g_childPaintRect;
MRESULT EXPENTRY redPaint(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_PAINT) {
    HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &g_childPaintRect);
    cairo_t* cr = pmx::paintContext(hps);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_rectangle(cr, 0, 0, 1, 1);  // the window's top-left pel
    cairo_fill(cr);
    WinEndPaint(hps);
    EXPECT_EQ(pmx::paintContext(hps), nullptr);
    return nullptr;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

uint32_t pixel(cairo_surface_t* s, int x, int y) {
  cairo_surface_flush(s);
  auto* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s));
  return row[x] & 0xFFFFFF;
}

// The context of a window has its origin at the window's top-left corner and is clipped to it.
TEST_F(Interaction, PaintContextIsTheWindowsOwnTopLeftOriginClippedToIt) {
  WinSubclassWindow(child, redPaint);
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 592, 275);  // inside the frame
  cairo_t* cr = cairo_create(s);
  pmx::paintTopLevel(frame, cr);
  // Child top-left on the surface: x = 4 + 10 - 4 = 10; y = (300 - 21) - (4 + 20 + 30) = 225.
  EXPECT_EQ(pixel(s, 10, 225), 0x0000FFu);
  EXPECT_EQ(pixel(s, 11, 225), 0xFF0000u);
  EXPECT_EQ(pixel(s, 59, 254), 0xFF0000u);
  EXPECT_EQ(pixel(s, 60, 254), 0xFFFFFFu);  // the client's default painting
  EXPECT_EQ(pixel(s, 10, 224), 0xFFFFFFu);
  EXPECT_EQ(pixel(s, 10, 255), 0xFFFFFFu);
  EXPECT_EQ(g_childPaintRect.xLeft, 0);
  EXPECT_EQ(g_childPaintRect.xRight, 50);
  EXPECT_EQ(g_childPaintRect.yTop, 30);
  cairo_destroy(cr);
  cairo_surface_destroy(s);
}

TEST_F(Interaction, BeginPaintOutsidePaintingDrawsNowhereAndRepaintsLater) {
  RECTL r;
  HPS hps = WinBeginPaint(child, NULLHANDLE, &r);
  ASSERT_NE(hps, NULLHANDLE);
  cairo_t* cr = pmx::paintContext(hps);
  ASSERT_NE(cr, nullptr);
  cairo_paint(cr);  // harmless
  EXPECT_TRUE(WinEndPaint(hps));
  EXPECT_FALSE(WinEndPaint(hps));
  EXPECT_EQ(pmx::paintContext(hps), nullptr);
  log().clear();
  WinUpdateWindow(frame);
  EXPECT_FALSE(log().recordsOf(WM_PAINT).empty());
}

}  // namespace
}  // namespace pmtest
