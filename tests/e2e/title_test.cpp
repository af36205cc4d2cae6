// The program's title and list on a real desktop: the counts it shows are those of the window
// manager's list, and windows that come and go show within two refresh ticks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "program_fixture.h"

namespace e2e {
namespace {

using Args = std::vector<std::string>;

struct DesktopCase {
  const char* name;
  std::vector<Args> clients;  // one test client per entry, with these arguments
  int unlisted;               // windows the manager does not list: override-redirect and unmapped
  size_t entries, invisible;  // what the window manager should list, the program included
};

void PrintTo(const DesktopCase& desktop, std::ostream* out) { *out << desktop.name; }

class TitleCountsTest : public ProgramFixture, public ::testing::WithParamInterface<DesktopCase> {};

TEST_P(TitleCountsTest, TitleCountsTheListedAndTheInvisibleWindows) {
  const DesktopCase& desktop = GetParam();
  size_t windows = 1;  // the program's own frame
  for (const Args& args : desktop.clients) {
    clients_.push_back(std::make_unique<xtest::TestClient>(args));
    ASSERT_TRUE(clients_.back()->ready());
    windows += clients_.back()->windows().size();
  }
  std::vector<xcb_window_t> unlisted;
  for (int i = 0; i < desktop.unlisted; ++i) unlisted.push_back(probe_->createWindow(i % 2 == 0));
  ASSERT_TRUE(probe_->waitUntil([&] { return listedWindows() == windows - 1; }));
  ASSERT_NO_FATAL_FAILURE(startProgram());

  EXPECT_TRUE(probe_->waitUntil([&] { return title() == expectedTitle(); }))
      << "title: \"" << title() << "\", the manager lists: \"" << expectedTitle() << "\"";
  // The desktop is the one the case describes, so the counts are not those of a wrong setup.
  EXPECT_EQ(expectedTitle(), statusTitle(desktop.entries, desktop.invisible));
  EXPECT_EQ(listedWindows(), windows);
  for (xcb_window_t w : unlisted) probe_->destroyWindow(w);
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, TitleCountsTest,
    ::testing::Values(DesktopCase{"OnlyItself", {}, 0, 1, 0},
                      // Two clients, one naming its window only in WM_NAME; two windows out of task lists;
                      // an override-redirect window and an unmapped one, which the manager does not list.
                      DesktopCase{"SeveralClients",
                                  {{"--icon", "--window", "Editor", "--window", "Tool", "--skip-taskbar", "--window",
                                    "Palette", "--skip-taskbar"},
                                   {"--no-net-name", "--window", "Latin"}},
                                  2,
                                  5,
                                  2}),
    [](const ::testing::TestParamInfo<DesktopCase>& info) { return std::string(info.param.name); });

// Two ticks of the 300 ms refresh timer.
constexpr int64_t kTwoTicksMs = 600;

class ListFollowsTest : public ProgramFixture {};

// A window that opens or closes is in the title's count and in the painted rows within two ticks
// of the window manager listing it or dropping it.
TEST_F(ListFollowsTest, OpenedAndClosedWindowsShowWithinTwoTicks) {
  clients_.push_back(std::make_unique<xtest::TestClient>(Args{"--window", "Mail", "--window", "Notes"}));
  xtest::TestClient& client = *clients_.back();
  ASSERT_TRUE(client.ready());
  ASSERT_TRUE(probe_->waitUntil([&] { return listedWindows() == 2; }));
  ASSERT_NO_FATAL_FAILURE(startProgram());
  ASSERT_NO_FATAL_FAILURE(keepFrameAbove());
  ASSERT_TRUE(probe_->waitUntil([&] { return title() == expectedTitle(); })) << title();
  ASSERT_TRUE(pollUntil([&] { return paintedRows() == 3; }, 5000)) << "rows: " << paintedRows();

  // How long after the manager's list changed the program's title and rows showed it.
  struct Step {
    bool open;
    int64_t titleMs, rowsMs;
  };
  std::vector<Step> steps;
  auto follow = [&](bool open, size_t entries) {
    const int64_t changed = xtest::monotonicMs();
    const bool titled = probe_->waitUntil([&] { return title() == statusTitle(entries, 0); }, 5000);
    const int64_t titleMs = xtest::monotonicMs() - changed;
    const bool painted = pollUntil([&] { return paintedRows() == int(entries); }, 5000);
    const int64_t rowsMs = xtest::monotonicMs() - changed;
    EXPECT_TRUE(titled) << "title: " << title() << ", wanted " << statusTitle(entries, 0);
    EXPECT_TRUE(painted) << "rows: " << paintedRows() << ", wanted " << entries;
    steps.push_back({open, titleMs, rowsMs});
  };

  std::vector<int> opened;
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(client.command("open Extra " + std::to_string(i)));
    opened.push_back(int(client.windows().size()) - 1);
    const xcb_window_t window = client.windows().back();
    ASSERT_TRUE(probe_->waitUntil([&] { return listed(window); }));
    follow(true, 4 + size_t(i));
  }
  for (size_t i = 0; i < opened.size(); ++i) {
    const xcb_window_t window = client.windows()[size_t(opened[i])];
    ASSERT_TRUE(client.command("close " + std::to_string(opened[i])));
    ASSERT_TRUE(probe_->waitUntil([&] { return !listed(window); }));
    follow(false, 6 - i);
  }

  for (const Step& s : steps) {
    EXPECT_LE(s.titleMs, kTwoTicksMs) << (s.open ? "opened" : "closed") << ": the title followed after " << s.titleMs
                                      << " ms";
    EXPECT_LE(s.rowsMs, kTwoTicksMs) << (s.open ? "opened" : "closed") << ": the rows followed after " << s.rowsMs
                                     << " ms";
  }
  int64_t slowest = 0;
  for (const Step& s : steps) slowest = std::max({slowest, s.titleMs, s.rowsMs});
  RecordProperty("slowest_ms", int(slowest));
  std::printf("slowest: %lld ms after the manager's list changed\n", static_cast<long long>(slowest));
  EXPECT_EQ(programFaults(), std::vector<std::string>{});
}

}  // namespace
}  // namespace e2e
