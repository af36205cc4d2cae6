// The core's traffic with the display: idle ticks send nothing, and losing the display ends the
// message loop.
#include <cstring>

#include "connection.h"
#include "core_fixture.h"

TEST_F(CoreOnX11Test, IdleTicksSendNoRequests) {
  const HWND frame = createFrame("idle", 100, 100, 400, 300, kFrameFlags, nullptr);
  const xcb_window_t window = pmx::x11WindowOf(frame);
  xtest::Probe p;
  ASSERT_TRUE(p.waitUntil([&] { return p.wmState(window) == 1; }));
  ASSERT_TRUE(runUntil([&] { return clientLog().paints > 0; }));
  // The program's tick: a timer whose every WM_TIMER asks for the switch list.
  ASSERT_NE(WinStartTimer(hab_, NULLHANDLE, 0, 30), 0u);
  auto tick = [&] {
    QMSG q;
    while (WinGetMsg(hab_, &q, NULLHANDLE, 0, 0)) {
      WinDispatchMsg(hab_, &q);
      if (q.msg == WM_TIMER) {
        ULONG n = WinQuerySwitchList(hab_, nullptr, 0);
        (void)n;
        WinSetWindowText(frame, "idle");  // a title rewritten with the same text, as clocks do
        return;
      }
    }
  };
  // The window manager is done with the frame once it has answered a later request; a round
  // trip of the driver's own then brings in all it did, and ticks until one sends nothing take it.
  ASSERT_TRUE(managerSync_->syncWithWindowManager());
  xcb_connection_t* c = pmx::x11::display().c;
  free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  bool quiet = false;
  for (int i = 0; i < 20 && !quiet; ++i) {
    const uint64_t sent = pmx::x11RequestCount();
    tick();
    quiet = pmx::x11RequestCount() == sent;
  }
  ASSERT_TRUE(quiet) << "the ticks after the window manager's last word keep sending requests";
  const uint64_t before = pmx::x11RequestCount();
  for (int i = 0; i < 10; ++i) tick();
  EXPECT_EQ(pmx::x11RequestCount(), before) << "ten idle ticks";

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
