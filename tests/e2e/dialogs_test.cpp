// The option dialogs on a real desktop: each opens from the pop-up menu as a user opens it (the
// right button over the list, then the arrow keys or the mnemonics), exists once, closes through
// the window manager, and leaves the settings file as it was.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "program_fixture.h"

namespace e2e {
namespace {

bool run(const std::vector<std::string>& args) {
  const pid_t pid = xtest::spawn(args[0], std::vector<std::string>(args.begin() + 1, args.end()));
  const int status = xtest::waitExit(pid, 20000);
  return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Mapped windows whose name is exactly `title`, by xdotool's search.
std::vector<std::string> windowsNamed(const std::string& title) {
  char path[] = "/tmp/porlen-e2e-search-XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) return {};
  const pid_t pid = xtest::spawn("xdotool", {"search", "--onlyvisible", "--name", "^" + title + "$"}, -1, fd);
  xtest::waitExit(pid, 20000);
  close(fd);
  std::ifstream in(path);
  std::vector<std::string> ids;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) ids.push_back(line);
  }
  unlink(path);
  return ids;
}

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct DialogCase {
  const char* name;
  const char* title;
  std::vector<std::string> keys;  // after the right click
};
void PrintTo(const DialogCase& c, std::ostream* out) { *out << c.name; }

class DialogsTest : public ProgramFixture, public ::testing::WithParamInterface<DialogCase> {
 protected:
  bool openFromMenu(const DialogCase& c) {
    OuterRect frame;
    if (!frameOuterRect(&frame)) return false;
    // The list's middle, in X coordinates (origin top-left).
    const int x = frame.x + frame.cx / 2, y = screenHeight_ - (frame.y + frame.cy / 2);
    if (!run({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "3"})) return false;
    std::vector<std::string> keys = {"xdotool", "key", "--delay", "80"};
    keys.insert(keys.end(), c.keys.begin(), c.keys.end());
    return run({"xdotool", "sleep", "0.3"}) && run(keys);
  }
};

TEST_P(DialogsTest, OpensFromTheMenuOnceAndClosesThroughTheWindowManager) {
  const DialogCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(startProgram());
  ASSERT_NO_FATAL_FAILURE(keepFrameAbove());
  ASSERT_TRUE(probe_->waitUntil([&] { return title() == expectedTitle(); })) << title();
  ASSERT_TRUE(run({"xdotool", "sleep", "0.5"}));

  for (int round = 0; round < 2; round++) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(openFromMenu(c));
    ASSERT_TRUE(pollUntil([&] { return windowsNamed(c.title).size() == 1; }, 5000)) << c.title << " did not open";
    if (round == 0) {
      xtest::screenshot(std::string(PORLEN_SCREENSHOT_DIR) + "/dialog-" + c.name + ".png");
      // Chosen again while open: still one.
      ASSERT_TRUE(openFromMenu(c));
      ASSERT_TRUE(run({"xdotool", "sleep", "0.5"}));
      EXPECT_EQ(windowsNamed(c.title).size(), 1u);
      // The dialog has its own entry in the window manager's list, which the title counts.
      EXPECT_TRUE(probe_->waitUntil([&] { return title() == expectedTitle(); })) << title();
    }
    const std::vector<std::string> ids = windowsNamed(c.title);
    ASSERT_EQ(ids.size(), 1u);
    ASSERT_TRUE(run({"wmctrl", "-i", "-c", ids[0]}));
    EXPECT_TRUE(pollUntil([&] { return windowsNamed(c.title).empty(); }, 5000)) << c.title << " did not close";
  }

  ASSERT_TRUE(run({"wmctrl", "-i", "-c", std::to_string(frame_)}));
  const int status = waitProgramExit(10000);
  EXPECT_TRUE(WIFEXITED(status)) << describeStatus(status);
  // Opening and closing the dialogs changed no option: the file holds the defaults a first run
  // writes, the fourth title slot set at creation.
  const std::string after = fileBytes(settingsPath());
  ASSERT_EQ(after.size(), 100u);
  EXPECT_EQ(after.substr(40 + 36, 4), std::string("\x11\x11\x11\x10", 4));  // every column, split bar
  EXPECT_EQ(after.substr(40 + 44, 4), std::string("\x10\x32\x54\x00", 4));  // natural order
  EXPECT_EQ(after.substr(40 + 52, 4), std::string("\0\0\0c", 4));            // title layout
  EXPECT_TRUE(programFaults().empty()) << programLog();
}

INSTANTIATE_TEST_SUITE_P(Menu, DialogsTest,
                         ::testing::Values(DialogCase{"Statistics", "Porlen::Statistics", {"Down", "Down", "Down", "Down", "Return"}},
                                           DialogCase{"About", "Porlen::About", {"a"}},
                                           DialogCase{"SetupTitlebar", "Porlen::Setup Titlebar", {"v", "t"}},
                                           DialogCase{"SetupList", "Porlen::Setup List", {"v", "s"}}),
                         [](const ::testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
