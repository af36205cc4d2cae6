// Focus and activation, mouse and key input from the driver, pointer and system values.
#include <algorithm>
#include <cstdlib>

#include "core/core_state.h"
#include "core/focus_on_click.h"

namespace pmx::core {
namespace {

bool isWithin(HWND hwnd, Window* ancestor) {
  for (Window* w = window(hwnd); w; w = window(w->parent))
    if (w == ancestor) return true;
  return false;
}

// Where the focus goes when a top-level window is activated: the window that had it last,
// else the frame's client, else the window itself.
HWND focusTargetOf(Window* top) {
  if (Window* f = window(top->lastFocus); f && f != top && topLevelOf(f) == top && isShowing(f)) return f->hwnd;
  if (Window* client = childWithId(top, FID_CLIENT)) return client->hwnd;
  return top->hwnd;
}

void raise(Window* top) {
  auto& list = state().topLevels;
  list.erase(std::remove(list.begin(), list.end(), top->hwnd), list.end());
  list.insert(list.begin(), top->hwnd);
}

// Windows of a CS_HITTEST class are asked (WM_HITTEST) whether the point is theirs; one that
// answers HT_TRANSPARENT (a group box over the controls it frames) lets the windows under it have it.
bool transparentAt(Window* k, LONG kx, LONG ky) {
  if (!k->cls || !(k->cls->style & CS_HITTEST)) return false;
  const HWND h = k->hwnd;
  return LONG(LONGFROMMR(WinSendMsg(h, WM_HITTEST, MPFROM2SHORT(kx, ky), MPVOID))) == HT_TRANSPARENT;
}

// The deepest visible own window under a point given in `w`'s coordinates.
Window* hitTest(Window* w, LONG x, LONG y) {
  const HWND self = w->hwnd;
  const std::vector<HWND> children = w->children;
  for (HWND h : children) {
    Window* k = window(h);
    if (!k || !(k->style & WS_VISIBLE)) continue;
    LONG kx = x - k->x, ky = y - k->y;
    if (kx >= 0 && ky >= 0 && kx < k->cx && ky < k->cy) {
      if (transparentAt(k, kx, ky)) continue;
      if (!(k = window(h))) continue;
      return hitTest(k, kx, ky);
    }
  }
  return window(self);
}

ULONG mouseMessage(MouseAction action, int button) {
  int b = std::clamp(button, 1, 3) - 1;
  switch (action) {
    case MouseAction::Move: return WM_MOUSEMOVE;
    case MouseAction::Down: return static_cast<ULONG>(WM_BUTTON1DOWN + 3 * b);
    case MouseAction::Up: return static_cast<ULONG>(WM_BUTTON1UP + 3 * b);
    case MouseAction::DoubleClick: return static_cast<ULONG>(WM_BUTTON1DBLCLK + 3 * b);
  }
  return WM_MOUSEMOVE;
}

constexpr int64_t kDoubleClickMs = 500;
constexpr LONG kDoubleClickDistance = 4;

}  // namespace

void setFocusWindow(HWND to) {
  Core& c = state();
  if (to != NULLHANDLE && !window(to)) to = NULLHANDLE;
  HWND from = c.focus;
  if (from == to) return;
  c.focus = to;
  if (Window* t = window(to))
    if (Window* top = topLevelOf(t)) top->lastFocus = to;
  if (window(from)) WinSendMsg(from, WM_SETFOCUS, MPFROMHWND(to), MPFROMSHORT(FALSE));
  if (c.focus == to && window(to)) WinSendMsg(to, WM_SETFOCUS, MPFROMHWND(from), MPFROMSHORT(TRUE));
}

void activate(HWND top, bool callDriver) {
  Core& c = state();
  Window* t = window(top);
  if (!t || !t->topLevel || t->destroying) return;
  if (t->info.kind == TopLevelKind::Menu) return;  // menus never take the activation
  raise(t);
  if (c.active != top) {
    HWND old = c.active;
    c.active = top;
    if (window(old)) WinSendMsg(old, WM_ACTIVATE, MPFROMSHORT(FALSE), MPFROMHWND(top));
    if (c.active == top && window(top)) WinSendMsg(top, WM_ACTIVATE, MPFROMSHORT(TRUE), MPFROMHWND(old));
  }
  t = window(top);
  if (t && c.active == top && !isWithin(c.focus, t)) setFocusWindow(focusTargetOf(t));
  if (callDriver && window(top)) driver().activateTopLevel(top);
}

void deactivate(HWND top) {
  Core& c = state();
  Window* t = window(top);
  if (!t) return;
  if (c.active == top) {
    c.active = NULLHANDLE;
    WinSendMsg(top, WM_ACTIVATE, MPFROMSHORT(FALSE), MPVOID);
  }
  if ((t = window(top)) && isWithin(c.focus, t)) setFocusWindow(NULLHANDLE);
}

HWND keyboardTarget() {
  Core& c = state();
  if (window(c.focus)) return c.focus;
  return window(c.active) ? c.active : NULLHANDLE;
}

void releaseActivation(HWND top) {
  Core& c = state();
  Window* t = window(top);
  if (!t) return;
  const bool wasActive = c.active == top;
  const HWND owner = t->owner;
  deactivate(top);
  if (!wasActive) return;
  // Give the activation back to the window's owner, as a desktop does when a dialog goes.
  Window* o = topLevelOf(window(owner));
  if (o && o->hwnd != top && !o->destroying && isShowing(o) && o->state != ShowState::Minimized &&
      !(o->style & WS_DISABLED))
    activate(o->hwnd, true);
}

}  // namespace pmx::core

using namespace pmx::core;

extern "C" {

BOOL APIENTRY WinFocusChange(HWND, HWND hwndSetFocus, ULONG flFocusChange) {
  if (hwndSetFocus == NULLHANDLE || hwndSetFocus == HWND_DESKTOP) {
    setFocusWindow(NULLHANDLE);
    return TRUE;
  }
  if (!isOwnHandle(hwndSetFocus)) {
    if (hwndSetFocus > HWND_BOTTOM && pmx::driver().isForeignWindow(hwndSetFocus))
      return pmx::driver().focusForeignWindow(hwndSetFocus, flFocusChange);
    return FALSE;
  }
  Window* w = window(hwndSetFocus);
  if (!w) return FALSE;
  Window* top = topLevelOf(w);
  // A hidden window is not activated (the display cannot focus it); it gets the focus alone
  // and is activated when it is shown with SWP_ACTIVATE.
  const bool activateIt = top && top->topLevel && top->info.kind != pmx::TopLevelKind::Menu &&
                          !(flFocusChange & FC_NOSETACTIVE) && isShowing(top);
  if (activateIt) {
    HWND topHwnd = top->hwnd;
    top->lastFocus = hwndSetFocus;
    activate(topHwnd, false);
    if (window(hwndSetFocus)) setFocusWindow(hwndSetFocus);
    if (window(topHwnd)) pmx::driver().activateTopLevel(topHwnd);
  } else {
    setFocusWindow(hwndSetFocus);
  }
  return TRUE;
}

BOOL APIENTRY WinSetFocus(HWND hwndDesktop, HWND hwndSetFocus) { return WinFocusChange(hwndDesktop, hwndSetFocus, 0); }

HWND APIENTRY WinQueryFocus(HWND) { return state().focus; }

BOOL APIENTRY WinSetCapture(HWND, HWND hwnd) {
  Core& c = state();
  Window* w = hwnd ? window(hwnd) : nullptr;
  if (hwnd && (!w || w->destroying)) return FALSE;
  const HWND had = c.pointerCapture;
  c.pointerCapture = hwnd;
  // The display holds the pointer for the top-level window, so that presses over other
  // programs' windows come here too. It may refuse (another client holds the pointer): the
  // capture of the program's own windows stands all the same.
  Window* top = w ? topLevelOf(w) : nullptr;
  if (top && top->topLevel) {
    pmx::driver().grabPointer(top->hwnd);
  } else if (had) {
    pmx::driver().grabPointer(NULLHANDLE);
  }
  return TRUE;
}

HWND APIENTRY WinQueryCapture(HWND) {
  Core& c = state();
  return window(c.pointerCapture) ? c.pointerCapture : NULLHANDLE;
}

HWND APIENTRY WinQueryActiveWindow(HWND) { return state().active; }

BOOL APIENTRY WinQueryPointerPos(HWND, PPOINTL pptl) {
  if (!pptl) return FALSE;
  *pptl = pmx::driver().pointerPos();
  return TRUE;
}

LONG APIENTRY WinQuerySysValue(HWND, LONG iSysValue) {
  switch (iSysValue) {
    case SV_CXSCREEN: return pmx::driver().screenSize().cx;
    case SV_CYSCREEN: return pmx::driver().screenSize().cy;
    case SV_CXICON:
    case SV_CYICON: return 40;
    case SV_DBLCLKTIME: return static_cast<LONG>(kDoubleClickMs);
    case SV_CXDBLCLK:
    case SV_CYDBLCLK: return kDoubleClickDistance;
    case SV_RAISEONLYBYACTIVATION: return pmx::driver().raiseOnlyByActivation ? 1 : 0;
    default: return 0;
  }
}

}  // extern "C"

namespace pmx {

void deliverMouse(HWND topLevel, MouseAction action, int button, LONG x, LONG y, ULONG kcFlags) {
  Core& c = state();
  Window* top = window(topLevel);
  if (!top || !top->topLevel || !(top->style & WS_VISIBLE)) return;
  const POINTL at{top->x + x, top->y + y};  // desktop coordinates
  c.lastPointer = at;
  const unsigned bit = 1u << (std::clamp(button, 1, 3) - 1);
  const bool press = action == MouseAction::Down || action == MouseAction::DoubleClick;
  Window* target = nullptr;
  Window* captured = window(c.pointerCapture);
  if (captured) {
    target = captured;  // WinSetCapture: every message, wherever the pointer is
  } else if (!press && window(c.capture)) {
    target = window(c.capture);  // the window that got the button-down keeps the mouse
  } else {
    target = hitTest(top, x, y);
  }
  if (action == MouseAction::Up) {
    c.buttonsDown &= ~bit;
    if (!c.buttonsDown) c.capture = NULLHANDLE;
  }
  if (!target || !isEnabledDeep(target)) return;
  const HWND hwnd = target->hwnd;
  Window* targetTop = topLevelOf(target);
  if (!targetTop) return;
  const POINTL origin = positionInTopLevel(target);
  // In the target's top-level coordinates, which a capture may make another window's.
  x = at.x - targetTop->x;
  y = at.y - targetTop->y;
  const LONG wx = x - origin.x, wy = y - origin.y;

  if (press) {
    int64_t now = driver().nowMs();
    // A second press soon after the first, on the same window and nearly the same spot.
    if (action == MouseAction::Down && c.lastClickWindow == hwnd && c.lastClickButton == button &&
        now - c.lastClickTime <= kDoubleClickMs && std::abs(x - c.lastClickX) <= kDoubleClickDistance &&
        std::abs(y - c.lastClickY) <= kDoubleClickDistance) {
      action = MouseAction::DoubleClick;
    }
    if (action == MouseAction::DoubleClick) {
      c.lastClickWindow = NULLHANDLE;
    } else {
      c.lastClickWindow = hwnd;
      c.lastClickButton = button;
      c.lastClickTime = now;
      c.lastClickX = x;
      c.lastClickY = y;
    }
    if (!captured) settleQueuedKeys();  // the click may move the focus; keys before it stay put
    c.capture = hwnd;
    c.buttonsDown |= bit;
    const bool menu = targetTop->info.kind == TopLevelKind::Menu;
    if (captured) {
      // The capturing window decides what a press means; the focus stays where it is.
    } else if (target->noPointerFocus) {
      // A control that a click does not focus: its window is still brought forward.
      if (!menu && c.active != topLevel) activate(topLevel, true);
    } else if (c.focus != hwnd || (!menu && c.active != topLevel)) {
      if (menu || c.active == topLevel)
        setFocusWindow(hwnd);
      else
        WinFocusChange(HWND_DESKTOP, hwnd, 0);
    }
  }
  post(hwnd, mouseMessage(action, button), MPFROM2SHORT(wx, wy), MPFROM2SHORT(HT_NORMAL, kcFlags));
}

void deliverWheel(HWND topLevel, LONG x, LONG y, int notches, bool horizontal) {
  Core& c = state();
  Window* top = window(topLevel);
  if (!top || !top->topLevel || !(top->style & WS_VISIBLE) || notches == 0) return;
  const POINTL at{top->x + x, top->y + y};
  c.lastPointer = at;
  // The window under the pointer scrolls, not the one with the focus: the user points at the
  // list they mean, and turning the wheel neither moves the focus nor activates anything. A
  // capture (a menu, a drag) keeps the pointer's messages for its window, the wheel's too.
  Window* target = window(c.pointerCapture) ? window(c.pointerCapture) : hitTest(top, x, y);
  if (!target || !isEnabledDeep(target)) return;
  const USHORT command =
      notches > 0 ? (horizontal ? SB_LINERIGHT : SB_LINEDOWN) : (horizontal ? SB_LINELEFT : SB_LINEUP);
  const ULONG msg = horizontal ? WM_HSCROLL : WM_VSCROLL;
  // A notch is a few line scrolls, each the message a scroll bar's arrow sends.
  const long lines = std::min<long>(std::abs(long(notches)), 100) * kWheelLines;
  for (long i = 0; i < lines; ++i) post(target->hwnd, msg, MPFROMSHORT(0), MPFROM2SHORT(0, command));
}

void setFocusOnClick(HWND hwnd, bool takesFocus) {
  if (Window* w = window(hwnd)) w->noPointerFocus = !takesFocus;
}

// The key is queued for whichever window has the keyboard when the program takes it (see
// keyboardTarget): a key read behind one that moves the focus (Tab, a mnemonic, a key that opens
// a dialog) reaches the window the focus went to.
void deliverKey(ULONG kcFlags, UCHAR scanCode, ULONG character, USHORT virtualKey, UCHAR repeat) {
  state().queue.push_back(makeMessage(kKeyboardTarget, WM_CHAR, MPFROMSH2CH(kcFlags, repeat, scanCode),
                                      MPFROM2SHORT(character, virtualKey)));
}

void deliverCloseRequest(HWND topLevel) {
  Window* w = window(topLevel);
  if (w && w->topLevel) post(topLevel, WM_CLOSE, MPVOID, MPVOID);
}

void deliverFocus(HWND topLevel, bool focused) {
  Window* w = window(topLevel);
  if (!w || !w->topLevel) return;
  settleQueuedKeys();  // keys typed before the display moved the keyboard go where they were typed
  if (!focused) {
    deactivate(topLevel);
    return;
  }
  if (w->style & WS_DISABLED) {
    // A window kept disabled by a modal window of its own (a message box): the modal one takes
    // the activation and the display is asked to bring it forward.
    for (HWND h : state().topLevels) {
      Window* owned = window(h);
      if (owned && owned->owner == topLevel && isShowing(owned) && !(owned->style & WS_DISABLED) &&
          owned->info.kind != TopLevelKind::Menu) {
        activate(h, true);
        return;
      }
    }
  }
  activate(topLevel, false);
}

bool isOwnWindow(HWND hwnd) { return window(hwnd) != nullptr; }

}  // namespace pmx
