// Every way the program is asked to end keeps what the user set: SIGTERM, SIGHUP and SIGINT and a
// lost display reach it as a close of its frame, which writes prln.ini from the frame's last
// place and ends with status 1; a save that cannot be written says so on standard error.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "base/app_state.h"
#include "driver.h"
#include "porlen_harness.h"
#include "switchlist/container_views.h"

using namespace porlen_test;

namespace {

// The display moves the frame, as the user dragging it does: this is its last known place.
void userMovesFrame(LONG x, LONG y, LONG cx, LONG cy) {
  HWND frame = hwndFrame;
  headless::runOnProgram([=] { pmx::deliverConfigure(frame, x, y, cx, cy, pmx::ShowState::Normal); });
}

void expectPlacementSaved(const Bytes& file, LONG x, LONG y, LONG cx, LONG cy) {
  ASSERT_EQ(file.size(), 100u);
  EXPECT_EQ(LONG(readU32(file, 4)), cy);
  EXPECT_EQ(LONG(readU32(file, 8)), cx);
  EXPECT_EQ(LONG(readU32(file, 12)), y);
  EXPECT_EQ(LONG(readU32(file, 16)), x);
}

struct EndCase {
  const char* name;
  std::function<void()> ask;  // how the program is asked to end
  const char* says;           // what it says on standard error
};

class AskedToEnd : public testing::TestWithParam<EndCase> {
 protected:
  ScratchDirectory scratch;
};

TEST_P(AskedToEnd, WritesTheSettingsFromTheLastPlaceAndEndsWithStatusOne) {
  Porlen porlen;
  porlen.start();
  porlen.tick();
  porlen.choose(1030);  // "Float on top": an option changed in this run
  userMovesFrame(140, 90, 520, 410);
  ASSERT_FALSE(fileExists("prln.ini"));

  StderrCapture err;
  GetParam().ask();
  porlen.advance(0);  // the program wakes up for it, with no timer due
  const std::string said = err.text();

  ASSERT_TRUE(porlen.ended());
  EXPECT_EQ(headless::exitStatus(), 1);
  const Bytes file = readFile("prln.ini");
  expectPlacementSaved(file, 140, 90, 520, 410);
  EXPECT_EQ(readU16(file, 40 + 12), 1u) << "floatOnTop as the run left it";
  EXPECT_NE(said.find(GetParam().says), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(
    Ways, AskedToEnd,
    testing::Values(EndCase{"SIGTERM", [] { kill(getpid(), SIGTERM); }, "SIGTERM"},
                    EndCase{"SIGHUP", [] { kill(getpid(), SIGHUP); }, "SIGHUP"},
                    EndCase{"SIGINT", [] { kill(getpid(), SIGINT); }, "SIGINT"},
                    EndCase{"DisplayLost",
                            [] { headless::runOnProgram([] { pmx::deliverDisplayLost("the X server went away"); }); },
                            "the X server went away"}),
    [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

class Shutdown : public testing::Test {
 protected:
  // The program's variables as a new process has them (the split bar's 500 among them, which a
  // run without a file keeps), through the harness's one reset.
  void SetUp() override { resetProgramState(); }
  ScratchDirectory scratch;
};

// The signals are the program's only while it runs: afterwards the process has its own
// handling back, so a test runner's Ctrl-C still ends it.
TEST_F(Shutdown, SignalsAreCaughtOnlyWhileTheProgramRuns) {
  struct sigaction before {};
  sigaction(SIGTERM, nullptr, &before);
  Porlen porlen;
  porlen.start();
  struct sigaction during {};
  sigaction(SIGTERM, nullptr, &during);
  EXPECT_NE(during.sa_handler, before.sa_handler);
  EXPECT_GE(pmx::shutdownWakeFd(), 0);
  EXPECT_EQ(porlen.close(), 1);
  struct sigaction after {};
  sigaction(SIGTERM, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

// A signal while the missing-library box holds start-up, before the frame was ever shown:
// there is no place worth keeping, the stored file stays as it was and the program ends.
TEST_F(Shutdown, ASignalBeforeTheFrameIsShownKeepsTheStoredFile) {
  const Bytes stored = settingsFile(10, 20, 640, 480, 300, nullptr);
  writeFile("prln.ini", stored);
  Porlen porlen("/nonexistent-porlen-dir/porlen");
  StderrCapture err;
  porlen.start();
  ASSERT_TRUE(headless::messageBoxOpen());
  kill(getpid(), SIGTERM);
  porlen.advance(0);
  (void)err.text();
  ASSERT_TRUE(porlen.ended());
  EXPECT_EQ(headless::exitStatus(), 1);
  EXPECT_EQ(readFile("prln.ini"), stored);
}

struct UnwritableCase {
  const char* name;
  std::function<void()> prepare;  // makes prln.ini impossible to write
  std::function<void()> undo;
  const char* says;
};

class UnwritableSettings : public testing::TestWithParam<UnwritableCase> {
 protected:
  ScratchDirectory scratch;
};

// The close still ends the program as usual, but the user is told the settings were not kept,
// and nothing of the old file is lost.
TEST_P(UnwritableSettings, SayOnStandardErrorThatNothingWasSaved) {
  const UnwritableCase& c = GetParam();
  Porlen porlen;
  porlen.start();
  porlen.tick();
  c.prepare();
  StderrCapture err;
  const int status = porlen.close();
  const std::string said = err.text();
  c.undo();
  EXPECT_EQ(status, 1);
  EXPECT_NE(said.find("the settings were not saved to prln.ini"), std::string::npos) << said;
  EXPECT_NE(said.find(c.says), std::string::npos) << said;
}

rlimit gSavedLimit;

INSTANTIATE_TEST_SUITE_P(Cases, UnwritableSettings,
                         testing::Values(
                             // A directory under the name: nothing can replace it, and the message says what it is.
                             UnwritableCase{"DirectoryInItsPlace", [] { mkdir("prln.ini", 0700); },
                                            [] { rmdir("prln.ini"); }, "not a regular file"},
                             // The file size limit stands for a full disk: the write fails half way.
                             UnwritableCase{"DiskFull",
                                            [] {
                                              signal(SIGXFSZ, SIG_IGN);
                                              getrlimit(RLIMIT_FSIZE, &gSavedLimit);
                                              rlimit limit{50, gSavedLimit.rlim_max};
                                              setrlimit(RLIMIT_FSIZE, &limit);
                                            },
                                            [] {
                                              setrlimit(RLIMIT_FSIZE, &gSavedLimit);
                                              signal(SIGXFSZ, SIG_DFL);
                                            },
                                            "the disk is full"}),
                         [](const testing::TestParamInfo<UnwritableCase>& info) {
                           return std::string(info.param.name);
                         });

// A fifo named prln.ini would block the program before any window appears: it reads as a file
// that cannot be opened (the defaults), and the close does not write into it.
TEST_F(Shutdown, AFifoNamedLikeTheSettingsIsNeitherReadNorWritten) {
  ASSERT_EQ(mkfifo("prln.ini", 0600), 0);
  Porlen porlen;
  porlen.start();
  const Placement frame = porlen.framePlacement();
  EXPECT_EQ(frame.x, 100);
  EXPECT_EQ(frame.cx, 600);
  EXPECT_EQ(porlen.containerInfo().xVertSplitbar, 500);
  StderrCapture err;
  EXPECT_EQ(porlen.close(), 1);
  EXPECT_NE(err.text().find("the settings were not saved"), std::string::npos);
  struct stat st {};
  ASSERT_EQ(lstat("prln.ini", &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  // Nothing was written into it: a reader finds it empty.
  const int fd = open("prln.ini", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  char byte;
  EXPECT_LE(read(fd, &byte, 1), 0);
  close(fd);
}

}  // namespace
