// The core's frames as the window manager and the switch list see them: a managed window with
// its properties, its switch-list entry from its creation, and its id once it is destroyed.
#include <cctype>
#include <cstring>

#include "connection.h"
#include "core/core_state.h"
#include "core_fixture.h"
#include "dos/program_name.h"
#include "test_client.h"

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
