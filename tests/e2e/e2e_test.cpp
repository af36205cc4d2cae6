// The program on a real desktop: it lists the windows of the window manager, and clicking and
// its context menu switch to, minimise, close and kill what is listed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "activation/hook_contract.h"
#include "probe.h"
#include "test_client.h"
#include "x_session.h"

namespace {

bool run(const std::string& program, const std::vector<std::string>& args) {
  const pid_t pid = xtest::spawn(program, args);
  const int status = xtest::waitExit(pid, 20000);
  return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string missing = xtest::missingTools(true); !missing.empty()) GTEST_SKIP() << missing;
    xtest::armWatchdog(150);
    ASSERT_EQ(session_.start(true), "");
    // Three windows and one that asks to stay out of task lists, all of one process.
    client_ = std::make_unique<xtest::TestClient>(std::vector<std::string>{"--icon", "--window", "Editor", "--window",
                                                                           "Terminal", "--window", "Mail", "--window",
                                                                           "Tool", "--skip-taskbar"});
    ASSERT_TRUE(client_->ready());
    probe_ = std::make_unique<xtest::Probe>();
    ASSERT_TRUE(probe_->waitUntil([&] { return probe_->clientList().size() == 4; }));
    // The program starts in a directory of its own: it reads and writes prln.ini there.
    char dir[] = "/tmp/porlen-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    workDir_ = dir;
    program_ = xtest::spawn(PORLEN_PROGRAM_PATH, {}, -1, -1, uid_t(-1), workDir_.c_str());
    ASSERT_TRUE(probe_->waitUntil([&] { return (frame_ = programWindow()) != XCB_WINDOW_NONE; }, 20000));
    probe_->watch(frame_);  // its title changes wake the waits below
    ASSERT_TRUE(probe_->waitUntil([&] { return title().rfind("Porlen.5 active(1 invisible)", 0) == 0; }))
        << "title: " << title();
  }

  void TearDown() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    if (!session_.displayName().empty()) {
      mkdir(PORLEN_SCREENSHOT_DIR, 0755);
      xtest::screenshot(std::string(PORLEN_SCREENSHOT_DIR) + "/" + name + ".png");
    }
    if (program_ > 0) xtest::terminate(program_);
    probe_.reset();
    client_.reset();
    if (!workDir_.empty()) {
      unlink((workDir_ + "/prln.ini").c_str());
      unlink((workDir_ + "/porlen.conf").c_str());
      rmdir(workDir_.c_str());
    }
  }

  // The program's frame among the managed windows.
  xcb_window_t programWindow() {
    for (xcb_window_t w : probe_->clientList())
      if (probe_->bytes(w, "WM_CLASS") == std::string("porlen\0Porlen\0", 14)) return w;
    return XCB_WINDOW_NONE;
  }
  std::string title() { return frame_ ? probe_->bytes(frame_, "_NET_WM_NAME") : std::string(); }

  // Finds the rows of the list: a click on the first row selects it, and the selection's
  // colour shows where the row begins and ends.
  void calibrateRows() {
    int x, y, w, h;
    ASSERT_TRUE(probe_->geometry(frame_, &x, &y, &w, &h));
    frameX_ = x, frameY_ = y;
    // A spot of the first row right of its short title: no text there, only the row's colour.
    const int column = w * 2 / 3;
    const uint32_t before = probe_->pixel(frame_, column, 30);
    ASSERT_TRUE(run("xdotool", {"mousemove", std::to_string(x + column), std::to_string(y + 30), "click", "1"}));
    // The click switches to the first row's window, and the list raises itself over it again;
    // until then the pels read at the list's place may be that window's.
    const xcb_window_t first = client_->windows()[0];
    ASSERT_TRUE(probe_->waitUntil([&] {
      const std::vector<xcb_window_t> stack = probe_->stackingList();
      return probe_->activeWindow() == first && !stack.empty() && stack.back() == frame_;
    })) << "the list is not back on top of the window it switched to";
    uint32_t selected = before;
    ASSERT_TRUE(probe_->waitUntil([&] { return (selected = probe_->pixel(frame_, column, 30)) != before; }));
    int top = 30, bottom = 30;
    while (top > 0 && probe_->pixel(frame_, column, top - 1) == selected) --top;
    while (bottom < h && probe_->pixel(frame_, column, bottom + 1) == selected) ++bottom;
    rowTop_ = top;
    rowPitch_ = bottom - top + 1;
    rowColumn_ = column;
    ASSERT_GE(rowPitch_, 10);
    ASSERT_LE(rowPitch_, 40);
  }

  // Clicks a row of the list with an X button (1 left, 3 right), once the list is what lies
  // under that spot: a frame the window manager has just shown again may still be growing from
  // its title bar (openbox animates a restore), and a click there would reach the root window.
  bool clickRow(int row, int button) {
    const int x = frameX_ + 80, y = frameY_ + rowTop_ + row * rowPitch_ + rowPitch_ / 2;
    if (!probe_->waitUntil([&] { return probe_->windowAt(x, y) == frame_; }, 5000, 10)) return false;
    return run("xdotool", {"mousemove", std::to_string(x), std::to_string(y), "click", std::to_string(button)});
  }

  // Selects a row and opens the context menu on it; the menu's window, or none.
  xcb_window_t openMenu(int row) {
    if (!clickRow(row, 1) || !clickRow(row, 3)) return XCB_WINDOW_NONE;
    // The pop-up is an override-redirect window of the program that takes the keyboard.
    xcb_window_t menu = XCB_WINDOW_NONE;
    probe_->waitUntil([&] {
      const xcb_window_t focus = probe_->inputFocus();
      if (focus == frame_ || probe_->bytes(focus, "WM_CLASS") != std::string("porlen\0Porlen\0", 14)) return false;
      menu = focus;
      return true;
    });
    return menu;
  }

  // Opens the context menu on a row and picks items by their mnemonic keys.
  bool menuCommand(int row, const std::vector<std::string>& keys) {
    if (openMenu(row) == XCB_WINDOW_NONE) return false;
    std::vector<std::string> args{"key", "--delay", "50"};
    args.insert(args.end(), keys.begin(), keys.end());
    return run("xdotool", args);
  }

  // A managed window of the program by its title, or none.
  xcb_window_t programWindowTitled(const std::string& wanted) {
    for (xcb_window_t w : probe_->clientList())
      if (probe_->bytes(w, "_NET_WM_NAME") == wanted) return w;
    return XCB_WINDOW_NONE;
  }
  // Minimises the frame (as a taskbar does) and gives another program the focus.
  bool minimiseAndFocus(xcb_window_t other) {
    probe_->sendToManager(frame_, "WM_CHANGE_STATE", {3, 0, 0, 0, 0});
    if (!probe_->waitUntil([&] { return probe_->wmState(frame_) == 3; })) return false;
    probe_->sendToManager(other, "_NET_ACTIVE_WINDOW", {2, 0, 0, 0, 0});
    return probe_->waitUntil([&] { return probe_->activeWindow() == other; });
  }
  // Presses a chord anywhere and waits (at most `timeoutMs`) for the frame to come back; the
  // time it took in `elapsedMs`.
  bool chordCallsFrameUp(const std::string& chord, int timeoutMs, int64_t* elapsedMs = nullptr) {
    const int64_t start = xtest::monotonicMs();
    if (!run("xdotool", {"key", chord})) return false;
    const bool up = probe_->waitUntil([&] { return probe_->wmState(frame_) == 1; }, timeoutMs);
    if (elapsedMs) *elapsedMs = xtest::monotonicMs() - start;
    return up;
  }

  // Closes the program as the window manager's close button does and waits for it to end.
  bool closeProgram() {
    probe_->sendToManager(frame_, "_NET_CLOSE_WINDOW", {0, 2, 0, 0, 0});
    const int status = xtest::waitExit(program_, 10000);
    program_ = -1;
    return status != -1 && WIFEXITED(status);
  }
  std::string extrasFile() {
    std::string text;
    if (FILE* f = std::fopen((workDir_ + "/porlen.conf").c_str(), "rb")) {
      char buffer[4096];
      size_t n;
      while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
      std::fclose(f);
    }
    return text;
  }
  // Ends the program, gives it these extras (none: it keeps the file it wrote), and starts it
  // again in the same directory.
  void restartWithExtras(const std::string& conf, const std::string& titlePrefix) {
    ASSERT_TRUE(closeProgram());
    if (!conf.empty()) {
      FILE* f = std::fopen((workDir_ + "/porlen.conf").c_str(), "wb");
      ASSERT_NE(f, nullptr);
      std::fputs(conf.c_str(), f);
      std::fclose(f);
    }
    frame_ = XCB_WINDOW_NONE;
    program_ = xtest::spawn(PORLEN_PROGRAM_PATH, {}, -1, -1, uid_t(-1), workDir_.c_str());
    ASSERT_TRUE(probe_->waitUntil([&] { return (frame_ = programWindow()) != XCB_WINDOW_NONE; }, 20000));
    probe_->watch(frame_);
    ASSERT_TRUE(probe_->waitUntil([&] { return title().rfind(titlePrefix, 0) == 0; })) << "title: " << title();
  }
  // What the hook library does on the hot key: posts SHOWWINDOW_HOOK.
  bool postCallUp() {
    const std::string program = PORLEN_PROGRAM_PATH;
    return run(program.substr(0, program.rfind('/')) + "/pm-post-event", {"--program", "porlen", SEM_SHOWWINDOW_HOOK});
  }

  void bringFrameBack() {
    probe_->sendToManager(frame_, "_NET_ACTIVE_WINDOW", {2, 0, 0, 0, 0});
    // Shown is not enough: a click on it right away may still land on the window that was
    // above it until the manager has raised and focused the frame.
    ASSERT_TRUE(probe_->waitUntil([&] { return probe_->wmState(frame_) == 1 && probe_->activeWindow() == frame_; }));
  }
  // Opens the Hot Key dialog from the menu, presses the chord in it, saves a screenshot (when
  // named) and closes the dialog with the window manager's close.
  void recordHotKey(const std::string& chord, const std::string& screenshotName) {
    calibrateRows();
    ASSERT_TRUE(menuCommand(0, {"h", "s"}));  // ~Hot Key... > ~Scan
    xcb_window_t dialog = XCB_WINDOW_NONE;
    ASSERT_TRUE(
        probe_->waitUntil([&] { return (dialog = programWindowTitled("Porlen::Hot Key")) != XCB_WINDOW_NONE; }));
    ASSERT_TRUE(probe_->waitUntil([&] { return probe_->activeWindow() == dialog; }));
    ASSERT_TRUE(run("xdotool", {"key", "--delay", "50", chord}));
    if (!screenshotName.empty()) {
      mkdir(PORLEN_SCREENSHOT_DIR, 0755);
      xtest::screenshot(std::string(PORLEN_SCREENSHOT_DIR) + "/" + screenshotName + ".hotkey-dialog.png");
    }
    // The close comes after the keys on the program's connection, so they are recorded first.
    probe_->sendToManager(dialog, "_NET_CLOSE_WINDOW", {0, 2, 0, 0, 0});
    ASSERT_TRUE(probe_->waitUntil([&] { return programWindowTitled("Porlen::Hot Key") == XCB_WINDOW_NONE; }));
  }

  xtest::XSession session_;
  std::unique_ptr<xtest::TestClient> client_;
  std::unique_ptr<xtest::Probe> probe_;
  std::string workDir_;
  pid_t program_ = -1;
  xcb_window_t frame_ = XCB_WINDOW_NONE;
  int frameX_ = 0, frameY_ = 0, rowTop_ = 0, rowPitch_ = 0, rowColumn_ = 0;
};

TEST_F(ProgramTest, ClickingAnEntrySwitchesToItsWindow) {
  const std::vector<uint32_t> icon = probe_->longs(frame_, "_NET_WM_ICON");
  ASSERT_GE(icon.size(), 2u) << "the frame shows the program's icon";
  EXPECT_EQ(icon.size(), 2 + size_t(icon[0]) * icon[1]);
  calibrateRows();
  const xcb_window_t terminal = client_->windows()[1];
  ASSERT_TRUE(clickRow(1, 1));
  EXPECT_TRUE(probe_->waitUntil([&] { return probe_->activeWindow() == terminal; }));
  // The list stays above the window it showed.
  EXPECT_TRUE(probe_->waitUntil([&] {
    const auto stack = probe_->stackingList();
    const auto t = std::find(stack.begin(), stack.end(), terminal);
    const auto f = std::find(stack.begin(), stack.end(), frame_);
    return t != stack.end() && f != stack.end() && f > t;
  }));
}

TEST_F(ProgramTest, TheContextMenuMinimisesAndCloses) {
  calibrateRows();
  const xcb_window_t editor = client_->windows()[0];
  ASSERT_TRUE(menuCommand(0, {"i"}));  // M~inimize
  EXPECT_TRUE(probe_->waitUntil([&] { return probe_->wmState(editor) == 3; })) << "Editor is iconic";
  EXPECT_TRUE(probe_->waitUntil([&] { return probe_->canGrabPointer(); }, 3000, 10))
      << "the pointer was kept after the menu's command";

  ASSERT_TRUE(menuCommand(2, {"c"}));  // WM_~CLOSE on Mail
  EXPECT_TRUE(client_->waitForLine("closed 2")) << "the client was asked to close its window";
  EXPECT_TRUE(probe_->waitUntil([&] { return title().rfind("Porlen.4 active(1 invisible)", 0) == 0; }))
      << "title: " << title();
  EXPECT_TRUE(client_->running());
}

// "Focus" from the menu gives the entry's window the input focus, and it keeps it once the
// menu has ended: the menu gives back nothing over what the command did.
TEST_F(ProgramTest, FocusFromTheMenuStaysWithTheEntrysWindow) {
  calibrateRows();
  const xcb_window_t terminal = client_->windows()[1];
  probe_->watch(terminal);
  // Focus... is the eighth item that can be highlighted; ~Focus is the first of its submenu.
  ASSERT_TRUE(menuCommand(1, {"Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Right", "f"}));
  ASSERT_TRUE(probe_->waitUntil([&] { return probe_->inputFocus() == terminal; })) << "focus: " << probe_->inputFocus();
  // Once the menu has let the pointer go and the window manager has marked the terminal
  // active, nothing the menu's end asked for is still on its way.
  ASSERT_TRUE(probe_->waitUntil([&] { return probe_->canGrabPointer(); }, 3000, 10));
  EXPECT_TRUE(probe_->waitUntil([&] { return probe_->activeWindow() == terminal; }));
  EXPECT_EQ(probe_->inputFocus(), terminal) << "the focus went back after the menu ended";
}

// "Float on top" keeps the list above the others: another program's window activated over it, or
// the list minimised, it is back on top within a tick or two.
TEST_F(ProgramTest, FloatOnTopBringsTheListBackOnTop) {
  calibrateRows();
  ASSERT_TRUE(menuCommand(0, {"f"}));  // ~Float on top
  const xcb_window_t terminal = client_->windows()[1];
  auto topmost = [&] {
    const std::vector<xcb_window_t> stack = probe_->stackingList();
    return stack.empty() ? xcb_window_t(XCB_WINDOW_NONE) : stack.back();
  };
  // The list keeps itself on top from the first tick after the command.
  ASSERT_TRUE(probe_->waitUntil([&] { return topmost() == frame_ && probe_->canGrabPointer(); }, 3000, 10));
  struct Cover {
    const char* what;
    std::function<bool()> cover;  // false: the cover did not happen
  };
  const Cover covers[] = {
      // The manager raises the window it activates; the list's raise does not take the activation.
      {"another program's window activated",
       [&] {
         probe_->sendToManager(terminal, "_NET_ACTIVE_WINDOW", {2, 0, 0, 0, 0});
         return probe_->waitUntil([&] { return probe_->activeWindow() == terminal; });
       }},
      // Iconic only until the next tick restores it: seen as the property change it was.
      {"the list minimised",
       [&] {
         bool iconic = false;
         probe_->sendToManager(frame_, "WM_CHANGE_STATE", {3, 0, 0, 0, 0});
         probe_->waitUntil([&] { return (iconic = iconic || probe_->wmState(frame_) == 3); }, 3000, 5);
         return iconic;
       }},
  };
  for (const Cover& c : covers) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(c.cover());
    EXPECT_TRUE(probe_->waitUntil([&] { return probe_->wmState(frame_) == 1 && topmost() == frame_; }, 3000, 10))
        << "the list stays under window " << topmost();
  }
}

TEST_F(ProgramTest, KillEndsTheProcessOfTheEntry) {
  calibrateRows();
  ASSERT_TRUE(menuCommand(1, {"k", "k"}));  // ~Kill... > Dos~KillProcess
  EXPECT_TRUE(client_->waitForLine("sigterm")) << "the client caught SIGTERM";
  const int status = client_->waitExit(10000);
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Only the entry count is certain: the invisible count in the title is the one of the refresh
  // before, and the title is written again only when the count changes.
  EXPECT_TRUE(probe_->waitUntil([&] { return title().rfind("Porlen.1 active(", 0) == 0; })) << "title: " << title();
  EXPECT_EQ(kill(program_, 0), 0) << "the program itself goes on";
}

// A hot key recorded in the Hot Key dialog by pressing it calls the minimised program forward
// from another program within a tick or two; another chord does not.
TEST_F(ProgramTest, TheRecordedHotKeyCallsTheProgramForward) {
  ASSERT_NO_FATAL_FAILURE(recordHotKey("ctrl+shift+j", "TheRecordedHotKeyCallsTheProgramForward"));
  const xcb_window_t editor = client_->windows()[0];
  ASSERT_TRUE(minimiseAndFocus(editor));
  int64_t elapsed = 0;
  EXPECT_TRUE(chordCallsFrameUp("ctrl+shift+j", 3000, &elapsed)) << "the hot key did not call the program up";
  EXPECT_LE(elapsed, 1500) << "two ticks are 600 ms";
  std::printf("hot key to frame shown: %lld ms\n", static_cast<long long>(elapsed));
  ASSERT_TRUE(minimiseAndFocus(editor));
  EXPECT_FALSE(chordCallsFrameUp("ctrl+shift+k", 1200)) << "another chord called the program up";
}

// The chord's last key is held for Porlen: the program with the focus never sees it, while the
// chord still calls Porlen up. Ordered by a marker key typed after the chord, which the client
// must see, with the chord's key not before it.
TEST_F(ProgramTest, TheHotKeysLastKeyNeverReachesTheFocusedProgram) {
  ASSERT_NO_FATAL_FAILURE(recordHotKey("ctrl+shift+j", ""));
  const xcb_window_t editor = client_->windows()[0];
  ASSERT_TRUE(minimiseAndFocus(editor));
  // The keycodes of j and x as the client reports them.
  auto keycodeOf = [&](const std::string& name) -> std::string {
    std::string line;
    if (!run("xdotool", {"key", name}) || !client_->waitForLineStarting("key 0 ", &line)) return "";
    return line;
  };
  const std::string jLine = keycodeOf("j"), xLine = keycodeOf("x");
  ASSERT_FALSE(jLine.empty()) << "the client did not report a typed key";
  ASSERT_FALSE(xLine.empty());
  ASSERT_NE(jLine, xLine);

  EXPECT_TRUE(chordCallsFrameUp("ctrl+shift+j", 3000)) << "the held chord did not call the program up";
  // The marker goes to the client once it has the focus again: every key it was given before
  // is reported before the marker.
  probe_->sendToManager(editor, "_NET_ACTIVE_WINDOW", {2, 0, 0, 0, 0});
  ASSERT_TRUE(probe_->waitUntil([&] { return probe_->activeWindow() == editor; }));
  ASSERT_TRUE(run("xdotool", {"key", "x"}));
  std::vector<std::string> before;
  ASSERT_TRUE(client_->waitForLine(xLine, 10000, &before)) << "the marker key never reached the client";
  for (const std::string& line : before) EXPECT_NE(line, jLine) << "the chord's last key reached the focused program";
  // Another chord with the same key is not held.
  ASSERT_TRUE(minimiseAndFocus(editor));
  ASSERT_TRUE(run("xdotool", {"key", "ctrl+j"}));
  EXPECT_TRUE(client_->waitForLine(jLine, 5000)) << "a chord that is not the hot key was held";
}

// "~Disable hook" stops the hot key and "~Enable hook" brings it back.
TEST_F(ProgramTest, TheHookSwitchStopsAndRestoresTheHotKey) {
  ASSERT_NO_FATAL_FAILURE(recordHotKey("ctrl+shift+j", ""));
  const xcb_window_t editor = client_->windows()[0];
  ASSERT_TRUE(menuCommand(0, {"h", "d"}));  // ~Hot Key... > ~Disable hook
  ASSERT_TRUE(minimiseAndFocus(editor));
  EXPECT_FALSE(chordCallsFrameUp("ctrl+shift+j", 1200)) << "the hot key works with the hook disabled";

  bringFrameBack();
  // The "d" that chose "~Disable hook" went down while the key hook was set and came up after
  // it was released: the hot key must work all the same once the hook is back.
  ASSERT_TRUE(menuCommand(0, {"h", "e"}));  // ~Hot Key... > ~Enable hook
  ASSERT_TRUE(minimiseAndFocus(editor));
  EXPECT_TRUE(chordCallsFrameUp("ctrl+shift+j", 3000)) << "the hot key did not come back with the hook";
}

// A press outside the pop-up menu ends it, as every toolkit's menus do, and is not also a click
// on what lies beneath: neither on another program's window nor on the program's own list. The
// program holds the pointer only while the menu is up.
TEST_F(ProgramTest, APressOutsideThePopUpMenuEndsItAndReachesNothingBeneath) {
  calibrateRows();
  // A spot of another program's window that nothing covers, above the list.
  size_t index = 0;
  int spotX = -1, spotY = -1;
  for (size_t i = 0; i < client_->windows().size() && spotX < 0; ++i) {
    int x, y, w, h;
    if (!probe_->geometry(client_->windows()[i], &x, &y, &w, &h)) continue;
    for (int py = y + 5; py < std::min(y + h, frameY_ - 40) && spotX < 0; py += 10)
      for (int px = x + 5; px < x + w && spotX < 0; px += 10)
        if (probe_->windowAt(px, py) == client_->windows()[i]) index = i, spotX = px, spotY = py;
  }
  ASSERT_GE(spotX, 0) << "no test window can be seen";
  auto clickSpot = [&](int button) {
    return run("xdotool", {"mousemove", std::to_string(spotX), std::to_string(spotY), "click", std::to_string(button)});
  };
  const std::vector<uint32_t> statesBefore = [&] {
    std::vector<uint32_t> states;
    for (xcb_window_t w : client_->windows()) states.push_back(probe_->wmState(w));
    return states;
  }();
  const std::string titleBefore = title();

  xcb_window_t menu = openMenu(0);
  ASSERT_NE(menu, XCB_WINDOW_NONE);
  EXPECT_FALSE(probe_->canGrabPointer()) << "the program holds the pointer while its menu is up";
  ASSERT_TRUE(clickSpot(1));
  EXPECT_TRUE(probe_->waitUntil([&] { return !probe_->viewable(menu); }, 3000, 10)) << "the menu stayed up";
  EXPECT_TRUE(probe_->waitUntil([&] { return probe_->canGrabPointer(); }, 3000, 10)) << "the pointer was kept";
  // Not a click on the other program: the middle button's press there is the first it is given.
  ASSERT_TRUE(clickSpot(2));
  EXPECT_TRUE(client_->waitForLine("press " + std::to_string(index) + " 2 1", 5000))
      << "the press that ended the menu reached the window beneath";
  // No command ran: every window and the program's title are as they were.
  for (size_t i = 0; i < client_->windows().size(); ++i)
    EXPECT_EQ(probe_->wmState(client_->windows()[i]), statesBefore[i]) << "window " << i;
  EXPECT_EQ(title(), titleBefore);

  // On the program's own list, right of the menu: the menu goes, and the row is not selected
  // (a click there would switch to that row's window, Mail).
  const xcb_window_t mail = client_->windows()[2];
  menu = openMenu(0);
  ASSERT_NE(menu, XCB_WINDOW_NONE);
  int menuX, menuY, menuW, menuH;
  ASSERT_TRUE(probe_->geometry(menu, &menuX, &menuY, &menuW, &menuH));
  const int listX = std::max(menuX + menuW + 20, frameX_ + rowColumn_);
  const int rowY = frameY_ + rowTop_ + 2 * rowPitch_ + rowPitch_ / 2;
  ASSERT_EQ(probe_->windowAt(listX, rowY), frame_) << "the spot is on the list";
  ASSERT_TRUE(run("xdotool", {"mousemove", std::to_string(listX), std::to_string(rowY), "click", "1"}));
  EXPECT_TRUE(probe_->waitUntil([&] { return !probe_->viewable(menu); }, 3000, 10)) << "the menu stayed up";
  EXPECT_TRUE(probe_->waitUntil([&] { return probe_->canGrabPointer(); }, 3000, 10)) << "the pointer was kept";
  EXPECT_FALSE(probe_->waitUntil([&] { return probe_->activeWindow() == mail; }, 800, 20))
      << "the press that ended the menu was also a click on the list";
  // The list has its clicks again once the menu is gone.
  ASSERT_TRUE(run("xdotool", {"click", "1"}));
  EXPECT_TRUE(probe_->waitUntil([&] { return probe_->activeWindow() == mail; }));

  // Esc lets the pointer go too.
  menu = openMenu(0);
  ASSERT_NE(menu, XCB_WINDOW_NONE);
  EXPECT_FALSE(probe_->canGrabPointer());
  ASSERT_TRUE(run("xdotool", {"key", "Escape"}));
  EXPECT_TRUE(probe_->waitUntil([&] { return !probe_->viewable(menu); }, 3000, 10)) << "Esc left the menu up";
  EXPECT_TRUE(probe_->waitUntil([&] { return probe_->canGrabPointer(); }, 3000, 10)) << "the pointer was kept";
}

// A corner chosen in the Activation dialog with a mouse click calls the minimised program forward
// when the pointer reaches that corner of the screen.
TEST_F(ProgramTest, ACornerClickedInTheActivationDialogCallsTheProgramForward) {
  calibrateRows();
  ASSERT_TRUE(menuCommand(0, {"n"}));  // Activatio~n
  xcb_window_t dialog = XCB_WINDOW_NONE;
  ASSERT_TRUE(
      probe_->waitUntil([&] { return (dialog = programWindowTitled("Porlen::Activation")) != XCB_WINDOW_NONE; }));
  int x, y, width, height;
  ASSERT_TRUE(probe_->waitUntil([&] { return probe_->geometry(dialog, &x, &y, &width, &height) && width > 0; }));
  // The dialog's inside is 140 by 46 dialog units; the top-left corner's button is 24 by 8 of
  // them at (6, 25) from the bottom left, its circle at its left.
  const int clickX = x + width * 10 / 140, clickY = y + height * (46 - 29) / 46;
  ASSERT_TRUE(run("xdotool", {"mousemove", std::to_string(clickX), std::to_string(clickY), "click", "1"}));
  mkdir(PORLEN_SCREENSHOT_DIR, 0755);
  xtest::screenshot(std::string(PORLEN_SCREENSHOT_DIR) +
                    "/ACornerClickedInTheActivationDialogCallsTheProgramForward.activation-dialog.png");
  probe_->sendToManager(dialog, "_NET_CLOSE_WINDOW", {0, 2, 0, 0, 0});
  ASSERT_TRUE(probe_->waitUntil([&] { return programWindowTitled("Porlen::Activation") == XCB_WINDOW_NONE; }));

  ASSERT_TRUE(run("xdotool", {"mousemove", "400", "300"}));
  const xcb_window_t editor = client_->windows()[0];
  ASSERT_TRUE(minimiseAndFocus(editor));
  // Another corner does nothing.
  ASSERT_TRUE(run("xdotool", {"mousemove", "0", "2000"}));
  EXPECT_FALSE(probe_->waitUntil([&] { return probe_->wmState(frame_) == 1; }, 1200)) << "the bottom-left corner fired";
  ASSERT_TRUE(run("xdotool", {"mousemove", "400", "300"}));
  const int64_t start = xtest::monotonicMs();
  ASSERT_TRUE(run("xdotool", {"mousemove", "0", "0"}));
  EXPECT_TRUE(probe_->waitUntil([&] { return probe_->wmState(frame_) == 1; }, 3000))
      << "the top-left corner did not call the program up";
  std::printf("corner to frame shown: %lld ms\n", static_cast<long long>(xtest::monotonicMs() - start));
}

// The Extras dialog opened from the menu's last item ("E~xtras...") and driven by keys: what OK
// takes is in porlen.conf when the program ends.
TEST_F(ProgramTest, TheExtrasDialogSetsTheExtrasByKeys) {
  calibrateRows();
  ASSERT_TRUE(menuCommand(0, {"x"}));
  xcb_window_t dialog = XCB_WINDOW_NONE;
  ASSERT_TRUE(probe_->waitUntil([&] { return (dialog = programWindowTitled("Porlen::Extras")) != XCB_WINDOW_NONE; }));
  ASSERT_TRUE(probe_->waitUntil([&] { return probe_->activeWindow() == dialog; }));
  // "Take the ~keyboard", "Of ~this desktop only", "the ~pointer's monitor"; "~Find" off.
  ASSERT_TRUE(run("xdotool", {"key", "--delay", "50", "alt+k", "alt+t", "alt+p", "alt+f"}));
  mkdir(PORLEN_SCREENSHOT_DIR, 0755);
  xtest::screenshot(std::string(PORLEN_SCREENSHOT_DIR) + "/TheExtrasDialogSetsTheExtrasByKeys.dialog.png");
  ASSERT_TRUE(run("xdotool", {"key", "Return"}));  // ~ok, the default button
  ASSERT_TRUE(probe_->waitUntil([&] { return programWindowTitled("Porlen::Extras") == XCB_WINDOW_NONE; }));
  ASSERT_TRUE(closeProgram());
  const std::string conf = extrasFile();
  for (const char* line : {"\nfindAsYouType = off\n", "\norder = switchlist\n", "\nactivateOnCallUp = on\n",
                           "\ndesktops = current\n", "\nfollowPointer = on\n", "\nhotKey =\n"})
    EXPECT_NE(conf.find(line), std::string::npos) << line << "not in:\n" << conf;
}

// A call-up (SHOWWINDOW_HOOK posted, as the hot key does) brings the frame above the window the
// user works in; with activateOnCallUp on it also takes the keyboard, from a minimised frame too,
// so typing goes to Porlen at once.
TEST_F(ProgramTest, ACallUpTakesTheKeyboardOnlyWithTheExtra) {
  const xcb_window_t editor = client_->windows()[0];
  auto frameAboveEditor = [&] {
    const auto stack = probe_->stackingList();
    const auto e = std::find(stack.begin(), stack.end(), editor);
    const auto f = std::find(stack.begin(), stack.end(), frame_);
    return e != stack.end() && f != stack.end() && f > e;
  };
  auto focusEditorAboveFrame = [&] {
    probe_->sendToManager(editor, "_NET_ACTIVE_WINDOW", {2, 0, 0, 0, 0});
    return probe_->waitUntil([&] { return probe_->activeWindow() == editor && !frameAboveEditor(); });
  };
  ASSERT_TRUE(focusEditorAboveFrame());
  ASSERT_TRUE(postCallUp());
  EXPECT_TRUE(probe_->waitUntil(frameAboveEditor));
  EXPECT_EQ(probe_->activeWindow(), editor) << "without the extra the frame took the focus";

  ASSERT_NO_FATAL_FAILURE(restartWithExtras("activateOnCallUp = on\n", "Porlen.5 active(1 invisible)"));
  ASSERT_TRUE(focusEditorAboveFrame());
  ASSERT_TRUE(postCallUp());
  EXPECT_TRUE(probe_->waitUntil([&] { return frameAboveEditor() && probe_->activeWindow() == frame_; }))
      << "active: " << probe_->activeWindow();
  ASSERT_TRUE(minimiseAndFocus(editor));
  ASSERT_TRUE(postCallUp());
  EXPECT_TRUE(probe_->waitUntil([&] { return probe_->wmState(frame_) == 1 && probe_->activeWindow() == frame_; }))
      << "active: " << probe_->activeWindow();
}

// desktops = current: the list (and the count in the title) leaves out the windows of other
// desktops, and follows a change of the desktop shown.
TEST_F(ProgramTest, OnlyThisDesktopsWindowsAreListed) {
  ASSERT_TRUE(run("wmctrl", {"-n", "2"}));
  const xcb_window_t mail = client_->windows()[2];
  ASSERT_NO_FATAL_FAILURE(restartWithExtras("desktops = current\n", "Porlen."));
  ASSERT_TRUE(run("xdotool", {"set_desktop_for_window", std::to_string(mail), "1"}));
  EXPECT_TRUE(probe_->waitUntil([&] { return title().rfind("Porlen.4 active(", 0) == 0; })) << "title: " << title();
  // On desktop 1 only Mail is there; the frame itself stayed on desktop 0.
  ASSERT_TRUE(run("wmctrl", {"-s", "1"}));
  EXPECT_TRUE(probe_->waitUntil([&] { return title().rfind("Porlen.1 active(", 0) == 0; })) << "title: " << title();
  ASSERT_TRUE(run("wmctrl", {"-s", "0"}));
  EXPECT_TRUE(probe_->waitUntil([&] { return title().rfind("Porlen.4 active(", 0) == 0; })) << "title: " << title();
}

// followPointer: the screen split into two monitors (RandR), a call-up with the pointer on the
// right one brings the frame, at its size, onto it.
TEST_F(ProgramTest, ACallUpBringsTheFrameOntoThePointersMonitor) {
  ASSERT_TRUE(run("xrandr", {"--setmonitor", "left", "512/135x768/203+0+0", "none"}));
  ASSERT_TRUE(run("xrandr", {"--setmonitor", "right", "512/135x768/203+512+0", "none"}));
  ASSERT_NO_FATAL_FAILURE(restartWithExtras("followPointer = on\n", "Porlen.5 active(1 invisible)"));
  int x, y, width, height;
  ASSERT_TRUE(probe_->geometry(frame_, &x, &y, &width, &height));
  ASSERT_LT(x + width / 2, 512) << "the frame starts on the left monitor";
  ASSERT_TRUE(run("xdotool", {"mousemove", "800", "300"}));
  ASSERT_TRUE(postCallUp());
  int movedX = x, movedY = y, movedWidth = 0, movedHeight = 0;
  EXPECT_TRUE(probe_->waitUntil([&] {
    return probe_->geometry(frame_, &movedX, &movedY, &movedWidth, &movedHeight) && movedX >= 512;
  })) << "the frame is at x "
      << movedX;
  EXPECT_EQ(movedWidth, width);
  EXPECT_EQ(movedHeight, height);
}

// The hot key recorded in one run calls the program up in the next: porlen.conf keeps it.
TEST_F(ProgramTest, TheRecordedHotKeyWorksAfterARestart) {
  ASSERT_NO_FATAL_FAILURE(recordHotKey("ctrl+shift+j", ""));
  ASSERT_NO_FATAL_FAILURE(restartWithExtras("", "Porlen.5 active(1 invisible)"));
  EXPECT_NE(extrasFile().find("\nhotKey = "), std::string::npos) << extrasFile();
  const xcb_window_t editor = client_->windows()[0];
  ASSERT_TRUE(minimiseAndFocus(editor));
  EXPECT_TRUE(chordCallsFrameUp("ctrl+shift+j", 3000)) << "the kept hot key did not call the program up";
}

}  // namespace

namespace {

// Runs the built program with `args` in `dir` to its end (at most 20 s), its standard output
// and error kept apart; its wait status, or -1.
int runToEnd(const std::vector<std::string>& args, const std::string& dir, std::string* out, std::string* err) {
  const std::string outPath = dir + "/run.out", errPath = dir + "/run.err";
  const int outFd = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const int errFd = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);
    dup2(outFd, 1);
    dup2(errFd, 2);
    if (chdir(dir.c_str()) != 0) _exit(125);
    std::vector<char*> argv{const_cast<char*>(PORLEN_PROGRAM_PATH)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(PORLEN_PROGRAM_PATH, argv.data());
    _exit(127);
  }
  close(outFd);
  close(errFd);
  const int status = xtest::waitExit(pid, 20000);
  if (status == -1) xtest::terminate(pid);
  auto slurp = [](const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  *out = slurp(outPath);
  *err = slurp(errPath);
  unlink(outPath.c_str());
  unlink(errPath.c_str());
  return status;
}

size_t programFrames(xtest::Probe& probe) {
  const auto list = probe.clientList();
  return size_t(std::count_if(list.begin(), list.end(), [&](xcb_window_t w) {
    return probe.bytes(w, "WM_CLASS") == std::string("porlen\0Porlen\0", 14);
  }));
}

}  // namespace

// One Porlen per display. A second start brings the running one up from its icon, says so in one
// line, writes nothing and ends with status 0; the survivor still answers the hot key and
// `porlen --show`. Once it has ended, `--show` says that none runs, and a new start runs: the
// names were not left taken.
TEST_F(ProgramTest, ASecondStartCallsTheFirstUpAndEnds) {
  ASSERT_NO_FATAL_FAILURE(recordHotKey("ctrl+shift+j", ""));
  const xcb_window_t editor = client_->windows()[0];
  ASSERT_TRUE(minimiseAndFocus(editor));
  std::string out, err;
  const int status = runToEnd({}, workDir_, &out, &err);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << ": " << err;
  EXPECT_EQ(err, "porlen: already running on this display; brought it forward\n");
  EXPECT_EQ(out, "");
  EXPECT_TRUE(probe_->waitUntil([&] { return probe_->wmState(frame_) == 1; }, 3000)) << "the first came forward";
  EXPECT_EQ(programFrames(*probe_), 1u);
  struct stat st {};
  EXPECT_NE(stat((workDir_ + "/prln.ini").c_str(), &st), 0) << "the second start wrote the settings";

  ASSERT_TRUE(minimiseAndFocus(editor));
  EXPECT_TRUE(chordCallsFrameUp("ctrl+shift+j", 3000)) << "the hot key no longer calls the survivor up";

  ASSERT_TRUE(minimiseAndFocus(editor));
  EXPECT_EQ(runToEnd({"--show"}, workDir_, &out, &err), 0) << err;
  EXPECT_TRUE(probe_->waitUntil([&] { return probe_->wmState(frame_) == 1; }, 3000)) << "--show brought it up";

  const int firstStatus = xtest::terminate(program_);
  program_ = -1;
  EXPECT_TRUE(WIFEXITED(firstStatus) && WEXITSTATUS(firstStatus) == 1) << firstStatus;
  const int showStatus = runToEnd({"--show"}, workDir_, &out, &err);
  EXPECT_TRUE(WIFEXITED(showStatus) && WEXITSTATUS(showStatus) == 1) << showStatus;
  EXPECT_NE(err.find("no Porlen runs on display"), std::string::npos) << err;

  program_ = xtest::spawn(PORLEN_PROGRAM_PATH, {}, -1, -1, uid_t(-1), workDir_.c_str());
  ASSERT_TRUE(probe_->waitUntil([&] { return (frame_ = programWindow()) != XCB_WINDOW_NONE; }, 20000));
  probe_->watch(frame_);
  EXPECT_TRUE(probe_->waitUntil([&] { return title().rfind("Porlen.", 0) == 0; })) << title();
  EXPECT_EQ(kill(program_, 0), 0);
}
