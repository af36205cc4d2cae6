// Porlen itself on a headless sway: the list follows the compositor's windows, the keyboard
// switches to one, and the settings are written however Porlen ends.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "sway_session.h"
#include "wl_client.h"

namespace {

class PorlenOnSway : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = wltest::missingTools();
    if (!missing.empty()) GTEST_SKIP() << missing;
    ASSERT_EQ(sway_.start(), "");
    home_ = sway_.makeUserDir("porlen-home");
    ASSERT_FALSE(home_.empty());
    // The seat's pointer and keyboard exist before Porlen starts, as a desktop's do.
    ASSERT_EQ(input_.startTool(sway_, PORLEN_WLINPUT_PATH, {}), "");
  }

  void TearDown() override {
    if (porlen_ > 0) wltest::terminate(porlen_);
  }

  void startPorlen() {
    const std::string log = home_ + "/stderr";
    const int err = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    porlen_ = sway_.spawnClient(PORLEN_PATH, {}, -1, -1, home_.c_str(), err);
    close(err);
    ASSERT_GT(porlen_, 0);
  }

  // The title sway shows for Porlen's frame, waited for (bounded) until it is `wanted`.
  bool frameTitleBecomes(const std::string& wanted, int timeoutMs = 5000) {
    const int64_t deadline = wltest::monotonicMs() + timeoutMs;
    const std::string needle = "\"name\": \"" + wanted + "\"";
    do {
      if (sway_.swaymsg("get_tree").find(needle) != std::string::npos) return true;
      // sway tells no client when another's title changes: ask again after a tick's part.
      usleep(50 * 1000);
    } while (wltest::monotonicMs() < deadline);
    return false;
  }

  std::string settingsFile() const { return home_ + "/prln.ini"; }

  // What Porlen wrote on standard error: for the messages of failed checks.
  std::string porlenStderr() const {
    std::string text;
    if (FILE* f = fopen((home_ + "/stderr").c_str(), "r")) {
      char buf[4096];
      for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
      fclose(f);
    }
    return text;
  }

  // Where sway shows Porlen's frame: the "rect" of the tree's node with our application id.
  bool frameRect(int* x, int* y, int* width, int* height) {
    const std::string tree = sway_.swaymsg("get_tree");
    const size_t app = tree.find("\"app_id\": \"porlen\"");
    if (app == std::string::npos) return false;
    const size_t rect = tree.rfind("\"rect\": {", app);
    if (rect == std::string::npos) return false;
    auto field = [&](const char* name) {
      const size_t at = tree.find(std::string("\"") + name + "\": ", rect);
      return at == std::string::npos ? -1 : atoi(tree.c_str() + at + strlen(name) + 4);
    };
    *x = field("x"), *y = field("y"), *width = field("width"), *height = field("height");
    return *width > 0 && *height > 0;
  }

  // A click of the left button at a point of the screen, through the virtual pointer.
  bool click(int x, int y) { return input_.command("click " + std::to_string(x) + " " + std::to_string(y)); }

  // Keys pressed and released in turn on the virtual keyboard.
  bool type(const std::string& keys) { return input_.command("key " + keys); }

  wltest::SwaySession sway_;
  wltest::WlClient input_;
  std::string home_;
  pid_t porlen_ = -1;
};

off_t sizeOf(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

TEST_F(PorlenOnSway, TheTitleCountsTheCompositorsWindowsAsTheyComeAndGo) {
  wltest::WlClient client;
  ASSERT_EQ(client.start(sway_, {"one", "two", "three"}), "");
  startPorlen();
  EXPECT_TRUE(frameTitleBecomes("Porlen.4 active(0 invisible).")) << sway_.swaymsg("get_tree");
  ASSERT_TRUE(client.command("open four"));
  EXPECT_TRUE(frameTitleBecomes("Porlen.5 active(0 invisible)."));
  ASSERT_TRUE(client.command("close 0"));
  ASSERT_TRUE(client.command("close 1"));
  EXPECT_TRUE(frameTitleBecomes("Porlen.3 active(0 invisible)."));
}

TEST_F(PorlenOnSway, EnterOnASelectedEntryMakesItsWindowTheActiveOne) {
  wltest::WlClient client;
  ASSERT_EQ(client.start(sway_, {"one", "two", "three"}), "");
  startPorlen();
  ASSERT_TRUE(frameTitleBecomes("Porlen.4 active(0 invisible)."));
  // A click on the list below its rows gives it the keyboard.
  int x, y, width, height;
  ASSERT_TRUE(frameRect(&x, &y, &width, &height)) << sway_.swaymsg("get_tree");
  ASSERT_TRUE(click(x + width / 2, y + height - 60));
  client.forget();
  // The compositor lists the windows that were there before Porlen newest first: "three",
  // "two", "one". Home, Down selects "two".
  ASSERT_TRUE(type("Home Down Return"));
  EXPECT_TRUE(client.waitFor("activated 1"))
      << "the window of the chosen entry did not become active; the client said:\n"
      << client.transcript() << "Porlen said:\n"
      << porlenStderr();
}

// The pels of an area of the screen (a PNG through grim), or "".
std::string shot(const wltest::SwaySession& sway, int x, int y, int width, int height) {
  return sway.screenshot(
      "png", std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(width) + "x" + std::to_string(height));
}

// Waits (bounded) until an area of the screen shows `wanted` (or, with `differ`, anything else).
bool areaShows(const wltest::SwaySession& sway, int x, int y, int width, int height, const std::string& wanted,
               bool differ) {
  const int64_t deadline = wltest::monotonicMs() + 5000;
  do {
    const std::string now = shot(sway, x, y, width, height);
    if (!now.empty() && (now == wanted) != differ) return true;
  } while (wltest::monotonicMs() < deadline);
  return false;
}

TEST_F(PorlenOnSway, TheWheelScrollsTheListAndBack) {
  // More windows than the list shows rows, on a workspace of their own so that Porlen's frame
  // has the whole screen.
  std::vector<std::string> titles;
  for (int i = 0; i < 60; ++i) titles.push_back("window " + std::to_string(100 + i));
  wltest::WlClient client;
  ASSERT_EQ(client.start(sway_, titles), "");
  ASSERT_FALSE(sway_.swaymsg("command", "workspace 2").empty());
  startPorlen();
  ASSERT_TRUE(frameTitleBecomes("Porlen.61 active(0 invisible).", 10000)) << porlenStderr();
  int x, y, width, height;
  ASSERT_TRUE(frameRect(&x, &y, &width, &height)) << sway_.swaymsg("get_tree");
  // The rows of the list, below its column titles and left of its scroll bar.
  const int ax = x + 10, ay = y + 80, aw = width - 60, ah = height - 160;
  ASSERT_GT(aw, 100);
  ASSERT_GT(ah, 100);
  // The pointer goes there first: the focus follows it on sway, and the list looks focused.
  const std::string at = std::to_string(x + width / 2) + " " + std::to_string(y + height / 2);
  ASSERT_TRUE(input_.command("move " + at));
  std::string before = shot(sway_, ax, ay, aw, ah);
  // Painting settles (the focus's repaint included): the same picture three times in a row.
  for (int same = 0; !before.empty() && same < 2;) {
    const std::string again = shot(sway_, ax, ay, aw, ah);
    same = again == before ? same + 1 : 0;
    before = again;
  }
  ASSERT_FALSE(before.empty()) << "grim gave no picture";
  ASSERT_TRUE(input_.command("wheel " + at + " 1"));
  EXPECT_TRUE(areaShows(sway_, ax, ay, aw, ah, before, true)) << "a notch down did not scroll the list";
  ASSERT_TRUE(input_.command("wheel " + at + " -1"));
  EXPECT_TRUE(areaShows(sway_, ax, ay, aw, ah, before, false)) << "a notch up did not scroll the list back";
}

TEST_F(PorlenOnSway, SettingsAreWrittenOnSigtermAndOnTheCompositorsClose) {
  struct Case {
    const char* how;
    int wantStatus;
  } cases[] = {{"sigterm", -1}, {"close", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    unlink(settingsFile().c_str());
    startPorlen();
    ASSERT_TRUE(frameTitleBecomes("Porlen.1 active(0 invisible)."));
    if (std::string(c.how) == "sigterm")
      kill(porlen_, SIGTERM);
    else
      ASSERT_FALSE(sway_.swaymsg("command", "[app_id=porlen] kill").empty());
    const int status = wltest::waitExit(porlen_, 10000);
    porlen_ = -1;
    ASSERT_NE(status, -1) << "Porlen did not end";
    if (c.wantStatus >= 0) {
      EXPECT_TRUE(WIFEXITED(status)) << "Porlen ended by signal " << WTERMSIG(status) << "; it said:\n"
                                     << porlenStderr();
      EXPECT_EQ(WEXITSTATUS(status), c.wantStatus);
    }
    EXPECT_EQ(sizeOf(settingsFile()), 100);
  }
}

}  // namespace
