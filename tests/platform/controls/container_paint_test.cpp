// The container's painting keeps each title inside its row: a title whose glyphs reach far
// above and below its line (stacked combining marks) must not paint over the rows around it.
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "container_fixture.h"
#include "controls/container_paint.h"
#include "controls/paint_support.h"

using namespace pmx::controls;
using controls_test::ContainerFixture;

namespace {

constexpr int kWidth = 300, kHeight = 240;
constexpr uint32_t kOpaqueBlack = 0xFF000000;

class ContainerPaint : public ContainerFixture {
 protected:
  void SetUp() override {
    geometry.setSize(kWidth, kHeight);
    addRows(6);
    // Row 2's title: drawn by the fake below as ink 120 pels above and below its line.
    PSZ tall = keep("tall");
    rows[2]->title = tall;
    rows[2]->core.pszIcon = rows[2]->core.pszName = rows[2]->core.pszText = tall;
    graphics.measure = controls_test::fixedMeasure;
    graphics.iconPixels = [](HPOINTER, ULONG*, ULONG*, const ULONG**) { return false; };
    graphics.drawText = [this](cairo_t* cr, double x, double y, std::string_view text) {
      if (text != "tall") return;
      drawnAt = y;
      cairo_rectangle(cr, x, y - 120, 40, 240 + controls_test::kLineHeight);
      cairo_fill(cr);
    };
  }

  // Paints into a fresh image and returns the rows (top, bottom) that hold black pixels.
  std::pair<int, int> paintAndFindInk() {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    paintContainer(cr, data, geometry, graphics, false);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const auto* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    int top = kHeight, bottom = -1;
    for (int y = 0; y < kHeight; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
      for (int x = 0; x < kWidth; ++x)
        if (row[x] == kOpaqueBlack) top = std::min(top, y), bottom = std::max(bottom, y + 1);
    }
    cairo_surface_destroy(surface);
    return {top, bottom};
  }

  Graphics graphics;
  double drawnAt = -1;
};

TEST_F(ContainerPaint, TallTitlesStayInTheirRowInEveryView) {
  struct Case {
    const char* what;
    ULONG attributes;
  } const cases[] = {
      {"details", CV_DETAIL},
      {"name", CV_NAME | CV_FLOW},
      {"text", CV_TEXT},
      {"icon", CV_ICON},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.attributes == CV_DETAIL) {
      detailsView(-1);
    } else {
      CNRINFO info{};
      info.flWindowAttr = c.attributes;
      info.slBitmapOrIcon = SIZEL{40, 40};
      data.setInfo(&info, CMA_FLWINDOWATTR | CMA_SLBITMAPORICON);
    }
    drawnAt = -1;
    const auto [top, bottom] = paintAndFindInk();
    ASSERT_GE(drawnAt, 0) << "the tall title was drawn";
    ASSERT_LT(top, bottom) << "and left ink";
    // The band it may cover: its row, or in the icon view its text line.
    const ContainerLayout& L = geometry.layout();
    LONG bandTop, bandBottom;
    if (c.attributes == CV_ICON) {
      bandTop = LONG(drawnAt);
      bandBottom = bandTop + L.lineHeight;
    } else {
      const Box row = L.recordBox(2);
      bandTop = row.y;
      bandBottom = row.bottom();
    }
    EXPECT_GE(top, bandTop);
    EXPECT_LE(bottom, bandBottom);
  }
}

}  // namespace
