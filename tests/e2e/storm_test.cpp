// The program through a storm of windows: about 200 windows of several clients open, close and
// change their titles at random (fixed seed) while it runs. It must live through it, keep its
// memory bounded, and afterwards show the list the window manager has.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "program_fixture.h"

namespace e2e {
namespace {

constexpr int kStormWindows = 200;      // windows the storm opens
constexpr int64_t kStormLimitMs = 20000;  // and the longest it may take
constexpr int kMostOpenAtOnce = 40;     // beyond this the storm closes more than it opens
constexpr int kKeptAfterStorm = 3;      // storm windows left open, so that every row is in view
// Memory the program may gain over its warmed-up baseline. Its own data for the storm is small:
// at most some 60 windows listed at once, each a record with three short texts, a 40 x 40 icon
// (6.4 KB) and the driver's cached properties, well under 1 MB; the cairo image of the frame does
// not change size. 8 MB leaves room for the allocator's fragmentation and still catches anything
// kept per refresh tick or per window seen (the storm sees over 200 windows in some 60 ticks).
constexpr long kGrowthBoundKib = 8 * 1024;
#ifdef PORLEN_E2E_SANITIZED
// The address sanitizer keeps freed memory in quarantine before reuse (256 MB at most by
// default), so what is resident grows with every allocation until the quarantine is full: the
// bound there is the quarantine's on top of the one above.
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

  std::vector<Live> live_;
};

TEST_F(StormTest, ItLivesThroughAStormOfWindowsAndShowsTheListAfterwards) {
  xtest::armWatchdog(240);
  constexpr size_t kClients = 4;
  for (size_t i = 0; i < kClients; ++i) {
    std::vector<std::string> args{"--window", "Base " + std::to_string(i)};
    if (i % 2 == 0) args.insert(args.begin(), "--icon");
    clients_.push_back(std::make_unique<xtest::TestClient>(args));
    ASSERT_TRUE(clients_.back()->ready());
  }
  clients_.push_back(std::make_unique<xtest::TestClient>(std::vector<std::string>{"--window", "Dock", "--skip-taskbar"}));
  ASSERT_TRUE(clients_.back()->ready());
  const size_t baseWindows = kClients + 1;
  ASSERT_TRUE(probe_->waitUntil([&] { return listedWindows() == baseWindows; }));
  ASSERT_NO_FATAL_FAILURE(startProgram());
  ASSERT_NO_FATAL_FAILURE(keepFrameAbove());
  ASSERT_TRUE(pollUntil([&] { return title() == expectedTitle() && showsTheList(); }, 5000)) << title();

  // Warm up: a few windows come and go, so that caches and pools have their working size.
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(open(size_t(i) % kClients, "Warm " + std::to_string(i)));
  ASSERT_TRUE(pollUntil([&] { return showsTheList(); }, 5000)) << title();
  while (!live_.empty()) ASSERT_TRUE(close(0));
  ASSERT_TRUE(pollUntil([&] { return listedWindows() == baseWindows + 1 && showsTheList(); }, 5000)) << title();
  const long baseline = residentKib(program_);
  ASSERT_GT(baseline, 0);

  std::mt19937 random(20240611);
  auto below = [&](uint32_t n) { return uint32_t(random() % n); };
  std::unique_ptr<xtest::TestClient> transient;  // a client that is started and killed at random
  int opened = 0, closed = 0, renamed = 0, killed = 0, pauses = 0;
  long peak = baseline;
  int status = -1;  // the program's, should it end during the storm
  const int64_t start = xtest::monotonicMs();
  while (opened < kStormWindows && xtest::monotonicMs() - start < kStormLimitMs && status == -1) {
    for (uint32_t burst = 1 + below(8); burst > 0; --burst) {
      const uint32_t roll = below(100);
      const uint32_t openShare = live_.size() < size_t(kMostOpenAtOnce) ? 55 : 30;
      if (roll < openShare || live_.empty()) {
        ASSERT_TRUE(open(below(kClients), "Storm " + std::to_string(opened)));
        ++opened;
      } else if (roll < 88) {
        ASSERT_TRUE(close(below(uint32_t(live_.size()))));
        ++closed;
      } else if (roll < 96) {
        // Now and then a long title in several scripts, cut by the program to what a row holds.
        const std::string title = below(3) == 0 ? "Überschrift ✓ Заголовок 標題 " + std::string(80, 'x')
                                                : "Renamed " + std::to_string(renamed);
        ASSERT_TRUE(rename(below(uint32_t(live_.size())), title));
        ++renamed;
      } else if (!transient) {
        transient = std::make_unique<xtest::TestClient>(std::vector<std::string>{
            "--icon", "--window", "Popup", "--window", "Hidden popup", "--skip-taskbar"});
        ASSERT_TRUE(transient->ready());
        opened += 2;
      } else {
        transient.reset();  // its windows vanish with its connection
        ++killed;
      }
    }
    // A pause of random length, during which the program's end would be seen at once.
    status = xtest::waitExit(program_, int(below(300)));
    ++pauses;
    peak = std::max(peak, residentKib(program_));
  }
  const int64_t stormMs = xtest::monotonicMs() - start;
  if (status != -1) program_ = -1;
  ASSERT_EQ(status, -1) << "the program ended during the storm: " << describeStatus(status);
  std::printf("storm: %d windows opened, %d closed, %d renamed, %d clients killed, in %lld ms\n", opened, closed,
              renamed, killed, static_cast<long long>(stormMs));
  EXPECT_GE(opened, kStormWindows) << "the storm was cut short by its time limit";

  // Afterwards: a few windows stay; the program settles on the manager's list.
  transient.reset();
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

  const long settled = residentKib(program_);
  peak = std::max(peak, settled);
  std::printf("resident memory: baseline %ld KiB, peak during the storm %ld KiB (+%ld), settled %ld KiB (+%ld); "
              "bound +%ld KiB\n",
              baseline, peak, peak - baseline, settled, settled - baseline, kGrowthBoundKib + kSanitizerQuarantineKib);
  RecordProperty("baseline_kib", int(baseline));
  RecordProperty("peak_kib", int(peak));
  EXPECT_LE(peak - baseline, kGrowthBoundKib + kSanitizerQuarantineKib);

  // Every storm window gone: the list is the base desktop again.
  while (!live_.empty()) ASSERT_TRUE(close(0));
  EXPECT_TRUE(pollUntil([&] { return listedWindows() == baseWindows + 1 && showsTheList(); }, 5000))
      << "title: " << title() << ", rows: " << paintedRows();

  // A normal close ends it with status 1 (in the sanitizer build also without leaks).
  probe_->sendToManager(frame_, "_NET_CLOSE_WINDOW", {XCB_CURRENT_TIME, 2, 0, 0, 0});
  status = waitProgramExit(15000);
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 1) << describeStatus(status);
  EXPECT_EQ(programFaults(), std::vector<std::string>{});
}

}  // namespace
}  // namespace e2e
