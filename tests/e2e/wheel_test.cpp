// The wheel on a real desktop: button 5 pressed through XTest over a list of 100 entries
// scrolls it three rows a notch, and button 4 scrolls it back.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "program_fixture.h"

namespace e2e {
namespace {

constexpr int kWindows = 100;

bool run(const std::vector<std::string>& args) {
  const pid_t pid = xtest::spawn(args[0], std::vector<std::string>(args.begin() + 1, args.end()));
  const int status = xtest::waitExit(pid, 20000);
  return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class WheelTest : public ProgramFixture {
 protected:
  // The pels of painted row `row` across the list (its scroll bar left out), or empty.
  std::vector<uint32_t> rowPels(const std::vector<int>& middles, int row) {
    int x, y, width, height;
    if (!probe_->geometry(frame_, &x, &y, &width, &height) || middles.size() < 2) return {};
    const int half = (middles[1] - middles[0]) / 2 - 1;
    return readPixels(frame_, 0, middles[size_t(row)] - half, width - 24, 2 * half);
  }
  std::vector<std::vector<uint32_t>> rowsNow(const std::vector<int>& middles) {
    std::vector<std::vector<uint32_t>> rows;
    for (int r = 0; r < 6; ++r) rows.push_back(rowPels(middles, r));
    return rows;
  }
};

TEST_F(WheelTest, ButtonFiveScrollsTheListThreeRowsANotch) {
  std::vector<std::string> args;
  for (int i = 0; i < kWindows; i++) {
    char title[32];
    std::snprintf(title, sizeof title, "Window number %03d", i);
    args.push_back("--window");
    args.push_back(title);
  }
  clients_.push_back(std::make_unique<xtest::TestClient>(args));
  ASSERT_TRUE(clients_.back()->ready());
  ASSERT_TRUE(probe_->waitUntil([&] { return probe_->clientList().size() == size_t(kWindows); }, 20000));
  ASSERT_NO_FATAL_FAILURE(startProgram());
  keepFrameAbove();
  ASSERT_TRUE(probe_->waitUntil([&] { return title() == expectedTitle(); }, 20000)) << title();
  bool readable = false;
  std::vector<int> middles;
  ASSERT_TRUE(pollUntil([&] { return (middles = rowMiddles(&readable)).size() >= 7; }, 5000))
      << middles.size() << " rows painted; pixels readable: " << readable;
  const auto before = rowsNow(middles);
  ASSERT_FALSE(before[3].empty());
  ASSERT_NE(before[1], before[2]) << "the rows' titles differ";

  int x, y, width, height;
  ASSERT_TRUE(probe_->geometry(frame_, &x, &y, &width, &height));
  ASSERT_TRUE(run({"xdotool", "mousemove", std::to_string(x + width / 2), std::to_string(y + middles[2])}));
  ASSERT_TRUE(run({"xdotool", "click", "5"}));
  // Rows 4 and 5 move up to 1 and 2 (row 0 may hold the cursor's outline, so it is left out).
  EXPECT_TRUE(pollUntil(
      [&] {
        const auto now = rowsNow(middles);
        return now[1] == before[4] && now[2] == before[5];
      },
      5000))
      << "one notch scrolls three rows";
  ASSERT_TRUE(run({"xdotool", "click", "4"}));
  EXPECT_TRUE(pollUntil(
      [&] {
        const auto now = rowsNow(middles);
        return now[1] == before[1] && now[4] == before[4];
      },
      5000))
      << "a notch back scrolls to the top again";
  EXPECT_EQ(programFaults(), std::vector<std::string>{});
}

}  // namespace
}  // namespace e2e
