// Closing the program through the window manager: it ends with status 1, and the place of its
// frame that it saves in prln.ini is the one the X server shows, and where the next run puts it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include "program_fixture.h"

namespace e2e {
namespace {

// The default placement when there is no prln.ini.
constexpr OuterRect kDefaultPlace{100, 100, 600, 300};
// A restarted frame may land a pel or two off where it was (the manager rounds what it is asked).
constexpr int kPlaceTolerance = 2;

bool near(const OuterRect& a, const OuterRect& b, int tolerance) {
  return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance && std::abs(a.cx - b.cx) <= tolerance &&
         std::abs(a.cy - b.cy) <= tolerance;
}

class PlacementTest : public ProgramFixture {
 protected:
  void sendDeleteWindow() { probe_->sendDeleteWindow(frame_); }
  // A pager's close: the manager asks the window with WM_DELETE_WINDOW in turn.
  void askManagerToClose() { probe_->sendToManager(frame_, "_NET_CLOSE_WINDOW", {XCB_CURRENT_TIME, 2, 0, 0, 0}); }

  // Waits for the program to end after a close; it ends with status 1 and leaves the settings
  // file, whose placement is returned.
  void expectClosedAndSaved(SavedPlacement* saved) {
    const int status = waitProgramExit(15000);
    EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 1) << describeStatus(status);
    ASSERT_TRUE(readSavedPlacement(settingsPath(), saved)) << "no prln.ini in " << workDir_;
    EXPECT_EQ(saved->fileSize, 100u);
  }

  // Starts the program again in the same directory and checks its frame comes back to `place`.
  void expectRestartedAt(const OuterRect& place) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    OuterRect now;
    EXPECT_TRUE(pollUntil([&] { return frameOuterRect(&now) && near(now, place, kPlaceTolerance); }, 5000))
        << "restarted at " << now << ", saved " << place;
  }
};

TEST_F(PlacementTest, TheCloseButtonSavesThePlaceAndTheNextRunComesBackThere) {
  ASSERT_NO_FATAL_FAILURE(startProgram());
  OuterRect shown;
  EXPECT_TRUE(pollUntil([&] { return frameOuterRect(&shown) && near(shown, kDefaultPlace, 0); }, 5000))
      << "without prln.ini the frame is at " << shown << ", not " << kDefaultPlace;

  sendDeleteWindow();
  SavedPlacement saved;
  ASSERT_NO_FATAL_FAILURE(expectClosedAndSaved(&saved));
  EXPECT_TRUE(near(saved.rect, shown, 0)) << "saved " << saved.rect << ", the X server showed " << shown;

  ASSERT_NO_FATAL_FAILURE(expectRestartedAt(saved.rect));
  EXPECT_EQ(programFaults(), std::vector<std::string>{});
}

// Where the window manager moves (and sizes) the frame: the top-left corner of its decoration
// in X coordinates, and the size inside it (0: only moved).
struct Move {
  const char* name;
  int left, top, width, height;
};

void PrintTo(const Move& move, std::ostream* out) { *out << move.name; }

class MovedPlacementTest : public PlacementTest, public ::testing::WithParamInterface<Move> {};

TEST_P(MovedPlacementTest, AFrameMovedByTheManagerComesBackWhereItWasMoved) {
  const Move& move = GetParam();
  ASSERT_NO_FATAL_FAILURE(startProgram());
  OuterRect before;
  ASSERT_TRUE(pollUntil([&] { return frameOuterRect(&before) && near(before, kDefaultPlace, 0); }, 5000)) << before;

  // _NET_MOVERESIZE_WINDOW as a pager sends it; gravity 0 is the window's own (north-west), so
  // x and y place the decoration's top-left corner.
  uint32_t flags = 1u << 8 | 1u << 9 | 2u << 12;
  if (move.width > 0) flags |= 1u << 10 | 1u << 11;
  probe_->sendToManager(frame_, "_NET_MOVERESIZE_WINDOW",
                        {flags, uint32_t(move.left), uint32_t(move.top), uint32_t(move.width), uint32_t(move.height)});
  const std::vector<uint32_t> extents = probe_->longs(frame_, "_NET_FRAME_EXTENTS");
  ASSERT_EQ(extents.size(), 4u);
  OuterRect wanted = before;
  wanted.x = move.left;
  if (move.width > 0) {
    wanted.cx = move.width + int(extents[0] + extents[1]);
    wanted.cy = move.height + int(extents[2] + extents[3]);
  }
  wanted.y = screenHeight_ - (move.top + wanted.cy);
  OuterRect moved;
  ASSERT_TRUE(pollUntil([&] { return frameOuterRect(&moved) && near(moved, wanted, 0); }, 5000))
      << "the manager put the frame at " << moved << ", asked " << wanted;

  askManagerToClose();
  SavedPlacement saved;
  ASSERT_NO_FATAL_FAILURE(expectClosedAndSaved(&saved));
  EXPECT_TRUE(near(saved.rect, moved, 0)) << "saved " << saved.rect << ", the X server showed " << moved;

  ASSERT_NO_FATAL_FAILURE(expectRestartedAt(moved));
  EXPECT_EQ(programFaults(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Moves, MovedPlacementTest,
                         ::testing::Values(Move{"MovedOnly", 250, 60, 0, 0}, Move{"MovedAndSized", 40, 300, 700, 380}),
                         [](const ::testing::TestParamInfo<Move>& info) { return std::string(info.param.name); });

// A settings file whose placement would leave the frame out of reach: the frame still shows at a
// usable size with its title bar on the screen, and the next save stores that place.
struct Damage {
  const char* name;
  bool empty;  // an empty file; otherwise a saved file with this rectangle written in
  OuterRect rect;
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

class DamagedSettingsTest : public PlacementTest, public ::testing::WithParamInterface<Damage> {
 protected:
  static void putLong(std::string& bytes, size_t at, int value) {
    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = char((uint32_t(value) >> (8 * i)) & 0xFF);
  }

  // Whether `r` can be seen and grabbed: a client area inside the decoration, the title bar on
  // the screen, some width of it between the screen's edges.
  // The decoration is read from the frame while it is shown, and kept for the saved place.
  ::testing::AssertionResult reachable(const OuterRect& r) {
    if (const std::vector<uint32_t> now = probe_->longs(frame_, "_NET_FRAME_EXTENTS"); now.size() == 4) extents_ = now;
    const std::vector<uint32_t>& e = extents_;
    if (e.size() != 4) return ::testing::AssertionFailure() << "no frame extents";
    const int left = int(e[0]), right = int(e[1]), top = int(e[2]), bottom = int(e[3]);
    const int topEdge = r.y + r.cy;
    const int visibleWidth = std::min(r.x + r.cx, screenWidth_) - std::max(r.x, 0);
    if (r.cx < left + right + 96 || r.cy < top + bottom + 16)
      return ::testing::AssertionFailure() << r << " is too small";
    if (topEdge > screenHeight_ || topEdge - top < 0 || visibleWidth < 64)
      return ::testing::AssertionFailure() << r << ": the title bar is off the screen";
    return ::testing::AssertionSuccess();
  }

  std::vector<uint32_t> extents_;
};

TEST_P(DamagedSettingsTest, TheFrameStaysWithinReachAndTheNextSaveIsUsable) {
  const Damage& damage = GetParam();
  std::string bytes;
  if (!damage.empty) {
    // A file the program wrote itself, with the placement's rectangle overwritten.
    ASSERT_NO_FATAL_FAILURE(startProgram());
    askManagerToClose();
    SavedPlacement first;
    ASSERT_NO_FATAL_FAILURE(expectClosedAndSaved(&first));
    std::ifstream in(settingsPath(), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 20u);
    putLong(bytes, 4, damage.rect.cy);
    putLong(bytes, 8, damage.rect.cx);
    putLong(bytes, 12, damage.rect.y);
    putLong(bytes, 16, damage.rect.x);
  }
  std::ofstream(settingsPath(), std::ios::binary | std::ios::trunc) << bytes;

  ASSERT_NO_FATAL_FAILURE(startProgram());
  OuterRect shown;
  EXPECT_TRUE(pollUntil([&] { return frameOuterRect(&shown) && reachable(shown); }, 5000)) << reachable(shown);

  askManagerToClose();
  SavedPlacement saved;
  ASSERT_NO_FATAL_FAILURE(expectClosedAndSaved(&saved));
  EXPECT_TRUE(reachable(saved.rect));
  EXPECT_EQ(programFaults(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedSettingsTest,
                         ::testing::Values(Damage{"EmptyFile", true, {}},
                                           Damage{"OnePelFarAway", false, {30000, -30000, 1, 1}},
                                           Damage{"NothingAtTheOrigin", false, {0, 0, 0, 0}},
                                           Damage{"TitleBarAboveTheScreen", false, {200, 5000, 400, 300}}),
                         [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
