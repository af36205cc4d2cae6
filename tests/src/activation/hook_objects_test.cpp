// The named objects the hook library meets the program through: the shared block's contents,
// the show-window semaphore posted from another process, and the objects' lifetime.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <thread>

#include "activation/hook_contract.h"
#include "activation/hook_objects.h"
#include "app/main_window.h"
#include "base/app_state.h"
#include "base/options.h"
#include "driver.h"
#include "porlen_harness.h"

using namespace porlen_test;

namespace {

class HookObjects : public testing::Test {
 protected:
  void startWithCorner(USHORT corner, USHORT pause, ULONG keyInCorner) {
    Options stored;
    setDefaultOptions(&stored);
    stored.hotCorner = corner;
    stored.cornerPause = pause;
    stored.hotKeyInCorner = keyInCorner;
    writeFile("prln.ini", settingsFile(100, 100, 600, 300, 500, &stored));
    porlen.start();
  }
  ScratchDirectory scratch;
  Porlen porlen;
};

// At creation the block gets the corner settings and the screen size; nothing else is written.
TEST_F(HookObjects, TheBlockHoldsTheActivationSettingsAndScreenSize) {
  headless::setScreenSize(1280, 1024);
  startWithCorner(HOTCORNER_TOPRIGHT, 15, 1);
  Bytes block = sharedBlockBytes();
  ASSERT_EQ(block.size(), 276u);
  EXPECT_EQ(readU16(block, 260), HOTCORNER_TOPRIGHT);
  EXPECT_EQ(readU16(block, 262), 15);
  EXPECT_EQ(readU32(block, 264), 1u);
  EXPECT_EQ(readU32(block, 268), 1280u);
  EXPECT_EQ(readU32(block, 272), 1024u);
  EXPECT_EQ(Bytes(block.begin(), block.begin() + 260), Bytes(260, 0));
}

// Damaged settings reach the block raw, as the file holds them.
TEST_F(HookObjects, CornerValuesAreTakenRaw) {
  startWithCorner(0xFFFF, 0xABCD, 0x12345678);
  Bytes block = sharedBlockBytes();
  ASSERT_EQ(block.size(), 276u);
  EXPECT_EQ(readU16(block, 260), 0xFFFF);
  EXPECT_EQ(readU16(block, 262), 0xABCD);
  EXPECT_EQ(readU32(block, 264), 0x12345678u);
}

// While another thread holds the mutex, a write is dropped, not waited for.
TEST_F(HookObjects, AWriteFindingTheMutexBusyIsDropped) {
  startWithCorner(HOTCORNER_TOPLEFT, 0, 0);
  HMTX mutex = NULLHANDLE;
  ASSERT_EQ(DosOpenMutexSem(MUTEX_ACCESSMEM, &mutex), NO_ERROR);
  ASSERT_EQ(DosRequestMutexSem(mutex, SEM_IMMEDIATE_RETURN), NO_ERROR);
  porlen.onProgram([]() {
    options.hotCorner = HOTCORNER_BOTTOMLEFT;
    publishActivationSettings();
  });
  EXPECT_EQ(readU16(sharedBlockBytes(), 260), HOTCORNER_TOPLEFT);
  ASSERT_EQ(DosReleaseMutexSem(mutex), NO_ERROR);
  porlen.onProgram([]() { publishActivationSettings(); });
  EXPECT_EQ(readU16(sharedBlockBytes(), 260), HOTCORNER_BOTTOMLEFT);
  DosCloseMutexSem(mutex);
}

int postFromAnotherProcess(const char* semaphore) {
  std::string command =
      "'" + builtBinDirectory() + "/pm-post-event' --scope " + namedObjectScope() + " '" + semaphore + "'";
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The hook library calls the program up by posting SHOWWINDOW_HOOK from another process: the
// frame comes forward, without activation, at the next tick, and the semaphore is reset.
TEST_F(HookObjects, ThePostedShowWindowSemaphoreRaisesTheFrameAtTheNextTick) {
  porlen.start();
  porlen.tick();
  HWND editor = headless::desktop().openWindow("Editor", 2001);
  porlen.onProgram([]() { WinSetWindowPos(hwndFrame, HWND_BOTTOM, 0, 0, 0, 0, SWP_MINIMIZE); });
  porlen.tick();
  ASSERT_EQ(headless::desktop().topWindow(), editor);

  ASSERT_EQ(postFromAnotherProcess(SEM_SHOWWINDOW_HOOK), 0);
  ASSERT_EQ(postFromAnotherProcess(SEM_SHOWWINDOW_HOOK), 0);
  size_t placementsBefore = headless::topLevel(hwndFrame)->placements.size();
  EXPECT_EQ(headless::desktop().topWindow(), editor);  // nothing happens before the tick
  porlen.tick();
  EXPECT_EQ(headless::desktop().topWindow(), hwndFrame);
  EXPECT_EQ(headless::topLevel(hwndFrame)->state, pmx::ShowState::Normal);
  const std::vector<pmx::Placement>& placements = headless::topLevel(hwndFrame)->placements;
  ASSERT_EQ(placements.size(), placementsBefore + 1);  // two posts, one raise
  EXPECT_EQ(placements.back().fl & (SWP_ZORDER | SWP_SHOW | SWP_RESTORE), ULONG(SWP_ZORDER | SWP_SHOW | SWP_RESTORE));
  EXPECT_EQ(placements.back().fl & SWP_ACTIVATE, 0u);

  ULONG posts = 99;
  EXPECT_EQ(DosQueryEventSem(hevShowWindow, &posts), NO_ERROR);
  EXPECT_EQ(posts, 0u);
  porlen.tick();
  EXPECT_EQ(headless::topLevel(hwndFrame)->placements.size(), placementsBefore + 1);
}

// A post wakes the waiting loop, which raises the frame through the tick's own check at once:
// the virtual clock does not move, so no tick runs. Posts from another thread of the process
// are seen on the posting thread; posts from another process through the watcher's futex,
// which the test waits for before it lets the program run.
TEST_F(HookObjects, APostWakesTheLoopAndRaisesTheFrameWithoutATick) {
  struct Case {
    const char* poster;
    bool crossProcess;
  };
  for (const Case& c : {Case{"another thread", false}, Case{"another process", true}}) {
    SCOPED_TRACE(c.poster);
    Porlen run;
    run.start();
    run.tick();
    HWND editor = headless::desktop().openWindow("Editor", 2001);
    run.onProgram([]() { WinSetWindowPos(hwndFrame, HWND_BOTTOM, 0, 0, 0, 0, SWP_MINIMIZE); });
    run.advance(0);
    ASSERT_EQ(headless::desktop().topWindow(), editor);
    const size_t placementsBefore = headless::topLevel(hwndFrame)->placements.size();
    const int64_t clockBefore = headless::now();

    if (c.crossProcess) {
      ASSERT_EQ(postFromAnotherProcess(SEM_SHOWWINDOW_HOOK), 0);
      const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (!pmx::wakePending() && std::chrono::steady_clock::now() < limit) std::this_thread::yield();
      ASSERT_TRUE(pmx::wakePending()) << "the watcher never saw the other process's post";
    } else {
      std::thread poster([]() {
        HEV hev = NULLHANDLE;
        ASSERT_EQ(DosOpenEventSem(SEM_SHOWWINDOW_HOOK, &hev), NO_ERROR);
        DosPostEventSem(hev);
        DosPostEventSem(hev);
        DosCloseEventSem(hev);
      });
      poster.join();
    }
    run.advance(0);

    EXPECT_EQ(headless::now(), clockBefore);
    EXPECT_EQ(headless::desktop().topWindow(), hwndFrame);
    EXPECT_EQ(headless::topLevel(hwndFrame)->state, pmx::ShowState::Normal);
    EXPECT_EQ(headless::topLevel(hwndFrame)->placements.size(), placementsBefore + 1);  // one raise per burst
    ULONG posts = 99;
    EXPECT_EQ(DosQueryEventSem(hevShowWindow, &posts), NO_ERROR);
    EXPECT_EQ(posts, 0u);
    // The tick still checks, and finds nothing left to do.
    run.tick();
    EXPECT_EQ(headless::topLevel(hwndFrame)->placements.size(), placementsBefore + 1);
    EXPECT_EQ(run.close(), 1);
  }
}

// The wake is the tick's check run early, not a second way in: a message that arrives with no
// post behind it (the semaphore reset meanwhile) changes nothing.
TEST_F(HookObjects, TheWakeMessageWithoutAPostDoesNothing) {
  porlen.start();
  porlen.onProgram([]() { WinSetWindowPos(hwndFrame, HWND_BOTTOM, 0, 0, 0, 0, SWP_MINIMIZE); });
  porlen.advance(0);
  const size_t placementsBefore = headless::topLevel(hwndFrame)->placements.size();
  porlen.send(hwndClient, UM_SHOWWINDOWPOSTED);
  EXPECT_EQ(headless::topLevel(hwndFrame)->placements.size(), placementsBefore);
  EXPECT_EQ(headless::topLevel(hwndFrame)->state, pmx::ShowState::Minimized);
}

// A screen that changes size moves the hot corner's pel: the block's screen size follows.
TEST_F(HookObjects, TheBlocksScreenSizeFollowsTheScreen) {
  headless::setScreenSize(1024, 768);
  startWithCorner(HOTCORNER_BOTTOMRIGHT, 0, 0);
  ASSERT_EQ(readU32(sharedBlockBytes(), 268), 1024u);
  headless::setScreenSize(1920, 1080);
  porlen.onProgram([]() { pmx::deliverScreenSizeChanged(); });
  Bytes block = sharedBlockBytes();
  EXPECT_EQ(readU32(block, 268), 1920u);
  EXPECT_EQ(readU32(block, 272), 1080u);
  EXPECT_EQ(readU16(block, 260), HOTCORNER_BOTTOMRIGHT);
}

// The objects live from the client's creation to its destruction.
TEST_F(HookObjects, TheObjectsAreGoneAfterTheClose) {
  porlen.start();
  HEV probe = NULLHANDLE;
  ASSERT_EQ(DosOpenEventSem(SEM_SHOWWINDOW_HOOK, &probe), NO_ERROR);
  DosCloseEventSem(probe);
  EXPECT_EQ(porlen.close(), 1);
  EXPECT_NE(DosOpenEventSem(SEM_SHOWWINDOW_HOOK, &probe), NO_ERROR);
  EXPECT_NE(DosOpenEventSem(SEM_FLUSHKEYMSG, &probe), NO_ERROR);
  HMTX mutex = NULLHANDLE;
  EXPECT_NE(DosOpenMutexSem(MUTEX_ACCESSMEM, &mutex), NO_ERROR);
  EXPECT_TRUE(sharedBlockBytes().empty());
}

}  // namespace

// One program per display. What another program holds decides how a start goes:
//  - SHOWWINDOW_HOOK held by a running program: it is called up (its semaphore posted), the start
//    says so in one line and ends with status 0, having made no window, loaded no library and
//    written nothing;
//  - the name held by something that is no event semaphore (a program that cannot be called
//    up): the start gets no further than its invisible frame, says so and ends with status 1;
//  - another of the six names held: the program runs, but without its hooks, which would have
//    nothing of it to call up.
class OnePerDisplay : public testing::Test {
 protected:
  ScratchDirectory scratch;
};

TEST_F(OnePerDisplay, AStartWhereAProgramRunsCallsThatOneUpAndWritesNothing) {
  Porlen porlen;  // first: it gives this process its named-object scope
  HEV running = NULLHANDLE;
  ASSERT_EQ(DosCreateEventSem(SEM_SHOWWINDOW_HOOK, &running, DC_SEM_SHARED, FALSE), NO_ERROR);
  const Bytes stored = settingsFile(140, 90, 520, 410, 200, nullptr);
  writeFile("prln.ini", stored);
  StderrCapture err;
  porlen.start();
  const std::string said = err.text();

  ASSERT_TRUE(porlen.ended());
  EXPECT_EQ(headless::exitStatus(), 0);
  EXPECT_EQ(said, "porlen: already running on this display; brought it forward\n");
  EXPECT_EQ(porlen.output(), "") << "not even the library's trace";
  ULONG posts = 0;
  EXPECT_EQ(DosQueryEventSem(running, &posts), NO_ERROR);
  EXPECT_EQ(posts, 1u);
  EXPECT_EQ(hwndFrame, NULLHANDLE);
  EXPECT_EQ(hmodHook, NULLHANDLE);
  EXPECT_EQ(readFile("prln.ini"), stored);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 1)
      << "nothing beside prln.ini";
  DosCloseEventSem(running);

  // Once that program has gone, a start runs as usual.
  Porlen next;
  next.start();
  EXPECT_FALSE(next.ended());
  EXPECT_NE(hwndFrame, NULLHANDLE);
  EXPECT_EQ(hookObjectsCreated, 1u);
  EXPECT_NE(pfnHookInPut, nullptr) << "the hooks are set";
}

TEST_F(OnePerDisplay, ANameHeldByWhatCannotBeCalledUpEndsTheStartBeforeItsFrameIsShown) {
  Porlen porlen;
  HMTX squatter = NULLHANDLE;  // an object of another kind under the event's name
  ASSERT_EQ(DosCreateMutexSem(SEM_SHOWWINDOW_HOOK, &squatter, 0, FALSE), NO_ERROR);
  StderrCapture err;
  porlen.start();
  const std::string said = err.text();

  ASSERT_TRUE(porlen.ended());
  EXPECT_EQ(headless::exitStatus(), 1);
  EXPECT_NE(said.find("porlen: another program holds the named objects of this display; not started\n"),
            std::string::npos)
      << said;
  EXPECT_FALSE(fileExists("prln.ini"));
  EXPECT_EQ(hevScanningHotKey, NULLHANDLE) << "none of the other objects was made";
  HMTX mutex = NULLHANDLE;
  EXPECT_EQ(DosOpenMutexSem(MUTEX_ACCESSMEM, &mutex), ERROR_SEM_NOT_FOUND);
  DosCloseMutexSem(squatter);
}

TEST_F(OnePerDisplay, WithoutAllSixObjectsTheProgramRunsWithoutItsHooks) {
  Porlen porlen;
  HMTX held = NULLHANDLE;
  ASSERT_EQ(DosCreateMutexSem(MUTEX_ACCESSMEM, &held, 0, FALSE), NO_ERROR);
  StderrCapture err;
  porlen.start();
  const std::string said = err.text();

  ASSERT_FALSE(porlen.ended());
  EXPECT_NE(hevShowWindow, NULLHANDLE);
  EXPECT_EQ(hookObjectsCreated, 0u);
  EXPECT_EQ(pfnHookPreAccel, nullptr);
  EXPECT_EQ(pfnHookInPut, nullptr);
  EXPECT_NE(said.find("the hot key and the hot corner are off"), std::string::npos) << said;
  porlen.tick();
  EXPECT_EQ(porlen.close(), 1);
  DosCloseMutexSem(held);
}
