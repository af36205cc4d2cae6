// Our focused frame minimised, then another program's window given the focus: the window
// manager's fallback (the window it gives the focus to when ours goes) has come and gone by the
// time the focus is given, and must not keep it.
#include <memory>
#include <string>
#include <vector>

#include "core_fixture.h"
#include "test_client.h"

namespace {

struct FocusCase {
  const char* name;
  ULONG flags;     // of WinFocusChange
  bool activated;  // the manager names the window active too
  int laterMs;     // how long after the fallback the focus is given
};

void PrintTo(const FocusCase& c, std::ostream* out) { *out << c.name; }

class FocusHandOverTest : public CoreOnX11Test, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(FocusHandOverTest, TheFocusGivenAfterTheManagersFallbackStays) {
  const FocusCase& c = GetParam();
  xtest::TestClient others({"--window", "Chosen", "--window", "Fallback"});
  ASSERT_TRUE(others.ready());
  const xcb_window_t chosen = others.windows()[0], fallback = others.windows()[1];
  xtest::Probe p;
  p.watch(chosen);
  p.watch(fallback);
  ASSERT_TRUE(p.waitUntil([&] { return p.wmState(chosen) == 1 && p.wmState(fallback) == 1; }));
  p.sendToManager(fallback, "_NET_ACTIVE_WINDOW", {2, 0, 0, 0, 0});
  ASSERT_TRUE(p.waitUntil([&] { return p.inputFocus() == fallback; }));

  // The user clicks our frame (which gives it the focus), and the program minimises it.
  const HWND frame = createFrame("list", 300, 200, 400, 300, kFrameFlags, nullptr);
  const xcb_window_t window = pmx::x11WindowOf(frame);
  p.watch(window);
  ASSERT_TRUE(runUntil([&] { return p.wmState(window) == 1; }));
  int x, y, width, height;
  ASSERT_TRUE(p.geometry(window, &x, &y, &width, &height));
  ASSERT_TRUE(
      run("xdotool", {"mousemove", std::to_string(x + width / 2), std::to_string(y + height / 2), "click", "1"}));
  ASSERT_TRUE(runUntil([&] { return messageSeen(WM_BUTTON1UP) && p.inputFocus() == window; }));
  WinSetWindowPos(frame, NULLHANDLE, 0, 0, 0, 0, SWP_MINIMIZE);

  // The manager iconifies it and gives the focus to the window that had it before; only then
  // is the focus given, as a program busy for a moment gives it (or a while later).
  ASSERT_TRUE(p.waitUntil([&] { return p.wmState(window) == 3 && p.inputFocus() == fallback; }));
  if (c.laterMs > 0) runUntil([] { return false; }, c.laterMs);
  EXPECT_TRUE(WinFocusChange(HWND_DESKTOP, HWND(chosen), c.flags));
  auto chosenHasIt = [&] { return p.inputFocus() == chosen && (!c.activated || p.activeWindow() == chosen); };
  EXPECT_TRUE(runUntil(chosenHasIt, 3000))
      << "focus 0x" << std::hex << p.inputFocus() << ", active 0x" << p.activeWindow() << ", fallback 0x" << fallback;
  runUntil([] { return false; }, 300);
  EXPECT_TRUE(chosenHasIt());
  EXPECT_EQ(p.wmState(window), 3u) << "the frame stays an icon";
}

INSTANTIATE_TEST_SUITE_P(Focus, FocusHandOverTest,
                         ::testing::Values(FocusCase{"FocusAlone", FC_NOSETACTIVE, false, 0},
                                           FocusCase{"Activation", 0, true, 0},
                                           // long after the hand-over's wait would have ended
                                           FocusCase{"FocusAloneLate", FC_NOSETACTIVE, false, 600}),
                         [](const ::testing::TestParamInfo<FocusCase>& info) { return std::string(info.param.name); });

}  // namespace
