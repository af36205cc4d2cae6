// The spin button's window procedure: SPBM_* messages onto the model, the arrows (held down,
// they repeat, faster with SPBS_FASTSPIN), Up and Down keys, typed digits, painting, and SPBN_*
// notifications to the owner. Keys it does not use go on to the owner.
#include <algorithm>

#include "controls/control_procs.h"
#include "controls/control_text.h"
#include "controls/control_window.h"
#include "controls/instance_table.h"
#include "controls/spin_paint.h"

namespace pmx::controls {

namespace {

constexpr ULONG kRepeatTimer = 0x7f01;  // private to the spin button window
constexpr ULONG kFirstRepeatMs = 400;
constexpr ULONG kRepeatMs = 60;

struct SpinWindow {
  explicit SpinWindow(ULONG style) : model(style), style(style) {}
  SpinButtonModel model;
  ULONG style;
  SpinArrow held = SpinArrow::None;
  LONG repeats = 0;
};

InstanceTable<SpinWindow>& spinButtons() {
  static InstanceTable<SpinWindow> table;
  return table;
}

SpinWindow& stateOf(HWND hwnd) { return spinButtons().of(hwnd); }

SpinLayout layoutOf(HWND hwnd, const SpinWindow& state) {
  const Box box = windowBox(hwnd);
  return layoutSpinButton(box.cx, box.cy, state.style & SPBS_MASTER);
}

void paint(HWND hwnd) {
  PaintScope scope(hwnd);
  if (!scope.cr()) return;
  SpinWindow& state = stateOf(hwnd);
  SpinLook look;
  look.palette = paletteOf(hwnd);
  look.focused = hasFocus(hwnd);
  look.enabled = WinIsWindowEnabled(hwnd);
  look.pressed = state.held;
  look.justify = state.style & SPBS_JUSTCENTER;
  look.border = !(state.style & SPBS_NOBORDER);
  paintSpinButton(scope.cr(), state.model, layoutOf(hwnd, state), graphicsOf(hwnd), look);
}

// One spin by `steps` (negative: down), with the arrow's notification and, when the value
// moved, SPBN_CHANGE.
void spin(HWND hwnd, LONG steps, bool notifyArrow) {
  SpinWindow& state = stateOf(hwnd);
  if (notifyArrow) notifyOwner(hwnd, steps > 0 ? SPBN_UPARROW : SPBN_DOWNARROW, MPFROMHWND(hwnd));
  const bool moved = state.model.spin(steps);
  repaint(hwnd);
  if (moved) notifyOwner(hwnd, SPBN_CHANGE, MPFROMHWND(hwnd));
}

void stopRepeat(HWND hwnd) {
  SpinWindow& state = stateOf(hwnd);
  if (state.held == SpinArrow::None) return;
  WinStopTimer(0, hwnd, kRepeatTimer);
  state.held = SpinArrow::None;
  state.repeats = 0;
  repaint(hwnd);
  notifyOwner(hwnd, SPBN_ENDSPIN, MPFROMHWND(hwnd));
}

void buttonDown(HWND hwnd, MPARAM mp1) {
  if (!hasFocus(hwnd)) WinSetFocus(HWND_DESKTOP, hwnd);
  SpinWindow& state = stateOf(hwnd);
  LONG x = 0, y = 0;
  mousePoint(hwnd, mp1, &x, &y);
  const SpinLayout L = layoutOf(hwnd, state);
  SpinArrow arrow = SpinArrow::None;
  if (L.up.contains(x, y))
    arrow = SpinArrow::Up;
  else if (L.down.contains(x, y))
    arrow = SpinArrow::Down;
  if (arrow == SpinArrow::None) return;
  state.model.commit(SPBQ_ALWAYSUPDATE);  // a typed number is where the spin starts from
  state.held = arrow;
  state.repeats = 0;
  spin(hwnd, arrow == SpinArrow::Up ? 1 : -1, true);
  WinStartTimer(0, hwnd, kRepeatTimer, kFirstRepeatMs);
}

void repeat(HWND hwnd) {
  SpinWindow& state = stateOf(hwnd);
  if (state.held == SpinArrow::None) {
    WinStopTimer(0, hwnd, kRepeatTimer);
    return;
  }
  if (state.repeats == 0) WinStartTimer(0, hwnd, kRepeatTimer, kRepeatMs);
  const LONG step = state.model.stepForRepeat(state.repeats++);
  spin(hwnd, state.held == SpinArrow::Up ? step : -step, true);
}

MRESULT key(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  SpinWindow& state = stateOf(hwnd);
  const USHORT flags = SHORT1FROMMP(mp1);
  const USHORT vk = (flags & KC_VIRTUALKEY) ? SHORT2FROMMP(mp2) : 0;
  if (!(flags & (KC_KEYUP | KC_ALT | KC_CTRL))) {
    if (vk == VK_UP || vk == VK_DOWN) {
      state.model.commit(SPBQ_ALWAYSUPDATE);
      spin(hwnd, vk == VK_UP ? 1 : -1, true);
      return MRFROMLONG(TRUE);
    }
    bool changed = false, used = false;
    if (vk == VK_BACKSPACE) {
      changed = state.model.backspace();
      used = true;
    } else if ((flags & KC_CHAR) && !vk) {
      const USHORT character = SHORT1FROMMP(mp2);
      if (character >= 0x20 && character < 0x7f) {
        changed = state.model.type(static_cast<char>(character));
        used = true;
      }
    }
    if (changed) {
      repaint(hwnd);
      notifyOwner(hwnd, SPBN_CHANGE, MPFROMHWND(hwnd));
    }
    if (used) return MRFROMLONG(TRUE);
  }
  return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
}

MRESULT queryValue(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  SpinButtonModel& model = stateOf(hwnd).model;
  const USHORT cch = SHORT1FROMMP(mp2);
  const USHORT how = SHORT2FROMMP(mp2);
  const std::string before = model.text();
  const bool valid = model.commit(how);
  if (model.text() != before) repaint(hwnd);
  if (void* buffer = PVOIDFROMMP(mp1)) {
    if (cch == 0)
      *static_cast<LONG*>(buffer) = model.value();
    else
      copyBounded(model.text(), cch, static_cast<char*>(buffer));
  }
  return MRFROMLONG(valid);
}

}  // namespace

MRESULT EXPENTRY spinButtonWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CREATE: stateOf(hwnd); return MRFROMLONG(FALSE);
    case WM_DESTROY:
      WinStopTimer(0, hwnd, kRepeatTimer);
      spinButtons().take(hwnd);
      return MRFROMLONG(0);
    case WM_PAINT: paint(hwnd); return MRFROMLONG(0);
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK:  // a quick second click on an arrow spins again
      buttonDown(hwnd, mp1);
      return MRFROMLONG(TRUE);
    case WM_BUTTON1UP: stopRepeat(hwnd); return MRFROMLONG(TRUE);
    case WM_TIMER:
      if (SHORT1FROMMP(mp1) == kRepeatTimer) {
        repeat(hwnd);
        return MRFROMLONG(0);
      }
      break;
    case WM_CHAR: return key(hwnd, mp1, mp2);
    case WM_SETFOCUS: {
      SpinWindow& state = stateOf(hwnd);
      if (SHORT1FROMMP(mp2)) {
        state.model.beginTyping();
      } else {
        stopRepeat(hwnd);
        // Leaving the field settles what was typed: within the limits, or the value as it was.
        const std::string before = state.model.text();
        state.model.commit(SPBQ_ALWAYSUPDATE);
        if (state.model.text() != before) notifyOwner(hwnd, SPBN_CHANGE, MPFROMHWND(hwnd));
      }
      repaint(hwnd);
      notifyOwner(hwnd, SHORT1FROMMP(mp2) ? SPBN_SETFOCUS : SPBN_KILLFOCUS, MPFROMHWND(hwnd));
      return MRFROMLONG(0);
    }
    case WM_ENABLE:
    case WM_PRESPARAMCHANGED: repaint(hwnd); return MRFROMLONG(0);
    case WM_QUERYDLGCODE: return MRFROMLONG(DLGC_WANTARROWS);

    case SPBM_SETLIMITS:
    case SPBM_OVERRIDESETLIMITS: {
      const bool done = stateOf(hwnd).model.setLimits(LONGFROMMP(mp1), LONGFROMMP(mp2));
      repaint(hwnd);
      return MRFROMLONG(done);
    }
    case SPBM_QUERYLIMITS: {
      const SpinButtonModel& model = stateOf(hwnd).model;
      if (auto* upper = static_cast<LONG*>(PVOIDFROMMP(mp1))) *upper = model.upper();
      if (auto* lower = static_cast<LONG*>(PVOIDFROMMP(mp2))) *lower = model.lower();
      return MRFROMLONG(TRUE);
    }
    case SPBM_SETCURRENTVALUE: {
      const bool done = stateOf(hwnd).model.setValue(LONGFROMMP(mp1));
      repaint(hwnd);
      return MRFROMLONG(done);
    }
    case SPBM_QUERYVALUE: return queryValue(hwnd, mp1, mp2);
    case SPBM_SPINUP:
    case SPBM_SPINDOWN: {
      const LONG steps = std::max<LONG>(1, LONGFROMMP(mp1));
      stateOf(hwnd).model.commit(SPBQ_ALWAYSUPDATE);
      spin(hwnd, msg == SPBM_SPINUP ? steps : -steps, false);
      return MRFROMLONG(TRUE);
    }
    case SPBM_SETTEXTLIMIT: stateOf(hwnd).model.setTextLimit(LONGFROMMP(mp1)); return MRFROMLONG(TRUE);
    default: break;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace pmx::controls
