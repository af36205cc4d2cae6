// What input the hook library asks the display for, from the settings it read: the keys (every
// key, one chord, or none) and the one corner.
#include "interest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using vantrel::ActivationSettings;

constexpr UCHAR kCtrl = 0x1D, kAlt = 0x38, kP = 0x19;

ActivationSettings settings(std::vector<UCHAR> keys, USHORT corner, bool keyInCorner, bool scanning, ULONG width = 1024,
                            ULONG height = 768) {
  ActivationSettings s;
  s.hotKeyLength = UCHAR(keys.size());
  for (size_t i = 0; i < keys.size() && i < s.hotKey.size(); ++i) s.hotKey[i] = keys[i];
  s.hotCorner = corner;
  s.hotKeyInCorner = keyInCorner;
  s.scanning = scanning;
  s.screenWidth = width;
  s.screenHeight = height;
  return s;
}

TEST(Interest, FollowsTheSettings) {
  struct Case {
    const char* what;
    ActivationSettings s;
    ULONG fl;
    std::vector<UCHAR> chord;
    USHORT corner;
  } cases[] = {
      {"nothing set: no key, no corner", settings({}, HOTCORNER_NONE, false, false), 0, {}, HOTCORNER_NONE},
      {"a hot key: that chord alone",
       settings({kCtrl, kAlt, kP}, HOTCORNER_NONE, false, false),
       HKI_CHORD,
       {kCtrl, kAlt, kP},
       HOTCORNER_NONE},
      {"a corner alone: no key", settings({}, HOTCORNER_BOTTOMRIGHT, false, false), 0, {}, HOTCORNER_BOTTOMRIGHT},
      {"the dialog records: every key, nothing held",
       settings({kCtrl, kP}, HOTCORNER_TOPLEFT, false, true),
       HKI_ALLKEYS,
       {},
       HOTCORNER_TOPLEFT},
      {"hot key only in the corner: every key",
       settings({kCtrl, kP}, HOTCORNER_TOPRIGHT, true, false),
       HKI_ALLKEYS,
       {},
       HOTCORNER_TOPRIGHT},
      {"hot key in corner without a corner: every key",
       settings({kCtrl, kP}, HOTCORNER_NONE, true, false),
       HKI_ALLKEYS,
       {},
       HOTCORNER_NONE},
      {"a corner of an empty screen: none", settings({}, HOTCORNER_TOPLEFT, false, false, 0, 0), 0, {}, HOTCORNER_NONE},
      {"an unknown corner: none", settings({}, 9, false, false), 0, {}, HOTCORNER_NONE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const HOOKINTEREST interest = vantrel::interestOf(c.s);
    EXPECT_EQ(interest.fl, c.fl);
    EXPECT_EQ(std::vector<UCHAR>(interest.aChord, interest.aChord + interest.cChord), c.chord);
    EXPECT_EQ(interest.usCorner, c.corner);
  }
}

// A length past what the block holds is no hot key, as the recogniser treats it.
TEST(Interest, AnImpossibleLengthIsNoHotKey) {
  ActivationSettings s = settings({kCtrl, kP}, HOTCORNER_NONE, false, false);
  s.hotKeyLength = 7;
  const HOOKINTEREST interest = vantrel::interestOf(s);
  EXPECT_EQ(interest.fl, 0u);
  EXPECT_EQ(interest.cChord, 0);
}

}  // namespace
