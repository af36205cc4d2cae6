// The settings file: what start-up takes from files of every length, what a close writes, and
// that no damaged file stops the program.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>

#include "app/settings.h"
#include "base/options.h"
#include "porlen_harness.h"
#include "read_fault_seam.h"
#include "switchlist/container_views.h"
#include "switchlist/title_text.h"

using namespace porlen_test;

namespace {

Options defaultOptions() {
  Options o;
  setDefaultOptions(&o);
  return o;
}

Options zeroOptions() {
  Options o;
  memset(&o, 0, sizeof(o));
  return o;
}

// Options with every field non-zero and different, reserved words included.
Options distinctOptions() {
  Options o;
  uint8_t* bytes = reinterpret_cast<uint8_t*>(&o);
  for (size_t i = 0; i < sizeof(o); i++) bytes[i] = uint8_t(0x11 + i);
  return o;
}

Options withoutReserved(Options o) {
  o.reserved1 = 0;
  o.reserved2 = 0;
  return o;
}

Bytes bytesOf(const Options& o) {
  const uint8_t* p = reinterpret_cast<const uint8_t*>(&o);
  return Bytes(p, p + sizeof(o));
}

struct LoadCase {
  const char* name;
  bool fileExists;
  Bytes file;
  SHORT x, y, cx, cy;
  LONG splitBar;
  Options options;
};

// The options as a file cut 28 bytes into the record gives them: the rest reads as zeros.
Options halfOf(Options o) {
  memset(reinterpret_cast<uint8_t*>(&o) + 28, 0, sizeof(o) - 28);
  return o;
}

Bytes truncated(Bytes bytes, size_t length) {
  bytes.resize(length);
  return bytes;
}

Bytes extended(Bytes bytes, size_t length, uint8_t fill) {
  bytes.resize(length, fill);
  return bytes;
}

const Options kDistinct = distinctOptions();
const Bytes kFull = settingsFile(40, 50, 640, 480, 0x10222, &kDistinct);

std::vector<LoadCase> loadCases() {
  return {
      {"NoFile", false, {}, 100, 100, 600, 300, 500, defaultOptions()},
      {"Empty", true, {}, 0, 0, 0, 0, 0, zeroOptions()},
      {"PlacementOnly", true, truncated(kFull, 36), 40, 50, 640, 480, 0, zeroOptions()},
      {"PlacementAndSplitBar", true, truncated(kFull, 40), 40, 50, 640, 480, 0x10222, zeroOptions()},
      {"HalfASplitBar", true, truncated(kFull, 38), 40, 50, 640, 480, 0x0222, zeroOptions()},
      {"HalfTheOptions", true, truncated(kFull, 68), 40, 50, 640, 480, 0x10222, withoutReserved(halfOf(kDistinct))},
      {"Whole", true, kFull, 40, 50, 640, 480, 0x10222, withoutReserved(kDistinct)},
      {"LongerThanTheRecords", true, extended(kFull, 4096, 0xEE), 40, 50, 640, 480, 0x10222,
       withoutReserved(kDistinct)},
      {"OutsideSixteenBits", true, settingsFile(0x12345, LONG(0xFFFF8000), 0x1FFFF, 0x70000, -10, &kDistinct), 0x2345,
       -32768, -1, 0, -10, withoutReserved(kDistinct)},
      {"OddWidth", true, truncated(settingsFile(0, 0, 601, 10, 0, nullptr), 36), 0, 0, 601, 10, 0, zeroOptions()},
  };
}

// loadSettings runs here on the test's thread, without a program run: the variables it sets
// (options, splitBarX) and an armed read fault are reset around each test.
class LoadSettingsReadFault : public testing::Test {
 protected:
  void SetUp() override { resetProgramState(); }
  void TearDown() override {
    failDosReadNumber(0);
    resetProgramState();
  }
  ScratchDirectory scratch;
};

class LoadSettings : public LoadSettingsReadFault, public testing::WithParamInterface<LoadCase> {};

TEST_P(LoadSettings, TakesTheRecordsRawWithZerosForWhatIsMissing) {
  const LoadCase& c = GetParam();
  if (c.fileExists) writeFile("prln.ini", c.file);
  SHORT x = 7, y = 7, cx = 7, cy = 7;
  loadSettings(&x, &y, &cx, &cy);
  EXPECT_EQ(x, c.x);
  EXPECT_EQ(y, c.y);
  EXPECT_EQ(cx, c.cx);
  EXPECT_EQ(cy, c.cy);
  EXPECT_EQ(splitBarX, c.splitBar);
  EXPECT_EQ(bytesOf(options), bytesOf(c.options));
}

INSTANTIATE_TEST_SUITE_P(Files, LoadSettings, testing::ValuesIn(loadCases()),
                         [](const testing::TestParamInfo<LoadCase>& info) { return info.param.name; });

// A failing read of the split bar leaves half the stored width: 601 gives 300.
TEST_F(LoadSettingsReadFault, SplitBarFallsBackToHalfTheWidth) {
  Options stored = distinctOptions();
  writeFile("prln.ini", settingsFile(10, 20, 601, 400, 999, &stored));
  failDosReadNumber(2);
  SHORT x, y, cx, cy;
  loadSettings(&x, &y, &cx, &cy);
  EXPECT_EQ(cx, 601);
  EXPECT_EQ(splitBarX, 300);
  EXPECT_EQ(bytesOf(options), bytesOf(withoutReserved(stored)));
}

TEST_F(LoadSettingsReadFault, OptionsFallBackToTheDefaults) {
  Options stored = distinctOptions();
  writeFile("prln.ini", settingsFile(10, 20, 601, 400, 999, &stored));
  failDosReadNumber(3);
  SHORT x, y, cx, cy;
  loadSettings(&x, &y, &cx, &cy);
  EXPECT_EQ(splitBarX, 999);
  EXPECT_EQ(bytesOf(options), bytesOf(defaultOptions()));
}

TEST_F(LoadSettingsReadFault, APlacementThatFailsToReadIsStillUsed) {
  writeFile("prln.ini", settingsFile(10, 20, 601, 400, 999, nullptr));
  failDosReadNumber(1);  // the seam reads nothing into the buffer: the placement reads as zeros
  SHORT x, y, cx, cy;
  loadSettings(&x, &y, &cx, &cy);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(cx, 0);
  EXPECT_EQ(splitBarX, 999);
}

class SettingsRun : public testing::Test {
 protected:
  ScratchDirectory scratch;
};

// Defaults written by a first run: the placement, the split bar, the options with the fourth
// title slot set at creation, and zeros in the reserved words.
TEST_F(SettingsRun, AFirstRunWritesTheDefaults) {
  Porlen porlen;
  porlen.start();
  EXPECT_EQ(porlen.close(), 1);
  Bytes file = readFile("prln.ini");
  ASSERT_EQ(file.size(), 100u);
  Options expected = defaultOptions();
  expected.titleLayout[3] = TitleAllSessionsCount;
  EXPECT_EQ(Bytes(file.begin() + 40, file.begin() + 96), bytesOf(expected));
  EXPECT_EQ(Bytes(file.begin() + 96, file.end()), Bytes(4, 0));
  EXPECT_EQ(readU32(file, 0) & SWP_MINIMIZE, 0u);
  EXPECT_EQ(readU32(file, 36), 500u);
}

// The settings are the user's alone: a first run writes them with mode 0600, whatever the umask.
TEST_F(SettingsRun, AFirstRunWritesAFileOfTheUsersAlone) {
  const mode_t oldMask = umask(0);
  Porlen porlen;
  porlen.start();
  EXPECT_EQ(porlen.close(), 1);
  umask(oldMask);
  struct stat st {};
  ASSERT_EQ(stat("prln.ini", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// Something under the name that is no settings file is said, on the read at start and on the
// save at the close, in words that tell what it is; the program runs on the defaults.
TEST_F(SettingsRun, WhatIsUnderTheNameIsSaidAndTheDefaultsAreUsed) {
  struct Case {
    const char* what;
    std::function<bool()> make;
    const char* said;
  } const cases[] = {
      {"a directory", [] { return mkdir("prln.ini", 0700) == 0; }, "not a regular file"},
      {"a dangling link", [] { return symlink("gone/prln.ini", "prln.ini") == 0; }, "a dangling symbolic link"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::system("rm -rf prln.ini");
    ASSERT_TRUE(c.make());
    testing::internal::CaptureStderr();
    Porlen porlen;
    porlen.start();
    EXPECT_EQ(porlen.close(), 1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(std::string("not read from prln.ini: ") + c.said), std::string::npos) << said;
    EXPECT_NE(said.find("the defaults are used"), std::string::npos) << said;
    EXPECT_NE(said.find(std::string("not saved to prln.ini: ") + c.said), std::string::npos) << said;
    EXPECT_EQ(options.hotCorner, defaultOptions().hotCorner);
  }
  std::system("rm -rf prln.ini");
  testing::internal::CaptureStderr();
  Porlen porlen;
  porlen.start();
  EXPECT_EQ(porlen.close(), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr().find("not read from"), std::string::npos)
      << "a first run says nothing";
}

// A file read and written back keeps placement, split bar and options; the reserved words and
// the bytes after the records come back as zeros.
TEST_F(SettingsRun, ARoundTripKeepsEverythingButTheReservedBytes) {
  Options stored = defaultOptions();
  stored.focusOnSelect = 1;
  stored.hideOnShow = 1;
  stored.hotCorner = 3;
  stored.cornerPause = 42;
  stored.hotKeyInCorner = 1;
  stored.lockInPlace = 1;
  stored.columnFlags = 0x10101111;
  stored.splitColumn = 2;
  stored.columnOrder = 0x043210;
  stored.titleLayout[0] = TitleDate;
  stored.titleLayout[3] = TitleAllSessionsCount;
  stored.reserved1 = 0x5555;
  stored.reserved2 = 0x6666;
  Bytes written = extended(settingsFile(30, 40, 700, 350, 260, &stored), 180, 0x77);
  writeFile("prln.ini", written);

  Porlen porlen;
  porlen.start();
  Placement frame = porlen.framePlacement();
  EXPECT_EQ(frame.x, 30);
  EXPECT_EQ(frame.y, 40);
  EXPECT_EQ(frame.cx, 700);
  EXPECT_EQ(frame.cy, 350);
  EXPECT_EQ(porlen.containerInfo().xVertSplitbar, 260);
  EXPECT_EQ(porlen.close(), 1);

  Bytes file = readFile("prln.ini");
  ASSERT_EQ(file.size(), 100u);
  EXPECT_EQ(Bytes(file.begin() + 4, file.begin() + 20), Bytes(written.begin() + 4, written.begin() + 20));
  EXPECT_EQ(readU32(file, 36), 260u);
  EXPECT_EQ(Bytes(file.begin() + 40, file.begin() + 96), bytesOf(withoutReserved(stored)));
  EXPECT_EQ(Bytes(file.begin() + 96, file.end()), Bytes(4, 0));
}

// A saved place is kept from under the panels: inside the work area (what panels leave of the
// 1024 x 768 screen) on the sides that have a panel, no larger than it; a work area that leaves
// the screen is not believed.
TEST_F(SettingsRun, ASavedPlaceIsKeptInsideTheWorkArea) {
  struct Case {
    const char* what;
    RECTL area;
    Placement saved, shown;
  };
  const Case cases[] = {
      {"a panel at the bottom", {0, 30, 1024, 768}, {30, 10, 700, 350}, {30, 30, 700, 350}},
      {"a panel at the top", {0, 0, 1024, 740}, {30, 400, 700, 350}, {30, 390, 700, 350}},
      {"a dock at the left", {60, 0, 1024, 768}, {10, 40, 700, 350}, {60, 40, 700, 350}},
      {"a dock at the right", {0, 0, 964, 768}, {300, 40, 700, 350}, {264, 40, 700, 350}},
      {"larger than the work area", {0, 30, 1024, 768}, {0, 0, 1024, 768}, {0, 30, 1024, 738}},
      {"already inside", {0, 30, 1024, 768}, {100, 200, 600, 300}, {100, 200, 600, 300}},
      {"a work area off the screen", {0, 30, 2000, 768}, {30, 10, 700, 350}, {30, 10, 700, 350}},
      {"off the left edge, where no panel is", {0, 30, 1024, 768}, {-500, 10, 600, 300}, {-500, 30, 600, 300}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    headless::setWorkArea(c.area);
    const Options stored = defaultOptions();
    writeFile("prln.ini", settingsFile(c.saved.x, c.saved.y, c.saved.cx, c.saved.cy, 260, &stored));
    Porlen porlen;
    porlen.start();
    const Placement frame = porlen.framePlacement();
    EXPECT_EQ((std::vector<LONG>{frame.x, frame.y, frame.cx, frame.cy}),
              (std::vector<LONG>{c.shown.x, c.shown.y, c.shown.cx, c.shown.cy}));
    EXPECT_EQ(porlen.close(), 1);
  }
}

// A file of any length and any bytes starts the program and lets it close normally.
std::vector<Bytes> damagedFiles() {
  std::mt19937 random(20240607);
  std::vector<Bytes> files = {Bytes(100, 0xFF), Bytes(100, 0x80), Bytes(1, 0x7F), Bytes(41, 0xFF), Bytes(99, 0xA5)};
  for (size_t length : {3u, 37u, 52u, 77u, 100u, 1000u}) {
    Bytes bytes(length);
    for (auto& b : bytes) b = uint8_t(random());
    files.push_back(bytes);
  }
  return files;
}

class DamagedSettings : public testing::TestWithParam<Bytes> {
 protected:
  ScratchDirectory scratch;
};

TEST_P(DamagedSettings, NeverStopTheProgram) {
  headless::desktop().openWindow("Editor", 2001);
  headless::desktop().openWindow("Hidden", 2002, SWL_INVISIBLE);
  writeFile("prln.ini", GetParam());
  Porlen porlen;
  porlen.start();
  porlen.tick(3);
  porlen.choose(1016);  // icon view
  porlen.choose(1017);  // details view
  porlen.choose(1038);  // column titles
  porlen.choose(1035);  // invisible entries
  porlen.tick();
  EXPECT_FALSE(porlen.ended());
  EXPECT_EQ(porlen.records().size(), 3u);
  EXPECT_EQ(porlen.columns().size(), 6u);
  EXPECT_EQ(porlen.close(), 1);
  EXPECT_EQ(readFile("prln.ini").size(), 100u);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedSettings, testing::ValuesIn(damagedFiles()),
                         [](const testing::TestParamInfo<Bytes>& info) {
                           return "File" + std::to_string(info.index) + "Of" + std::to_string(info.param.size()) +
                                  "Bytes";
                         });

}  // namespace
