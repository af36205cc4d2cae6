// The core's own windows on the display: properties, placement, states, painting, input, the
// global input feed, and the loss of the display.
#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/core_state.h"
#include "core_fixture.h"
#include "dos/program_name.h"
#include "test_client.h"

namespace {

constexpr ULONG kFrameFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX | FCF_TASKLIST;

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
  return "(" + std::to_string(swp.x) + ", " + std::to_string(swp.y) + ") " + std::to_string(swp.cx) +
         " x " + std::to_string(swp.cy);
}

}  // namespace

TEST_F(CoreOnX11Test, FrameIsAManagedWindowWithItsProperties) {
  HWND client = NULLHANDLE;
  const HWND frame = createFrame("Porlen – list", 100, 100, 400, 300, kFrameFlags, &client);
  ASSERT_NE(frame, NULLHANDLE);
  const xcb_window_t window = pmx::x11WindowOf(frame);
  ASSERT_NE(window, 0u);
  xtest::Probe p;
  ASSERT_TRUE(p.waitUntil([&] {
    const auto list = p.clientList();
    return std::find(list.begin(), list.end(), window) != list.end() && p.wmState(window) == 1;
  }));
  EXPECT_EQ(p.bytes(window, "_NET_WM_NAME"), "Porlen – list");
  EXPECT_EQ(p.bytes(window, "WM_NAME"), "Porlen \x3f list") << "Latin-1 has no en dash";
  EXPECT_EQ(p.bytes(window, "WM_CLASS"), pmx::programName() + '\0' + char(std::toupper(pmx::programName()[0])) +
                                             pmx::programName().substr(1) + '\0');
  EXPECT_EQ(p.longs(window, "_NET_WM_PID"), std::vector<uint32_t>{uint32_t(getpid())});
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  EXPECT_EQ(p.bytes(window, "WM_CLIENT_MACHINE"), host);
  const auto protocols = p.longs(window, "WM_PROTOCOLS");
  EXPECT_NE(std::find(protocols.begin(), protocols.end(), p.atom("WM_DELETE_WINDOW")), protocols.end());
  EXPECT_EQ(p.longs(window, "_NET_WM_WINDOW_TYPE"), std::vector<uint32_t>{p.atom("_NET_WM_WINDOW_TYPE_NORMAL")});

  // In the switch list under its own handle, with its title; a frame without FCF_TASKLIST is not.
  const HWND quiet = createFrame("not listed", 50, 50, 200, 150, FCF_TITLEBAR, nullptr);
  ASSERT_TRUE(p.waitUntil([&] { return p.clientList().size() == 2; }));
  EXPECT_TRUE(p.hasState(pmx::x11WindowOf(quiet), "_NET_WM_STATE_SKIP_TASKBAR"));
  std::vector<SWENTRY> entries;
  EXPECT_TRUE(runUntil([&] {
    entries.resize(8);
    entries.resize(pmx::driver().querySwitchList(entries.data(), 8));
    return entries.size() == 1 && entries[0].swctl.hwnd == frame;
  }));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_STREQ(entries[0].swctl.szSwtitle, "Porlen – list");
  EXPECT_EQ(entries[0].swctl.idProcess, PID(getpid()));
  EXPECT_FALSE(pmx::driver().isForeignWindow(HWND(window))) << "our own X window is not foreign";
}

// A frame with FCF_TASKLIST is in the switch list from its creation, invisible and before the
// window manager lists it, and keeps its switch handle when the manager does list it. (Start-up
// takes its first snapshot while its frame is still invisible, and a list that starts empty
// stays empty.)
TEST_F(CoreOnX11Test, AListedFrameIsInTheSwitchListFromItsCreation) {
  ULONG fcf = kFrameFlags;
  HWND client = NULLHANDLE;
  const HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, "PorlenTestClient", "Early", 0, NULLHANDLE, 0, &client);
  ASSERT_NE(frame, NULLHANDLE);
  frames_.push_back(frame);
  SWENTRY entries[4] = {};
  ASSERT_EQ(pmx::driver().querySwitchList(entries, 4), 1u) << "listed while still invisible";
  EXPECT_EQ(entries[0].swctl.hwnd, frame);
  EXPECT_NE(entries[0].hswitch, 0u);
  EXPECT_STREQ(entries[0].swctl.szSwtitle, "Early");
  EXPECT_EQ(entries[0].swctl.idProcess, PID(getpid()));
  const HSWITCH early = entries[0].hswitch;

  WinSetWindowText(frame, "Renamed");
  ASSERT_EQ(pmx::driver().querySwitchList(entries, 4), 1u);
  EXPECT_STREQ(entries[0].swctl.szSwtitle, "Renamed") << "our own title without a round trip";

  WinSetWindowPos(frame, HWND_TOP, 100, 100, 300, 200, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE);
  xtest::Probe p;
  const xcb_window_t window = pmx::x11WindowOf(frame);
  ASSERT_TRUE(p.waitUntil([&] {
    const auto list = p.clientList();
    return std::find(list.begin(), list.end(), window) != list.end();
  }));
  ASSERT_TRUE(runUntil([&] { return pmx::driver().querySwitchList(entries, 4) == 1; }));
  EXPECT_EQ(entries[0].hswitch, early) << "the same entry once the window manager lists it";
  EXPECT_EQ(entries[0].swctl.hwnd, frame);

  WinDestroyWindow(frame);
  frames_.clear();
  EXPECT_EQ(pmx::driver().querySwitchList(entries, 4), 0u);
}

// A frame we destroyed may still be named in _NET_CLIENT_LIST until the window manager has seen
// it go. Meanwhile it is not taken for a window of another program: it has no entry, and nothing
// is asked about it (a request would meet a window that is gone).
TEST_F(CoreOnX11Test, AFrameWeDestroyedIsNotTakenForAnotherProgramsWindow) {
  const HWND frame = createFrame("Closed soon", 100, 100, 300, 200, kFrameFlags, nullptr);
  ASSERT_NE(frame, NULLHANDLE);
  const xcb_window_t window = pmx::x11WindowOf(frame);
  xtest::Probe p;
  const auto managerLists = [&](xcb_window_t w) {
    const auto list = p.clientList();
    return std::find(list.begin(), list.end(), w) != list.end();
  };
  ASSERT_TRUE(p.waitUntil([&] { return managerLists(window); }));
  WinDestroyWindow(frame);
  frames_.clear();
  ASSERT_TRUE(p.waitUntil([&] { return !managerLists(window); }));

  // The manager's list as it was a moment before, with a window of another program in front
  // (which the manager would have given WM_STATE).
  const xcb_window_t other = p.createWindow(false);
  p.setLongs(other, "WM_STATE", p.atom("WM_STATE"), {1, 0});
  const uint64_t expectedErrors = pmx::x11ExpectedErrorCount(), loggedErrors = pmx::x11LoggedErrorCount();
  p.setLongs(p.root(), "_NET_CLIENT_LIST", XCB_ATOM_WINDOW, {other, window});
  std::vector<SWENTRY> entries;
  ASSERT_TRUE(runUntil([&] {
    entries.resize(8);
    entries.resize(pmx::driver().querySwitchList(entries.data(), 8));
    return std::any_of(entries.begin(), entries.end(), [&](const SWENTRY& e) { return e.swctl.hwnd == HWND(other); });
  }));
  EXPECT_EQ(entries.size(), 1u);
  for (const SWENTRY& e : entries) EXPECT_NE(e.swctl.hwnd, HWND(window));
  EXPECT_EQ(pmx::x11ExpectedErrorCount(), expectedErrors) << "no request about the destroyed frame";
  EXPECT_EQ(pmx::x11LoggedErrorCount(), loggedErrors);
  p.destroyWindow(other);
}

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
  EXPECT_EQ(netExtents, (std::vector<uint32_t>{uint32_t(e.left), uint32_t(e.right), uint32_t(e.top),
                                                uint32_t(e.bottom)}));
  int x = 0, y = 0, w = 0, h = 0;
  ASSERT_TRUE(p.waitUntil([&] {
    return p.geometry(window, &x, &y, &w, &h) && x == 100 + e.left && w == 400 - e.left - e.right;
  }));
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
            (std::vector<LONG>{0, 40, 1024, 768})) << "the current desktop's area, y upwards";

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
      {"SWP_SHOW | SWP_ZORDER, bottom", [&] { WinSetWindowPos(frame, HWND_BOTTOM, 0, 0, 0, 0, SWP_SHOW | SWP_ZORDER); }},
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

// A dialog's frame flags decide what it asks of the window manager (the Motif hints: functions
// and decorations), and what the manager then offers: a fixed-size option dialog is neither
// resized nor maximised. (openbox honours the sizing and maximising it is asked for, and keeps
// its close and minimise buttons whatever it is told; other managers honour those too.)
TEST_F(CoreOnX11Test, ADialogsFrameFlagsDecideTheManagersActions) {
  static const RESCONTROL kNoControls[] = {{WC_STATIC, "", WS_VISIBLE, 0, 0, 1, 1, 1, nullptr}};
  struct Case {
    const char* name;
    ULONG flags;
    bool close, minimise, maximise, resize;
  };
  const Case cases[] = {
      {"title bar and system menu", FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER, true, false, false, false},
      {"with a minimise button", FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_DLGBORDER, true, true, false, false},
      {"no system menu", FCF_TITLEBAR | FCF_DLGBORDER, false, false, false, false},
      {"sizing border and both buttons", FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX, true, true, true, true},
  };
  enum : uint32_t { FunctionsGiven = 1, DecorationsGiven = 2 };
  enum : uint32_t { Resize = 2, Move = 4, Minimise = 8, Maximise = 16, Close = 32 };
  enum : uint32_t { TitleBar = 8, Menu = 16, MinimiseButton = 32, MaximiseButton = 64 };
  xtest::Probe p;
  // Owned by a frame, as the program's dialogs are (the manager then takes them for transients).
  const HWND owner = createFrame("owner", 100, 100, 400, 300, kFrameFlags, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RESDIALOG dialog = {c.flags, WS_VISIBLE, "flags", 10, 10, 120, 60, 1, kNoControls};
    const RESOURCE resources[] = {{RT_DIALOG, 700, &dialog}};
    ASSERT_TRUE(WinRegisterResources(NULLHANDLE, resources, 1));
    const HWND dlg = WinLoadDlg(HWND_DESKTOP, owner, WinDefDlgProc, NULLHANDLE, 700, nullptr);
    ASSERT_NE(dlg, NULLHANDLE);
    const xcb_window_t window = pmx::x11WindowOf(dlg);
    std::vector<uint32_t> actions;
    ASSERT_TRUE(runUntil([&] {
      actions = p.longs(window, "_NET_WM_ALLOWED_ACTIONS");
      return p.wmState(window) == 1 && !actions.empty();
    }));

    const std::vector<uint32_t> hints = p.longs(window, "_MOTIF_WM_HINTS");
    ASSERT_EQ(hints.size(), 5u);
    EXPECT_EQ(hints[0], FunctionsGiven | DecorationsGiven);
    const uint32_t functions = hints[1], decorations = hints[2];
    EXPECT_TRUE(functions & Move);
    EXPECT_EQ(bool(functions & Close), c.close);
    EXPECT_EQ(bool(decorations & Menu), c.close);
    EXPECT_EQ(bool(functions & Minimise), c.minimise);
    EXPECT_EQ(bool(decorations & MinimiseButton), c.minimise);
    EXPECT_EQ(bool(functions & Maximise), c.maximise);
    EXPECT_EQ(bool(decorations & MaximiseButton), c.maximise);
    EXPECT_EQ(bool(functions & Resize), c.resize);
    EXPECT_TRUE(decorations & TitleBar);

    auto allowed = [&](const char* action) {
      return std::find(actions.begin(), actions.end(), p.atom(action)) != actions.end();
    };
    EXPECT_TRUE(allowed("_NET_WM_ACTION_MOVE"));
    EXPECT_EQ(allowed("_NET_WM_ACTION_MAXIMIZE_HORZ"), c.maximise);
    EXPECT_EQ(allowed("_NET_WM_ACTION_RESIZE"), c.resize);
    WinDestroyWindow(dlg);
  }
}

TEST_F(CoreOnX11Test, TheCloseButtonSendsWmClose) {
  const HWND frame = createFrame("close me", 100, 100, 400, 300, kFrameFlags, nullptr);
  const xcb_window_t window = pmx::x11WindowOf(frame);
  xtest::Probe p;
  ASSERT_TRUE(p.waitUntil([&] { return p.wmState(window) == 1; }));
  p.sendToManager(window, "_NET_CLOSE_WINDOW", {0, 2, 0, 0, 0});  // what the close button does
  EXPECT_TRUE(runUntil([&] { return messageSeen(WM_CLOSE); }));
  EXPECT_TRUE(WinIsWindow(hab_, frame)) << "the program decides; the window is still there";
}

TEST_F(CoreOnX11Test, PaintingShowsAndExposeRepaintsTheExposedArea) {
  const HWND frame = createFrame("paint", 100, 100, 400, 300, kFrameFlags, nullptr);
  const xcb_window_t window = pmx::x11WindowOf(frame);
  xtest::Probe p;
  ASSERT_TRUE(p.waitUntil([&] { return p.wmState(window) == 1; }));
  ASSERT_TRUE(runUntil([&] { return clientLog().paints > 0 && p.pixel(window, 50, 50) == 0xFF0000; }));
  EXPECT_EQ(p.pixel(window, 0, 0), 0xFF0000u);
  int x, y, w, h;
  ASSERT_TRUE(p.geometry(window, &x, &y, &w, &h));
  runUntilQuiet();  // the exposures of the map first: they repaint the whole window

  // Nothing is kept in memory to show again: covering a part of the window and uncovering it
  // has the core paint that part again, and only that part (the client now paints magenta,
  // unasked: where it repaints, magenta shows).
  const int paints = clientLog().paints;
  clientLog().blue = 1;
  const xcb_window_t cover = p.createWindow(true);
  const uint32_t values[] = {uint32_t(x + 20), uint32_t(y + 30), 40, 50};
  xcb_configure_window(p.connection(), cover,
                       XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                       values);
  p.destroyWindow(cover);
  EXPECT_TRUE(runUntil([&] { return p.pixel(window, 40, 55) == 0xFF00FF; }));
  EXPECT_GT(clientLog().paints, paints);
  EXPECT_EQ(p.pixel(window, 20, 30), 0xFF00FFu);
  EXPECT_EQ(p.pixel(window, 59, 79), 0xFF00FFu);
  EXPECT_EQ(p.pixel(window, 19, 55), 0xFF0000u) << "left of the exposed area";
  EXPECT_EQ(p.pixel(window, 60, 55), 0xFF0000u) << "right of it";
  EXPECT_EQ(p.pixel(window, 40, 29), 0xFF0000u) << "above it";
  EXPECT_EQ(p.pixel(window, 40, 80), 0xFF0000u) << "below it";

  // A repaint the program asks for shows the new colour.
  clientLog().red = 0;
  clientLog().blue = 1;
  WinInvalidateRect(frame, nullptr, TRUE);
  EXPECT_TRUE(runUntil([&] { return p.pixel(window, 50, 50) == 0x0000FF; }));

  // A repaint of a small area: what the core repainted is sent, in one request, and shows; the
  // rest stays as it was.
  clientLog().greenSquare = true;
  const HWND client = WinWindowFromID(frame, FID_CLIENT);
  SWP swp{};
  WinQueryWindowPos(client, &swp);
  const RECTL corner{0, swp.cy - 40, 40, swp.cy};  // the client's top-left corner
  runUntilQuiet();  // the exposures of the uncovering may still come in pieces
  const int before = clientLog().paints;
  const uint64_t requests = pmx::x11RequestCount();
  WinInvalidateRect(client, &corner, TRUE);
  EXPECT_TRUE(runUntil([&] { return p.pixel(window, 7, 7) == 0x00FF00; }));
  EXPECT_GT(clientLog().paints, before);
  EXPECT_EQ(pmx::x11RequestCount(), requests + 1) << "one PutImage of the repainted area";
  EXPECT_EQ(p.pixel(window, 4, 7), 0x0000FFu);
  EXPECT_EQ(p.pixel(window, 11, 11), 0x0000FFu);
  EXPECT_EQ(p.pixel(window, w - 1, h - 1), 0x0000FFu);

  // The same title again changes nothing on the screen: no repaint, nothing sent.
  CHAR title[32] = {};
  WinQueryWindowText(frame, sizeof title, title);
  const uint64_t quiet = pmx::x11RequestCount();
  WinSetWindowText(frame, title);
  EXPECT_FALSE(pmx::core::paintPending());
  EXPECT_EQ(pmx::x11RequestCount(), quiet);
}

// A repaint narrower than the window but too large for one small copy: every row of it reaches
// the window, in its place, and the column beside it is left as it was.
TEST_F(CoreOnX11Test, ALargeRepaintNarrowerThanTheWindowArrivesWhole) {
  const HWND frame = createFrame("strips", 100, 100, 400, 300, kFrameFlags, nullptr);
  const xcb_window_t window = pmx::x11WindowOf(frame);
  xtest::Probe p;
  ASSERT_TRUE(p.waitUntil([&] { return p.wmState(window) == 1; }));
  ASSERT_TRUE(runUntil([&] { return p.pixel(window, 50, 50) == 0xFF0000; }));
  int x, y, w, h;
  ASSERT_TRUE(p.geometry(window, &x, &y, &w, &h));
  ASSERT_GT(w, 100);
  ASSERT_GT(h, 200);
  runUntilQuiet();  // the exposures of the map first: they repaint the whole window

  clientLog().red = 0;
  clientLog().blue = 1;
  const HWND client = WinWindowFromID(frame, FID_CLIENT);
  SWP swp{};
  WinQueryWindowPos(client, &swp);
  const RECTL allButLeftColumn{1, 0, swp.cx, swp.cy};
  WinInvalidateRect(client, &allButLeftColumn, TRUE);
  ASSERT_TRUE(runUntil([&] { return p.pixel(window, w - 1, h - 1) == 0x0000FF; }));
  for (const int row : {0, 1, 40, 41, 42, h / 2, h - 2, h - 1}) {
    SCOPED_TRACE(row);
    EXPECT_EQ(p.pixel(window, 1, row), 0x0000FFu);
    EXPECT_EQ(p.pixel(window, w / 2, row), 0x0000FFu);
    EXPECT_EQ(p.pixel(window, w - 1, row), 0x0000FFu);
    EXPECT_EQ(p.pixel(window, 0, row), 0xFF0000u) << "outside the repainted area";
  }
}

TEST_F(CoreOnX11Test, TextIsMeasuredAndDrawnWithASansFont) {
  const pmx::TextExtent empty = pmx::driver().measureTextInFont({}, "");
  const pmx::TextExtent one = pmx::driver().measureTextInFont({}, "W");
  const pmx::TextExtent two = pmx::driver().measureTextInFont({}, "WW");
  EXPECT_EQ(empty.width, 0);
  EXPECT_GT(one.width, 3);
  EXPECT_GT(two.width, one.width);
  EXPECT_GE(one.height, 10);
  EXPECT_LE(one.height, 20);
  EXPECT_GT(one.ascent, 0);
  EXPECT_LT(one.ascent, one.height);
  EXPECT_EQ(pmx::driver().measureTextInFont({}, "é").height, one.height);

  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 60, 20);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  pmx::driver().drawTextInFont(cr, {}, 0, 0, "Wg");
  cairo_destroy(cr);
  cairo_surface_flush(s);
  int dark = 0;
  const unsigned char* data = cairo_image_surface_get_data(s);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 60; ++x)
      if (data[y * cairo_image_surface_get_stride(s) + x * 4 + 1] < 128) {
        ++dark;
        EXPECT_LT(x, one.width * 3) << "ink stays within the measured width";
      }
  EXPECT_GT(dark, 10);
  cairo_surface_destroy(s);
}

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
  xcb_grab_pointer_reply_t* held = xcb_grab_pointer_reply(
      p.connection(),
      xcb_grab_pointer(p.connection(), 0, p.root(), 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_WINDOW_NONE,
                       XCB_CURSOR_NONE, XCB_CURRENT_TIME),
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

// A window hidden and shown again before the server has said it was unmapped is mapped again.
TEST_F(CoreOnX11Test, AWindowHiddenAndShownAgainAtOnceIsOnTheScreen) {
  const HWND popup = WinCreateWindow(HWND_DESKTOP, WC_MENU, "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, 1, nullptr, nullptr);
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

// The program's name, given once before the display opens, is what the desktop sees.
TEST(ProgramNameTest, NamesTheWindowsClassAndRefusesWhatCannotBeAName) {
  const std::string before = pmx::programName();
  for (const char* bad : {"", "a b", "a/b", "a.b", "123456789012345678901234567890123"}) {
    EXPECT_FALSE(pmx::setProgramName(bad)) << bad;
    EXPECT_EQ(pmx::programName(), before);
  }
  EXPECT_FALSE(pmx::setProgramName(nullptr));
  ASSERT_TRUE(pmx::setProgramName("switcher-2"));
  EXPECT_EQ(pmx::programName(), "switcher-2");
  ASSERT_TRUE(pmx::setProgramName(before.c_str()));
}

TEST_F(CoreOnX11Test, WindowsCarryTheProgramsNameAsTheirClass) {
  const std::string before = pmx::programName();
  ASSERT_TRUE(pmx::setProgramName("switcher-2"));
  const HWND frame = createFrame("named", 100, 100, 300, 200, kFrameFlags, nullptr);
  ASSERT_TRUE(pmx::setProgramName(before.c_str()));
  const xcb_window_t window = pmx::x11WindowOf(frame);
  ASSERT_NE(window, 0u);
  xtest::Probe p;
  EXPECT_TRUE(p.waitUntil([&] { return p.bytes(window, "WM_CLASS") == std::string("switcher-2\0Switcher-2\0", 22); }))
      << p.bytes(window, "WM_CLASS");
}

namespace {
std::vector<QMSG>& hookLog() {
  static std::vector<QMSG> log;
  return log;
}
BOOL EXPENTRY recordingInputHook(HAB, PQMSG q, ULONG) {
  hookLog().push_back(*q);
  return FALSE;
}
// Hooks are registered as the platform's generic procedure type.
PFN asHook(PFNINPUTHOOK hook) { return reinterpret_cast<PFN>(reinterpret_cast<void (*)()>(hook)); }
}  // namespace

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
    xcb_configure_window(pc, w, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                         XCB_CONFIG_WINDOW_HEIGHT, geometry);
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
  runUntil([] { return false; }, 200);  // the corners go back on top
  const struct {
    int x, y;
    LONG px, py;
  } corners[] = {{0, 0, 0, 767}, {1023, 0, 1023, 767}};
  for (const auto& c : corners) {
    SCOPED_TRACE(c.px);
    hookLog().clear();
    ASSERT_TRUE(run("xdotool", {"mousemove", std::to_string(c.x), std::to_string(c.y)}));
    EXPECT_TRUE(runUntil([&] {
      return std::any_of(hookLog().begin(), hookLog().end(), [&](const QMSG& q) {
        return q.msg == WM_MOUSEMOVE && q.ptl.x == c.px && q.ptl.y == c.py;
      });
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
  runUntilQuiet();  // the corners made, raised and settled

  // Raises `w` over everything and runs until the driver has read what that did; the requests it
  // sent meanwhile.
  auto requestsAfterRaising = [&](xcb_window_t w) {
    const uint64_t requests = pmx::x11RequestCount();
    const uint64_t events = pmx::x11EventCount();
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(pc, w, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    free(xcb_get_input_focus_reply(pc, xcb_get_input_focus(pc), nullptr));
    EXPECT_TRUE(runUntil([&] { return pmx::x11EventCount() > events; }));
    runUntilQuiet();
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

namespace {
std::vector<QMSG>& chordLog() {
  static std::vector<QMSG> log;
  return log;
}
BOOL EXPENTRY recordingPreAccelHook(HAB, PQMSG q, ULONG) {
  chordLog().push_back(*q);
  return FALSE;
}
}  // namespace

// A chord whose last key another client has grabbed first: stderr says so once, and the hooks
// still see the chord, through raw key events.
TEST_F(CoreOnX11Test, AHotKeyHeldByAnotherClientIsSaidOnceAndStillSeen) {
  xcb_connection_t* other = xcb_connect(nullptr, nullptr);
  ASSERT_FALSE(xcb_connection_has_error(other));
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(other)).data;
  constexpr xcb_keycode_t kJ = 44;  // Ctrl 37, Shift 50, J 44 in Xvfb's keymap
  xcb_void_cookie_t grab = xcb_grab_key_checked(other, 0, screen->root, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT, kJ,
                                                XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
  ASSERT_EQ(xcb_request_check(other, grab), nullptr);

  chordLog().clear();
  ASSERT_TRUE(WinSetHook(hab_, NULLHANDLE, HK_PREACCEL, asHook(reinterpret_cast<PFNINPUTHOOK>(recordingPreAccelHook)),
                         NULLHANDLE));
  ASSERT_TRUE(WinSetHook(hab_, NULLHANDLE, HK_INPUT, asHook(recordingInputHook), NULLHANDLE));
  HOOKINTEREST interest{};
  interest.fl = HKI_CHORD;
  interest.cChord = 3;
  interest.aChord[0] = 37 - 8;
  interest.aChord[1] = 50 - 8;
  interest.aChord[2] = kJ - 8;
  testing::internal::CaptureStderr();
  ASSERT_TRUE(WinSetHookInterest(hab_, &interest));
  interest.usCorner = 2;
  ASSERT_TRUE(WinSetHookInterest(hab_, &interest));  // tried again for the same chord: said once
  const std::string said = testing::internal::GetCapturedStderr();
  const std::string expected = "another program holds the hot key's last key";
  ASSERT_NE(said.find(expected), std::string::npos) << said;
  EXPECT_EQ(said.find(expected), said.rfind(expected)) << said;

  ASSERT_TRUE(run("xdotool", {"key", "ctrl+shift+j"}));
  EXPECT_TRUE(runUntil([] {
    return std::any_of(chordLog().begin(), chordLog().end(), [](const QMSG& q) {
      return q.msg == WM_CHAR && CHAR4FROMMP(q.mp1) == kJ - 8 && !(SHORT1FROMMP(q.mp1) & KC_KEYUP);
    });
  })) << "the chord's last key did not reach the hooks";

  ASSERT_TRUE(WinReleaseHook(hab_, NULLHANDLE, HK_INPUT, asHook(recordingInputHook), NULLHANDLE));
  ASSERT_TRUE(WinReleaseHook(hab_, NULLHANDLE, HK_PREACCEL,
                             asHook(reinterpret_cast<PFNINPUTHOOK>(recordingPreAccelHook)), NULLHANDLE));
  xcb_disconnect(other);
}

TEST_F(CoreOnX11Test, IdleTicksSendNoRequests) {
  const HWND frame = createFrame("idle", 100, 100, 400, 300, kFrameFlags, nullptr);
  const xcb_window_t window = pmx::x11WindowOf(frame);
  xtest::Probe p;
  ASSERT_TRUE(p.waitUntil([&] { return p.wmState(window) == 1; }));
  ASSERT_TRUE(runUntil([&] { return clientLog().paints > 0; }));
  // The program's tick: a timer whose every WM_TIMER asks for the switch list.
  ASSERT_NE(WinStartTimer(hab_, NULLHANDLE, 0, 30), 0u);
  int ticks = 0;
  auto tick = [&] {
    QMSG q;
    while (WinGetMsg(hab_, &q, NULLHANDLE, 0, 0)) {
      WinDispatchMsg(hab_, &q);
      if (q.msg == WM_TIMER) {
        ULONG n = WinQuerySwitchList(hab_, nullptr, 0);
        (void)n;
        WinSetWindowText(frame, "idle");  // a title rewritten with the same text, as clocks do
        ++ticks;
        return;
      }
    }
  };
  for (int i = 0; i < 20; ++i) tick();  // settle
  uint64_t before = pmx::x11RequestCount();
  for (int quiet = 0; quiet < 5 && pmx::x11RequestCount() != before; ++quiet) {
    before = pmx::x11RequestCount();
    for (int i = 0; i < 10; ++i) tick();
  }
  before = pmx::x11RequestCount();
  for (int i = 0; i < 10; ++i) tick();
  EXPECT_EQ(pmx::x11RequestCount(), before) << "ten idle ticks";
  EXPECT_GE(ticks, 30);

  // A new title shows in the switch list without being read back from the server.
  WinSetWindowText(frame, "renamed");
  std::vector<SWENTRY> entries(4);
  EXPECT_TRUE(runUntil([&] {
    entries.resize(4);
    entries.resize(pmx::driver().querySwitchList(entries.data(), 4));
    return entries.size() == 1 && std::string(entries[0].swctl.szSwtitle) == "renamed";
  }));
}

TEST_F(CoreOnX11Test, LosingTheDisplayEndsTheMessageLoop) {
  createFrame("doomed", 100, 100, 400, 300, kFrameFlags, nullptr);
  ASSERT_TRUE(runUntil([&] { return clientLog().paints > 0; }));
  testing::internal::CaptureStderr();
  session_.stop();  // the X server goes away
  QMSG q;
  int messages = 0;
  while (WinGetMsg(hab_, &q, NULLHANDLE, 0, 0) && messages < 100000) ++messages, WinDispatchMsg(hab_, &q);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_LT(messages, 100000);
  EXPECT_NE(err.find("lost the connection to the X display"), std::string::npos) << err;
  // Everything after fails quietly.
  EXPECT_EQ(WinQuerySwitchList(hab_, nullptr, 0), 0u);
  EXPECT_EQ(pmx::driver().killProcess(PID(getpid())), ULONG(ERROR_INVALID_PROCID));
}
