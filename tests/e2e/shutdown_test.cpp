// Every way the system ends the program keeps the user's settings: SIGTERM, SIGHUP and SIGINT,
// the X server going away, and another client destroying the frame all close the program as
// its close button does: it writes prln.ini with the frame's place as the X server last showed
// it and ends with status 1. A second signal ends it at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "program_fixture.h"

namespace e2e {
namespace {

struct Ending {
  const char* name;
  // Ends the program the way under test; `fixture` gives the program, the frame and the server.
  std::function<void(ProgramFixture& fixture, pid_t program, xcb_window_t frame, pid_t server)> end;
  bool displayStays;  // the program's X errors can still be checked afterwards
};

void PrintTo(const Ending& e, std::ostream* out) { *out << e.name; }

class ShutdownTest : public ProgramFixture, public ::testing::WithParamInterface<Ending> {
 protected:
  // Moves and sizes the frame as a pager does and waits until the X server shows it there.
  OuterRect moveFrame(int left, int top, int width, int height) {
    probe_->sendToManager(frame_, "_NET_MOVERESIZE_WINDOW",
                          {1u << 8 | 1u << 9 | 1u << 10 | 1u << 11 | 2u << 12, uint32_t(left), uint32_t(top),
                           uint32_t(width), uint32_t(height)});
    const std::vector<uint32_t> extents = probe_->longs(frame_, "_NET_FRAME_EXTENTS");
    OuterRect wanted;
    if (extents.size() != 4) return wanted;
    wanted.x = left;
    wanted.cx = width + int(extents[0] + extents[1]);
    wanted.cy = height + int(extents[2] + extents[3]);
    wanted.y = screenHeight_ - (top + wanted.cy);
    OuterRect moved;
    pollUntil(
        [&] {
          return frameOuterRect(&moved) && moved.x == wanted.x && moved.y == wanted.y && moved.cx == wanted.cx &&
                 moved.cy == wanted.cy;
        },
        5000);
    // The program hears of the move in the order the server sent it: once its title counts a
    // window opened after the move, it has the move too.
    clients_.push_back(
        std::make_unique<xtest::TestClient>(std::vector<std::string>{"--window", "opened after the move"}));
    if (!clients_.back()->ready() || !pollUntil([&] { return title() == expectedTitle(); }, 5000)) return OuterRect{};
    return moved;
  }
};

TEST_P(ShutdownTest, SavesTheFramesLastPlaceAndEndsWithStatusOne) {
  ASSERT_NO_FATAL_FAILURE(startProgram());
  const OuterRect moved = moveFrame(220, 140, 560, 330);
  ASSERT_EQ(moved.x, 220) << moved;
  ASSERT_FALSE(std::filesystem::exists(settingsPath()));

  GetParam().end(*this, program_, frame_, session_.serverPid());
  const int status = waitProgramExit(15000);
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 1) << describeStatus(status);
  SavedPlacement saved;
  ASSERT_TRUE(readSavedPlacement(settingsPath(), &saved)) << "no prln.ini; the program said:\n" << programLog();
  EXPECT_EQ(saved.fileSize, 100u);
  EXPECT_EQ(saved.rect.x, moved.x);
  EXPECT_EQ(saved.rect.y, moved.y);
  EXPECT_EQ(saved.rect.cx, moved.cx);
  EXPECT_EQ(saved.rect.cy, moved.cy);
  if (GetParam().displayStays) {
    EXPECT_EQ(programFaults(), std::vector<std::string>{});
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ShutdownTest,
    ::testing::Values(Ending{"SIGTERM", [](ProgramFixture&, pid_t p, xcb_window_t, pid_t) { kill(p, SIGTERM); }, true},
                      Ending{"SIGHUP", [](ProgramFixture&, pid_t p, xcb_window_t, pid_t) { kill(p, SIGHUP); }, true},
                      Ending{"SIGINT", [](ProgramFixture&, pid_t p, xcb_window_t, pid_t) { kill(p, SIGINT); }, true},
                      // The X server crashes.
                      Ending{"DisplayLost",
                             [](ProgramFixture&, pid_t, xcb_window_t, pid_t server) { kill(server, SIGKILL); }, false},
                      // What `xdotool windowclose` does: another client destroys the frame's window.
                      Ending{"FrameDestroyedByAnotherClient",
                             [](ProgramFixture&, pid_t, xcb_window_t frame, pid_t) {
                               xcb_connection_t* c = xcb_connect(nullptr, nullptr);
                               xcb_destroy_window(c, frame);
                               free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c),
                                                              nullptr));  // done when answered
                               xcb_disconnect(c);
                             },
                             true}),
    [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

// A terminal's hang-up followed at once by the session's end: SIGHUP and SIGTERM back to back.
// The second signal is taken by the close the first one started, so the settings are written
// whole every time, nothing temporary is left, and the end is a normal one (status 1). Half the
// runs stop the program first, so that it gets both signals before it runs again.
class SecondSignalTest : public ProgramFixture {
 protected:
  bool temporaryLeft() {
    for (const auto& entry : std::filesystem::directory_iterator(workDir_))
      if (entry.path().filename().string().rfind(".prln.ini.tmp-", 0) == 0) return true;
    return false;
  }
};

TEST_F(SecondSignalTest, IsTakenByTheCloseTheFirstStarted) {
  for (int run = 0; run < 10; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    std::filesystem::remove(settingsPath());
    ASSERT_NO_FATAL_FAILURE(startProgram());
    const bool stopped = run % 2 == 1;
    if (stopped) {
      ASSERT_EQ(kill(program_, SIGSTOP), 0);
      ASSERT_TRUE(pollUntil(
          [&] {
            std::ifstream stat("/proc/" + std::to_string(program_) + "/stat");
            std::string pid, name, state;
            stat >> pid >> name >> state;
            return state == "T";
          },
          5000));
    }
    kill(program_, SIGHUP);
    kill(program_, SIGTERM);
    if (stopped) kill(program_, SIGCONT);
    const int status = waitProgramExit(15000);
    EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 1) << describeStatus(status);
    SavedPlacement saved;
    EXPECT_TRUE(readSavedPlacement(settingsPath(), &saved));
    EXPECT_EQ(saved.fileSize, 100u);
    EXPECT_FALSE(temporaryLeft());
  }
}

}  // namespace
}  // namespace e2e
