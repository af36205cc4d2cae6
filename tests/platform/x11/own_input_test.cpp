// Input to the core's windows: keys and buttons, the pop-up menu's hold on the pointer, a capture
// moved to a hidden window, and activation as the window manager decides it.
#include <unistd.h>

#include <cstring>

#include "connection.h"
#include "core_fixture.h"
#include "test_client.h"

TEST_F(CoreOnX11Test, KeysAndButtonsReachTheClient) {
  HWND client = NULLHANDLE;
  const HWND frame = createFrame("input", 100, 100, 400, 300, kFrameFlags, &client);
  const xcb_window_t window = pmx::x11WindowOf(frame);
  xtest::Probe p;
  ASSERT_TRUE(p.waitUntil([&] { return p.wmState(window) == 1; }));
  ASSERT_TRUE(runUntil([&] { return p.inputFocus() == window && WinQueryFocus(HWND_DESKTOP) == client; }));

  ASSERT_TRUE(run("xdotool", {"key", "a", "shift+Tab", "F5"}));
  ASSERT_TRUE(runUntil([&] {
    return std::count_if(clientLog().messages.begin(), clientLog().messages.end(),
                         [](const QMSG& q) { return q.msg == WM_CHAR; }) >= 8;
  }));
  std::vector<QMSG> downs;
  for (const QMSG& q : clientLog().messages)
    if (q.msg == WM_CHAR && !(SHORT1FROMMP(q.mp1) & KC_KEYUP)) downs.push_back(q);
  ASSERT_GE(downs.size(), 4u);  // a, shift, tab, F5
  const ULONG aFlags = SHORT1FROMMP(downs[0].mp1);
  EXPECT_TRUE(aFlags & KC_CHAR);
  EXPECT_TRUE(aFlags & KC_SCANCODE);
  EXPECT_EQ(SHORT1FROMMP(downs[0].mp2), 'a');
  EXPECT_EQ(CHAR4FROMMP(downs[0].mp1), 38 - 8) << "scan code: X key code less 8";
  const QMSG& tab = downs[2];
  EXPECT_EQ(SHORT2FROMMP(tab.mp2), VK_BACKTAB);
  EXPECT_TRUE(SHORT1FROMMP(tab.mp1) & KC_SHIFT);
  EXPECT_TRUE(SHORT1FROMMP(tab.mp1) & KC_VIRTUALKEY);
  EXPECT_EQ(SHORT2FROMMP(downs[3].mp2), VK_F5);

  // A click 10 pels right of and 20 below the client's top-left corner; then a double click.
  int x, y, w, h;
  ASSERT_TRUE(p.geometry(window, &x, &y, &w, &h));
  clientLog().messages.clear();
  ASSERT_TRUE(run("xdotool", {"mousemove", std::to_string(x + 10), std::to_string(y + 20), "click", "1"}));
  ASSERT_TRUE(runUntil([&] { return messageSeen(WM_BUTTON1UP); }));
  const auto down = std::find_if(clientLog().messages.begin(), clientLog().messages.end(),
                                 [](const QMSG& q) { return q.msg == WM_BUTTON1DOWN; });
  ASSERT_NE(down, clientLog().messages.end());
  EXPECT_EQ(SHORT1FROMMP(down->mp1), 10);
  EXPECT_EQ(SHORT2FROMMP(down->mp1), h - 1 - 20) << "client coordinates count up from the bottom";
  ASSERT_TRUE(run("xdotool", {"click", "--repeat", "2", "--delay", "50", "1"}));
  EXPECT_TRUE(runUntil([&] { return messageSeen(WM_BUTTON1DBLCLK); }));
  ASSERT_TRUE(run("xdotool", {"click", "3"}));
  EXPECT_TRUE(runUntil([&] { return messageSeen(WM_BUTTON2DOWN); })) << "the right button is button 2";
}

// The pop-up menu holds the pointer while it is up: a press on the bare desktop comes to it
// instead of the window manager and ends it; then the pointer is free again.
TEST_F(CoreOnX11Test, ThePopUpMenuHoldsThePointerUntilAPressOutsideEndsIt) {
  HWND client = NULLHANDLE;
  const HWND frame = createFrame("menu", 100, 100, 400, 300, kFrameFlags, &client);
  xtest::Probe p;
  ASSERT_TRUE(p.waitUntil([&] { return p.wmState(pmx::x11WindowOf(frame)) == 1; }));
  static const RESMENUITEM items[] = {{1, MIS_TEXT, 0, "~One", nullptr}, {2, MIS_TEXT, 0, "~Two", nullptr}};
  static const RESMENU res = {2, items};
  const HWND menu = WinCreateMenu(client, const_cast<RESMENU*>(&res));
  ASSERT_NE(menu, NULLHANDLE);
  const xcb_window_t menuWindow = pmx::x11WindowOf(menu);
  ASSERT_TRUE(WinPopupMenu(client, client, menu, 50, 150, 0, PU_KEYBOARD | PU_MOUSEBUTTON1));
  ASSERT_TRUE(runUntil([&] { return p.viewable(menuWindow); }));
  EXPECT_FALSE(p.canGrabPointer()) << "the pop-up holds the pointer";
  // Put up again while it is up: it moves and stays up, with the keyboard and the pointer.
  int x0, y0, w0, h0, x1, y1, w1, h1;
  ASSERT_TRUE(p.geometry(menuWindow, &x0, &y0, &w0, &h0));
  ASSERT_TRUE(WinPopupMenu(client, client, menu, 60, 150, 0, PU_KEYBOARD | PU_MOUSEBUTTON1));
  runUntil([] { return false; }, 300);
  EXPECT_TRUE(p.viewable(menuWindow)) << "the menu put up again went";
  EXPECT_TRUE(WinIsWindowVisible(menu));
  ASSERT_TRUE(p.geometry(menuWindow, &x1, &y1, &w1, &h1));
  EXPECT_EQ(x1, x0 + 10);
  EXPECT_EQ(p.inputFocus(), menuWindow);
  EXPECT_FALSE(p.canGrabPointer());

  clientLog().messages.clear();
  ASSERT_EQ(p.windowAt(900, 700), p.root());
  ASSERT_TRUE(run("xdotool", {"mousemove", "900", "700", "click", "1"}));
  EXPECT_TRUE(runUntil([&] { return !WinIsWindowVisible(menu) && !p.viewable(menuWindow); }));
  EXPECT_TRUE(p.canGrabPointer()) << "the pointer is let go with the menu";
  EXPECT_FALSE(messageSeen(WM_BUTTON1DOWN)) << "the press went to the client";

  // Another client holds the pointer: the pop-up goes up all the same and its keys work. It goes
  // up on the user's click, as a pop-up does: the keyboard is asked for with that click's time.
  int x, y, w, h;
  ASSERT_TRUE(p.geometry(pmx::x11WindowOf(frame), &x, &y, &w, &h));
  ASSERT_TRUE(run("xdotool", {"mousemove", std::to_string(x + 20), std::to_string(y + 20), "click", "1"}));
  ASSERT_TRUE(runUntil([&] { return messageSeen(WM_BUTTON1UP) && p.inputFocus() == pmx::x11WindowOf(frame); }));
  xcb_grab_pointer_reply_t* held =
      xcb_grab_pointer_reply(p.connection(),
                             xcb_grab_pointer(p.connection(), 0, p.root(), 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                                              XCB_WINDOW_NONE, XCB_CURSOR_NONE, XCB_CURRENT_TIME),
                             nullptr);
  ASSERT_TRUE(held && held->status == XCB_GRAB_STATUS_SUCCESS);
  free(held);
  ASSERT_TRUE(WinPopupMenu(client, client, menu, 50, 150, 0, PU_KEYBOARD | PU_MOUSEBUTTON1));
  ASSERT_TRUE(runUntil([&] { return p.viewable(menuWindow) && p.inputFocus() == menuWindow; }));
  ASSERT_TRUE(run("xdotool", {"key", "Escape"}));
  EXPECT_TRUE(runUntil([&] { return !WinIsWindowVisible(menu) && !p.viewable(menuWindow); }));
  xcb_ungrab_pointer(p.connection(), XCB_CURRENT_TIME);
  xcb_flush(p.connection());
  WinDestroyWindow(menu);
}

// A pop-up menu that ends gives the keyboard back to the window it took it from before it goes:
// the focus never falls back to the root. The window manager would answer that fall by focusing
// the window it counts as active (our frame) whenever it gets to it, after the menu's command
// may have focused another program's window, which would then lose the focus again. Both ways
// a menu ends: cancelled, and an item chosen whose command focuses another program's window.
TEST_F(CoreOnX11Test, AnEndingMenuGivesTheKeyboardBackWithoutLettingItFallToTheRoot) {
  xtest::TestClient other({"--window", "Other"});
  ASSERT_TRUE(other.ready());
  const xcb_window_t otherWindow = other.windows()[0];
  HWND client = NULLHANDLE;
  const HWND frame = createFrame("menu", 100, 100, 400, 300, kFrameFlags, &client);
  const xcb_window_t window = pmx::x11WindowOf(frame);
  xtest::Probe p;
  ASSERT_TRUE(p.waitUntil([&] { return p.wmState(window) == 1 && p.wmState(otherWindow) == 1; }));
  ASSERT_TRUE(runUntil([&] { return p.inputFocus() == window; }));
  static const RESMENUITEM items[] = {{1, MIS_TEXT, 0, "~One", nullptr}};
  static const RESMENU res = {1, items};
  const HWND menu = WinCreateMenu(client, const_cast<RESMENU*>(&res));
  ASSERT_NE(menu, NULLHANDLE);
  const xcb_window_t menuWindow = pmx::x11WindowOf(menu);

  // A connection of its own that hears of every focus change of the root.
  xcb_connection_t* watcher = xcb_connect(nullptr, nullptr);
  ASSERT_EQ(xcb_connection_has_error(watcher), 0);
  const uint32_t focusChanges = XCB_EVENT_MASK_FOCUS_CHANGE;
  xcb_change_window_attributes(watcher, p.root(), XCB_CW_EVENT_MASK, &focusChanges);
  auto focusFellToTheRoot = [&] {
    free(xcb_get_input_focus_reply(watcher, xcb_get_input_focus(watcher), nullptr));  // all events are in
    bool fell = false;
    while (xcb_generic_event_t* e = xcb_poll_for_event(watcher)) {
      // The root itself (not a window under it) got the focus, or PointerRoot or None did.
      if ((e->response_type & 0x7f) == XCB_FOCUS_IN) {
        const uint8_t detail = reinterpret_cast<xcb_focus_in_event_t*>(e)->detail;
        fell = fell || detail == XCB_NOTIFY_DETAIL_INFERIOR || detail == XCB_NOTIFY_DETAIL_POINTER_ROOT ||
               detail == XCB_NOTIFY_DETAIL_NONE;
      }
      free(e);
    }
    return fell;
  };

  struct End {
    const char* key;
    bool chosen;
  };
  for (const End end : {End{"Escape", false}, End{"o", true}}) {
    SCOPED_TRACE(end.key);
    clientLog().messages.clear();
    ASSERT_TRUE(WinPopupMenu(client, client, menu, 50, 150, 0, PU_KEYBOARD | PU_MOUSEBUTTON1));
    ASSERT_TRUE(runUntil([&] { return p.viewable(menuWindow) && p.inputFocus() == menuWindow; }));
    focusFellToTheRoot();  // what went before
    ASSERT_TRUE(run("xdotool", {"key", end.key}));
    // The command comes to the client as the program's would: it focuses the other window.
    ASSERT_TRUE(runUntil([&] { return !WinIsWindowVisible(menu) && (!end.chosen || messageSeen(WM_COMMAND)); }));
    if (end.chosen) {
      EXPECT_TRUE(WinFocusChange(HWND_DESKTOP, HWND(otherWindow), FC_NOSETACTIVE));
    }
    // Everything asked of the server and of the manager has been done.
    pmx::x11::currentServerTime();
    ASSERT_TRUE(p.syncWithWindowManager());
    EXPECT_FALSE(focusFellToTheRoot());
    EXPECT_EQ(p.inputFocus(), end.chosen ? otherWindow : window);
    if (end.chosen) {
      // Back to the frame for the next round.
      p.sendToManager(window, "_NET_ACTIVE_WINDOW", {2, 0, 0, 0, 0});
      ASSERT_TRUE(runUntil([&] { return p.inputFocus() == window; }));
    }
  }
  xcb_disconnect(watcher);
  WinDestroyWindow(menu);
}

// The pointer is held for the window with the capture; moved to a window that cannot hold it (a
// hidden one), the capture lets the pointer go rather than keep the old hold.
TEST_F(CoreOnX11Test, ACaptureMovedToAHiddenWindowLetsThePointerGo) {
  auto make = [](bool shown) {
    const HWND h = WinCreateWindow(HWND_DESKTOP, WC_MENU, "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, 1, nullptr, nullptr);
    WinSetWindowPos(h, HWND_TOP, 100, 100, 80, 40, SWP_MOVE | SWP_SIZE | SWP_ZORDER | (shown ? SWP_SHOW : 0));
    return h;
  };
  const HWND shown = make(true), hidden = make(false);
  xtest::Probe p;
  ASSERT_TRUE(runUntil([&] { return p.viewable(pmx::x11WindowOf(shown)); }));
  ASSERT_TRUE(WinSetCapture(HWND_DESKTOP, shown));
  EXPECT_FALSE(p.canGrabPointer());
  ASSERT_TRUE(WinSetCapture(HWND_DESKTOP, hidden));
  EXPECT_TRUE(p.canGrabPointer());
  WinSetCapture(HWND_DESKTOP, NULLHANDLE);
  WinDestroyWindow(shown);
  WinDestroyWindow(hidden);
}

TEST_F(CoreOnX11Test, ActivationFollowsTheWindowManager) {
  const HWND frame = createFrame("focus", 100, 100, 400, 300, kFrameFlags, nullptr);
  const xcb_window_t window = pmx::x11WindowOf(frame);
  xtest::TestClient other({"--window", "someone else"});
  ASSERT_TRUE(other.ready());
  ASSERT_TRUE(runUntil([&] { return WinQueryActiveWindow(HWND_DESKTOP) == frame; }));
  // The user activates another program's window: the frame is no longer active.
  ASSERT_TRUE(run("xdotool", {"windowactivate", "--sync", std::to_string(other.windows()[0])}));
  EXPECT_TRUE(runUntil([&] { return WinQueryActiveWindow(HWND_DESKTOP) != frame; }));
  // And back: clicking the frame's title bar activates it again.
  int x, y, w, h;
  xtest::Probe p;
  ASSERT_TRUE(p.geometry(window, &x, &y, &w, &h));
  ASSERT_TRUE(run("xdotool", {"mousemove", std::to_string(x + w / 2), std::to_string(y - 5), "click", "1"}));
  EXPECT_TRUE(runUntil([&] { return WinQueryActiveWindow(HWND_DESKTOP) == frame; }));
}
