// The program through a storm of windows: windows of several clients open, close and change
// their titles at random (fixed seed), and whole clients start and die, while it runs. It must
// live through it, keep its memory bounded, and afterwards show the list the window manager has.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "program_fixture.h"

namespace e2e {
namespace {

// The first storm, which mostly opens, brings the list to its largest (about kMostOpenAtOnce
// windows at once); in the second, measured one windows come and go around that size.
constexpr int kFillingWindows = 100;
constexpr int kStormWindows = 200;
constexpr int64_t kStormLimitMs = 20000;  // the longest either storm may take
constexpr int kMostOpenAtOnce = 40;       // beyond this the storm closes more than it opens
constexpr int kKeptAfterStorm = 3;        // storm windows left open, so that every row is in view

// Memory bounds, over the resident size measured after a warm-up:
// - Overall, 8 MB. What the program holds for the storm is small: some 45 windows listed at once
//   at most, each a record with three short texts, a 40 x 40 icon (6.4 KB) and the driver's
//   cached properties, under 1 MB in all; the frame's image keeps its size. Measured: +1.2 to
//   +1.8 MB, and no more after 2000 windows. 8 MB catches anything kept per refresh tick (some
//   70 ticks) with room for the allocator's fragmentation.
// - During the second storm, when the list no longer grows, 768 KiB: windows that are gone leave
//   nothing behind. Measured: about 300 KiB for its 200 windows (the allocator settling; the
//   same storm over 2000 windows grows no further); a 40 x 40 icon kept for every window that
//   has gone made it 1.3 MB, three in four of these windows having icons.
constexpr long kGrowthBoundKib = 8 * 1024;
constexpr long kSecondStormBoundKib = 768;
#ifdef PORLEN_E2E_SANITIZED
// The address sanitizer keeps freed memory in quarantine before reuse (256 MB at most by
// default), so what is resident grows with every allocation until the quarantine is full: both
// bounds allow for it there, and only the ordinary build checks the second storm closely. The
// sanitizer's leak check at the program's normal end checks what was lost instead.
constexpr long kSanitizerQuarantineKib = 256 * 1024;
#else
constexpr long kSanitizerQuarantineKib = 0;
#endif

// "Porlen.N active(...": N, or -1 for any other text.
int titleEntries(const std::string& title) {
  int entries = -1;
  char rest = 0;
  if (std::sscanf(title.c_str(), "Porlen.%d active%c", &entries, &rest) != 2 || rest != '(') return -1;
  return entries;
}

class StormTest : public ProgramFixture {
 protected:
  struct Live {
    size_t client;
    int index;
  };
  struct Tally {
    int opened = 0, closed = 0, renamed = 0, killed = 0;
    int64_t ms = 0;
  };

  bool open(size_t client, const std::string& title) {
    if (!clients_[client]->command("open " + title)) return false;
    live_.push_back({client, int(clients_[client]->windows().size()) - 1});
    return true;
  }
  bool close(size_t which) {
    const Live w = live_[which];
    live_.erase(live_.begin() + long(which));
    return clients_[w.client]->command("close " + std::to_string(w.index));
  }
  bool rename(size_t which, const std::string& title) {
    const Live w = live_[which];
    return clients_[w.client]->command("title " + std::to_string(w.index) + " " + title);
  }
  // The title's count equals what the manager lists, and so do the painted rows.
  bool showsTheList() {
    const int entries = int(listedWindows());
    return titleEntries(title()) == entries && paintedRows() == entries;
  }
  uint32_t below(uint32_t n) { return uint32_t(random_() % n); }

  // Opens `windows` windows in bursts of random operations with pauses of random length between
  // them, within kStormLimitMs; `openShare` of the operations (in percent) open a window while
  // fewer than kMostOpenAtOnce are open. Stops early if the program ends (`status_` says how).
  void storm(int windows, uint32_t openShare, Tally* tally) {
    const int64_t start = xtest::monotonicMs();
    while (tally->opened < windows && xtest::monotonicMs() - start < kStormLimitMs) {
      for (uint32_t burst = 1 + below(8); burst > 0; --burst) {
        const uint32_t roll = below(100);
        if (roll < (live_.size() < size_t(kMostOpenAtOnce) ? openShare : 30) || live_.empty()) {
          ASSERT_TRUE(open(below(uint32_t(baseClients_)), "Storm " + std::to_string(windowNumber_++)));
          ++tally->opened;
        } else if (roll < 88) {
          ASSERT_TRUE(close(below(uint32_t(live_.size()))));
          ++tally->closed;
        } else if (roll < 96) {
          // Now and then a long title in several scripts, cut by the program to what a row holds.
          const std::string title = below(3) == 0 ? "Überschrift ✓ Заголовок 標題 " + std::string(80, 'x')
                                                  : "Renamed " + std::to_string(tally->renamed);
          ASSERT_TRUE(rename(below(uint32_t(live_.size())), title));
          ++tally->renamed;
        } else if (!transient_) {
          transient_ = std::make_unique<xtest::TestClient>(
              std::vector<std::string>{"--icon", "--window", "Popup", "--window", "Hidden popup", "--skip-taskbar"});
          ASSERT_TRUE(transient_->ready());
          tally->opened += 2;
        } else {
          transient_.reset();  // ended by its pid: its windows vanish with its connection
          ++tally->killed;
        }
      }
      // A pause of random length, during which the program's end would be seen at once.
      status_ = xtest::waitExit(program_, int(below(300)));
      if (status_ != -1) {
        program_ = -1;
        break;
      }
      peak_ = std::max(peak_, residentKib(program_));
    }
    tally->ms = xtest::monotonicMs() - start;
    std::printf("storm: %d windows opened, %d closed, %d renamed, %d clients killed, in %lld ms\n", tally->opened,
                tally->closed, tally->renamed, tally->killed, static_cast<long long>(tally->ms));
  }

  std::mt19937 random_{20240611};
  size_t baseClients_ = 0;
  int windowNumber_ = 0;
  std::vector<Live> live_;
  std::unique_ptr<xtest::TestClient> transient_;  // a client started and ended at random
  int status_ = -1;                               // the program's, should it end in a storm
  long peak_ = 0;
};

TEST_F(StormTest, ItLivesThroughAStormOfWindowsAndShowsTheListAfterwards) {
  xtest::armWatchdog(240);
  // Four clients open the storm's windows: three with icons, one of them naming its windows only
  // in WM_NAME. One more keeps a window out of task lists.
  const std::vector<std::vector<std::string>> clientArgs{{"--icon", "--window", "Base 0"},
                                                         {"--icon", "--no-net-name", "--window", "Base 1"},
                                                         {"--icon", "--window", "Base 2"},
                                                         {"--window", "Base 3"},
                                                         {"--window", "Dock", "--skip-taskbar"}};
  for (const auto& args : clientArgs) {
    clients_.push_back(std::make_unique<xtest::TestClient>(args));
    ASSERT_TRUE(clients_.back()->ready());
  }
  baseClients_ = 4;
  const size_t baseWindows = clientArgs.size();
  ASSERT_TRUE(probe_->waitUntil([&] { return listedWindows() == baseWindows; }));
  ASSERT_NO_FATAL_FAILURE(startProgram());
  ASSERT_NO_FATAL_FAILURE(keepFrameAbove());
  ASSERT_TRUE(pollUntil([&] { return title() == expectedTitle() && showsTheList(); }, 5000)) << title();

  // Warm up: a few windows come and go, so that caches and pools have their working size.
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(open(size_t(i) % baseClients_, "Warm " + std::to_string(i)));
  ASSERT_TRUE(pollUntil([&] { return showsTheList(); }, 5000)) << title();
  while (!live_.empty()) ASSERT_TRUE(close(0));
  ASSERT_TRUE(pollUntil([&] { return listedWindows() == baseWindows + 1 && showsTheList(); }, 5000)) << title();
  const long baseline = residentKib(program_);
  ASSERT_GT(baseline, 0);
  peak_ = baseline;

  Tally filling, measured;
  ASSERT_NO_FATAL_FAILURE(storm(kFillingWindows, 80, &filling));
  ASSERT_EQ(status_, -1) << "the program ended during the storm: " << describeStatus(status_);
  const long filled = residentKib(program_);
  ASSERT_NO_FATAL_FAILURE(storm(kStormWindows, 55, &measured));
  ASSERT_EQ(status_, -1) << "the program ended during the storm: " << describeStatus(status_);
  const long stormed = residentKib(program_);
  EXPECT_GE(filling.opened, kFillingWindows) << "the storm was cut short by its time limit";
  EXPECT_GE(measured.opened, kStormWindows) << "the storm was cut short by its time limit";

  // Afterwards: a few windows stay; the program settles on the manager's list.
  transient_.reset();
  while (live_.size() > size_t(kKeptAfterStorm)) ASSERT_TRUE(close(below(uint32_t(live_.size()))));
  const size_t expected = baseWindows + live_.size() + 1;
  ASSERT_TRUE(probe_->waitUntil([&] { return listedWindows() == expected; }));
  EXPECT_TRUE(pollUntil([&] { return showsTheList(); }, 5000))
      << "title: " << title() << ", rows: " << paintedRows() << ", the manager lists " << listedWindows();
  // The invisible count in the title is the one the refresh before left; one more window makes
  // the program write it again, now settled.
  ASSERT_TRUE(open(0, "After the storm"));
  EXPECT_TRUE(pollUntil([&] { return title() == expectedTitle() && showsTheList(); }, 5000))
      << "title: \"" << title() << "\", the manager lists: \"" << expectedTitle() << "\", rows: " << paintedRows();
  mkdir(PORLEN_SCREENSHOT_DIR, 0755);
  xtest::screenshot(std::string(PORLEN_SCREENSHOT_DIR) + "/StormTest.after-the-storm.png");

  const long settled = residentKib(program_);
  peak_ = std::max(peak_, settled);
  std::printf(
      "resident memory: baseline %ld KiB; after the first storm %ld (+%ld); after the second %ld (+%ld, "
      "+%ld during it); peak %ld (+%ld); settled %ld (+%ld)\n",
      baseline, filled, filled - baseline, stormed, stormed - baseline, stormed - filled, peak_, peak_ - baseline,
      settled, settled - baseline);
  RecordProperty("baseline_kib", int(baseline));
  RecordProperty("peak_kib", int(peak_));
  RecordProperty("second_storm_growth_kib", int(stormed - filled));
  EXPECT_LE(peak_ - baseline, kGrowthBoundKib + kSanitizerQuarantineKib);
  EXPECT_LE(stormed - filled, kSecondStormBoundKib + kSanitizerQuarantineKib)
      << "the program keeps memory for windows that have gone";

  // Every storm window gone: the list is the base desktop again.
  while (!live_.empty()) ASSERT_TRUE(close(0));
  EXPECT_TRUE(pollUntil([&] { return listedWindows() == baseWindows + 1 && showsTheList(); }, 5000))
      << "title: " << title() << ", rows: " << paintedRows();

  // A normal close ends it with status 1 (in the sanitizer build also without leaks).
  probe_->sendToManager(frame_, "_NET_CLOSE_WINDOW", {XCB_CURRENT_TIME, 2, 0, 0, 0});
  const int status = waitProgramExit(15000);
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 1) << describeStatus(status);
  EXPECT_EQ(programFaults(), std::vector<std::string>{});
}

}  // namespace
}  // namespace e2e
