// The recogniser of the hot key and the hot corner, as tables of input steps and the answer
// expected after each.
#include "recogniser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using vantrel::ActivationSettings;
using vantrel::Recogniser;

constexpr UCHAR kCtrl = 0x1D, kAlt = 0x38, kShift = 0x2A, kJ = 0x24, kK = 0x25, kA = 0x1E;
constexpr ULONG kW = 1024, kH = 768;

enum class Kind { Down, Repeat, Up, Pointer, Tick, Scanning, NotScanning };

struct Step {
  Kind kind;
  LONG a = 0, b = 0;  // a scan code, or a pointer position
  ULONG t = 0;        // milliseconds
  bool fires = false;
};

Step down(UCHAR code, bool fires = false) { return {Kind::Down, code, 0, 0, fires}; }
Step repeat(UCHAR code) { return {Kind::Repeat, code, 0, 0, false}; }
Step up(UCHAR code) { return {Kind::Up, code, 0, 0, false}; }
Step at(LONG x, LONG y, ULONG t, bool fires = false) { return {Kind::Pointer, x, y, t, fires}; }
Step tick(ULONG t, bool fires = false) { return {Kind::Tick, 0, 0, t, fires}; }
Step scanning(bool on) { return {on ? Kind::Scanning : Kind::NotScanning}; }

ActivationSettings hotKey(std::vector<UCHAR> codes) {
  ActivationSettings s;
  s.hotKeyLength = UCHAR(codes.size());
  for (size_t i = 0; i < codes.size() && i < s.hotKey.size(); ++i) s.hotKey[i] = codes[i];
  s.screenWidth = kW;
  s.screenHeight = kH;
  return s;
}

ActivationSettings corner(USHORT which, USHORT pause, bool hotKeyInCorner = false, std::vector<UCHAR> codes = {}) {
  ActivationSettings s = hotKey(std::move(codes));
  s.hotCorner = which;
  s.cornerPause = pause;
  s.hotKeyInCorner = hotKeyInCorner;
  return s;
}

struct Scenario {
  const char* what;
  ActivationSettings settings;
  std::vector<Step> steps;
};

void run(const Scenario& sc) {
  SCOPED_TRACE(sc.what);
  Recogniser r;
  ActivationSettings s = sc.settings;
  for (size_t i = 0; i < sc.steps.size(); ++i) {
    const Step& st = sc.steps[i];
    SCOPED_TRACE("step " + std::to_string(i));
    bool fired = false;
    switch (st.kind) {
      case Kind::Down: fired = r.key(s, UCHAR(st.a), true, false, st.t); break;
      case Kind::Repeat: fired = r.key(s, UCHAR(st.a), true, true, st.t); break;
      case Kind::Up: fired = r.key(s, UCHAR(st.a), false, false, st.t); break;
      case Kind::Pointer: fired = r.pointer(s, st.a, st.b, st.t); break;
      case Kind::Tick: fired = r.tick(s, st.t); break;
      case Kind::Scanning: s.scanning = true; break;
      case Kind::NotScanning: s.scanning = false; break;
    }
    EXPECT_EQ(fired, st.fires);
  }
}

TEST(RecogniserTest, HotKeyIsAChordPressedInOrder) {
  const Scenario scenarios[] = {
      {"in order: fires at the last key-down",
       hotKey({kCtrl, kAlt, kJ}),
       {down(kCtrl), down(kAlt), down(kJ, true), up(kJ), up(kAlt), up(kCtrl)}},
      {"a single key", hotKey({kK}), {down(kK, true), up(kK), down(kK, true)}},
      {"the same keys in another order",
       hotKey({kCtrl, kAlt, kJ}),
       {down(kAlt), down(kCtrl), down(kJ), up(kJ), up(kCtrl), up(kAlt), down(kJ), down(kCtrl), down(kAlt)}},
      {"another chord", hotKey({kCtrl, kJ}), {down(kCtrl), down(kK), up(kK), down(kAlt), down(kJ)}},
      {"a key held before the chord makes it another chord",
       hotKey({kCtrl, kJ}),
       {down(kShift), down(kCtrl), down(kJ), up(kShift), up(kJ), down(kJ, true)}},
      {"a prefix of the chord does not fire", hotKey({kCtrl, kAlt, kJ}), {down(kCtrl), down(kAlt), up(kAlt)}},
      {"auto-repeat fires once",
       hotKey({kCtrl, kJ}),
       {down(kCtrl), down(kJ, true), repeat(kJ), repeat(kJ), repeat(kCtrl), repeat(kJ)}},
      {"a further key does not fire it again, nor its release",
       hotKey({kCtrl, kJ}),
       {down(kCtrl), down(kJ, true), down(kA), up(kA), repeat(kJ), down(kA), up(kA)}},
      {"releasing a key of the chord lets it fire again",
       hotKey({kCtrl, kJ}),
       {down(kCtrl), down(kJ, true), up(kJ), down(kJ, true), up(kJ), down(kJ, true)}},
      {"a release in the middle breaks the order",
       hotKey({kCtrl, kAlt, kJ}),
       {down(kCtrl), down(kAlt), up(kCtrl), down(kJ), down(kCtrl), up(kJ), up(kAlt), up(kCtrl), down(kCtrl), down(kAlt),
        down(kJ, true)}},
      {"six keys",
       hotKey({kCtrl, kAlt, kShift, kJ, kK, kA}),
       {down(kCtrl), down(kAlt), down(kShift), down(kJ), down(kK), down(kA, true)}},
      {"a seventh key held is another chord",
       hotKey({kCtrl, kAlt, kShift, kJ, kK, kA}),
       {down(0x10), down(kCtrl), down(kAlt), down(kShift), down(kJ), down(kK), down(kA), up(kA), up(0x10),
        down(kA, true)}},
      {"no hot key set", hotKey({}), {down(kCtrl), down(kJ), up(kJ), up(kCtrl)}},
      {"a length past six is ignored",
       [] {
         ActivationSettings s = hotKey({kJ});
         s.hotKeyLength = 7;
         return s;
       }(),
       {down(kJ)}},
      {"a fresh press of a key whose release went unseen",
       hotKey({kCtrl, kJ}),
       {down(kJ), down(kCtrl), down(kJ, true)}},
      {"a release never seen of a key not held", hotKey({kCtrl, kJ}), {up(kJ), up(kCtrl), down(kCtrl), down(kJ, true)}},
      {"more keys held than kept, then released",
       hotKey({kJ}),
       {down(1),  down(2),  down(3),  down(4),  down(5),  down(6),  down(7),  down(8),  down(9),       down(10),
        down(11), down(12), down(13), down(14), down(15), down(16), down(17), down(18), down(kJ),      up(1),
        up(2),    up(3),    up(4),    up(5),    up(6),    up(7),    up(8),    up(9),    up(10),        up(11),
        up(12),   up(13),   up(14),   up(15),   up(16),   up(17),   up(18),   up(kJ),   down(kJ, true)}},
      {"nothing fires while the dialog records",
       hotKey({kCtrl, kJ}),
       {scanning(true), down(kCtrl), down(kJ), up(kJ), scanning(false), down(kJ, true)}},
  };
  for (const Scenario& sc : scenarios) run(sc);
}

TEST(RecogniserTest, CornerFiresAfterItsPauseOncePerVisit) {
  const Scenario scenarios[] = {
      {"pause 0: at once",
       corner(HOTCORNER_TOPLEFT, 0),
       {at(500, 500, 0), at(0, kH - 1, 10, true), tick(5000), at(0, kH - 1, 6000)}},
      {"every corner, in bottom-left coordinates",
       corner(HOTCORNER_BOTTOMRIGHT, 0),
       {at(0, kH - 1, 0), at(kW - 1, kH - 1, 1), at(0, 0, 2), at(kW - 1, 0, 3, true)}},
      {"top right", corner(HOTCORNER_TOPRIGHT, 0), {at(kW - 1, 0, 0), at(kW - 1, kH - 1, 1, true)}},
      {"bottom left", corner(HOTCORNER_BOTTOMLEFT, 0), {at(1, 0, 0), at(0, 1, 1), at(0, 0, 2, true)}},
      {"a pel beside the corner is not the corner",
       corner(HOTCORNER_TOPLEFT, 0),
       {at(1, kH - 1, 0), at(0, kH - 2, 1), at(-1, kH, 2)}},
      {"the pause passed",
       corner(HOTCORNER_TOPLEFT, 2),
       {at(0, kH - 1, 1000), tick(2999), tick(3000, true), tick(9000)}},
      {"passing through in less than the pause",
       corner(HOTCORNER_TOPLEFT, 2),
       {at(0, kH - 1, 1000), at(10, 700, 2500), tick(3000), tick(10000)}},
      {"leaving and coming back starts the pause again",
       corner(HOTCORNER_TOPLEFT, 1),
       {at(0, kH - 1, 0), tick(1000, true), at(5, 5, 1100), at(0, kH - 1, 1200), tick(2100), tick(2200, true)}},
      {"once per visit, leave to fire again",
       corner(HOTCORNER_TOPLEFT, 0),
       {at(0, kH - 1, 0, true), at(0, kH - 1, 100), tick(200), at(1, kH - 1, 300), at(0, kH - 1, 400, true)}},
      {"a position seen again in the corner is the same visit",
       corner(HOTCORNER_TOPLEFT, 1),
       {at(0, kH - 1, 0), at(0, kH - 1, 900), at(0, kH - 1, 1000, true)}},
      {"the clock wrapping around",
       corner(HOTCORNER_TOPLEFT, 1),
       {at(0, kH - 1, 0xFFFFFF00u), tick(0xFFFFFFFFu), tick(1000, true)}},
      {"no corner chosen", corner(HOTCORNER_NONE, 0), {at(0, 0, 0), at(0, kH - 1, 1), tick(5000)}},
      {"a corner past the four", corner(5, 0), {at(0, 0, 0), tick(5000)}},
      {"no screen size published yet",
       [] {
         ActivationSettings s = corner(HOTCORNER_BOTTOMLEFT, 0);
         s.screenWidth = s.screenHeight = 0;
         return s;
       }(),
       {at(0, 0, 0), at(-1, -1, 1)}},
      {"the dialog recording: the visit passes without firing",
       corner(HOTCORNER_TOPLEFT, 1),
       {scanning(true), at(0, kH - 1, 0), tick(1000), scanning(false), tick(2000), at(3, 3, 2100), at(0, kH - 1, 2200),
        tick(3200, true)}},
  };
  for (const Scenario& sc : scenarios) run(sc);
}

TEST(RecogniserTest, HotKeyInCornerNeedsBoth) {
  const Scenario scenarios[] = {
      {"the corner alone does not fire",
       corner(HOTCORNER_TOPRIGHT, 0, true, {kCtrl, kJ}),
       {at(kW - 1, kH - 1, 0), tick(100000)}},
      {"the hot key away from the corner does not fire",
       corner(HOTCORNER_TOPRIGHT, 0, true, {kCtrl, kJ}),
       {at(10, 10, 0), down(kCtrl), down(kJ), up(kJ)}},
      {"the hot key in the corner fires, the pause does not count",
       corner(HOTCORNER_TOPRIGHT, 5, true, {kCtrl, kJ}),
       {at(kW - 1, kH - 1, 0), down(kCtrl), down(kJ, true), up(kJ), down(kJ, true), at(0, 0, 10), up(kJ), down(kJ)}},
      {"with no corner chosen the hot key never fires",
       corner(HOTCORNER_NONE, 0, true, {kCtrl, kJ}),
       {at(0, 0, 0), down(kCtrl), down(kJ)}},
      {"with the option off the hot key fires anywhere",
       corner(HOTCORNER_TOPRIGHT, 0, false, {kCtrl, kJ}),
       {at(10, 10, 0), down(kCtrl), down(kJ, true)}},
  };
  for (const Scenario& sc : scenarios) run(sc);
}

// The tick the exports must arrange while the pointer waits in the corner.
TEST(RecogniserTest, WakeAtSaysWhenThePauseWillHavePassed) {
  Recogniser r;
  ActivationSettings s = corner(HOTCORNER_BOTTOMLEFT, 3);
  ULONG when = 0;
  EXPECT_FALSE(r.wakeAt(s, &when)) << "pointer not seen yet";
  r.pointer(s, 0, 0, 500);
  ASSERT_TRUE(r.wakeAt(s, &when));
  EXPECT_EQ(when, 3500u);
  EXPECT_FALSE(r.tick(s, 3499));
  ASSERT_TRUE(r.wakeAt(s, &when)) << "still waiting";
  EXPECT_TRUE(r.tick(s, 3500));
  EXPECT_FALSE(r.wakeAt(s, &when)) << "fired: nothing to wait for";
  r.pointer(s, 1, 0, 4000);
  EXPECT_FALSE(r.wakeAt(s, &when)) << "out of the corner";

  struct {
    const char* what;
    ActivationSettings settings;
  } noWake[] = {{"pause 0", corner(HOTCORNER_BOTTOMLEFT, 0)},
                {"hot key in corner", corner(HOTCORNER_BOTTOMLEFT, 3, true)},
                {"recording", [] {
                   ActivationSettings x = corner(HOTCORNER_BOTTOMLEFT, 3);
                   x.scanning = true;
                   return x;
                 }()}};
  for (const auto& c : noWake) {
    SCOPED_TRACE(c.what);
    Recogniser fresh;
    fresh.pointer(c.settings, 0, 0, 0);
    EXPECT_FALSE(fresh.wakeAt(c.settings, &when));
  }
}

TEST(RecogniserTest, SettingsComeFromTheBlock) {
  HookSharedBlock block;
  std::memset(&block, 0xAB, sizeof block);
  block.hotKeyLength = 2;
  block.hotKeyScanCodes[0] = kCtrl;
  block.hotKeyScanCodes[1] = kJ;
  block.hotCorner = HOTCORNER_BOTTOMRIGHT;
  block.cornerPause = 7;
  block.hotKeyInCorner = 1;
  block.screenWidth = 1920;
  block.screenHeight = 1080;
  const ActivationSettings s = vantrel::settingsFromBlock(block, true);
  EXPECT_EQ(s.hotKeyLength, 2);
  EXPECT_EQ(s.hotKey[0], kCtrl);
  EXPECT_EQ(s.hotKey[1], kJ);
  EXPECT_EQ(s.hotCorner, HOTCORNER_BOTTOMRIGHT);
  EXPECT_EQ(s.cornerPause, 7);
  EXPECT_TRUE(s.hotKeyInCorner);
  EXPECT_EQ(s.screenWidth, 1920u);
  EXPECT_EQ(s.screenHeight, 1080u);
  EXPECT_TRUE(s.scanning);
  LONG x = 0, y = 0;
  ASSERT_TRUE(vantrel::cornerPel(s.hotCorner, s.screenWidth, s.screenHeight, &x, &y));
  EXPECT_EQ(x, 1919);
  EXPECT_EQ(y, 0);
}

}  // namespace
