// The scale our surfaces paint at, their buffers' sizes and their damage, without a compositor.
#include "surface_scale.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using pmx::wl::bufferArea;
using pmx::wl::clipToSurface;
using pmx::wl::fittingScale;
using pmx::wl::PelRect;
using pmx::wl::surfaceScale;

namespace {

TEST(SurfaceScale, TheLargestScaleOfTheOutputsShowingTheSurfaceOnNoneTheOneItHas) {
  struct Case {
    std::vector<int32_t> outputs;
    int32_t current, want;
  } cases[] = {
      {{}, 1, 1},  {{}, 2, 2},                          // on no output yet, or moved off every one: unchanged
      {{}, 0, 1},                                       // never below 1
      {{1}, 2, 1},                                      // moved to a scale-1 output: back to 1
      {{2}, 1, 2}, {{1, 3, 2}, 1, 3}, {{0, -4}, 2, 1},  // outputs that never said their scale count as 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.outputs) + " current " + std::to_string(c.current));
    EXPECT_EQ(surfaceScale(c.outputs, c.current), c.want);
  }
}

TEST(SurfaceScale, AScaleIsLoweredUntilItsBufferFitsOnePool) {
  struct Case {
    int32_t cx, cy, wanted, want;
  } cases[] = {
      {640, 480, 2, 2},
      {640, 480, 1, 1},
      {640, 480, 0, 1},
      // 4 * 16384 * 16384 * 2 * 2 bytes is past 2 GiB; at scale 1 it is 1 GiB.
      {16384, 16384, 2, 1},
      // 23170 is the largest square whose four bytes a pel fit: 2147395600 bytes.
      {1, 1, 23170, 23170},
      {1, 1, 23171, 23170},
      {1, 1, INT32_MAX, 23170},
      {32768, 32768, 1, 0},  // not even scale 1 fits
      {0, 0, 3, 3},          // a surface not sized yet counts as 1 x 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cx) + "x" + std::to_string(c.cy) + " at " + std::to_string(c.wanted));
    const int32_t got = fittingScale(c.cx, c.cy, c.wanted);
    EXPECT_EQ(got, c.want);
    if (got > 0) {
      const int64_t w = std::max(1, c.cx), h = std::max(1, c.cy);
      EXPECT_LE(w * got * 4 * h * got, int64_t(INT32_MAX));
    }
  }
}

TEST(SurfaceScale, RepaintedAreasAreCutToTheSurfaceThenScaledToBufferPels) {
  struct Case {
    PelRect area;
    int32_t scale;
    PelRect want;
  } cases[] = {
      {{10, 20, 30, 40}, 1, {10, 20, 30, 40}},
      {{10, 20, 30, 40}, 2, {20, 40, 60, 80}},
      {{10, 20, 30, 40}, 3, {30, 60, 90, 120}},
      // Partly outside a 200 x 100 surface: only the part inside, in whole logical pels.
      {{-5, -7, 20, 20}, 2, {0, 0, 30, 26}},
      {{190, 90, 50, 50}, 2, {380, 180, 20, 20}},
      {{0, 0, 200, 100}, 2, {0, 0, 400, 200}},
      // Sizes whose sum would overflow: cut, never wrapped.
      {{100, 50, INT32_MAX, INT32_MAX}, 2, {200, 100, 200, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.area.x) + "," + std::to_string(c.area.y) + " " + std::to_string(c.area.cx) + "x" +
                 std::to_string(c.area.cy) + " at " + std::to_string(c.scale));
    const PelRect got = bufferArea(clipToSurface(c.area, 200, 100), c.scale);
    EXPECT_EQ(got, c.want) << got.x << "," << got.y << " " << got.cx << "x" << got.cy;
  }
}

TEST(SurfaceScale, AreasOutsideTheSurfaceAreEmpty) {
  const PelRect outside[] = {{200, 0, 10, 10}, {0, 100, 10, 10}, {-10, 0, 10, 10}, {5, 5, 0, 10}, {5, 5, 10, -3}};
  for (const PelRect& r : outside) {
    SCOPED_TRACE(std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.cx) + "x" +
                 std::to_string(r.cy));
    EXPECT_TRUE(clipToSurface(r, 200, 100).empty());
  }
}

}  // namespace
