// Reaching a window from the keyboard on a real desktop, among 50 windows of distinct titles:
// part of a title typed into the list and Enter give that window the keyboard; in the
// most-recently-used order, the window made active last is the list's first entry when the
// program is called up again.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "dos/program_name.h"
#include "pm/pm.h"
#include "program_fixture.h"

namespace e2e {
namespace {

constexpr int kWindows = 50;

bool run(const std::vector<std::string>& args) {
  const pid_t pid = xtest::spawn(args[0], std::vector<std::string>(args.begin() + 1, args.end()));
  const int status = xtest::waitExit(pid, 20000);
  return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string windowTitle(int i) {
  static const char* const words[] = {"alpha", "bravo", "charlie", "delta", "echo"};
  char title[64];
  std::snprintf(title, sizeof title, "Job %02d %s", i, words[i % 5]);
  return title;
}

class KeyboardReach : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    std::vector<std::string> args;
    for (int i = 0; i < kWindows; i++) {
      args.push_back("--window");
      args.push_back(windowTitle(i));
    }
    clients_.push_back(std::make_unique<xtest::TestClient>(args));
    ASSERT_TRUE(clients_.back()->ready());
    ASSERT_TRUE(probe_->waitUntil([&] { return probe_->clientList().size() == size_t(kWindows); }, 20000));
    // The manager gives each new window the focus in turn: wait until it has reached the last,
    // so that no late focus of a new window comes between the activations a test makes.
    ASSERT_TRUE(probe_->waitUntil([&] { return probe_->activeWindow() == window(kWindows - 1); }, 20000));
  }

  xcb_window_t window(int i) { return clients_.front()->windows().at(size_t(i)); }

  // Calls the program up as its hook library does: SHOWWINDOW_HOOK posted from another process.
  void callUp() {
    pmx::setProgramName("porlen");  // the program's named objects, on this display
    HEV hev = NULLHANDLE;
    ASSERT_EQ(DosOpenEventSem("\\SEM32\\PRLNSEM\\SHOWWINDOW_HOOK", &hev), APIRET(NO_ERROR));
    ASSERT_EQ(DosPostEventSem(hev), APIRET(NO_ERROR));
    DosCloseEventSem(hev);
    ASSERT_TRUE(probe_->waitUntil([&] { return probe_->wmState(frame_) == 1 && topmostIsFrame(); }));
  }
  bool topmostIsFrame() {
    int x, y, w, h;
    return probe_->geometry(frame_, &x, &y, &w, &h) && probe_->windowAt(x + w / 2, y + h / 2) == frame_;
  }
  // Activates the frame and gives the list the keyboard: a click on its column titles, which
  // selects nothing, so no option acts on the click.
  void focusList() {
    probe_->sendToManager(frame_, "_NET_ACTIVE_WINDOW", {2, 0, 0, 0, 0});
    ASSERT_TRUE(probe_->waitUntil([&] { return probe_->activeWindow() == frame_; }));
    int x, y, w, h;
    ASSERT_TRUE(probe_->geometry(frame_, &x, &y, &w, &h));
    ASSERT_TRUE(probe_->waitUntil([&] { return probe_->windowAt(x + w / 2, y + 5) == frame_; }, 5000, 10));
    ASSERT_TRUE(run({"xdotool", "mousemove", std::to_string(x + w / 2), std::to_string(y + 5), "click", "1"}));
  }
  bool hasKeyboard(xcb_window_t w) { return probe_->inputFocus() == w; }
};

// Typing part of one title narrows the list to it and Enter gives that window the keyboard
// (Enter's default action, "Focus on enter").
TEST_F(KeyboardReach, TypingPartOfATitleAndEnterReachTheWindow) {
  ASSERT_NO_FATAL_FAILURE(startProgram());
  ASSERT_TRUE(probe_->waitUntil([&] { return title() == expectedTitle(); }, 10000)) << title();
  ASSERT_NO_FATAL_FAILURE(focusList());
  ASSERT_TRUE(run({"xdotool", "type", "--delay", "30", "37 CHAR"}));  // "Job 37 charlie", any case
  mkdir(PORLEN_SCREENSHOT_DIR, 0755);
  xtest::screenshot(std::string(PORLEN_SCREENSHOT_DIR) + "/KeyboardReach.typed-text.png");
  ASSERT_TRUE(run({"xdotool", "key", "Return"}));
  EXPECT_TRUE(probe_->waitUntil([&] { return hasKeyboard(window(37)); }))
      << "focus 0x" << std::hex << probe_->inputFocus() << ", wanted 0x" << window(37);
}

// The window made active last (here by the window manager, as a click on it does) is the first
// entry when the program is called up: Home and Enter reach it. In the switch list's order the
// first entry is the first window.
struct OrderCase {
  const char* name;
  bool mru;
  int firstAfterActivation;
};
void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.name; }

class FirstEntry : public KeyboardReach, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(FirstEntry, IsTheWindowActiveLastInTheMruOrder) {
  ASSERT_NO_FATAL_FAILURE(startProgram(GetParam().mru ? PORLEN_MRU_PROGRAM_PATH : PORLEN_PROGRAM_PATH));
  ASSERT_TRUE(probe_->waitUntil([&] { return probe_->activeWindow() == frame_; }));  // the new frame's focus
  for (int w : {12, 41}) {
    ASSERT_TRUE(run({"xdotool", "windowactivate", "--sync", std::to_string(window(w))}));
    ASSERT_TRUE(probe_->waitUntil([&] { return probe_->activeWindow() == window(w); }));
  }
  ASSERT_NO_FATAL_FAILURE(callUp());
  ASSERT_NO_FATAL_FAILURE(focusList());
  ASSERT_TRUE(run({"xdotool", "key", "--delay", "50", "Home", "Return"}));
  const xcb_window_t first = window(GetParam().firstAfterActivation);
  EXPECT_TRUE(probe_->waitUntil([&] { return hasKeyboard(first); }))
      << "focus 0x" << std::hex << probe_->inputFocus() << ", wanted 0x" << first;
}

INSTANTIATE_TEST_SUITE_P(Orders, FirstEntry,
                         ::testing::Values(OrderCase{"MostRecentlyUsed", true, 41}, OrderCase{"SwitchList", false, 0}),
                         [](const ::testing::TestParamInfo<OrderCase>& info) { return info.param.name; });

}  // namespace
}  // namespace e2e
