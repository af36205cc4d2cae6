// The core on the X11 driver on a private display.
#include "core_fixture.h"

#include <cairo.h>
#include <sys/wait.h>

#include "connection.h"
#include "core/paint.h"
#include "driver.h"

ClientLog& clientLog() {
  static ClientLog log;
  return log;
}

namespace {

MRESULT EXPENTRY testClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  ClientLog& log = clientLog();
  switch (msg) {
    case WM_PAINT: {
      RECTL rcl;
      HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &rcl);
      if (cairo_t* cr = pmx::paintContext(hps)) {
        cairo_set_source_rgb(cr, log.red, log.green, log.blue);
        cairo_paint(cr);
        if (log.greenSquare) {
          cairo_set_source_rgb(cr, 0, 1, 0);
          cairo_rectangle(cr, 5, 5, 6, 6);
          cairo_fill(cr);
        }
      }
      WinEndPaint(hps);
      ++log.paints;
      return nullptr;
    }
    case WM_CHAR:
    case WM_COMMAND:
    case WM_CLOSE:
    case WM_MOUSEMOVE:
    case WM_BUTTON1DOWN:
    case WM_BUTTON1UP:
    case WM_BUTTON1DBLCLK:
    case WM_BUTTON2DOWN:
    case WM_BUTTON2UP: {
      QMSG q{};
      q.hwnd = hwnd;
      q.msg = msg;
      q.mp1 = mp1;
      q.mp2 = mp2;
      log.messages.push_back(q);
      return msg == WM_CLOSE ? nullptr : MRFROMLONG(TRUE);
    }
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

void CoreOnX11Test::SetUp() {
  if (std::string missing = xtest::missingTools(true, xtest::XServer::Xvfb, windowManager()); !missing.empty())
    GTEST_SKIP() << missing;
  xtest::armWatchdog(90);
  clientLog() = ClientLog{};
  ASSERT_EQ(session_.start(true, xtest::XServer::Xvfb, windowManager()), "");
  managerSync_ = std::make_unique<xtest::Probe>();
  ASSERT_TRUE(managerSync_->syncWithWindowManager());
  pmx::setDriver(&pmx::x11Driver());
  hab_ = WinInitialize(0);
  ASSERT_NE(hab_, NULLHANDLE);
  hmq_ = WinCreateMsgQueue(hab_, 0);
  ASSERT_TRUE(WinRegisterClass(hab_, "PorlenTestClient", testClientProc, CS_SIZEREDRAW, 0));
}

void CoreOnX11Test::TearDown() {
  if (hab_) {
    WinDestroyMsgQueue(hmq_);
    WinTerminate(hab_);
  }
  pmx::setDriver(nullptr);
  managerSync_.reset();
}

HWND CoreOnX11Test::createFrame(const char* title, LONG x, LONG y, LONG cx, LONG cy, ULONG fcf, HWND* client) {
  HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, "PorlenTestClient", title, 0, NULLHANDLE, 0, client);
  if (!frame) return NULLHANDLE;
  frames_.push_back(frame);
  WinSetWindowPos(frame, HWND_TOP, x, y, cx, cy, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE | SWP_ZORDER);
  return frame;
}

namespace {
void driverRoundTrip() {
  xcb_connection_t* c = pmx::x11::display().c;
  free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}
}  // namespace

bool CoreOnX11Test::settle() {
  for (int round = 0; round < 50; ++round) {
    const uint64_t sent = pmx::x11RequestCount();
    driverRoundTrip();  // what the program sent is carried out; all that came of it is queued
    pmx::driver().wait(pmx::driver().nowMs());
    runUntil([] { return true; });
    if (pmx::x11RequestCount() == sent) return true;
  }
  return false;
}

bool CoreOnX11Test::settleWithWindowManager() {
  for (int round = 0; round < 20; ++round) {
    const uint64_t sent = pmx::x11RequestCount();
    driverRoundTrip();  // the window manager has heard of what the program sent
    if (!managerSync_->syncWithWindowManager() || !settle()) return false;
    if (pmx::x11RequestCount() == sent) return true;
  }
  return false;
}

bool CoreOnX11Test::runUntil(const std::function<bool()>& condition, int timeoutMs) {
  const pmx::Driver& d = pmx::driver();
  const int64_t deadline = d.nowMs() + timeoutMs;
  for (;;) {
    QMSG q;
    while (WinPeekMsg(hab_, &q, NULLHANDLE, 0, 0, PM_REMOVE)) WinDispatchMsg(hab_, &q);
    for (HWND f : frames_) WinUpdateWindow(f);
    if (condition()) return true;
    if (d.nowMs() >= deadline) return false;
    d.wait(deadline);
  }
}

bool CoreOnX11Test::run(const std::string& program, const std::vector<std::string>& args) {
  const pid_t pid = xtest::spawn(program, args);
  const int status = xtest::waitExit(pid, 20000);
  return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool CoreOnX11Test::messageSeen(ULONG msg) const {
  for (const QMSG& q : clientLog().messages)
    if (q.msg == msg) return true;
  return false;
}
