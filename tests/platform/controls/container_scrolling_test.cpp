// The container's vertical scroll bar on long lists: presses on the track below the painted thumb
// page down until the last row shows and then stay there, presses above it page back to the top,
// a press on the painted thumb pages nowhere; Page Down and End reach the last row too.
#include <cairo.h>

#include <cstdint>
#include <string>

#include "container_fixture.h"
#include "controls/container_paint.h"
#include "controls/paint_support.h"

using namespace pmx::controls;
using controls_test::ContainerFixture;

namespace {

constexpr int kWidth = 300;

struct Case {
  int rows;
  LONG height;
};

struct Span {
  LONG top = 0, bottom = 0;  // layout pels, bottom exclusive; top == bottom when nothing painted
};

class Scrolling : public ContainerFixture, public testing::WithParamInterface<Case> {
 protected:
  void SetUp() override { fill(GetParam().rows, GetParam().height); }
  void fill(int count, LONG cy) {
    cy_ = cy;
    geometry.setSize(kWidth, cy);
    detailsView(100);
    addRows(count);
    graphics.measure = controls_test::fixedMeasure;
    graphics.iconPixels = [](HPOINTER, ULONG*, ULONG*, const ULONG**) { return false; };
    graphics.drawText = [](cairo_t*, double, double, std::string_view) {};
  }
  // Where the thumb shows: the thumb-coloured pels down the middle of the vertical bar.
  Span paintedThumb() {
    const Box bar = geometry.layout().verticalScrollBar;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, cy_);
    cairo_t* cr = cairo_create(surface);
    paintContainer(cr, data, geometry, graphics, false);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const auto* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const LONG x = bar.x + bar.cx / 2;
    Span span{-1, -1};
    for (LONG y = bar.y; y < bar.bottom(); ++y) {
      const uint32_t pel = reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xFFFFFF;
      if (pel != 0x8C8C8C) continue;  // the thumb's grey
      if (span.top < 0) span.top = y;
      span.bottom = y + 1;
    }
    cairo_surface_destroy(surface);
    return span;
  }
  // A press on the bar at layout row `ly`; returns how far the view moved.
  LONG pressAt(LONG ly) {
    const Box bar = geometry.layout().verticalScrollBar;
    const LONG before = geometry.layout().scrollY;
    geometry.pageAt(bar.x + bar.cx / 2, cy_ - 1 - ly);
    return geometry.layout().scrollY - before;
  }
  bool lastRowShows() {
    const ContainerLayout& L = geometry.layout();
    const Box last = L.recordBox(L.shown.size() - 1);
    return last.y >= L.data.y && last.bottom() <= L.data.bottom();
  }

  Graphics graphics;
  LONG cy_ = 0;
};

// Thumbs of their proportional size and thumbs held at the 10-pel minimum, short and tall views.
INSTANTIATE_TEST_SUITE_P(Lists, Scrolling,
                         testing::Values(Case{999, 200}, Case{999, 377}, Case{1000, 61}, Case{250, 300}, Case{40, 120},
                                         Case{25, 400}),
                         [](const testing::TestParamInfo<Case>& info) {
                           return std::to_string(info.param.rows) + "rowsIn" + std::to_string(info.param.height);
                         });

TEST_P(Scrolling, TrackPressesReachTheLastRowAndStay) {
  const Case c = GetParam();
  const Box track = geometry.layout().verticalScrollBar;
  ASSERT_FALSE(track.empty());
  int presses = 0;
  for (Span thumb = paintedThumb(); thumb.bottom < track.bottom(); thumb = paintedThumb()) {
    ASSERT_GT(thumb.bottom, thumb.top) << "the thumb is painted";
    ASSERT_LT(++presses, c.rows) << "paging down never ends";
    EXPECT_EQ(pressAt((thumb.top + thumb.bottom) / 2), 0) << "a press on the thumb pages nowhere";
    ASSERT_GT(pressAt(thumb.bottom), 0) << "a press below the thumb pages down, at " << geometry.layout().scrollY;
  }
  EXPECT_EQ(geometry.layout().scrollY, geometry.layout().maxScrollY());
  EXPECT_TRUE(lastRowShows());
  EXPECT_EQ(pressAt(track.bottom() - 1), 0) << "the last pel of the track is the thumb's at the end";
  EXPECT_EQ(geometry.layout().scrollY, geometry.layout().maxScrollY());

  for (Span thumb = paintedThumb(); thumb.top > track.y; thumb = paintedThumb()) {
    ASSERT_LT(++presses, 2 * c.rows) << "paging up never ends";
    ASSERT_LT(pressAt(thumb.top - 1), 0) << "a press above the thumb pages up, at " << geometry.layout().scrollY;
  }
  EXPECT_EQ(geometry.layout().scrollY, 0);
}

TEST_P(Scrolling, PageDownAndEndReachTheLastRow) {
  const Case c = GetParam();
  selection.click(rec(0), 0);
  int presses = 0;
  while (selection.cursored() != rec(c.rows - 1)) {
    ASSERT_LT(++presses, c.rows) << "Page Down stopped at " << indexOf(selection.cursored());
    geometry.moveCursor(CursorMove::PageDown, 0);
  }
  EXPECT_TRUE(lastRowShows());
  geometry.moveCursor(CursorMove::PageDown, 0);
  EXPECT_EQ(selection.cursored(), rec(c.rows - 1));
  EXPECT_TRUE(lastRowShows());

  geometry.moveCursor(CursorMove::Home, 0);
  EXPECT_EQ(geometry.layout().scrollY, 0);
  geometry.moveCursor(CursorMove::End, 0);
  EXPECT_EQ(selection.cursored(), rec(c.rows - 1));
  EXPECT_EQ(geometry.layout().scrollY, geometry.layout().maxScrollY());
  EXPECT_TRUE(lastRowShows());
}

}  // namespace
