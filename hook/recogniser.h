// Recognising the hot key and the hot corner from the input the two hooks see.
//
// A pure state machine: it is handed key and pointer events with their time, and the settings
// the program published, and answers whether the program is to be called up now. It makes no
// system call, so it is tested alone with tables of steps; the exports do the input and output.
#pragma once

#include <array>
#include <cstdint>

#include "activation/hook_contract.h"

namespace vantrel {

// What the recogniser needs of the shared block, plus whether the Hot Key dialog is recording.
struct ActivationSettings {
  UCHAR hotKeyLength = 0;                        // 0 (no hot key) to HOTKEY_MAX_CODES; anything larger is ignored
  std::array<UCHAR, HOTKEY_MAX_CODES> hotKey{};  // scan codes in the order pressed
  USHORT hotCorner = HOTCORNER_NONE;
  USHORT cornerPause = 0;  // seconds
  bool hotKeyInCorner = false;
  ULONG screenWidth = 0;  // pels; a screen of 0 has no corners
  ULONG screenHeight = 0;
  bool scanning = false;  // the Hot Key dialog is open: nothing fires
};

// The settings as the program wrote them into the block.
ActivationSettings settingsFromBlock(const HookSharedBlock& block, bool scanning);

// The corner pel of a corner in the platform's coordinates (origin bottom-left, y upwards);
// false for HOTCORNER_NONE, an unknown corner or an empty screen.
bool cornerPel(USHORT corner, ULONG screenWidth, ULONG screenHeight, LONG* x, LONG* y);

// Times are the input messages' milliseconds; they may wrap around.
class Recogniser {
 public:
  // A key went down or up. `repeat` marks an auto-repeated key-down (KC_PREVDOWN). True when
  // this key-down completes the hot key.
  bool key(const ActivationSettings& s, UCHAR scanCode, bool down, bool repeat, ULONG timeMs);
  // The pointer stands at (x, y) in the platform's coordinates. True when it reached the hot
  // corner and the pause is 0.
  bool pointer(const ActivationSettings& s, LONG x, LONG y, ULONG timeMs);
  // Time has passed with no input. True when the pointer has now stayed in the hot corner for
  // the pause.
  bool tick(const ActivationSettings& s, ULONG timeMs);
  // While the pointer waits in the hot corner for its pause to pass: when it will have passed,
  // for a tick then. False when no tick is needed.
  bool wakeAt(const ActivationSettings& s, ULONG* timeMs) const;

  // Forgets every key held and the pointer's place.
  void reset() { *this = Recogniser{}; }

 private:
  bool inHotCorner(const ActivationSettings& s) const;
  bool cornerMayFire(const ActivationSettings& s) const;
  bool chordHeld(const ActivationSettings& s) const;
  void release(UCHAR scanCode);

  // Keys held down, in the order they went down. More keys than fit are counted, not kept:
  // no hot key is that long, and any of them held means the hot key is not what is held.
  static constexpr size_t kMaxHeld = 16;
  std::array<UCHAR, kMaxHeld> held_{};
  size_t heldCount_ = 0;
  size_t overflow_ = 0;
  // The hot key fired and none of its keys has been released since.
  bool chordSpent_ = false;

  bool pointerKnown_ = false;
  LONG pointerX_ = 0, pointerY_ = 0;
  ULONG arrivedMs_ = 0;      // when the pointer came to where it stands
  bool visitSpent_ = false;  // the corner fired (or was passed over) during this visit
};

}  // namespace vantrel
