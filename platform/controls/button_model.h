// The button control's state and rules, apart from any window: its kind from the BS_* style,
// the check state, the highlight a program sets (BM_SETHILITE), and the pressed look while the
// mouse button or the space bar is held on it. A click is a press released on the button.
#pragma once

#include "pm/controls.h"

namespace pmx::controls {

enum class ButtonKind { Push, CheckBox, RadioButton, ThreeState, User };

ButtonKind buttonKind(ULONG style);
// BS_AUTOCHECKBOX, BS_AUTORADIOBUTTON and BS_AUTO3STATE change their own check on a click.
bool isAutomatic(ULONG style);

class ButtonModel {
 public:
  explicit ButtonModel(ULONG style = BS_PUSHBUTTON) : style_(style) {}

  ULONG style() const { return style_; }
  void setStyle(ULONG style) { style_ = style; }
  ButtonKind kind() const { return buttonKind(style_); }
  bool isDefault() const { return (style_ & BS_DEFAULT) != 0; }

  USHORT check() const { return check_; }
  // 0, 1, or 2 for a three-state button; other values are taken as 1. The previous state.
  USHORT setCheck(USHORT check);
  bool hilite() const { return hilite_; }
  bool setHilite(bool on);  // the previous state
  // Shown pressed: the highlight, or a press that is held on the button.
  bool pressedLook() const { return hilite_ || (held_ != Held::None && over_); }

  // The mouse: a press on the button, moves while it is held, and its release. The release
  // clicks only when it comes over the button.
  void mouseDown();
  void mouseOver(bool over);
  bool mouseUp(bool over);
  // The space bar on the focused button: pressed while down, a click when let go.
  void spaceDown();
  bool spaceUp();
  // The press ends without a click (the focus went elsewhere).
  void cancelPress();
  bool isHeld() const { return held_ != Held::None; }

  // What a click does to the button's own check: a check box toggles, a three-state button
  // goes 0, 1, 2, 0, a radio button is checked. Nothing for a button that is not automatic.
  void applyClick();

 private:
  enum class Held { None, Mouse, Space };
  ULONG style_;
  USHORT check_ = 0;
  bool hilite_ = false;
  Held held_ = Held::None;
  bool over_ = false;
};

}  // namespace pmx::controls
