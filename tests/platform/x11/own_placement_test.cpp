// Where the core's frames are and in which state: bottom-left coordinates with the outer size, the
// work area, minimising and restoring (the manager's own changes too), and a window hidden and
// shown again at once.
#include <cstring>

#include "connection.h"
#include "core_fixture.h"
#include "test_client.h"

namespace {

struct Extents {
  LONG left = 0, right = 0, top = 0, bottom = 0;
};

Extents extentsOf(HWND frame) {
  Extents e;
  pmx::driver().frameExtents(frame, &e.left, &e.right, &e.top, &e.bottom);
  return e;
}

bool sameRect(HWND frame, LONG x, LONG y, LONG cx, LONG cy) {
  SWP swp{};
  WinQueryWindowPos(frame, &swp);
  return swp.x == x && swp.y == y && swp.cx == cx && swp.cy == cy;
}

std::string describe(HWND frame) {
  SWP swp{};
  WinQueryWindowPos(frame, &swp);
  return "(" + std::to_string(swp.x) + ", " + std::to_string(swp.y) + ") " + std::to_string(swp.cx) + " x " +
         std::to_string(swp.cy);
}

}  // namespace

TEST_F(CoreOnX11Test, PlacementIsInBottomLeftCoordinatesWithTheOuterSize) {
  HWND client = NULLHANDLE;
  const HWND frame = createFrame("placed", 100, 100, 400, 300, kFrameFlags, &client);
  const xcb_window_t window = pmx::x11WindowOf(frame);
  xtest::Probe p;
  ASSERT_TRUE(p.waitUntil([&] { return p.wmState(window) == 1; }));
  const Extents e = extentsOf(frame);
  EXPECT_GT(e.top, 0) << "openbox decorates the frame";
  const auto netExtents = p.longs(window, "_NET_FRAME_EXTENTS");
  ASSERT_EQ(netExtents.size(), 4u);
  EXPECT_EQ(netExtents,
            (std::vector<uint32_t>{uint32_t(e.left), uint32_t(e.right), uint32_t(e.top), uint32_t(e.bottom)}));
  int x = 0, y = 0, w = 0, h = 0;
  ASSERT_TRUE(p.waitUntil(
      [&] { return p.geometry(window, &x, &y, &w, &h) && x == 100 + e.left && w == 400 - e.left - e.right; }));
  EXPECT_EQ(h, 300 - e.top - e.bottom);
  // The frame's bottom edge is 100 pels above the screen's bottom.
  EXPECT_EQ(y + h + e.bottom, 768 - 100);
  EXPECT_EQ(y - e.top, 768 - 100 - 300);
  // The client fills the inside of the frame.
  SWP swp{};
  WinQueryWindowPos(client, &swp);
  EXPECT_EQ(swp.cx, w);
  EXPECT_EQ(swp.cy, h);

  // The user (here: a pager) moves and resizes the window; the core hears of it. With
  // north-west gravity the frame's top-left corner goes to (200, 150).
  p.sendToManager(window, "_NET_MOVERESIZE_WINDOW",
                  {uint32_t(XCB_GRAVITY_NORTH_WEST) | (0xF << 8), 200, 150, 320, 200});
  const LONG cx = 320 + e.left + e.right, cy = 200 + e.top + e.bottom;
  EXPECT_TRUE(runUntil([&] { return sameRect(frame, 200, 768 - 150 - cy, cx, cy); }))
      << "WinQueryWindowPos follows what the window manager did: " << describe(frame);
  WinQueryWindowPos(client, &swp);
  EXPECT_EQ(swp.cx, 320);
  EXPECT_EQ(swp.cy, 200);
}

// A frame shown at a place of its own stays inside the work area the window manager publishes
// (here a 40-pel panel at the bottom); a work area that leaves the screen is not believed.
TEST_F(CoreOnX11Test, AFrameShownAtAPlaceOfItsOwnStaysInTheWorkArea) {
  xtest::Probe p;
  const xcb_atom_t cardinal = XCB_ATOM_CARDINAL;
  p.setLongs(p.root(), "_NET_WORKAREA", cardinal, {5000, 0, 800, 600});
  ASSERT_EQ(p.longs(p.root(), "_NET_WORKAREA").size(), 4u);  // a round trip: the server has it
  RECTL area = pmx::driver().workArea();
  EXPECT_EQ((std::vector<LONG>{area.xLeft, area.yBottom, area.xRight, area.yTop}),
            (std::vector<LONG>{0, 0, 1024, 768}));
  ASSERT_EQ(p.currentDesktop(), 0u);
  p.setLongs(p.root(), "_NET_WORKAREA", cardinal, {0, 0, 1024, 728, 0, 0, 1024, 768});
  ASSERT_EQ(p.longs(p.root(), "_NET_WORKAREA").size(), 8u);
  area = pmx::driver().workArea();
  EXPECT_EQ((std::vector<LONG>{area.xLeft, area.yBottom, area.xRight, area.yTop}),
            (std::vector<LONG>{0, 40, 1024, 768}))
      << "the current desktop's area, y upwards";

  const HWND frame = createFrame("kept above the panel", 100, 0, 400, 300, kFrameFlags, nullptr);
  const xcb_window_t window = pmx::x11WindowOf(frame);
  ASSERT_TRUE(p.waitUntil([&] { return p.wmState(window) == 1; }));
  const Extents e = extentsOf(frame);
  int x = 0, y = 0, w = 0, h = 0;
  EXPECT_TRUE(p.waitUntil([&] { return p.geometry(window, &x, &y, &w, &h) && y + h + e.bottom == 768 - 40; }))
      << "the frame's bottom is at " << y + h + e.bottom;
  EXPECT_TRUE(runUntil([&] { return sameRect(frame, 100, 40, 400, 300); })) << describe(frame);
}

TEST_F(CoreOnX11Test, MinimiseRestoreAndTheManagersOwnChanges) {
  const HWND frame = createFrame("states", 100, 100, 400, 300, kFrameFlags, nullptr);
  const xcb_window_t window = pmx::x11WindowOf(frame);
  xtest::Probe p;
  p.watch(window);
  ASSERT_TRUE(p.waitUntil([&] { return p.wmState(window) == 1; }));

  WinSetWindowPos(frame, NULLHANDLE, 0, 0, 0, 0, SWP_MINIMIZE);
  EXPECT_TRUE(p.waitUntil([&] { return p.wmState(window) == 3; }));
  WinSetWindowPos(frame, NULLHANDLE, 0, 0, 0, 0, SWP_RESTORE);
  EXPECT_TRUE(p.waitUntil([&] { return p.wmState(window) == 1; }));
  WinSetWindowPos(frame, NULLHANDLE, 0, 0, 0, 0, SWP_MAXIMIZE);
  EXPECT_TRUE(p.waitUntil([&] {
    return p.hasState(window, "_NET_WM_STATE_MAXIMIZED_VERT") && p.hasState(window, "_NET_WM_STATE_MAXIMIZED_HORZ");
  }));
  EXPECT_TRUE(runUntil([&] {
    SWP swp{};
    WinQueryWindowPos(frame, &swp);
    return (swp.fl & SWP_MAXIMIZE) && swp.cx == 1024;
  }));

  // The window manager iconifies it (as its minimise button does): the core learns it.
  p.sendToManager(window, "WM_CHANGE_STATE", {3, 0, 0, 0, 0});
  EXPECT_TRUE(runUntil([&] {
    SWP swp{};
    WinQueryWindowPos(frame, &swp);
    return (swp.fl & SWP_MINIMIZE) != 0;
  }));
  // Hidden by the core: withdrawn from the desktop.
  WinShowWindow(frame, FALSE);
  EXPECT_TRUE(p.waitUntil([&] {
    const auto list = p.clientList();
    return std::find(list.begin(), list.end(), window) == list.end();
  }));
}

// A minimised frame is a shown window: showing or stacking it again leaves it an icon (only a
// restore brings it back), however long after the minimise the call comes. A frame hidden
// while it was an icon is mapped again when it is shown.
TEST_F(CoreOnX11Test, AMinimisedFrameStaysAnIconWhenShownOrStacked) {
  const HWND frame = createFrame("icon", 100, 100, 400, 300, kFrameFlags, nullptr);
  const xcb_window_t window = pmx::x11WindowOf(frame);
  xtest::Probe p;
  p.watch(window);
  ASSERT_TRUE(p.waitUntil([&] { return p.wmState(window) == 1; }));
  auto minimisedInCore = [&] {
    SWP swp{};
    WinQueryWindowPos(frame, &swp);
    return (swp.fl & SWP_MINIMIZE) != 0;
  };

  struct Show {
    const char* name;
    std::function<void()> call;
  };
  const Show shows[] = {
      {"SWP_SHOW | SWP_ZORDER, top", [&] { WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ZORDER); }},
      {"SWP_SHOW | SWP_ZORDER, bottom",
       [&] { WinSetWindowPos(frame, HWND_BOTTOM, 0, 0, 0, 0, SWP_SHOW | SWP_ZORDER); }},
      {"WinShowWindow", [&] { WinShowWindow(frame, TRUE); }},
  };
  WinSetWindowPos(frame, NULLHANDLE, 0, 0, 0, 0, SWP_MINIMIZE);
  // The manager has iconified it; the driver reads so while the loop runs.
  ASSERT_TRUE(p.waitUntil([&] { return p.wmState(window) == 3; }));
  runUntil([] { return false; }, 200);
  for (const Show& show : shows) {
    SCOPED_TRACE(show.name);
    show.call();
    EXPECT_FALSE(runUntil([&] { return p.wmState(window) != 3; }, 500)) << "WM_STATE " << p.wmState(window);
    EXPECT_TRUE(minimisedInCore());
  }
  WinSetWindowPos(frame, NULLHANDLE, 0, 0, 0, 0, SWP_RESTORE);
  EXPECT_TRUE(p.waitUntil([&] { return p.wmState(window) == 1; }));

  WinSetWindowPos(frame, NULLHANDLE, 0, 0, 0, 0, SWP_MINIMIZE);
  ASSERT_TRUE(p.waitUntil([&] { return p.wmState(window) == 3; }));
  auto listed = [&] {
    const auto list = p.clientList();
    return std::find(list.begin(), list.end(), window) != list.end();
  };
  WinShowWindow(frame, FALSE);
  ASSERT_TRUE(runUntil([&] { return !listed(); }));
  WinShowWindow(frame, TRUE);
  EXPECT_TRUE(runUntil([&] { return listed() && p.wmState(window) != 0; })) << "hidden for good";
}

// A window hidden and shown again before the server has said it was unmapped is mapped again.
TEST_F(CoreOnX11Test, AWindowHiddenAndShownAgainAtOnceIsOnTheScreen) {
  const HWND popup =
      WinCreateWindow(HWND_DESKTOP, WC_MENU, "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, 1, nullptr, nullptr);
  ASSERT_NE(popup, NULLHANDLE);
  const xcb_window_t window = pmx::x11WindowOf(popup);
  xtest::Probe p;
  WinSetWindowPos(popup, HWND_TOP, 100, 100, 80, 40, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER);
  ASSERT_TRUE(runUntil([&] { return p.viewable(window); }));
  // The server is held by another client meanwhile, so no news of the unmap can come between.
  xcb_grab_server(p.connection());
  free(xcb_get_input_focus_reply(p.connection(), xcb_get_input_focus(p.connection()), nullptr));
  WinShowWindow(popup, FALSE);
  WinShowWindow(popup, TRUE);
  xcb_ungrab_server(p.connection());
  xcb_flush(p.connection());
  runUntil([] { return false; }, 300);
  EXPECT_TRUE(p.viewable(window)) << "left unmapped";
  WinDestroyWindow(popup);
}
