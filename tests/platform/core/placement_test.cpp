// A frame cannot be placed where the user can no longer see or grab it: whatever place and size
// a program asks for (one read from a damaged file), the frame keeps its decoration and a
// minimum client area, and its title bar stays on the screen with some width of it.
#include <algorithm>
#include <vector>

#include "core_fixture.h"

namespace {

using pmtest::CoreTest;
using pmx::kMinTopLevelClientCx;
using pmx::kMinTopLevelClientCy;

class FramePlacement : public CoreTest {};

constexpr LONG kScreenCx = 1024, kScreenCy = 768;
// The headless decoration: 4-pel borders, a 21-pel top (title bar and border).
constexpr LONG kLeft = 4, kRight = 4, kTop = 21, kBottom = 4;

TEST_F(FramePlacement, AnUnusablePlaceGivesAFrameThatCanBeSeenAndMoved) {
  struct Case {
    const char* what;
    LONG x, y, cx, cy;
  } const cases[] = {
      {"nothing at all (an empty file)", 0, 0, 0, 0},
      {"one pel wide", 100, 100, 1, 400},
      {"one pel tall", 100, 100, 400, 1},
      {"far right and above the screen", 60000, 60000, 300, 200},
      {"far left and below", -60000, -60000, 300, 200},
      {"title bar above the screen's top", 100, 700, 300, 200},
      {"title bar below the screen's bottom", 100, -190, 300, 200},
      {"all but a pel off the left edge", -299, 100, 300, 200},
      {"larger than the screen, off to the right", 900, 0, 5000, 5000},
      {"the most negative", LONG(0x80000000), LONG(0x80000000), -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND client;
    const HWND frame = makeFrame(&client);
    ASSERT_TRUE(WinSetWindowPos(frame, HWND_TOP, c.x, c.y, c.cx, c.cy, SWP_SIZE | SWP_MOVE | SWP_SHOW));
    SWP swp;
    ASSERT_TRUE(WinQueryWindowPos(frame, &swp));
    // Big enough for its decoration and a client area.
    EXPECT_GE(swp.cx, kLeft + kRight + kMinTopLevelClientCx);
    EXPECT_GE(swp.cy, kTop + kBottom + kMinTopLevelClientCy);
    EXPECT_LE(swp.cx, kScreenCx);
    EXPECT_LE(swp.cy, kScreenCy);
    // Its title bar on the screen: the top edge not above it, the whole bar above its bottom,
    // and at least 64 pels of it between the left and right edges.
    const LONG top = swp.y + swp.cy;
    EXPECT_LE(top, kScreenCy);
    EXPECT_GE(top - kTop, 0);
    EXPECT_GE(std::min(swp.x + swp.cx, kScreenCx) - std::max<LONG>(swp.x, 0), 64);
    // The client fits inside, with room.
    SWP inner;
    ASSERT_TRUE(WinQueryWindowPos(client, &inner));
    EXPECT_GE(inner.cx, kMinTopLevelClientCx);
    EXPECT_GE(inner.cy, kMinTopLevelClientCy);
    // The display was asked for the same rectangle.
    ASSERT_FALSE(headless::topLevel(frame)->placements.empty());
    const pmx::Placement& last = headless::topLevel(frame)->placements.back();
    EXPECT_EQ((std::vector<LONG>{last.x, last.y, last.cx, last.cy}), (std::vector<LONG>{swp.x, swp.y, swp.cx, swp.cy}));
    WinDestroyWindow(frame);
  }
}

TEST_F(FramePlacement, AUsablePlaceIsKeptAsAsked) {
  struct Case {
    const char* what;
    LONG x, y, cx, cy;
  } const cases[] = {
      {"wholly on the screen", 100, 100, 600, 300},
      {"the smallest frame", 0, 0, kLeft + kRight + kMinTopLevelClientCx, kTop + kBottom + kMinTopLevelClientCy},
      {"mostly off to the left, the title bar's end in view", -500, 200, 600, 300},
      {"mostly below the screen, the title bar in view", 100, -270, 600, 300},
      {"the whole screen", 0, 0, kScreenCx, kScreenCy},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND client;
    const HWND frame = makeFrame(&client);
    ASSERT_TRUE(WinSetWindowPos(frame, HWND_TOP, c.x, c.y, c.cx, c.cy, SWP_SIZE | SWP_MOVE | SWP_SHOW));
    SWP swp;
    ASSERT_TRUE(WinQueryWindowPos(frame, &swp));
    EXPECT_EQ((std::vector<LONG>{swp.x, swp.y, swp.cx, swp.cy}), (std::vector<LONG>{c.x, c.y, c.cx, c.cy}));
    WinDestroyWindow(frame);
  }
}

// When the screen becomes smaller (a monitor unplugged, a lower resolution), a shown frame that
// it cuts off comes back onto it whole; a frame that still fits, and one not shown, stay put.
TEST_F(FramePlacement, AFrameTheSmallerScreenCutsOffComesBackOntoIt) {
  constexpr LONG kNewCx = 800, kNewCy = 600;
  struct Case {
    const char* what;
    LONG x, y, cx, cy;
    ULONG show;  // SWP_SHOW, or 0: hidden
    LONG toX, toY, toCx, toCy;
  } const cases[] = {
      {"still wholly on the screen", 100, 100, 600, 300, SWP_SHOW, 100, 100, 600, 300},
      {"past the new right and top edges", 600, 500, 400, 200, SWP_SHOW, 400, 400, 400, 200},
      {"larger than the new screen", 0, 0, 1000, 700, SWP_SHOW, 0, 0, kNewCx, kNewCy},
      {"partly off to the left before", -100, 100, 400, 200, SWP_SHOW, 0, 100, 400, 200},
      {"hidden", 600, 500, 400, 200, 0, 600, 500, 400, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    headless::setScreenSize(kScreenCx, kScreenCy);
    HWND client;
    const HWND frame = makeFrame(&client);
    ASSERT_TRUE(WinSetWindowPos(frame, HWND_TOP, c.x, c.y, c.cx, c.cy, SWP_SIZE | SWP_MOVE | c.show));
    headless::setScreenSize(kNewCx, kNewCy);
    pmx::deliverScreenSizeChanged();
    SWP swp;
    ASSERT_TRUE(WinQueryWindowPos(frame, &swp));
    EXPECT_EQ((std::vector<LONG>{swp.x, swp.y, swp.cx, swp.cy}), (std::vector<LONG>{c.toX, c.toY, c.toCx, c.toCy}));
    WinDestroyWindow(frame);
  }
  headless::setScreenSize(kScreenCx, kScreenCy);
}

TEST_F(FramePlacement, WindowsThatAreNotFramesArePlacedAsAsked) {
  // Child windows and the program's own object windows follow their parent's coordinates.
  HWND client;
  const HWND frame = makeFrame(&client);
  ASSERT_TRUE(WinSetWindowPos(frame, HWND_TOP, 100, 100, 600, 300, SWP_SIZE | SWP_MOVE | SWP_SHOW));
  const HWND child = make(client, "child", 7, 0, 0, 10, 10);
  ASSERT_TRUE(WinSetWindowPos(child, HWND_TOP, -5000, 5000, 1, 0, SWP_SIZE | SWP_MOVE));
  SWP swp;
  ASSERT_TRUE(WinQueryWindowPos(child, &swp));
  EXPECT_EQ((std::vector<LONG>{swp.x, swp.y, swp.cx, swp.cy}), (std::vector<LONG>{-5000, 5000, 1, 0}));
}

}  // namespace
