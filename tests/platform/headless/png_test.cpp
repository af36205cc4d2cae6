// Pictures of top-level windows: decorations from the driver, the inside painted by the core.
#include <cairo.h>

#include <cstdio>

#include "core/paint.h"
#include "core_fixture.h"

namespace pmtest {
namespace {

MRESULT EXPENTRY bluePaint(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg != WM_PAINT) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  RECTL r;
  HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &r);
  cairo_t* cr = pmx::paintContext(hps);
  cairo_set_source_rgb(cr, 0, 0, 1);
  cairo_paint(cr);
  WinEndPaint(hps);
  return nullptr;
}

uint32_t pixel(cairo_surface_t* s, int x, int y) {
  auto* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s));
  return row[x] & 0xFFFFFF;
}

class Png : public CoreTest {};

TEST_F(Png, AFrameIsWrittenWithTitleBarBorderAndItsPaintedClient) {
  HWND client;
  HWND frame = makeFrame(&client);
  WinSetWindowText(frame, "Porlen");
  WinSetWindowPos(frame, HWND_TOP, 0, 0, 200, 100, SWP_SIZE | SWP_SHOW | SWP_ACTIVATE);
  HWND child = make(client, "child", 5, 20, 10, 30, 20);
  WinSubclassWindow(child, bluePaint);
  const std::string path = testing::TempDir() + "/frame.png";
  ASSERT_TRUE(headless::writePng(frame, path));

  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
  cairo_surface_flush(s);
  EXPECT_EQ(cairo_image_surface_get_width(s), 200);
  EXPECT_EQ(cairo_image_surface_get_height(s), 100);
  // The client is white; the child blue at x 4+20.., y from the top 100-4-10-20 = 66.
  EXPECT_EQ(pixel(s, 100, 50), 0xFFFFFFu);
  EXPECT_EQ(pixel(s, 24, 66), 0x0000FFu);
  EXPECT_EQ(pixel(s, 53, 85), 0x0000FFu);
  EXPECT_EQ(pixel(s, 54, 85), 0xFFFFFFu);
  // Border and title bar are neither, and the title left white pels in the bar.
  EXPECT_NE(pixel(s, 1, 50), 0xFFFFFFu);
  const uint32_t bar = pixel(s, 190, 10);
  EXPECT_NE(bar, 0xFFFFFFu);
  int lit = 0;
  for (int y = 4; y < 21; ++y)
    for (int x = 4; x < 100; ++x)
      if (pixel(s, x, y) != bar) ++lit;
  EXPECT_GT(lit, 20);
  cairo_surface_destroy(s);
  std::remove(path.c_str());
}

TEST_F(Png, NothingIsWrittenForWhatIsNotAnOwnTopLevelWindow) {
  HWND client;
  HWND frame = makeFrame(&client);  // never sized: nothing to draw
  EXPECT_FALSE(headless::writePng(frame, testing::TempDir() + "/empty.png"));
  EXPECT_FALSE(headless::writePng(client, testing::TempDir() + "/client.png"));
  EXPECT_FALSE(headless::writePng(0x80ABCDEF, testing::TempDir() + "/stale.png"));
  WinSetWindowPos(frame, HWND_TOP, 0, 0, 50, 50, SWP_SIZE);
  EXPECT_FALSE(headless::writePng(frame, "/nonexistent-dir/x.png"));
}

}  // namespace
}  // namespace pmtest
