// The button control's window procedure: mouse and space-bar presses, clicks and what they
// tell the owner (WM_COMMAND from a push button, WM_CONTROL BN_CLICKED / BN_DBLCLICKED from the
// others), radio groups, and the BM_* messages.
#include "controls/button_paint.h"
#include "controls/control_procs.h"
#include "controls/control_window.h"
#include "controls/instance_table.h"
#include "core/dialog_groups.h"
#include "core/focus_on_click.h"

namespace pmx::controls {

namespace {

struct ButtonWindow {
  ButtonModel model;
  bool doubleClick = false;  // the press under way began as a double click
};

InstanceTable<ButtonWindow>& buttons() {
  static InstanceTable<ButtonWindow> table;
  return table;
}

ButtonWindow* buttonOf(HWND hwnd) {
  ButtonWindow* b = buttons().find(hwnd);
  if (b) b->model.setStyle(WinQueryWindowULong(hwnd, QWL_STYLE));
  return b;
}

bool isAutoRadio(HWND hwnd) {
  return buttons().find(hwnd) && (WinQueryWindowULong(hwnd, QWL_STYLE) & BS_PRIMARYSTYLES) == BS_AUTORADIOBUTTON;
}

bool isRadio(HWND hwnd) {
  return buttons().find(hwnd) && buttonKind(WinQueryWindowULong(hwnd, QWL_STYLE)) == ButtonKind::RadioButton;
}

// A click: the button's own check (a radio button unchecks the others of its group), then the
// owner is told. The owner may destroy the button; nothing touches it afterwards.
void click(HWND hwnd, bool doubleClick) {
  ButtonWindow* b = buttonOf(hwnd);
  if (!b) return;
  const ULONG style = b->model.style();
  if ((style & BS_PRIMARYSTYLES) == BS_AUTORADIOBUTTON) {
    for (HWND other : core::groupOf(hwnd))
      if (other != hwnd && isAutoRadio(other)) WinSendMsg(other, BM_SETCHECK, MPFROMSHORT(0), MPVOID);
    if ((b = buttonOf(hwnd))) b->model.setCheck(1);
  } else {
    b->model.applyClick();
  }
  repaint(hwnd);
  const USHORT id = WinQueryWindowUShort(hwnd, QWS_ID);
  const HWND owner = WinQueryWindow(hwnd, QW_OWNER);
  switch (buttonKind(style)) {
    case ButtonKind::Push:
    case ButtonKind::User:
      if (style & BS_SYSCOMMAND)
        WinPostMsg(owner, WM_SYSCOMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
      else if (style & BS_HELP)
        WinPostMsg(owner, WM_HELP, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
      else
        WinPostMsg(owner, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
      break;
    default: notifyOwner(hwnd, doubleClick ? BN_DBLCLICKED : BN_CLICKED); break;
  }
}

MRESULT queryCheckIndex(HWND hwnd) {
  LONG index = 0;
  for (HWND h : core::groupOf(hwnd)) {
    if (!isRadio(h)) continue;
    if (buttons().find(h)->model.check()) return MRFROMLONG(index);
    ++index;
  }
  return MRFROMLONG(-1);
}

ULONG dialogCode(ULONG style) {
  ULONG code = DLGC_BUTTON;
  switch (buttonKind(style)) {
    case ButtonKind::Push: code |= DLGC_PUSHBUTTON | ((style & BS_DEFAULT) ? DLGC_DEFAULT : 0); break;
    case ButtonKind::RadioButton: code |= DLGC_RADIOBUTTON; break;
    case ButtonKind::CheckBox:
    case ButtonKind::ThreeState: code |= DLGC_CHECKBOX; break;
    default: break;
  }
  return code;
}

bool pointerInside(HWND hwnd, MPARAM mp1) {
  LONG x, y;
  mousePoint(hwnd, mp1, &x, &y);
  return windowBox(hwnd).contains(x, y);
}

MRESULT mouseDown(HWND hwnd, MPARAM mp1, MPARAM mp2, bool doubleClick) {
  ButtonWindow* b = buttonOf(hwnd);
  if (!b || !WinIsWindowEnabled(hwnd)) return WinDefWindowProc(hwnd, WM_BUTTON1DOWN, mp1, mp2);
  if (!(b->model.style() & BS_NOPOINTERFOCUS)) WinSetFocus(HWND_DESKTOP, hwnd);
  if ((b = buttonOf(hwnd))) {
    b->model.mouseDown();
    b->doubleClick = doubleClick;
    repaint(hwnd);
  }
  return MRFROMLONG(TRUE);
}

MRESULT keyChar(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  ButtonWindow* b = buttonOf(hwnd);
  const USHORT flags = SHORT1FROMMP(mp1);
  const bool space = (flags & KC_VIRTUALKEY) && SHORT2FROMMP(mp2) == VK_SPACE && !(flags & (KC_ALT | KC_CTRL));
  if (!b || !space || !WinIsWindowEnabled(hwnd)) return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
  if (flags & KC_KEYUP) {
    if (!b->model.spaceUp()) return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
    repaint(hwnd);
    click(hwnd, false);
  } else {
    b->model.spaceDown();
    repaint(hwnd);
  }
  return MRFROMLONG(TRUE);
}

}  // namespace

MRESULT EXPENTRY buttonWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CREATE: {
      const auto* cs = static_cast<const CREATESTRUCT*>(mp2);
      const ULONG style = cs ? cs->flStyle : BS_PUSHBUTTON;
      buttons().create(hwnd).model.setStyle(style);
      setFocusOnClick(hwnd, !(style & BS_NOPOINTERFOCUS));
      return MRFROMLONG(FALSE);
    }
    case WM_DESTROY: buttons().take(hwnd); return nullptr;
    case WM_PAINT: {
      ButtonWindow* b = buttonOf(hwnd);
      PaintScope scope(hwnd);
      if (b && scope.cr())
        paintButton(scope.cr(), b->model, windowText(hwnd), windowBox(hwnd), paletteOf(hwnd), graphicsOf(hwnd),
                    ButtonLook{hasFocus(hwnd), WinIsWindowEnabled(hwnd) != FALSE});
      return nullptr;
    }
    case WM_SETWINDOWPARAMS: {
      MRESULT r = WinDefWindowProc(hwnd, msg, mp1, mp2);
      repaint(hwnd);
      return r;
    }
    case WM_ENABLE:
    case WM_PRESPARAMCHANGED: repaint(hwnd); return nullptr;
    case WM_SETFOCUS:
      if (!SHORT1FROMMP(mp2))
        if (ButtonWindow* b = buttonOf(hwnd)) b->model.cancelPress();
      repaint(hwnd);
      return nullptr;
    case WM_BUTTON1DOWN: return mouseDown(hwnd, mp1, mp2, false);
    case WM_BUTTON1DBLCLK: return mouseDown(hwnd, mp1, mp2, true);
    case WM_MOUSEMOVE:
      if (ButtonWindow* b = buttonOf(hwnd); b && b->model.isHeld()) {
        const bool was = b->model.pressedLook();
        b->model.mouseOver(pointerInside(hwnd, mp1));
        if (was != b->model.pressedLook()) repaint(hwnd);
        return MRFROMLONG(TRUE);
      }
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_BUTTON1UP:
      if (ButtonWindow* b = buttonOf(hwnd); b && b->model.isHeld()) {
        const bool clicked = b->model.mouseUp(pointerInside(hwnd, mp1));
        repaint(hwnd);
        if (clicked) click(hwnd, b->doubleClick);
        return MRFROMLONG(TRUE);
      }
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_CHAR: return keyChar(hwnd, mp1, mp2);
    case BM_CLICK: click(hwnd, false); return nullptr;
    case BM_QUERYCHECK: {
      ButtonWindow* b = buttonOf(hwnd);
      return MRFROMSHORT(b ? b->model.check() : 0);
    }
    case BM_SETCHECK: {
      ButtonWindow* b = buttonOf(hwnd);
      if (!b) return nullptr;
      const USHORT previous = b->model.setCheck(SHORT1FROMMP(mp1));
      if (previous != b->model.check()) repaint(hwnd);
      return MRFROMSHORT(previous);
    }
    case BM_QUERYCHECKINDEX: return queryCheckIndex(hwnd);
    case BM_QUERYHILITE: {
      ButtonWindow* b = buttonOf(hwnd);
      return MRFROMLONG(b && b->model.hilite());
    }
    case BM_SETHILITE: {
      ButtonWindow* b = buttonOf(hwnd);
      if (!b) return nullptr;
      const bool previous = b->model.setHilite(SHORT1FROMMP(mp1) != 0);
      repaint(hwnd);
      return MRFROMLONG(previous);
    }
    case BM_SETDEFAULT: {
      const ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
      WinSetWindowULong(hwnd, QWL_STYLE, SHORT1FROMMP(mp1) ? (style | BS_DEFAULT) : (style & ~BS_DEFAULT));
      repaint(hwnd);
      return MRFROMLONG(TRUE);
    }
    case WM_QUERYDLGCODE: return MRFROMLONG(dialogCode(WinQueryWindowULong(hwnd, QWL_STYLE)));
    case WM_MATCHMNEMONIC: return MRFROMLONG(matchesMnemonic(windowText(hwnd), LONGFROMMP(mp1)));
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace pmx::controls
