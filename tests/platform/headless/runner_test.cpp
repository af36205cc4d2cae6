// The program-thread runner and timers on the virtual clock.
#include "program_fixture.h"

#include "dos/program_name.h"

namespace pmtest {
namespace {

class Runner : public ProgramTest {
 protected:
  void startWithTimer(ULONG period = 300) {
    p().beforeLoop = [this, period] { timerId = WinStartTimer(p().hab, p().client, 32267, period); };
    start();
  }
  ULONG timerId = 0;
  // The virtual clock when the test began: earlier tests of the same process moved it on.
  const int64_t startTime = headless::now();
};

TEST_F(Runner, StartReturnsWhenTheProgramIsIdleInItsLoop) {
  start();
  EXPECT_FALSE(headless::programEnded());
  EXPECT_EQ(headless::now(), startTime);  // nothing made time pass
  EXPECT_TRUE(WinIsWindowVisible(p().frame));
  EXPECT_GE(headless::topLevel(p().frame)->paints, 1);  // painted before it went idle
}

TEST_F(Runner, AdvanceFiresEachTimerDeadlineInTurn) {
  startWithTimer();
  EXPECT_EQ(timerId, 32267u);
  headless::advance(900);
  EXPECT_EQ(p().ticks, (std::vector<int64_t>{startTime + 300, startTime + 600, startTime + 900}));
  EXPECT_EQ(headless::now(), startTime + 900);
  headless::advance(299);
  EXPECT_EQ(p().ticks.size(), 3u);
  headless::advance(1);
  EXPECT_EQ(p().ticks.back(), startTime + 1200);
}

TEST_F(Runner, ATimerThatFellDueSeveralTimesTicksOnceAndRearmsFromNow) {
  startWithTimer();
  headless::jumpClock(1000);  // the program was busy for a second
  headless::advance(0);
  EXPECT_EQ(p().ticks, (std::vector<int64_t>{startTime + 1000}));
  headless::advance(300);
  EXPECT_EQ(p().ticks, (std::vector<int64_t>{startTime + 1000, startTime + 1300}));
}

TEST_F(Runner, StoppedTimersStopAndRestartedOnesTakeTheNewPeriod) {
  startWithTimer();
  headless::advance(300);
  headless::runOnProgram([&] { EXPECT_TRUE(WinStopTimer(p().hab, p().client, 32267)); });
  headless::advance(1000);
  EXPECT_EQ(p().ticks.size(), 1u);
  headless::runOnProgram([&] {
    EXPECT_FALSE(WinStopTimer(p().hab, p().client, 32267));  // not running
    EXPECT_EQ(WinStartTimer(p().hab, p().client, 32267, 100), 32267u);
    EXPECT_EQ(WinStartTimer(p().hab, p().client, 0, 100), 0u);        // id 0 is the failure value
    EXPECT_EQ(WinStartTimer(p().hab, p().client, 0x10000, 100), 0u);  // does not fit WM_TIMER
  });
  headless::advance(250);
  EXPECT_EQ(p().ticks.size(), 3u);
  EXPECT_EQ(p().ticks.back(), startTime + 1300 + 200);
}

TEST_F(Runner, TimersOfADestroyedWindowGoWithIt) {
  startWithTimer();
  headless::runOnProgram([&] { WinDestroyWindow(p().client); });
  headless::advance(1000);
  EXPECT_TRUE(p().ticks.empty());
}

TEST_F(Runner, WorkRunsOnTheProgramThreadAndTheProgramEndsWithItsStatus) {
  start();
  std::thread::id testThread = std::this_thread::get_id(), ranOn;
  headless::runOnProgram([&] {
    ranOn = std::this_thread::get_id();
    WinPostMsg(p().frame, WM_CLOSE, MPVOID, MPVOID);
  });
  EXPECT_TRUE(ranOn != testThread);
  EXPECT_TRUE(headless::programEnded());
  EXPECT_EQ(headless::exitStatus(), 1);
  EXPECT_EQ(p().loopEnds, 1);
  EXPECT_FALSE(WinIsWindow(0, p().frame));
  // Afterwards, work runs on the test's thread.
  headless::runOnProgram([&] { ranOn = std::this_thread::get_id(); });
  EXPECT_TRUE(ranOn == testThread);
}

TEST_F(Runner, DisplayLostEndsTheLoop) {
  start();
  testing::internal::CaptureStderr();
  headless::runOnProgram([] { pmx::deliverDisplayLost("the X server went away"); });
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(headless::programEnded());
  EXPECT_NE(err.find(pmx::programName() + ": the X server went away"), std::string::npos);
}

TEST_F(Runner, WatchdogFailsLoudlyWhenTheProgramNeverIdles) {
  EXPECT_DEATH(
      {
        setenv("HEADLESS_WATCHDOG_MS", "200", 1);
        headless::install();
        headless::startProgram([] {
          for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(10));
          return 0;
        });
      },
      "did not become idle");
}

}  // namespace
}  // namespace pmtest
