// What input the settings need.
#include "interest.h"

#include <algorithm>

namespace vantrel {

HOOKINTEREST interestOf(const ActivationSettings& s) {
  HOOKINTEREST interest{};
  LONG x = 0, y = 0;
  const bool corner = cornerPel(s.hotCorner, s.screenWidth, s.screenHeight, &x, &y);
  interest.usCorner = corner ? s.hotCorner : HOTCORNER_NONE;
  const bool hotKey = s.hotKeyLength > 0 && s.hotKeyLength <= HOTKEY_MAX_CODES;
  if (s.scanning || (hotKey && s.hotKeyInCorner)) {
    interest.fl = HKI_ALLKEYS;
  } else if (hotKey) {
    interest.fl = HKI_CHORD;
    interest.cChord = s.hotKeyLength;
    std::copy(s.hotKey.begin(), s.hotKey.begin() + s.hotKeyLength, interest.aChord);
  }
  return interest;
}

}  // namespace vantrel
