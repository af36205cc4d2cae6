// Button state: kind, check, highlight and the press that becomes a click.
#include "controls/button_model.h"

namespace pmx::controls {

ButtonKind buttonKind(ULONG style) {
  switch (style & BS_PRIMARYSTYLES) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX: return ButtonKind::CheckBox;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return ButtonKind::RadioButton;
    case BS_3STATE:
    case BS_AUTO3STATE: return ButtonKind::ThreeState;
    case BS_USERBUTTON: return ButtonKind::User;
    default: return ButtonKind::Push;
  }
}

bool isAutomatic(ULONG style) {
  const ULONG primary = style & BS_PRIMARYSTYLES;
  return primary == BS_AUTOCHECKBOX || primary == BS_AUTORADIOBUTTON || primary == BS_AUTO3STATE;
}

USHORT ButtonModel::setCheck(USHORT check) {
  const USHORT previous = check_;
  if (kind() == ButtonKind::Push || kind() == ButtonKind::User) return previous;
  check_ = check == 0 ? 0 : (check == 2 && kind() == ButtonKind::ThreeState) ? 2 : 1;
  return previous;
}

bool ButtonModel::setHilite(bool on) {
  const bool previous = hilite_;
  hilite_ = on;
  return previous;
}

void ButtonModel::mouseDown() {
  if (held_ == Held::Space) return;
  held_ = Held::Mouse;
  over_ = true;
}

void ButtonModel::mouseOver(bool over) {
  if (held_ == Held::Mouse) over_ = over;
}

bool ButtonModel::mouseUp(bool over) {
  if (held_ != Held::Mouse) return false;
  held_ = Held::None;
  over_ = false;
  return over;
}

void ButtonModel::spaceDown() {
  if (held_ != Held::None) return;
  held_ = Held::Space;
  over_ = true;
}

bool ButtonModel::spaceUp() {
  if (held_ != Held::Space) return false;
  held_ = Held::None;
  over_ = false;
  return true;
}

void ButtonModel::cancelPress() {
  held_ = Held::None;
  over_ = false;
}

void ButtonModel::applyClick() {
  if (!isAutomatic(style_)) return;
  switch (kind()) {
    case ButtonKind::CheckBox: check_ = check_ ? 0 : 1; break;
    case ButtonKind::ThreeState: check_ = static_cast<USHORT>((check_ + 1) % 3); break;
    case ButtonKind::RadioButton: check_ = 1; break;
    default: break;
  }
}

}  // namespace pmx::controls
