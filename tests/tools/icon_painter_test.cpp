// The icon the exporter draws for the icon theme is the program's frame icon: drawn at the
// frame icon's own 40 pels, it matches the program's pel-filled picture everywhere but the
// antialiased edges of the panel's rounded corners; and at every other size it is drawn, not
// scaled, so a 256-pel icon has sharp edges where the 40-pel grid has them.
#include <gtest/gtest.h>

#include <vector>

#include "icon_painter.h"
#include "resource_table.h"

namespace {

std::vector<ULONG> paintAt(int size) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  paintFrameIcon(cr, size);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  std::vector<ULONG> pixels(size_t(size) * size);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < size; y++) {
    for (int x = 0; x < size; x++)
      pixels[size_t(y) * size + x] = reinterpret_cast<const uint32_t*>(data + y * stride)[x];
  }
  cairo_surface_destroy(surface);
  return pixels;
}

// Whether pel (x, y) of the 40-pel grid lies in one of the panel's corner squares (the panel
// spans 2..38 with a radius of 6).
bool inPanelCorner(int x, int y) {
  const bool left = x >= 2 && x < 8, right = x >= 32 && x < 38;
  const bool top = y >= 2 && y < 8, bottom = y >= 32 && y < 38;
  return (left || right) && (top || bottom);
}

TEST(IconPainterTest, AtFortyPelsItIsTheFrameIconBarTheRoundedCorners) {
  static ULONG frame[FRAME_ICON_SIZE * FRAME_ICON_SIZE];
  drawFrameIcon(frame);
  const std::vector<ULONG> painted = paintAt(FRAME_ICON_SIZE);
  int same = 0;
  for (int y = 0; y < FRAME_ICON_SIZE; y++) {
    for (int x = 0; x < FRAME_ICON_SIZE; x++) {
      const ULONG want = frame[y * FRAME_ICON_SIZE + x], got = painted[size_t(y) * FRAME_ICON_SIZE + x];
      if (inPanelCorner(x, y)) continue;
      EXPECT_EQ(want, got) << "pel " << x << "," << y;
      same += want == got;
    }
  }
  EXPECT_EQ(same, FRAME_ICON_SIZE * FRAME_ICON_SIZE - 4 * 36);
}

TEST(IconPainterTest, LargerSizesAreDrawnSharpNotScaled) {
  // At 256 pels one grid pel is 6.4 pels: the selected row's bar spans grid rows 19..28, i.e.
  // pels 121.6..179.2. A pel wholly inside it has the bar's colour; the pels just outside have the
  // panel's, with no blur between them beyond the one pel each edge cuts through.
  const std::vector<ULONG> big = paintAt(256);
  const int x = 128;
  EXPECT_EQ(big[122 * 256 + x], 0xFF3D7BD9u);
  EXPECT_EQ(big[178 * 256 + x], 0xFF3D7BD9u);
  EXPECT_NE(big[121 * 256 + x], 0xFF3D7BD9u);  // the edge pel, partly covered
  EXPECT_EQ(big[120 * 256 + x], 0xFF2B3A55u);  // the panel
  EXPECT_EQ(big[180 * 256 + x], 0xFF2B3A55u);
  // Outside the panel's rounded corner the icon is transparent.
  EXPECT_EQ(big[0], 0u);
  EXPECT_EQ(big[14 * 256 + 14], 0u);
}

}  // namespace
