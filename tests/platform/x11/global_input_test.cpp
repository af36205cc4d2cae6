// The global input feed: keys of other programs, and the screen corners (kept above other
// windows, left to windows that place themselves above them, watched only where chosen).
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "connection.h"
#include "core/core_state.h"
#include "core_fixture.h"
#include "corners.h"
#include "test_client.h"

TEST_F(CoreOnX11Test, TheGlobalInputFeedSeesKeysOfOtherProgramsAndTheCorners) {
  hookLog().clear();
  xtest::TestClient other({"--window", "someone else"});
  ASSERT_TRUE(other.ready());
  ASSERT_TRUE(run("xdotool", {"mousemove", "500", "400"}));
  ASSERT_TRUE(WinSetHook(hab_, NULLHANDLE, HK_INPUT, asHook(recordingInputHook), NULLHANDLE));
  ASSERT_TRUE(run("xdotool", {"windowactivate", "--sync", std::to_string(other.windows()[0]), "key", "b"}));
  auto count = [](ULONG msg) {
    return std::count_if(hookLog().begin(), hookLog().end(), [msg](const QMSG& q) { return q.msg == msg; });
  };
  ASSERT_TRUE(runUntil([&] { return count(WM_CHAR) == 2; })) << "b down and up";
  const auto key = std::find_if(hookLog().begin(), hookLog().end(), [](const QMSG& q) { return q.msg == WM_CHAR; });
  EXPECT_EQ(CHAR4FROMMP(key->mp1), 56 - 8) << "b's X key code is 56";
  EXPECT_EQ(key->hwnd, NULLHANDLE) << "the keyboard was another program's";

  // Into each corner (XTEST moves, as xdotool makes them) and out again: the corner pel in
  // bottom-left coordinates, then where the pointer went.
  const struct {
    int x, y;
    LONG px, py;
  } corners[] = {{0, 0, 0, 767}, {1023, 0, 1023, 767}, {1023, 767, 1023, 0}, {0, 767, 0, 0}};
  for (const auto& c : corners) {
    SCOPED_TRACE(c.px * 10000 + c.py);
    hookLog().clear();
    ASSERT_TRUE(run("xdotool", {"mousemove", std::to_string(c.x), std::to_string(c.y)}));
    ASSERT_TRUE(runUntil([&] { return count(WM_MOUSEMOVE) == 1; }));
    EXPECT_EQ(hookLog()[0].ptl.x, c.px);
    EXPECT_EQ(hookLog()[0].ptl.y, c.py);
    ASSERT_TRUE(run("xdotool", {"mousemove", "300", "200"}));
    ASSERT_TRUE(runUntil([&] { return count(WM_MOUSEMOVE) == 2; })) << "left the corner";
    EXPECT_EQ(hookLog()[1].ptl.x, 300);
    EXPECT_EQ(hookLog()[1].ptl.y, 767 - 200);
  }

  // Motion away from the corners sends the program nothing at all.
  hookLog().clear();
  runUntil([] { return false; }, 100);
  const uint64_t events = pmx::x11EventCount();
  for (int i = 0; i < 20; ++i)
    ASSERT_TRUE(run("xdotool", {"mousemove", std::to_string(100 + 20 * i), std::to_string(100 + 10 * i),
                                "mousemove_relative", "--", "3", "3"}));
  runUntil([] { return false; }, 300);
  EXPECT_EQ(pmx::x11EventCount(), events) << "no wake-up for pointer motion";
  EXPECT_TRUE(hookLog().empty());

  // Released: nothing more arrives, and the corners are gone.
  ASSERT_TRUE(WinReleaseHook(hab_, NULLHANDLE, HK_INPUT, asHook(recordingInputHook), NULLHANDLE));
  hookLog().clear();
  ASSERT_TRUE(run("xdotool", {"key", "c", "mousemove", "0", "0", "mousemove", "50", "50"}));
  runUntil([] { return false; }, 300);
  EXPECT_TRUE(hookLog().empty());
}

// A window created or raised later must not hide a corner from the feed.
TEST_F(CoreOnX11Test, CornersStayAboveWindowsCreatedOrRaisedOverThem) {
  xtest::Probe probe;
  xcb_connection_t* pc = probe.connection();
  auto cover = [&](xcb_window_t w, int x, int y, bool raise) {
    const uint32_t geometry[] = {uint32_t(x), uint32_t(y), 200, 200};
    xcb_configure_window(pc, w,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                         geometry);
    xcb_map_window(pc, w);
    if (raise) {
      const uint32_t above = XCB_STACK_MODE_ABOVE;
      xcb_configure_window(pc, w, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    }
    free(xcb_get_input_focus_reply(pc, xcb_get_input_focus(pc), nullptr));
  };
  const xcb_window_t older = probe.createWindow(false);  // made before the corners, raised later
  ASSERT_TRUE(run("xdotool", {"mousemove", "500", "400"}));
  hookLog().clear();
  ASSERT_TRUE(WinSetHook(hab_, NULLHANDLE, HK_INPUT, asHook(recordingInputHook), NULLHANDLE));
  const xcb_window_t newer = probe.createWindow(false);
  cover(newer, 0, 0, false);
  cover(older, 1024 - 200, 0, true);
  // The corners go back on top: no viewable window but a corner above the lowest corner.
  auto cornersOnTop = [&] {
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(pc, xcb_query_tree(pc, probe.root()), nullptr);
    if (!tree) return false;
    const xcb_window_t* children = xcb_query_tree_children(tree);  // bottom to top
    const std::vector<xcb_window_t> order(children, children + xcb_query_tree_children_length(tree));
    free(tree);
    auto lowest = std::find_if(order.begin(), order.end(), pmx::x11::isCornerWindow);
    if (lowest == order.end()) return false;
    return std::all_of(lowest, order.end(), [&](xcb_window_t w) {
      if (pmx::x11::isCornerWindow(w)) return true;
      xcb_get_window_attributes_reply_t* a =
          xcb_get_window_attributes_reply(pc, xcb_get_window_attributes(pc, w), nullptr);
      const bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
      free(a);
      return !viewable;
    });
  };
  ASSERT_TRUE(runUntil(cornersOnTop));
  const struct {
    int x, y;
    LONG px, py;
  } corners[] = {{0, 0, 0, 767}, {1023, 0, 1023, 767}};
  for (const auto& c : corners) {
    SCOPED_TRACE(c.px);
    hookLog().clear();
    ASSERT_TRUE(run("xdotool", {"mousemove", std::to_string(c.x), std::to_string(c.y)}));
    EXPECT_TRUE(runUntil([&] {
      return std::any_of(hookLog().begin(), hookLog().end(),
                         [&](const QMSG& q) { return q.msg == WM_MOUSEMOVE && q.ptl.x == c.px && q.ptl.y == c.py; });
    }));
    ASSERT_TRUE(run("xdotool", {"mousemove", "500", "400"}));
  }
  ASSERT_TRUE(WinReleaseHook(hab_, NULLHANDLE, HK_INPUT, asHook(recordingInputHook), NULLHANDLE));
  probe.destroyWindow(newer);
  probe.destroyWindow(older);
}

// Another program that keeps a window of its own above everything the way the corners are kept
// (override-redirect, raised again whenever something goes over it: a second switcher's corners)
// must not be answered: each raise would answer the other's, and the two programs and the X
// server would spin. (Windows the manager stacks are still answered: the test above.)
TEST_F(CoreOnX11Test, CornersLeaveWindowsThatPlaceThemselvesAboveThem) {
  xtest::Probe probe;
  xcb_connection_t* pc = probe.connection();
  const xcb_window_t keeper = xcb_generate_id(pc);
  const uint32_t overrideRedirect[] = {1};
  xcb_create_window(pc, XCB_COPY_FROM_PARENT, keeper, probe.root(), 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, overrideRedirect);
  xcb_map_window(pc, keeper);
  free(xcb_get_input_focus_reply(pc, xcb_get_input_focus(pc), nullptr));
  ASSERT_TRUE(WinSetHook(hab_, NULLHANDLE, HK_INPUT, asHook(recordingInputHook), NULLHANDLE));
  ASSERT_TRUE(settle());  // the corners made, raised and settled

  // Raises `w` over everything and runs until the driver has read what that did; the requests it
  // sent meanwhile.
  auto requestsAfterRaising = [&](xcb_window_t w) {
    const uint64_t requests = pmx::x11RequestCount();
    const uint64_t events = pmx::x11EventCount();
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(pc, w, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    free(xcb_get_input_focus_reply(pc, xcb_get_input_focus(pc), nullptr));
    EXPECT_TRUE(runUntil([&] { return pmx::x11EventCount() > events; }));
    EXPECT_TRUE(settle());
    return pmx::x11RequestCount() - requests;
  };
  EXPECT_EQ(requestsAfterRaising(keeper), 0u) << "answered a window that keeps itself on top";
  ASSERT_TRUE(WinReleaseHook(hab_, NULLHANDLE, HK_INPUT, asHook(recordingInputHook), NULLHANDLE));
  xcb_destroy_window(pc, keeper);
}

// With the hooks' corner named, only that corner is watched; a press on its pel reaches the
// window beneath (here a window of another connection that counts its presses), and leaving
// the pel is still reported.
TEST_F(CoreOnX11Test, OnlyTheChosenCornerIsWatchedAndAPressThereReachesTheWindowBeneath) {
  xcb_connection_t* other = xcb_connect(nullptr, nullptr);
  ASSERT_FALSE(xcb_connection_has_error(other));
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(other)).data;
  const xcb_window_t beneath = xcb_generate_id(other);
  const uint32_t values[] = {1, XCB_EVENT_MASK_BUTTON_PRESS};
  xcb_create_window(other, XCB_COPY_FROM_PARENT, beneath, screen->root, 0, 0, 200, 200, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK,
                    values);
  xcb_map_window(other, beneath);
  free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));

  ASSERT_TRUE(run("xdotool", {"mousemove", "500", "400"}));
  hookLog().clear();
  ASSERT_TRUE(WinSetHook(hab_, NULLHANDLE, HK_INPUT, asHook(recordingInputHook), NULLHANDLE));
  HOOKINTEREST interest{};
  interest.usCorner = 1;  // top left
  ASSERT_TRUE(WinSetHookInterest(hab_, &interest));
  runUntil([] { return false; }, 200);  // our corner goes above the window beneath
  auto moves = [] {
    std::vector<POINTL> at;
    for (const QMSG& q : hookLog())
      if (q.msg == WM_MOUSEMOVE) at.push_back(q.ptl);
    return at;
  };

  ASSERT_TRUE(run("xdotool", {"mousemove", "1023", "0", "mousemove", "500", "400"}));
  runUntil([] { return false; }, 300);
  EXPECT_TRUE(moves().empty()) << "a corner that was not chosen is watched";

  ASSERT_TRUE(run("xdotool", {"mousemove", "0", "0"}));
  ASSERT_TRUE(runUntil([&] { return moves().size() == 1; })) << "the chosen corner was not reported";
  EXPECT_EQ(moves()[0].x, 0);
  EXPECT_EQ(moves()[0].y, 767);
  ASSERT_TRUE(run("xdotool", {"click", "1"}));
  bool pressed = false;
  const int64_t deadline = xtest::monotonicMs() + 10000;
  while (!pressed && xtest::monotonicMs() < deadline) {
    runUntil([] { return false; }, 20);
    free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));
    while (xcb_generic_event_t* e = xcb_poll_for_event(other)) {
      if ((e->response_type & 0x7f) == XCB_BUTTON_PRESS &&
          reinterpret_cast<xcb_button_press_event_t*>(e)->event == beneath)
        pressed = true;
      free(e);
    }
  }
  EXPECT_TRUE(pressed) << "the press on the corner pel did not reach the window beneath";

  ASSERT_TRUE(run("xdotool", {"mousemove", "300", "200"}));
  ASSERT_TRUE(runUntil([&] { return moves().size() == 2; })) << "leaving the corner was not reported";
  EXPECT_EQ(moves()[1].x, 300);
  EXPECT_EQ(moves()[1].y, 767 - 200);
  // Back again: the corner is watched as before.
  ASSERT_TRUE(run("xdotool", {"mousemove", "0", "0"}));
  EXPECT_TRUE(runUntil([&] { return moves().size() == 3; })) << "the corner was not watched again";
  ASSERT_TRUE(run("xdotool", {"mousemove", "500", "400"}));

  ASSERT_TRUE(WinReleaseHook(hab_, NULLHANDLE, HK_INPUT, asHook(recordingInputHook), NULLHANDLE));
  xcb_disconnect(other);
}
