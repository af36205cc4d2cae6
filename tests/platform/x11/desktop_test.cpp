// The switch list from a real window manager: order, fields, and how it follows changes.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>

#include "desktop_fixture.h"
#include "dos/program_name.h"

namespace {

std::string accentedTitle() {
  std::string t = "ab";
  for (int i = 0; i < 40; ++i) t += "é";  // 82 bytes: the cut must fall between characters
  return t;
}

}  // namespace

TEST_F(DesktopTest, SwitchListIsTheClientListWithTitlesPidsAndVisibility) {
  xtest::TestClient first({"--window", "Alpha", "--window", accentedTitle(), "--window", "Hidden", "--skip-taskbar"});
  xtest::TestClient latin1({"--no-net-name", "--window", "Grüße"});
  ASSERT_TRUE(first.ready() && latin1.ready());
  xtest::Probe probe;
  ASSERT_TRUE(probe.waitUntil([&] { return probe.clientList().size() == 4; }));
  ASSERT_TRUE(waitForClientList(probe));

  const std::vector<SWENTRY> entries = switchList();
  const std::vector<xcb_window_t> clients = probe.clientList();
  ASSERT_EQ(entries.size(), 4u);
  struct Expected {
    xcb_window_t window;
    pid_t pid;
    ULONG visibility;
    std::string title;
  } const expected[] = {
      {first.windows()[0], first.pid(), SWL_VISIBLE, "Alpha"},
      {first.windows()[1], first.pid(), SWL_VISIBLE, "ab" + accentedTitle().substr(2, 60)},
      {first.windows()[2], first.pid(), SWL_INVISIBLE, "Hidden"},
      {latin1.windows()[0], latin1.pid(), SWL_VISIBLE, "Grüße"},
  };
  std::set<HSWITCH> handles;
  for (const Expected& x : expected) {
    SCOPED_TRACE(x.title);
    const SWENTRY* e = entryOf(entries, x.window);
    ASSERT_NE(e, nullptr);
    EXPECT_NE(e->hswitch, 0u);
    handles.insert(e->hswitch);
    EXPECT_EQ(e->swctl.idProcess, PID(x.pid));
    EXPECT_EQ(e->swctl.idSession, ULONG(getsid(x.pid)));
    EXPECT_EQ(e->swctl.uchVisibility, x.visibility);
    EXPECT_EQ(e->swctl.bProgType, ULONG(PROG_PM));
    EXPECT_NE(e->swctl.hwndIcon, NULLHANDLE) << "the icon is read with the entry";
    EXPECT_EQ(std::string(e->swctl.szSwtitle), x.title);
  }
  EXPECT_EQ(handles.size(), 4u) << "every entry has a handle of its own";
  EXPECT_EQ(std::strlen(entryOf(entries, first.windows()[1])->swctl.szSwtitle), 62u);

  // A short buffer gets the first entries and the full count.
  SWENTRY two[2];
  EXPECT_EQ(driver().querySwitchList(two, 2), 4u);
  EXPECT_EQ(two[0].swctl.hwnd, HWND(clients[0]));
  EXPECT_EQ(two[1].swctl.hwnd, HWND(clients[1]));
}

TEST_F(DesktopTest, FollowsWindowsThatOpenCloseAndChangeTitle) {
  xtest::TestClient client({"--window", "one", "--window", "two"});
  ASSERT_TRUE(client.ready());
  xtest::Probe probe;
  ASSERT_TRUE(probe.waitUntil([&] { return probe.clientList().size() == 2; }));
  ASSERT_TRUE(waitForClientList(probe));
  const HSWITCH twoHandle = entryOf(switchList(), client.windows()[1])->hswitch;

  ASSERT_TRUE(client.command("title 0 renamed ünïcode"));
  EXPECT_TRUE(waitForList([&](const std::vector<SWENTRY>& l) {
    const SWENTRY* e = entryOf(l, client.windows()[0]);
    return e && std::string(e->swctl.szSwtitle) == "renamed ünïcode";
  }));

  ASSERT_TRUE(client.command("open three"));
  ASSERT_EQ(client.windows().size(), 3u);
  EXPECT_TRUE(waitForList([&](const std::vector<SWENTRY>& l) {
    return l.size() == 3 && l[2].swctl.hwnd == HWND(client.windows()[2]) &&
           std::string(l[2].swctl.szSwtitle) == "three";
  })) << "a new window is listed last, as the window manager lists it";

  ASSERT_TRUE(client.command("close 0"));
  EXPECT_TRUE(
      waitForList([&](const std::vector<SWENTRY>& l) { return l.size() == 2 && !entryOf(l, client.windows()[0]); }));
  const std::vector<SWENTRY> left = switchList();
  const SWENTRY* two = entryOf(left, client.windows()[1]);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->hswitch, twoHandle) << "an entry keeps its handle while it lives";
  EXPECT_EQ(driver().switchToProgram(0), FALSE);
}

namespace {

// The pel in the middle of an entry's icon, or 0 without one.
ULONG iconCentre(const SWENTRY* e) {
  ULONG cx = 0, cy = 0;
  const ULONG* argb = nullptr;
  if (!e || !pmx::iconPixels(e->swctl.hwndIcon, &cx, &cy, &argb) || cx == 0 || cy == 0) return 0;
  return argb[(cy / 2) * cx + cx / 2];
}

constexpr ULONG kBlue = 0xFF0000FF;  // the test client's 48 x 48 picture

}  // namespace

// Icons are asked once the program waits, after the list: an entry shows the generic icon until
// its window's own comes, and every window gets its own. A reply that comes for a window closed
// after the icon was asked is dropped without a logged error, and the others still arrive.
TEST_F(DesktopTest, IconsFollowTheListAndAWindowClosedBeforeItsReplyLosesNothing) {
  xtest::TestClient client({"--icon", "--window", "Keep", "--window", "Gone", "--window", "Later"});
  ASSERT_TRUE(client.ready());
  xtest::Probe probe;
  ASSERT_TRUE(probe.waitUntil([&] { return probe.clientList().size() == 3; }));
  ASSERT_TRUE(waitForClientList(probe));
  const auto showsBlue = [&](const std::vector<SWENTRY>& l, size_t i) {
    return iconCentre(entryOf(l, client.windows()[i])) == kBlue;
  };
  EXPECT_TRUE(waitForList([&](const std::vector<SWENTRY>& l) { return showsBlue(l, 0) && showsBlue(l, 1); }))
      << "the icons come without anyone asking for one";
  const uint64_t errors = pmx::x11LoggedErrorCount();

  // New pictures for two windows: the driver reads the change and asks for both at its next
  // wait; one of the windows is closed before the replies are taken.
  std::vector<uint32_t> green{40, 40};
  green.insert(green.end(), 1600, 0xFF00FF00);
  probe.setLongs(client.windows()[1], "_NET_WM_ICON", XCB_ATOM_CARDINAL, green);
  probe.setLongs(client.windows()[2], "_NET_WM_ICON", XCB_ATOM_CARDINAL, green);
  ASSERT_TRUE(probe.waitUntil([&] { return probe.longs(client.windows()[2], "_NET_WM_ICON").size() == 1602; }));
  ASSERT_TRUE(probe.syncWithWindowManager());
  xcb_connection_t* c = pmx::x11::display().c;
  free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));  // the PropertyNotify are in
  switchList();
  const uint64_t beforeAsking = pmx::x11RequestCount();
  driver().wait(driver().nowMs());
  EXPECT_GE(pmx::x11RequestCount(), beforeAsking + 4) << "each icon is asked with its WM_HINTS";
  ASSERT_TRUE(client.command("close 1"));

  const xcb_window_t gone = client.windows()[1];
  EXPECT_TRUE(waitForList([&](const std::vector<SWENTRY>& l) {
    return !entryOf(l, gone) && iconCentre(entryOf(l, client.windows()[2])) == 0xFF00FF00;
  })) << "the closed window goes, the other gets its new picture";
  EXPECT_TRUE(showsBlue(switchList(), 0));
  EXPECT_EQ(pmx::x11LoggedErrorCount(), errors) << "a reply about a closed window is expected";
}

// The server gives a client that connects the lowest free client slot, and with it the ids of
// the last client that had it: a program that ends and starts again gets back the id of its
// window. When that happens between two queries, the window is a new one: listed at the first
// query after its events arrived, under its new title and pid, and acted on.
TEST_F(DesktopTest, AWindowWhoseIdComesBackIsListedAtOnce) {
  xtest::Probe probe;
  auto client = std::make_unique<xtest::TestClient>(std::vector<std::string>{"--window", "run 0"});
  ASSERT_TRUE(client->ready());
  const xcb_window_t id = client->windows()[0];
  ASSERT_TRUE(waitForClientList(probe));
  const auto listed = [&] {
    const auto list = probe.clientList();
    return std::find(list.begin(), list.end(), id) != list.end();
  };
  for (int run = 1; run <= 3; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    client.reset();  // no query of the list until the new window is there
    ASSERT_TRUE(probe.waitUntil([&] { return !listed(); }));
    const std::string title = "run " + std::to_string(run);
    client = std::make_unique<xtest::TestClient>(std::vector<std::string>{"--window", title});
    ASSERT_TRUE(client->ready());
    ASSERT_EQ(client->windows()[0], id) << "the server gave the slot to another client";
    ASSERT_TRUE(probe.waitUntil([&] { return listed() && probe.wmState(id) == 1; }));
    // Everything the server sent about it is on our connection after this round trip.
    xcb_connection_t* c = pmx::x11::display().c;
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    const std::vector<SWENTRY> entries = switchList();
    const SWENTRY* e = entryOf(entries, id);
    ASSERT_NE(e, nullptr) << "listed at the first query";
    EXPECT_EQ(std::string(e->swctl.szSwtitle), title);
    EXPECT_EQ(e->swctl.idProcess, PID(client->pid()));
    // Its events are selected again: a new title is followed.
    ASSERT_TRUE(client->command("title 0 renamed"));
    EXPECT_TRUE(waitForList([&](const std::vector<SWENTRY>& l) {
      const SWENTRY* r = entryOf(l, id);
      return r && std::string(r->swctl.szSwtitle) == "renamed";
    }));
  }
  // And it is acted on.
  EXPECT_EQ(driver().killProcess(PID(client->pid())), ULONG(NO_ERROR));
  EXPECT_TRUE(client->waitForLine("sigterm"));
}

TEST_F(DesktopTest, TitlesInCompoundTextAndWithDirectionControlsAreReadable) {
  // Names set by another client: WM_NAME in COMPOUND_TEXT (JIS X 0208 in GR, as a Japanese
  // xterm title comes) and a _NET_WM_NAME that tries to reverse what follows it.
  xtest::TestClient client({"--no-net-name", "--window", "old", "--window", "old"});
  ASSERT_TRUE(client.ready());
  xtest::Probe probe;
  ASSERT_TRUE(probe.waitUntil([&] { return probe.clientList().size() == 2; }));
  ASSERT_TRUE(waitForClientList(probe));
  const xcb_window_t japanese = client.windows()[0], spoof = client.windows()[1];
  probe.setString(japanese, "WM_NAME", "COMPOUND_TEXT", "\x1b$)B\xC6\xFC\xCB\xDC\xB8\xEC\x1b-A \xE9");
  probe.setString(spoof, "_NET_WM_NAME", "UTF8_STRING", "invoice\xE2\x80\xAEtxt.exe");
  EXPECT_TRUE(waitForList([&](const std::vector<SWENTRY>& l) {
    const SWENTRY *a = entryOf(l, japanese), *b = entryOf(l, spoof);
    return a && b && std::string(a->swctl.szSwtitle) == "日本語 é" &&
           std::string(b->swctl.szSwtitle) == "invoicetxt.exe";
  }));
}

TEST_F(DesktopTest, IdleQueriesSendNoRequests) {
  xtest::TestClient client({"--window", "a", "--window", "b", "--window", "c", "--icon"});
  ASSERT_TRUE(client.ready());
  xtest::Probe probe;
  ASSERT_TRUE(probe.waitUntil([&] { return probe.clientList().size() == 3; }));
  ASSERT_TRUE(waitForClientList(probe));
  // Let the window manager finish with the three windows: once it has answered a later request,
  // what it did before is on its way to the driver, and a round trip of the driver's own brings
  // it in. The driver then reads it, and its late handlers run.
  ASSERT_TRUE(probe.syncWithWindowManager());
  xcb_connection_t* c = pmx::x11::display().c;
  free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  switchList();
  driver().wait(driver().nowMs());

  const uint64_t before = pmx::x11RequestCount();
  for (int tick = 0; tick < 10; ++tick) {
    SWENTRY entries[8];
    EXPECT_EQ(driver().querySwitchList(entries, 8), 3u);
    driver().wait(driver().nowMs() + 30);
  }
  EXPECT_EQ(pmx::x11RequestCount(), before) << "idle refresh ticks made round trips";

  // The counter does see requests: a changed title is read again.
  ASSERT_TRUE(client.command("title 1 changed"));
  EXPECT_TRUE(waitForList([&](const std::vector<SWENTRY>& l) {
    const SWENTRY* e = entryOf(l, client.windows()[1]);
    return e && std::string(e->swctl.szSwtitle) == "changed";
  }));
  EXPECT_GT(pmx::x11RequestCount(), before);
}

TEST_F(DesktopTest, WaitWakesForEventsAndReturnsAtTheDeadline) {
  // wait() may return early (any event ends it), but sleeps: few returns until the deadline.
  const int64_t start = driver().nowMs();
  int returns = 0;
  while (driver().nowMs() < start + 300) {
    driver().wait(start + 300);
    ++returns;
  }
  EXPECT_LT(driver().nowMs() - start, 5000);
  EXPECT_LT(returns, 50) << "wait() does not block";

  xtest::TestClient client({"--window", "w"});
  ASSERT_TRUE(client.ready());
  xtest::Probe probe;
  ASSERT_TRUE(probe.waitUntil([&] { return probe.clientList().size() == 1; }));
  ASSERT_TRUE(waitForClientList(probe));
  ASSERT_TRUE(client.command("title 0 wake up"));
  const int64_t before = driver().nowMs();
  driver().wait(before + 60000);  // the title change's event ends the wait
  EXPECT_LT(driver().nowMs() - before, 30000);
}

TEST_F(DesktopTest, ScreenSizeAndPointerInBottomLeftCoordinates) {
  const SIZEL size = driver().screenSize();
  EXPECT_EQ(size.cx, 1024);
  EXPECT_EQ(size.cy, 768);
  xtest::Probe probe;
  probe.warpPointer(10, 20);
  const POINTL p = driver().pointerPos();
  EXPECT_EQ(p.x, 10);
  EXPECT_EQ(p.y, 768 - 1 - 20);
  probe.warpPointer(0, 767);
  EXPECT_EQ(driver().pointerPos().y, 0);
}

TEST(X11Open, FailsWithAMessageWhenThereIsNoDisplay) {
  setenv("DISPLAY", ":31999", 1);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(pmx::x11Driver().open());
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find(pmx::programName() + ": cannot open display :31999"), std::string::npos) << err;
  // Without a display the desktop is empty and every operation fails quietly.
  EXPECT_EQ(pmx::x11Driver().querySwitchList(nullptr, 0), 0u);
  EXPECT_EQ(pmx::x11Driver().switchToProgram(1), FALSE);
  EXPECT_EQ(pmx::x11Driver().closeForeignWindow(0x200001), FALSE);
  EXPECT_EQ(pmx::x11Driver().killProcess(PID(getpid())), ULONG(ERROR_INVALID_PROCID));
}

// Without an EWMH window manager: the mapped top-level windows that carry WM_STATE.
class NoManagerTest : public DesktopTest {
  bool withWindowManager() const override { return false; }
};

TEST_F(NoManagerTest, ListsMappedTopLevelsWithWmState) {
  xtest::TestClient client({"--window", "first", "--window", "second", "--window", "third"});
  ASSERT_TRUE(client.ready());
  EXPECT_EQ(switchList().size(), 0u) << "nothing carries WM_STATE without a manager";

  // Play the part of a (non-EWMH) manager: WM_STATE normal on two of the windows.
  xtest::Probe probe;
  const xcb_atom_t wmState = probe.atom("WM_STATE");
  probe.setLongs(client.windows()[2], "WM_STATE", wmState, {1, 0});
  EXPECT_TRUE(waitForList(
      [&](const std::vector<SWENTRY>& l) { return l.size() == 1 && l[0].swctl.hwnd == HWND(client.windows()[2]); }));
  probe.setLongs(client.windows()[0], "WM_STATE", wmState, {1, 0});
  EXPECT_TRUE(waitForList([&](const std::vector<SWENTRY>& l) {
    return l.size() == 2 && entryOf(l, client.windows()[0]) && entryOf(l, client.windows()[2]);
  }));
  const std::vector<SWENTRY> entries = switchList();
  EXPECT_EQ(std::string(entryOf(entries, client.windows()[0])->swctl.szSwtitle), "first");
  EXPECT_EQ(entryOf(entries, client.windows()[0])->swctl.idProcess, PID(client.pid()));

  ASSERT_TRUE(client.command("close 2"));
  EXPECT_TRUE(waitForList(
      [&](const std::vector<SWENTRY>& l) { return l.size() == 1 && l[0].swctl.hwnd == HWND(client.windows()[0]); }));

  // With no manager to ask, closing asks the program itself (it takes WM_DELETE_WINDOW).
  EXPECT_TRUE(driver().closeForeignWindow(HWND(client.windows()[0])));
  EXPECT_TRUE(client.waitForLine("closed 0"));
  // A window that does not take WM_DELETE_WINDOW is left alone: nothing is forced.
  const xcb_window_t plain = probe.createWindow(true);
  EXPECT_FALSE(driver().closeForeignWindow(HWND(plain)));
  EXPECT_TRUE(probe.waitUntil([&] {
    int x, y, w, h;
    return probe.geometry(plain, &x, &y, &w, &h);
  })) << "the window is still there";
}
