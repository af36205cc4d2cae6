// The hide options on a real desktop: a click on an entry that minimises the list ("Hide on
// select", "Hide on show") leaves the chosen window active and with the keyboard, whatever
// window the manager would fall back to when the list's focused frame goes away.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "program_fixture.h"

namespace e2e {
namespace {

// Offsets of the option flags in prln.ini: the options record follows the 36-byte placement and
// the 4-byte split bar.
constexpr size_t kOptions = 40;
constexpr size_t kFocusOnSelect = kOptions + 0, kShowOnSelect = kOptions + 2;
constexpr size_t kHideOnSelect = kOptions + 8, kHideOnShow = kOptions + 10;

struct HideCase {
  const char* name;
  bool focusOnSelect, showOnSelect, hideOnSelect, hideOnShow;
};
void PrintTo(const HideCase& c, std::ostream* out) { *out << c.name; }

bool run(const std::vector<std::string>& args) {
  const pid_t pid = xtest::spawn(args[0], std::vector<std::string>(args.begin() + 1, args.end()));
  const int status = xtest::waitExit(pid, 20000);
  return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The options, and whether the list has the focus before the click (if not, the click that
// chooses the entry is also the one that brings the list forward).
using HideParam = std::tuple<HideCase, bool>;

class HideTest : public ProgramFixture, public ::testing::WithParamInterface<HideParam> {
 protected:
  // Runs the program once to get the settings file a first run writes, sets the flags of `c` in
  // it, and starts the program again on it.
  void startWithOptions(const HideCase& c) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    probe_->sendToManager(frame_, "_NET_CLOSE_WINDOW", {XCB_CURRENT_TIME, 2, 0, 0, 0});
    const int status = waitProgramExit(15000);
    ASSERT_TRUE(status != -1 && WIFEXITED(status)) << describeStatus(status);
    std::string bytes;
    {
      std::ifstream in(settingsPath(), std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_EQ(bytes.size(), 100u);
    auto setFlag = [&](size_t offset, bool on) {
      bytes[offset] = on ? 1 : 0;
      bytes[offset + 1] = 0;
    };
    setFlag(kFocusOnSelect, c.focusOnSelect);
    setFlag(kShowOnSelect, c.showOnSelect);
    setFlag(kHideOnSelect, c.hideOnSelect);
    setFlag(kHideOnShow, c.hideOnShow);
    std::ofstream(settingsPath(), std::ios::binary | std::ios::trunc) << bytes;
    ASSERT_NO_FATAL_FAILURE(startProgram());
  }

  // Makes `window` active and focused, as the user's click on it does.
  bool activate(xcb_window_t window) {
    probe_->sendToManager(window, "_NET_ACTIVE_WINDOW", {2, XCB_CURRENT_TIME, 0, 0, 0});
    return probe_->waitUntil([&] { return probe_->activeWindow() == window && probe_->inputFocus() == window; });
  }

  bool chosenWindowKeepsTheFocus(xcb_window_t chosen) {
    return probe_->activeWindow() == chosen && probe_->inputFocus() == chosen && probe_->wmState(frame_) == 3;
  }
};

TEST_P(HideTest, TheChosenWindowEndsActiveWithTheFocusAndTheListIconic) {
  const auto& [c, listFocused] = GetParam();
  // Three windows of one client, listed before the program's frame, in this order.
  clients_.push_back(std::make_unique<xtest::TestClient>(
      std::vector<std::string>{"--window", "Alpha", "--window", "Beta", "--window", "Gamma"}));
  ASSERT_TRUE(clients_.back()->ready());
  const std::vector<xcb_window_t> windows = clients_.back()->windows();
  ASSERT_NO_FATAL_FAILURE(startWithOptions(c));
  ASSERT_TRUE(probe_->waitUntil([&] { return title() == expectedTitle(); })) << title();
  for (xcb_window_t w : windows) probe_->watch(w);

  // Alpha and Beta lie under the list, as on a desktop: when the list goes, the pointer is over
  // one of them. Gamma, above the list, had the focus last before the list: the manager falls
  // back to it when the list is minimised.
  int x, y, width, height;
  ASSERT_TRUE(probe_->geometry(frame_, &x, &y, &width, &height));
  auto moveResize = [&](xcb_window_t w, int left, int top, int cx, int cy) {
    probe_->sendToManager(w, "_NET_MOVERESIZE_WINDOW",
                          {1u << 8 | 1u << 9 | 1u << 10 | 1u << 11 | 2u << 12, uint32_t(left), uint32_t(top),
                           uint32_t(cx), uint32_t(cy)});
  };
  moveResize(windows[0], x, y, width, height);
  moveResize(windows[1], x, y, width, height);
  moveResize(windows[2], 0, 0, 200, 100);
  ASSERT_TRUE(pollUntil(
      [&] {
        int gx, gy, gw, gh;
        return probe_->geometry(windows[2], &gx, &gy, &gw, &gh) && gy + gh < y;
      },
      5000))
      << "Gamma is not clear of the list";
  ASSERT_TRUE(activate(windows[2]));
  ASSERT_TRUE(activate(frame_));
  if (!listFocused) {
    ASSERT_TRUE(activate(windows[2]));
  }
  bool readable = false;
  std::vector<int> rows;
  ASSERT_TRUE(pollUntil([&] { return (rows = rowMiddles(&readable)).size() == 4; }, 5000))
      << rows.size() << " rows painted; pixels readable: " << readable;

  const xcb_window_t chosen = windows[1];  // Beta, the second row
  ASSERT_TRUE(run({"xdotool", "mousemove", std::to_string(x + 40), std::to_string(y + rows[1])}));
  // A title changed just before the click: acting on the click, the program reads it first (a
  // round trip), which gives the manager time to iconify the list before the program goes on,
  // the order in which a late focus lost to the manager's fallback.
  ASSERT_TRUE(clients_.back()->command("title 0 Alpha again"));
  ASSERT_TRUE(run({"xdotool", "click", "1"}));
  EXPECT_TRUE(pollUntil([&] { return chosenWindowKeepsTheFocus(chosen); }, 5000))
      << "active 0x" << std::hex << probe_->activeWindow() << ", focus 0x" << probe_->inputFocus() << ", chosen 0x"
      << chosen << ", fallback 0x" << windows[2] << ", list 0x" << frame_ << std::dec << ", list's WM_STATE "
      << probe_->wmState(frame_);
  // And it stays so: nothing that comes late (the manager's fallback) takes it away.
  ASSERT_TRUE(run({"xdotool", "sleep", "0.5"}));
  EXPECT_TRUE(chosenWindowKeepsTheFocus(chosen))
      << "active 0x" << std::hex << probe_->activeWindow() << ", focus 0x" << probe_->inputFocus() << std::dec
      << ", list's WM_STATE " << probe_->wmState(frame_);
  EXPECT_EQ(programFaults(), std::vector<std::string>{});
}

const HideCase kHideCases[] = {
    {"HideOnSelect", false, true, true, false},
    {"HideOnShow", false, true, false, true},
    {"HideOnSelectAndOnShow", false, true, true, true},
    {"HideOnSelectFocusOnSelect", true, false, true, false},
    {"HideOnSelectFocusAndShowOnSelect", true, true, true, false},
};

INSTANTIATE_TEST_SUITE_P(Options, HideTest, ::testing::Combine(::testing::ValuesIn(kHideCases), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<HideParam>& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "_ListFocused" : "_ListNotFocused");
                         });

}  // namespace
}  // namespace e2e
