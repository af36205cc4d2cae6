// The platform's core on the Wayland driver, on a headless sway: its frames as the compositor
// lists them, their painting and input, and the hot corners of the global input feed.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/paint.h"
#include "driver.h"
#include "pm/pm.h"
#include "sway_session.h"
#include "wayland/wayland_driver.h"
#include "wl_client.h"

namespace {

std::vector<QMSG>& hookLog() {
  static std::vector<QMSG> log;
  return log;
}
BOOL EXPENTRY recordingInputHook(HAB, PQMSG q, ULONG) {
  hookLog().push_back(*q);
  return FALSE;
}
PFN asHook(PFNINPUTHOOK hook) { return reinterpret_cast<PFN>(reinterpret_cast<void (*)()>(hook)); }

std::vector<QMSG>& clientMessages() {
  static std::vector<QMSG> log;
  return log;
}

// The colour the client paints the area asked for with: 0xRRGGBB.
uint32_t& paintColour() {
  static uint32_t colour = 0xff0000;
  return colour;
}

MRESULT EXPENTRY paintingClient(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_PAINT: {
      RECTL rcl;
      HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &rcl);
      if (cairo_t* cr = pmx::paintContext(hps)) {
        const uint32_t c = paintColour();
        cairo_set_source_rgb(cr, (c >> 16) / 255.0, (c >> 8 & 0xff) / 255.0, (c & 0xff) / 255.0);
        cairo_paint(cr);
      }
      WinEndPaint(hps);
      return nullptr;
    }
    case WM_BUTTON1DOWN:
    case WM_CHAR:
    case WM_SCREENSIZECHANGED: {
      QMSG q{};
      q.hwnd = hwnd, q.msg = msg, q.mp1 = mp1, q.mp2 = mp2;
      clientMessages().push_back(q);
      return MRFROMLONG(TRUE);
    }
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

class CoreOnSway : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string missing = wltest::missingTools(); !missing.empty()) GTEST_SKIP() << missing;
    hookLog().clear();
    clientMessages().clear();
    paintColour() = 0xff0000;
    ASSERT_EQ(sway_.start(), "");
    ASSERT_EQ(input_.startTool(sway_, PORLEN_WLINPUT_PATH, {}), "");
    std::string why;
    ASSERT_TRUE(pmx::waylandConnect(&why)) << why;
    pmx::setDriver(&pmx::waylandDriver());
    hab_ = WinInitialize(0);
    ASSERT_NE(hab_, NULLHANDLE);
    hmq_ = WinCreateMsgQueue(hab_, 0);
    ASSERT_TRUE(WinRegisterClass(hab_, "PorlenWlTest", paintingClient, CS_SIZEREDRAW, 0));
  }

  void TearDown() override {
    if (hab_) {
      WinDestroyMsgQueue(hmq_);
      WinTerminate(hab_);
    }
    pmx::setDriver(nullptr);
  }

  bool runUntil(const std::function<bool()>& condition, int timeoutMs = 5000) {
    const pmx::Driver& d = pmx::driver();
    const int64_t deadline = d.nowMs() + timeoutMs;
    for (;;) {
      QMSG q;
      while (WinPeekMsg(hab_, &q, NULLHANDLE, 0, 0, PM_REMOVE)) WinDispatchMsg(hab_, &q);
      for (HWND f : frames_) WinUpdateWindow(f);  // painting comes with WinGetMsg, not with a peek
      if (condition()) return true;
      if (d.nowMs() >= deadline) return false;
      d.wait(deadline);
    }
  }

  // The switch list as the platform gives it to a program.
  std::vector<SWENTRY> switchList() {
    const ULONG n = WinQuerySwitchList(hab_, nullptr, 0);
    std::vector<char> block(sizeof(ULONG) + (n + 4) * sizeof(SWENTRY));
    auto* sw = reinterpret_cast<PSWBLOCK>(block.data());
    const ULONG got = WinQuerySwitchList(hab_, sw, ULONG(block.size()));
    return std::vector<SWENTRY>(sw->aswentry, sw->aswentry + std::min(got, n + 4));
  }

  wltest::SwaySession sway_;
  wltest::WlClient input_;
  HAB hab_ = NULLHANDLE;
  HMQ hmq_ = NULLHANDLE;
  std::vector<HWND> frames_;
};

// Where sway shows the surface of the view named `name`: its container's place plus the window's
// place inside it, both from the tree (fields that come before the view's name).
struct View {
  int x = 0, y = 0;
};
bool surfaceOf(const std::string& tree, const std::string& name, View* view) {
  const size_t at = tree.find("\"name\": \"" + name + "\"");
  const size_t begin = at == std::string::npos ? at : tree.rfind("\"id\": ", at);
  if (begin == std::string::npos) return false;
  const std::string object = tree.substr(begin, at - begin);
  auto field = [&](const char* rect, const char* key) {
    const size_t r = object.find(std::string("\"") + rect + "\": {");
    const size_t k = r == std::string::npos ? r : object.find(std::string("\"") + key + "\": ", r);
    return k == std::string::npos ? -1 : atoi(object.c_str() + k + strlen(key) + 4);
  };
  view->x = field("rect", "x") + field("window_rect", "x");
  view->y = field("rect", "y") + field("window_rect", "y");
  return field("rect", "x") >= 0 && field("window_rect", "y") >= 0;
}

// How many pels of a binary PPM (as grim writes it: P6, width, height, 255) have the colour.
size_t pelsOf(const std::string& ppm, uint32_t colour) {
  int width = 0, height = 0, maxValue = 0, headerEnd = 0;
  if (sscanf(ppm.c_str(), "P6 %d %d %d%n", &width, &height, &maxValue, &headerEnd) != 3 || maxValue != 255) return 0;
  const size_t start = size_t(headerEnd) + 1, pels = size_t(width) * size_t(height);
  if (ppm.size() < start + 3 * pels) return 0;
  size_t n = 0;
  for (size_t i = 0; i < pels; ++i) {
    const auto* p = reinterpret_cast<const unsigned char*>(ppm.data() + start + 3 * i);
    n += (uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]) == colour;
  }
  return n;
}

size_t count(ULONG msg) {
  return size_t(std::count_if(hookLog().begin(), hookLog().end(), [msg](const QMSG& q) { return q.msg == msg; }));
}

TEST_F(CoreOnSway, TheCornersReachTheInputHookAndMotionElsewhereDoesNot) {
  ASSERT_TRUE(WinSetHook(hab_, NULLHANDLE, HK_INPUT, asHook(recordingInputHook), NULLHANDLE));
  ASSERT_TRUE(input_.command("move 500 400"));
  ASSERT_TRUE(runUntil([] { return pmx::waylandCornersShown() == 4; })) << "the corners were not shown";
  const struct {
    int x, y;
    LONG px, py;
  } corners[] = {{0, 0, 0, 767}, {1023, 0, 1023, 767}, {1023, 767, 1023, 0}, {0, 767, 0, 0}};
  for (const auto& c : corners) {
    SCOPED_TRACE(c.px * 10000 + c.py);
    hookLog().clear();
    ASSERT_TRUE(input_.command("move " + std::to_string(c.x) + " " + std::to_string(c.y)));
    ASSERT_TRUE(runUntil([] { return count(WM_MOUSEMOVE) == 1; }));
    EXPECT_EQ(hookLog()[0].ptl.x, c.px);
    EXPECT_EQ(hookLog()[0].ptl.y, c.py);
    ASSERT_TRUE(input_.command("move 300 200"));
    ASSERT_TRUE(runUntil([] { return count(WM_MOUSEMOVE) == 2; })) << "left the corner";
    EXPECT_NE(hookLog()[1].ptl.x * 10000 + hookLog()[1].ptl.y, c.px * 10000 + c.py) << "the pointer left";
  }
  hookLog().clear();
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(input_.command("move " + std::to_string(100 + 30 * i) + " 300"));
  runUntil([] { return false; }, 300);
  EXPECT_TRUE(hookLog().empty()) << "motion away from the corners reached the hook";
  ASSERT_TRUE(WinReleaseHook(hab_, NULLHANDLE, HK_INPUT, asHook(recordingInputHook), NULLHANDLE));
}

TEST_F(CoreOnSway, AFrameIsListedUnderItsOwnHandleAndTakesClicksAndKeys) {
  ULONG fcf = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_TASKLIST;
  HWND client = NULLHANDLE;
  const HWND frame =
      WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, "PorlenWlTest", "wayland frame", 0, NULLHANDLE, 0, &client);
  ASSERT_NE(frame, NULLHANDLE);
  frames_.push_back(frame);
  WinSetWindowPos(frame, HWND_TOP, 100, 100, 400, 300, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE | SWP_ZORDER);
  ASSERT_TRUE(
      runUntil([&] { return sway_.swaymsg("get_tree").find("\"name\": \"wayland frame\"") != std::string::npos; }));
  // Listed once, under the frame's own handle, once the compositor has announced it too.
  ASSERT_TRUE(runUntil([&] {
    const std::vector<SWENTRY> list = switchList();
    return std::count_if(list.begin(), list.end(), [&](const SWENTRY& e) { return e.swctl.hwnd == frame; }) == 1 &&
           list.size() == 1;
  })) << "the frame is not listed once under its own handle";
  EXPECT_STREQ(switchList()[0].swctl.szSwtitle, "wayland frame");

  // sway tiles the only window over the whole output; once the frame shows itself at that size,
  // a click in its middle reaches the client, and keys follow the keyboard's focus.
  ASSERT_TRUE(runUntil([&] {
    int cx = 0, cy = 0;
    return pmx::waylandShownSize(frame, &cx, &cy) && cx > 1000;
  })) << "the frame did not take and show the size the compositor gave it";
  ASSERT_TRUE(input_.command("click 512 400"));
  ASSERT_TRUE(runUntil([] {
    return std::any_of(clientMessages().begin(), clientMessages().end(),
                       [](const QMSG& q) { return q.msg == WM_BUTTON1DOWN; });
  })) << "the click did not reach the frame's client";
  WinSetFocus(HWND_DESKTOP, client);
  ASSERT_TRUE(input_.command("key a"));
  ASSERT_TRUE(runUntil([] {
    return std::count_if(clientMessages().begin(), clientMessages().end(),
                         [](const QMSG& q) { return q.msg == WM_CHAR; }) == 2;
  })) << "a key's press and release did not reach the client";
  const auto key =
      std::find_if(clientMessages().begin(), clientMessages().end(), [](const QMSG& q) { return q.msg == WM_CHAR; });
  EXPECT_EQ(CHAR4FROMMP(key->mp1), 30) << "a's scan code is its kernel code, as on X11 (key code less 8)";
  EXPECT_EQ(SHORT1FROMMP(key->mp2), 'a');
  WinDestroyWindow(frame);
}

// The screen is the output's logical size: its mode over its scale, and at a fractional scale
// (which sway announces as the next whole one) what the compositor says through xdg-output. A
// change reaches the frames as on X11.
TEST_F(CoreOnSway, TheScreenIsTheOutputsLogicalSizeAtEveryScale) {
  ULONG fcf = FCF_TITLEBAR | FCF_SIZEBORDER;
  HWND client = NULLHANDLE;
  const HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, "PorlenWlTest", "screen", 0, NULLHANDLE, 0, &client);
  ASSERT_NE(frame, NULLHANDLE);
  frames_.push_back(frame);
  WinSetWindowPos(frame, HWND_TOP, 100, 100, 300, 200, SWP_MOVE | SWP_SIZE | SWP_SHOW);
  EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), 1024);
  EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN), 768);
  const struct {
    const char* scale;
    LONG cx, cy;  // as sway lays the output out (its "rect" in get_outputs)
  } cases[] = {{"2", 512, 384}, {"1.5", 682, 512}, {"1", 1024, 768}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scale);
    const auto changes = [] {
      return std::count_if(clientMessages().begin(), clientMessages().end(),
                           [](const QMSG& q) { return q.msg == WM_SCREENSIZECHANGED; });
    };
    const auto before = changes();
    ASSERT_FALSE(sway_.swaymsg("command", std::string("output HEADLESS-1 scale ") + c.scale).empty());
    ASSERT_NE(sway_.swaymsg("get_outputs").find("\"width\": " + std::to_string(c.cx) + ","), std::string::npos)
        << sway_.swaymsg("get_outputs");
    EXPECT_TRUE(runUntil([&] {
      return WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN) == c.cx && WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) == c.cy;
    })) << WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN)
        << " x " << WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    EXPECT_TRUE(runUntil([&] { return changes() > before; })) << "the frame did not hear of the new screen size";
  }
  WinDestroyWindow(frame);
}

// The compositor draws the decoration and tells no client its size: the frame counts a border
// and title bar around its surface, so its client is the whole surface and what a program sizes
// from the frame's outer size less the usual decoration (the list) fills it to the top.
TEST_F(CoreOnSway, TheFramesClientIsTheWholeSurfaceWithTheDecorationCountedAroundIt) {
  ULONG fcf = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_TASKLIST;
  HWND client = NULLHANDLE;
  const HWND frame =
      WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, "PorlenWlTest", "decorated frame", 0, NULLHANDLE, 0, &client);
  ASSERT_NE(frame, NULLHANDLE);
  frames_.push_back(frame);
  WinSetWindowPos(frame, HWND_TOP, 100, 100, 400, 300, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE | SWP_ZORDER);
  int cx = 0, cy = 0;
  ASSERT_TRUE(runUntil([&] { return pmx::waylandShownSize(frame, &cx, &cy) && cx > 1000; }))
      << "the frame did not take the size the compositor gave it";
  SWP frameSwp{}, clientSwp{};
  ASSERT_TRUE(runUntil([&] {
    WinQueryWindowPos(frame, &frameSwp);
    WinQueryWindowPos(client, &clientSwp);
    return clientSwp.cx == cx && clientSwp.cy == cy;
  })) << "the client is "
      << clientSwp.cx << " x " << clientSwp.cy << ", the surface " << cx << " x " << cy;
  EXPECT_EQ(frameSwp.cx, cx + 8);
  EXPECT_EQ(frameSwp.cy, cy + 25);
  EXPECT_EQ(clientSwp.x, 4);
  EXPECT_EQ(clientSwp.y, 4);
  // The surface's top-left pel is the client's: a click there reaches it at its top row.
  View view;
  clientMessages().clear();
  ASSERT_TRUE(surfaceOf(sway_.swaymsg("get_tree"), "decorated frame", &view)) << sway_.swaymsg("get_tree");
  ASSERT_TRUE(input_.command("click " + std::to_string(view.x) + " " + std::to_string(view.y)));
  ASSERT_TRUE(runUntil([] {
    return std::any_of(clientMessages().begin(), clientMessages().end(),
                       [](const QMSG& q) { return q.msg == WM_BUTTON1DOWN; });
  })) << "the click did not reach the client";
  const auto click = std::find_if(clientMessages().begin(), clientMessages().end(),
                                  [](const QMSG& q) { return q.msg == WM_BUTTON1DOWN; });
  EXPECT_EQ(SHORT1FROMMP(click->mp1), 0);
  EXPECT_EQ(SHORT2FROMMP(click->mp1), cy - 1);
  WinDestroyWindow(frame);
}

// A frame that paints while the compositor shows its last buffer takes another one; once it
// has been idle a while it keeps only the buffer shown, and a later paint of a part of it
// still shows the rest as it was.
TEST_F(CoreOnSway, AnIdleFrameKeepsOnlyTheBufferItShows) {
  ULONG fcf = FCF_TITLEBAR | FCF_SIZEBORDER | FCF_TASKLIST;
  HWND client = NULLHANDLE;
  const HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, "PorlenWlTest", "buffers", 0, NULLHANDLE, 0, &client);
  ASSERT_NE(frame, NULLHANDLE);
  frames_.push_back(frame);
  WinSetWindowPos(frame, HWND_TOP, 100, 100, 400, 300, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE | SWP_ZORDER);
  ASSERT_TRUE(runUntil([&] {
    int cx = 0, cy = 0;
    return pmx::waylandShownSize(frame, &cx, &cy) && cx > 1000;
  })) << "the frame did not show the size the compositor gave it";
  ASSERT_TRUE(runUntil([&] { return pelsOf(sway_.screenshot("ppm"), 0xff0000) > 100000; }))
      << "the client's red is not on the output";
  WinInvalidateRect(client, nullptr, FALSE);
  ASSERT_TRUE(runUntil([&] { return pmx::waylandBuffersHeld(frame) >= 2; }))
      << "a paint while the compositor shows the first buffer took no other";
  EXPECT_TRUE(runUntil([&] { return pmx::waylandBuffersHeld(frame) == 1; }))
      << "an idle frame still holds " << pmx::waylandBuffersHeld(frame) << " buffers";

  paintColour() = 0x0000ff;
  RECTL part = {10, 10, 50, 40};  // 40 x 30 pels of the client
  WinInvalidateRect(client, &part, FALSE);
  ASSERT_TRUE(runUntil([&] { return pelsOf(sway_.screenshot("ppm"), 0x0000ff) == 40 * 30; }))
      << "the part painted blue is not shown as such";
  EXPECT_GT(pelsOf(sway_.screenshot("ppm"), 0xff0000), 100000u) << "the rest of the client lost its red";
  WinDestroyWindow(frame);
}

}  // namespace
