// Painting: parents first and bottom up, when the queue is empty, only what meets the invalid
// rectangle, and the paint context of a window.
#include <cairo.h>

#include "core/paint.h"

#include "interaction_fixture.h"

namespace pmtest {
namespace {

using W = Via;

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
