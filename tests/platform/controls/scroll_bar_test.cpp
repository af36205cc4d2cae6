// The controls' own vertical scroll bar: where the thumb sits, what a point hits, and where a
// dragged thumb scrolls to.
#include <gtest/gtest.h>

#include "controls/scroll_bar.h"

using namespace pmx::controls;

namespace {

// A 14 by 128 strip: two 14-pel arrow buttons and a 100-pel track.
const Box kStrip{50, 0, 14, 128};

TEST(ScrollBar, ThumbShowsTheVisiblePart) {
  struct Case {
    LONG total, visible, first;
    LONG thumbY, thumbCy;
  };
  const Case cases[] = {
      {20, 5, 0, 14, 25}, {20, 5, 15, 89, 25}, {20, 5, 30, 89, 25},  // first past the end is clamped
      {400, 4, 0, 14, 8},                                            // never thinner than 8 pels
      {5, 5, 0, 0, 0},                                               // fits: no thumb
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.total * 100 + c.first);
    const ScrollBarGeometry g = layoutScrollBar(kStrip, c.total, c.visible, c.first);
    EXPECT_EQ(g.up.cy, 14);
    EXPECT_EQ(g.track.cy, 100);
    EXPECT_EQ(g.thumb.y, c.thumbY);
    EXPECT_EQ(g.thumb.cy, c.thumbCy);
  }
}

TEST(ScrollBar, HitsAndThumbDragging) {
  const ScrollBarGeometry g = layoutScrollBar(kStrip, 20, 5, 6);  // thumb at 14 + 75 * 6 / 15 = 44
  ASSERT_EQ(g.thumb.y, 44);
  const struct {
    LONG x, y;
    ScrollHit hit;
  } hits[] = {{55, 3, ScrollHit::LineUp}, {55, 120, ScrollHit::LineDown}, {55, 20, ScrollHit::PageUp},
              {55, 50, ScrollHit::Thumb}, {55, 80, ScrollHit::PageDown},  {40, 50, ScrollHit::None}};
  for (const auto& h : hits) {
    SCOPED_TRACE(h.y);
    EXPECT_EQ(hitScrollBar(g, h.x, h.y), h.hit);
  }
  EXPECT_EQ(firstForThumb(g, 14), 0);
  EXPECT_EQ(firstForThumb(g, 44), 6);
  EXPECT_EQ(firstForThumb(g, 89), 15);
  EXPECT_EQ(firstForThumb(g, 300), 15);
  EXPECT_EQ(firstForThumb(g, -20), 0);
  EXPECT_EQ(hitScrollBar(layoutScrollBar(kStrip, 5, 5, 0), 55, 50), ScrollHit::None);
}

TEST(ScrollBar, ArrowsScrollAUnitAndTheTrackAPage) {
  const struct {
    ScrollHit hit;
    LONG rows, step;
  } cases[] = {
      {ScrollHit::LineUp, 5, -1},  {ScrollHit::LineDown, 5, 1}, {ScrollHit::PageUp, 5, -4},
      {ScrollHit::PageDown, 5, 4}, {ScrollHit::PageDown, 1, 1},  // a page is never less than one unit
      {ScrollHit::PageUp, 0, -1},  {ScrollHit::Thumb, 5, 0},    {ScrollHit::None, 5, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.hit) * 100 + c.rows);
    EXPECT_EQ(scrollStep(c.hit, c.rows), c.step);
  }
}

TEST(ScrollBar, DraggedThumbKeepsWhereThePointerTookIt) {
  const ScrollBarGeometry g = layoutScrollBar(kStrip, 20, 5, 6);  // thumb from 44 to 69
  ThumbDrag drag;
  EXPECT_FALSE(drag.active);
  drag.start(g, 54);  // 10 pels into the thumb
  EXPECT_TRUE(drag.active);
  EXPECT_EQ(drag.first(g, 54), 6);   // not moved: stays
  EXPECT_EQ(drag.first(g, 24), 0);   // the thumb's top at 14
  EXPECT_EQ(drag.first(g, 99), 15);  // the thumb's top at 89
}

}  // namespace
