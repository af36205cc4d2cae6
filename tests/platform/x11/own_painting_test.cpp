// Painting the core's windows: what shows, what an exposure repaints, and text in a sans font.
#include <cairo.h>

#include <algorithm>
#include <cstring>

#include "connection.h"
#include "core/core_state.h"
#include "core_fixture.h"
#include "test_client.h"

TEST_F(CoreOnX11Test, PaintingShowsAndExposeRepaintsTheExposedArea) {
  const HWND frame = createFrame("paint", 100, 100, 400, 300, kFrameFlags, nullptr);
  const xcb_window_t window = pmx::x11WindowOf(frame);
  xtest::Probe p;
  ASSERT_TRUE(p.waitUntil([&] { return p.wmState(window) == 1; }));
  ASSERT_TRUE(runUntil([&] { return clientLog().paints > 0 && p.pixel(window, 50, 50) == 0xFF0000; }));
  EXPECT_EQ(p.pixel(window, 0, 0), 0xFF0000u);
  int x, y, w, h;
  ASSERT_TRUE(p.geometry(window, &x, &y, &w, &h));
  ASSERT_TRUE(settleWithWindowManager());  // the exposures of the map first: they repaint the whole window

  // Nothing is kept in memory to show again: covering a part of the window and uncovering it
  // has the core paint that part again, and only that part (the client now paints magenta,
  // unasked: where it repaints, magenta shows).
  const int paints = clientLog().paints;
  clientLog().blue = 1;
  const xcb_window_t cover = p.createWindow(true);
  const uint32_t values[] = {uint32_t(x + 20), uint32_t(y + 30), 40, 50};
  xcb_configure_window(p.connection(), cover,
                       XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                       values);
  p.destroyWindow(cover);
  EXPECT_TRUE(runUntil([&] { return p.pixel(window, 40, 55) == 0xFF00FF; }));
  EXPECT_GT(clientLog().paints, paints);
  EXPECT_EQ(p.pixel(window, 20, 30), 0xFF00FFu);
  EXPECT_EQ(p.pixel(window, 59, 79), 0xFF00FFu);
  EXPECT_EQ(p.pixel(window, 19, 55), 0xFF0000u) << "left of the exposed area";
  EXPECT_EQ(p.pixel(window, 60, 55), 0xFF0000u) << "right of it";
  EXPECT_EQ(p.pixel(window, 40, 29), 0xFF0000u) << "above it";
  EXPECT_EQ(p.pixel(window, 40, 80), 0xFF0000u) << "below it";

  // A repaint the program asks for shows the new colour.
  clientLog().red = 0;
  clientLog().blue = 1;
  WinInvalidateRect(frame, nullptr, TRUE);
  EXPECT_TRUE(runUntil([&] { return p.pixel(window, 50, 50) == 0x0000FF; }));

  // A repaint of a small area: what the core repainted is sent, in one request, and shows; the
  // rest stays as it was.
  clientLog().greenSquare = true;
  const HWND client = WinWindowFromID(frame, FID_CLIENT);
  SWP swp{};
  WinQueryWindowPos(client, &swp);
  const RECTL corner{0, swp.cy - 40, 40, swp.cy};  // the client's top-left corner
  ASSERT_TRUE(settleWithWindowManager());          // the exposures of the uncovering may still come in pieces
  const int before = clientLog().paints;
  const uint64_t requests = pmx::x11RequestCount();
  WinInvalidateRect(client, &corner, TRUE);
  EXPECT_TRUE(runUntil([&] { return p.pixel(window, 7, 7) == 0x00FF00; }));
  EXPECT_GT(clientLog().paints, before);
  EXPECT_EQ(pmx::x11RequestCount(), requests + 1) << "one PutImage of the repainted area";
  EXPECT_EQ(p.pixel(window, 4, 7), 0x0000FFu);
  EXPECT_EQ(p.pixel(window, 11, 11), 0x0000FFu);
  EXPECT_EQ(p.pixel(window, w - 1, h - 1), 0x0000FFu);

  // The same title again changes nothing on the screen: no repaint, nothing sent.
  CHAR title[32] = {};
  WinQueryWindowText(frame, sizeof title, title);
  const uint64_t quiet = pmx::x11RequestCount();
  WinSetWindowText(frame, title);
  EXPECT_FALSE(pmx::core::paintPending());
  EXPECT_EQ(pmx::x11RequestCount(), quiet);
}

// A repaint narrower than the window but too large for one small copy: every row of it reaches
// the window, in its place, and the column beside it is left as it was.
TEST_F(CoreOnX11Test, ALargeRepaintNarrowerThanTheWindowArrivesWhole) {
  const HWND frame = createFrame("strips", 100, 100, 400, 300, kFrameFlags, nullptr);
  const xcb_window_t window = pmx::x11WindowOf(frame);
  xtest::Probe p;
  ASSERT_TRUE(p.waitUntil([&] { return p.wmState(window) == 1; }));
  ASSERT_TRUE(runUntil([&] { return p.pixel(window, 50, 50) == 0xFF0000; }));
  int x, y, w, h;
  ASSERT_TRUE(p.geometry(window, &x, &y, &w, &h));
  ASSERT_GT(w, 100);
  ASSERT_GT(h, 200);
  ASSERT_TRUE(settleWithWindowManager());  // the exposures of the map first: they repaint the whole window

  clientLog().red = 0;
  clientLog().blue = 1;
  const HWND client = WinWindowFromID(frame, FID_CLIENT);
  SWP swp{};
  WinQueryWindowPos(client, &swp);
  const RECTL allButLeftColumn{1, 0, swp.cx, swp.cy};
  WinInvalidateRect(client, &allButLeftColumn, TRUE);
  ASSERT_TRUE(runUntil([&] { return p.pixel(window, w - 1, h - 1) == 0x0000FF; }));
  for (const int row : {0, 1, 40, 41, 42, h / 2, h - 2, h - 1}) {
    SCOPED_TRACE(row);
    EXPECT_EQ(p.pixel(window, 1, row), 0x0000FFu);
    EXPECT_EQ(p.pixel(window, w / 2, row), 0x0000FFu);
    EXPECT_EQ(p.pixel(window, w - 1, row), 0x0000FFu);
    EXPECT_EQ(p.pixel(window, 0, row), 0xFF0000u) << "outside the repainted area";
  }
}

TEST_F(CoreOnX11Test, TextIsMeasuredAndDrawnWithASansFont) {
  const pmx::TextExtent empty = pmx::driver().measureTextInFont({}, "");
  const pmx::TextExtent one = pmx::driver().measureTextInFont({}, "W");
  const pmx::TextExtent two = pmx::driver().measureTextInFont({}, "WW");
  EXPECT_EQ(empty.width, 0);
  EXPECT_GT(one.width, 3);
  EXPECT_GT(two.width, one.width);
  EXPECT_GE(one.height, 10);
  EXPECT_LE(one.height, 20);
  EXPECT_GT(one.ascent, 0);
  EXPECT_LT(one.ascent, one.height);
  EXPECT_EQ(pmx::driver().measureTextInFont({}, "é").height, one.height);

  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 60, 20);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  pmx::driver().drawTextInFont(cr, {}, 0, 0, "Wg");
  cairo_destroy(cr);
  cairo_surface_flush(s);
  int dark = 0;
  const unsigned char* data = cairo_image_surface_get_data(s);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 60; ++x)
      if (data[y * cairo_image_surface_get_stride(s) + x * 4 + 1] < 128) {
        ++dark;
        EXPECT_LT(x, one.width * 3) << "ink stays within the measured width";
      }
  EXPECT_GT(dark, 10);
  cairo_surface_destroy(s);
}
