// The option dialogs on a real desktop: each opens from the pop-up menu as a user opens it (the
// right button over the list, then the arrow keys or the mnemonics), exists once, closes through
// the window manager, and leaves the settings file as it was.
#include <sys/wait.h>

#include <string>
#include <vector>

#include "desktop_tools.h"
#include "dialog_fixture.h"

namespace e2e {
namespace {

struct DialogCase {
  const char* name;
  const char* title;
  std::vector<std::string> keys;  // after the right click
};
void PrintTo(const DialogCase& c, std::ostream* out) { *out << c.name; }

class DialogsTest : public DialogFixture, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(DialogsTest, OpensFromTheMenuOnceAndClosesThroughTheWindowManager) {
  const DialogCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(startOnDesktop());

  for (int round = 0; round < 2; round++) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(openFromMenu(c.keys));
    ASSERT_TRUE(pollUntil([&] { return windowsNamed(c.title).size() == 1; }, 5000)) << c.title << " did not open";
    if (round == 0) {
      xtest::screenshot(std::string(PORLEN_SCREENSHOT_DIR) + "/dialog-" + c.name + ".png");
      // Chosen again while open: still one.
      ASSERT_TRUE(openFromMenu(c.keys));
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
  EXPECT_EQ(after.substr(40 + 52, 4), std::string("\0\0\0c", 4));           // title layout
  EXPECT_TRUE(programFaults().empty()) << programLog();
}

// A close request that arrives the moment the dialog is mapped, before it has painted or taken
// the focus, closes it like any other: it is never lost.
TEST_P(DialogsTest, ACloseRequestRightAfterTheMapClosesIt) {
  const DialogCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(startOnDesktop());
  for (int round = 0; round < 5; round++) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(openAndCloseAtTheMap(c.keys, c.title)) << c.title << " was not mapped";
    ASSERT_TRUE(pollUntil([&] { return windowsNamed(c.title).empty(); }, 5000)) << c.title << " did not close";
  }
  EXPECT_TRUE(programFaults().empty()) << programLog();
}

INSTANTIATE_TEST_SUITE_P(
    Menu, DialogsTest,
    ::testing::Values(DialogCase{"Statistics", "Porlen::Statistics", {"Down", "Down", "Down", "Down", "Return"}},
                      DialogCase{"About", "Porlen::About", {"a"}},
                      DialogCase{"SetupTitlebar", "Porlen::Setup Titlebar", {"v", "t"}},
                      DialogCase{"SetupList", "Porlen::Setup List", {"v", "s"}}),
    [](const ::testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
