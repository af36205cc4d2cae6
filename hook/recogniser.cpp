// The hot key as a chord held in order, and the hot corner as a visit that lasts the pause.
#include "recogniser.h"

#include <algorithm>

namespace vantrel {

ActivationSettings settingsFromBlock(const HookSharedBlock& block, bool scanning) {
  ActivationSettings s;
  s.hotKeyLength = block.hotKeyLength;
  std::copy(std::begin(block.hotKeyScanCodes), std::end(block.hotKeyScanCodes), s.hotKey.begin());
  s.hotCorner = block.hotCorner;
  s.cornerPause = block.cornerPause;
  s.hotKeyInCorner = block.hotKeyInCorner != 0;
  s.screenWidth = block.screenWidth;
  s.screenHeight = block.screenHeight;
  s.scanning = scanning;
  return s;
}

bool cornerPel(USHORT corner, ULONG screenWidth, ULONG screenHeight, LONG* x, LONG* y) {
  if (screenWidth == 0 || screenHeight == 0 || screenWidth > 0x7FFFFFFF || screenHeight > 0x7FFFFFFF) return false;
  const LONG right = LONG(screenWidth) - 1;
  const LONG top = LONG(screenHeight) - 1;
  switch (corner) {
    case HOTCORNER_TOPLEFT: *x = 0, *y = top; return true;
    case HOTCORNER_TOPRIGHT: *x = right, *y = top; return true;
    case HOTCORNER_BOTTOMRIGHT: *x = right, *y = 0; return true;
    case HOTCORNER_BOTTOMLEFT: *x = 0, *y = 0; return true;
    default: return false;
  }
}

bool Recogniser::key(const ActivationSettings& s, UCHAR scanCode, bool down, bool repeat, ULONG) {
  if (!down) {
    release(scanCode);
    return false;
  }
  const bool wasHeld = std::find(held_.begin(), held_.begin() + heldCount_, scanCode) != held_.begin() + heldCount_;
  if (wasHeld && repeat) return false;  // auto-repeat of a key held down
  // A fresh press of a key thought held: its release went unseen (the hook was off, say).
  if (wasHeld) release(scanCode);
  if (heldCount_ < kMaxHeld)
    held_[heldCount_++] = scanCode;
  else
    ++overflow_;
  if (chordSpent_ || s.scanning || !chordHeld(s)) return false;
  if (s.hotKeyInCorner && !inHotCorner(s)) return false;
  chordSpent_ = true;
  return true;
}

void Recogniser::release(UCHAR scanCode) {
  auto* end = held_.begin() + heldCount_;
  auto* it = std::find(held_.begin(), end, scanCode);
  if (it == end) {
    if (overflow_ > 0) --overflow_;  // one of the keys not kept, as likely as not
    return;
  }
  std::copy(it + 1, end, it);
  --heldCount_;
  // Releasing a key of the hot key lets it fire again.
  chordSpent_ = false;
}

bool Recogniser::chordHeld(const ActivationSettings& s) const {
  const size_t n = s.hotKeyLength;
  if (n == 0 || n > HOTKEY_MAX_CODES || overflow_ != 0 || heldCount_ != n) return false;
  return std::equal(held_.begin(), held_.begin() + n, s.hotKey.begin());
}

bool Recogniser::inHotCorner(const ActivationSettings& s) const {
  LONG x = 0, y = 0;
  return pointerKnown_ && cornerPel(s.hotCorner, s.screenWidth, s.screenHeight, &x, &y) && pointerX_ == x &&
         pointerY_ == y;
}

// The corner alone calls the program up unless the dialog is recording or the corner only
// enables the hot key.
bool Recogniser::cornerMayFire(const ActivationSettings& s) const { return !s.scanning && !s.hotKeyInCorner; }

bool Recogniser::pointer(const ActivationSettings& s, LONG x, LONG y, ULONG timeMs) {
  if (!pointerKnown_ || x != pointerX_ || y != pointerY_) {
    pointerKnown_ = true;
    pointerX_ = x;
    pointerY_ = y;
    arrivedMs_ = timeMs;
    visitSpent_ = false;
  }
  return tick(s, timeMs);
}

bool Recogniser::tick(const ActivationSettings& s, ULONG timeMs) {
  if (visitSpent_ || !inHotCorner(s)) return false;
  if (ULONG(timeMs - arrivedMs_) < ULONG(s.cornerPause) * 1000u) return false;
  // Once per visit: a visit that stayed while nothing could fire does not fire later either.
  visitSpent_ = true;
  return cornerMayFire(s);
}

bool Recogniser::wakeAt(const ActivationSettings& s, ULONG* timeMs) const {
  if (visitSpent_ || !inHotCorner(s) || !cornerMayFire(s) || s.cornerPause == 0) return false;
  *timeMs = arrivedMs_ + ULONG(s.cornerPause) * 1000u;
  return true;
}

}  // namespace vantrel
