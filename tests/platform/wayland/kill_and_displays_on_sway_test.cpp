// Porlen on sway: Kill ends the one process sway's tree gives for an entry, and refuses windows
// that cannot be told apart; and a Porlen per compositor, each called up by `porlen --show`
// from its own session.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "sway_session.h"
#include "wl_client.h"

namespace {

// What a file holds, or "".
std::string readFile(const std::string& path) {
  std::string text;
  if (FILE* f = fopen(path.c_str(), "r")) {
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    fclose(f);
  }
  return text;
}

size_t occurrences(const std::string& text, const std::string& needle) {
  size_t n = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) n++;
  return n;
}

// Porlen started in a session with its standard error kept in `dir`.
pid_t startPorlen(const wltest::SwaySession& sway, const std::string& dir, const std::vector<std::string>& args = {}) {
  const std::string log = dir + "/stderr" + (args.empty() ? "" : "-" + args[0].substr(2));
  const int err = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const pid_t pid = sway.spawnClient(PORLEN_PATH, args, -1, -1, dir.c_str(), err);
  close(err);
  return pid;
}

// Waits (bounded) until sway's tree holds `needle`: sway tells no client of another's title.
bool treeHolds(const wltest::SwaySession& sway, const std::string& needle, int timeoutMs = 5000) {
  const int64_t deadline = wltest::monotonicMs() + timeoutMs;
  do {
    if (sway.swaymsg("get_tree").find(needle) != std::string::npos) return true;
    usleep(50 * 1000);
  } while (wltest::monotonicMs() < deadline);
  return false;
}

bool running(pid_t pid) { return wltest::waitExit(pid, 0) == -1; }

class KillOnSway : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string missing = wltest::missingTools(); !missing.empty()) GTEST_SKIP() << missing;
    ASSERT_EQ(sway_.start(), "");
    home_ = sway_.makeUserDir("porlen-home");
    ASSERT_FALSE(home_.empty());
    ASSERT_EQ(input_.startTool(sway_, PORLEN_WLINPUT_PATH, {}), "");
  }
  void TearDown() override {
    if (porlen_ > 0) wltest::terminate(porlen_);
  }

  // Where sway shows Porlen's frame.
  bool frameRect(int* x, int* y, int* width, int* height) {
    const std::string tree = sway_.swaymsg("get_tree");
    const size_t app = tree.find("\"app_id\": \"porlen\"");
    const size_t rect = app == std::string::npos ? app : tree.rfind("\"rect\": {", app);
    if (rect == std::string::npos) return false;
    auto field = [&](const char* name) {
      const size_t at = tree.find(std::string("\"") + name + "\": ", rect);
      return at == std::string::npos ? -1 : atoi(tree.c_str() + at + strlen(name) + 4);
    };
    *x = field("x"), *y = field("y"), *width = field("width"), *height = field("height");
    return *width > 0 && *height > 0;
  }

  // The pels of an area of the screen (a PNG through grim), or "".
  std::string shot(int x, int y, int width, int height) const {
    return sway_.screenshot("png", std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(width) + "x" +
                                       std::to_string(height));
  }

  // Waits (bounded) until an area of the screen shows something else than `before`.
  bool areaChanges(int x, int y, int width, int height, const std::string& before) {
    const int64_t deadline = wltest::monotonicMs() + 5000;
    do {
      const std::string now = shot(x, y, width, height);
      if (!now.empty() && now != before) return true;
    } while (wltest::monotonicMs() < deadline);
    return false;
  }

  // Moves the list's cursor with `keys`, then chooses ~Kill... > Dos~KillProcess from the
  // record's menu, each key once the menu it goes to is on the screen (a key that comes before
  // its menu is shown reaches the list instead). (x, y): the frame's top-left.
  bool killThroughMenu(const std::string& keys, int x, int y) {
    // The menu, opened at the list's top-left, covers the empty list below the rows; its
    // submenu opens beside "~Kill...", over the list to the menu's right.
    const int menuArea[4] = {x + 5, y + 240, 60, 40}, submenuArea[4] = {x + 100, y + 225, 90, 60};
    const std::string list = shot(menuArea[0], menuArea[1], menuArea[2], menuArea[3]);
    if (list.empty() || !input_.command("key " + keys + " Menu")) return false;
    if (!areaChanges(menuArea[0], menuArea[1], menuArea[2], menuArea[3], list)) return false;
    const std::string menu = shot(submenuArea[0], submenuArea[1], submenuArea[2], submenuArea[3]);
    if (!input_.command("key k")) return false;
    if (!areaChanges(submenuArea[0], submenuArea[1], submenuArea[2], submenuArea[3], menu)) return false;
    return input_.command("key k");
  }

  wltest::SwaySession sway_;
  wltest::WlClient input_;
  std::string home_;
  pid_t porlen_ = -1;
};

TEST_F(KillOnSway, KillEndsTheEntrysProcessAndRefusesWindowsAlike) {
  // Each window a process of its own; the twins share application id and title.
  wltest::WlClient beta, twinA, twinB, alpha;
  ASSERT_EQ(beta.start(sway_, {"beta"}, "solo"), "");
  ASSERT_EQ(twinA.start(sway_, {"twin"}, "twin"), "");
  ASSERT_EQ(twinB.start(sway_, {"twin"}, "twin"), "");
  ASSERT_EQ(alpha.start(sway_, {"alpha"}, "solo"), "");
  porlen_ = startPorlen(sway_, home_);
  ASSERT_GT(porlen_, 0);
  ASSERT_TRUE(treeHolds(sway_, "\"name\": \"Porlen.5 active(0 invisible).\"")) << readFile(home_ + "/stderr");
  int x = 0, y = 0, width = 0, height = 0;
  ASSERT_TRUE(frameRect(&x, &y, &width, &height));
  ASSERT_TRUE(input_.command("click " + std::to_string(x + width / 2) + " " + std::to_string(y + height - 60)));
  // The windows that were there before Porlen are listed newest first: alpha, twin, twin, beta.
  // Kill on a twin first, then on alpha: once alpha has ended, the command before it is done.
  ASSERT_TRUE(killThroughMenu("Home Down", x, y));
  ASSERT_TRUE(killThroughMenu("Home", x, y));
  const int status = wltest::waitExit(alpha.pid(), 10000);
  ASSERT_NE(status, -1) << "alpha did not end; Porlen said:\n" << readFile(home_ + "/stderr");
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
  EXPECT_TRUE(running(beta.pid())) << "another window's process was ended";
  EXPECT_TRUE(running(twinA.pid()) && running(twinB.pid())) << "a window alike another was ended";
  EXPECT_TRUE(running(porlen_));
  const std::string said = readFile(home_ + "/stderr");
  EXPECT_EQ(occurrences(said, "titled \"twin\": which process each belongs to cannot be told"), 1u) << said;
}

// Two compositors, one user, one runtime directory: each runs a Porlen of its own, and
// `porlen --show` in each session reaches that session's.
TEST(PorlenPerCompositor, EachCompositorRunsItsOwnPorlenAndShowFindsIt) {
  if (std::string missing = wltest::missingTools(); !missing.empty()) GTEST_SKIP() << missing;
  wltest::SwaySession sways[2];
  std::string displays[2], ipcs[2];
  for (int i = 0; i < 2; i++) {
    ASSERT_EQ(sways[i].start(), "");
    displays[i] = getenv("WAYLAND_DISPLAY");
    ipcs[i] = getenv("SWAYSOCK");
  }
  const std::string runtime = sways[0].makeUserDir("shared-runtime");
  const std::string homes[2] = {sways[0].makeUserDir("home"), sways[1].makeUserDir("home")};
  ASSERT_FALSE(runtime.empty() || homes[0].empty() || homes[1].empty());
  // Children take this process's environment: each its own compositor, both the same runtime
  // directory (where the named objects go) and no X display.
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  auto enter = [&](int i) {
    setenv("WAYLAND_DISPLAY", displays[i].c_str(), 1);
    setenv("SWAYSOCK", ipcs[i].c_str(), 1);
  };
  pid_t porlens[2];
  for (int i = 0; i < 2; i++) {
    enter(i);
    porlens[i] = startPorlen(sways[i], homes[i]);
    ASSERT_GT(porlens[i], 0);
    EXPECT_TRUE(treeHolds(sways[i], "\"app_id\": \"porlen\"")) << readFile(homes[i] + "/stderr");
    EXPECT_TRUE(running(porlens[i])) << "Porlen " << i << " said:\n" << readFile(homes[i] + "/stderr");
  }
  for (int i = 0; i < 2; i++) {
    enter(i);
    const pid_t show = startPorlen(sways[i], homes[i], {"--show"});
    EXPECT_EQ(wltest::waitExit(show, 10000), 0)
        << "--show in session " << i << ": " << readFile(homes[i] + "/stderr-show");
  }
  // The second ends: its session's --show finds none, and says which display it looked at,
  // while the first's is still found.
  ASSERT_NE(wltest::terminate(porlens[1]), -1);
  for (int i = 0; i < 2; i++) {
    enter(i);
    const pid_t show = startPorlen(sways[i], homes[i], {"--show"});
    const int status = wltest::waitExit(show, 10000);
    ASSERT_NE(status, -1);
    EXPECT_EQ(WEXITSTATUS(status), i == 0 ? 0 : 1) << "session " << i;
  }
  EXPECT_NE(readFile(homes[1] + "/stderr-show").find("no Porlen runs on display " + displays[1]), std::string::npos)
      << readFile(homes[1] + "/stderr-show");
  wltest::terminate(porlens[0]);
}

}  // namespace
