// The spin button's state and rules, apart from any window: a numeric value between two limits,
// the text its field shows (which typing edits before it becomes the value), spinning by steps
// and, with SPBS_FASTSPIN, faster while an arrow is held.
#pragma once

#include <string>

#include "pm/controls.h"

namespace pmx::controls {

class SpinButtonModel {
 public:
  explicit SpinButtonModel(ULONG style = SPBS_NUMERICONLY | SPBS_MASTER);

  LONG lower() const { return lower_; }
  LONG upper() const { return upper_; }
  LONG value() const { return value_; }
  // What the field shows: the value, or the digits being typed.
  const std::string& text() const { return text_; }
  // Whether the next digit typed replaces the whole text (after focus or a spin) rather than
  // being added to it.
  bool replacing() const { return replacing_; }
  bool fastSpin() const { return style_ & SPBS_FASTSPIN; }
  bool readOnly() const { return style_ & SPBS_READONLY; }

  // SPBM_SETLIMITS. A lower limit above the upper one is refused (false, nothing changes);
  // otherwise the value is brought within the new limits.
  bool setLimits(LONG upper, LONG lower);
  // SPBM_SETCURRENTVALUE. A value outside the limits is replaced by the nearest limit and the
  // result is false.
  bool setValue(LONG value);
  // SPBM_SETTEXTLIMIT: the most characters typing may enter (0: as many as the limits need).
  void setTextLimit(LONG limit) { textLimit_ = limit > 0 ? limit : 0; }
  LONG textLimit() const;
  // Moves the value by `steps` (negative: down), stopping at the limits; the typed text is
  // dropped. Returns whether the value changed.
  bool spin(LONG steps);

  // Typing. A digit (or a minus sign in front when the lower limit is negative) is added, or
  // replaces the text after a spin; other characters are refused in a numeric spin button.
  // Returns whether the text changed.
  bool type(char character);
  bool backspace();
  // The field got the focus: the next digit starts a new number.
  void beginTyping() { replacing_ = true; }
  // SPBM_QUERYVALUE's update: SPBQ_UPDATEIFVALID takes the typed number when it is within the
  // limits; SPBQ_ALWAYSUPDATE takes it brought within them (an unreadable text keeps the value);
  // SPBQ_DONOTUPDATE takes nothing. The text then shows the value again, unless nothing was
  // taken. Returns whether the text was a number within the limits.
  bool commit(USHORT how);

  // How many values one repeat moves while an arrow is held, after `repeats` repeats: one, or
  // with SPBS_FASTSPIN, doubling every ten repeats up to sixteen.
  LONG stepForRepeat(LONG repeats) const;

 private:
  void show();
  bool parse(LONG* out) const;

  ULONG style_;
  LONG lower_ = 0, upper_ = 0, value_ = 0;
  LONG textLimit_ = 0;
  std::string text_ = "0";
  bool replacing_ = true;
};

}  // namespace pmx::controls
