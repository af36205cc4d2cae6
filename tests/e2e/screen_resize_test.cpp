// The hot corner on a screen that changes size through RandR, as when a monitor is plugged in or
// its resolution changed: the corner's window moves to the screen's new corner, the frame stays
// on the screen, and the pointer at the new corner calls the program up, with no restart.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <ostream>
#include <string>

#include "desktop_tools.h"
#include "dialog_fixture.h"
#include "program_fixture.h"

namespace e2e {
namespace {

constexpr size_t kHotCornerAt = kOptionsAt + 20, kCornerPauseAt = kOptionsAt + 22;
constexpr char kBottomRight = 3;

struct Resize {
  const char* name;
  int width, height;  // the screen's size after the change; it starts at 1024 x 768
};
void PrintTo(const Resize& r, std::ostream* out) { *out << r.name; }

// Larger (the old corner pel is now inside the screen) and smaller (it is now outside).
const Resize kResizes[] = {{"Grown", 1280, 1024}, {"Shrunk", 800, 600}};

class ScreenResizeTest : public ProgramFixture, public ::testing::WithParamInterface<Resize> {
 protected:
  ScreenResizeTest() { server_ = xtest::XServer::Xvnc; }

  // Runs the program once for the settings file a first run writes, chooses the bottom-right
  // corner with no pause in it, and starts the program again on it.
  void startWithBottomRightCorner() {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    probe_->sendToManager(frame_, "_NET_CLOSE_WINDOW", {XCB_CURRENT_TIME, 2, 0, 0, 0});
    const int status = waitProgramExit(15000);
    ASSERT_TRUE(status != -1 && WIFEXITED(status)) << describeStatus(status);
    std::string bytes = fileBytes(settingsPath());
    ASSERT_EQ(bytes.size(), 100u);
    bytes[kHotCornerAt] = kBottomRight, bytes[kHotCornerAt + 1] = 0;
    bytes[kCornerPauseAt] = 0, bytes[kCornerPauseAt + 1] = 0;
    std::ofstream(settingsPath(), std::ios::binary | std::ios::trunc) << bytes;
    ASSERT_NO_FATAL_FAILURE(startProgram());
  }

  // Whether the window the pointer would reach at (x, y) is a 1-pel window on that very pel:
  // the program's corner window (nothing else on the display is that small).
  bool cornerWindowAt(int x, int y) {
    const xcb_window_t w = probe_->windowAt(x, y);
    int wx, wy, width, height;
    return w != probe_->root() && probe_->geometry(w, &wx, &wy, &width, &height) && wx == x && wy == y && width == 1 &&
           height == 1;
  }

  // Whether the program's frame lies wholly on a screen of that size.
  bool frameOnScreen(int width, int height) {
    int x, y, w, h;
    return probe_->geometry(frame_, &x, &y, &w, &h) && x >= 0 && y >= 0 && x + w <= width && y + h <= height;
  }

  bool rootSizeIs(int width, int height) {
    int x, y, w, h;
    return probe_->geometry(probe_->root(), &x, &y, &w, &h) && w == width && h == height;
  }
};

TEST_P(ScreenResizeTest, TheCornerFollowsTheScreenAndCallsTheProgramUp) {
  const Resize& resize = GetParam();
  clients_.push_back(std::make_unique<xtest::TestClient>(std::vector<std::string>{"--window", "Editor"}));
  ASSERT_TRUE(clients_.back()->ready());
  const xcb_window_t editor = clients_.back()->windows()[0];
  ASSERT_NO_FATAL_FAILURE(startWithBottomRightCorner());
  ASSERT_TRUE(probe_->waitUntil([&] { return cornerWindowAt(1023, 767); }, 10000, 20))
      << "no corner window at the first screen's bottom-right pel";

  ASSERT_TRUE(run({"xrandr", "-s", std::to_string(resize.width) + "x" + std::to_string(resize.height)}));
  ASSERT_TRUE(probe_->waitUntil([&] { return rootSizeIs(resize.width, resize.height); }, 5000, 20))
      << "the server did not take the new size";
  const int right = resize.width - 1, bottom = resize.height - 1;
  EXPECT_TRUE(probe_->waitUntil([&] { return cornerWindowAt(right, bottom); }, 5000, 20))
      << "the corner window did not move to (" << right << ", " << bottom << ")";

  // A frame the smaller screen cut off comes back onto it.
  EXPECT_TRUE(probe_->waitUntil([&] { return frameOnScreen(resize.width, resize.height); }, 5000, 20))
      << "the frame is not wholly on the " << resize.width << " x " << resize.height << " screen";

  // Minimised, another program active, the pointer away from the corner; then onto the new
  // corner pel (XTEST moves it there at once, crossing nothing on the way).
  ASSERT_TRUE(run({"xdotool", "mousemove", "300", "200"}));
  probe_->sendToManager(frame_, "WM_CHANGE_STATE", {3, 0, 0, 0, 0});
  ASSERT_TRUE(probe_->waitUntil([&] { return probe_->wmState(frame_) == 3; }));
  probe_->sendToManager(editor, "_NET_ACTIVE_WINDOW", {2, 0, 0, 0, 0});
  ASSERT_TRUE(probe_->waitUntil([&] { return probe_->activeWindow() == editor; }));
  ASSERT_TRUE(run({"xdotool", "mousemove", std::to_string(right), std::to_string(bottom)}));
  EXPECT_TRUE(probe_->waitUntil([&] { return probe_->wmState(frame_) == 1; }, 5000))
      << "the pointer at the new bottom-right corner did not call the program up";
}

INSTANTIATE_TEST_SUITE_P(RandR, ScreenResizeTest, ::testing::ValuesIn(kResizes),
                         [](const ::testing::TestParamInfo<Resize>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
