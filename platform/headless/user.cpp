// A user at the headless screen: mouse, keys, the close button, moving and focusing windows.
#include "headless/headless_state.h"

namespace headless {

void mouse(HWND topLevel, MouseAction action, int button, LONG x, LONG y, ULONG kcFlags) {
  runOnProgram([=] { pmx::deliverMouse(topLevel, action, button, x, y, kcFlags); });
}

void wheel(HWND topLevel, LONG x, LONG y, int notches, bool horizontal) {
  runOnProgram([=] { pmx::deliverWheel(topLevel, x, y, notches, horizontal); });
}

void click(HWND topLevel, LONG x, LONG y, int button, ULONG kcFlags) {
  runOnProgram([=] {
    pmx::deliverMouse(topLevel, MouseAction::Down, button, x, y, kcFlags);
    pmx::deliverMouse(topLevel, MouseAction::Up, button, x, y, kcFlags);
  });
}

void pressKey(USHORT virtualKey, ULONG character, UCHAR scanCode, ULONG kcFlags) {
  if (virtualKey) kcFlags |= KC_VIRTUALKEY;
  if (character) kcFlags |= KC_CHAR;
  if (scanCode) kcFlags |= KC_SCANCODE;
  runOnProgram([=] {
    pmx::deliverKey(kcFlags, scanCode, character, virtualKey, 1);
    pmx::deliverKey(kcFlags | KC_KEYUP | KC_PREVDOWN, scanCode, character, virtualKey, 1);
  });
}

void requestClose(HWND topLevel) {
  runOnProgram([=] { pmx::deliverCloseRequest(topLevel); });
}

void userPlace(HWND topLevel, LONG x, LONG y, LONG cx, LONG cy, ShowState showState) {
  runOnProgram([=] {
    auto& screens = detail::state().screens;
    if (auto it = screens.find(topLevel); it != screens.end()) {
      detail::Screen& s = it->second;
      if (showState == ShowState::Hidden) {
        s.visible = false;
      } else {
        s.visible = true;
        s.mode = showState;
        if (showState != ShowState::Minimized) {
          s.state.x = x, s.state.y = y, s.state.cx = cx, s.state.cy = cy;
        }
      }
      detail::updateScreenState(s);
    }
    pmx::deliverConfigure(topLevel, x, y, cx, cy, showState);
  });
}

void userFocus(HWND topLevel, bool focused) {
  runOnProgram([=] {
    detail::State& s = detail::state();
    if (focused) {
      s.focusedTop = topLevel;
      detail::raise(topLevel);
      for (auto& [h, w] : s.foreign) w.active = w.focused = false;
      detail::stampActivation(topLevel);
    } else if (s.focusedTop == topLevel) {
      s.focusedTop = NULLHANDLE;
    }
    pmx::deliverFocus(topLevel, focused);
  });
}

void userActivate(HWND foreign) {
  runOnProgram([=] { detail::activateForeign(foreign); });
}

void clickOutside(LONG x, LONG y, int button) {
  auto toGrab = [=](MouseAction action) {
    runOnProgram([=] {
      detail::State& s = detail::state();
      auto it = s.screens.find(s.pointerGrab);
      if (it == s.screens.end()) return;  // another program gets it
      const TopLevelState& t = it->second.state;
      pmx::deliverMouse(t.hwnd, action, button, x - t.x, y - t.y, 0);
    });
  };
  toGrab(MouseAction::Down);
  toGrab(MouseAction::Up);
}

HWND pointerGrab() { return detail::state().pointerGrab; }

void holdPointerElsewhere(bool held) {
  runOnProgram([held] { detail::state().pointerHeldElsewhere = held; });
}

pmx::GlobalInputInterest globalInputInterest() { return detail::state().globalInterest; }

void injectGlobalInput(const QMSG& msg) {
  runOnProgram([msg] {
    if (detail::state().globalFeed) pmx::deliverGlobalInput(msg);
  });
}

}  // namespace headless
