// The window side the controls share: owner notification, presentation colours
// and font, painting scope and mouse coordinates.
#include "controls/control_window.h"

#include "core/paint.h"
#include "core/pres_params.h"

namespace pmx::controls {

MRESULT notifyOwner(HWND hwnd, USHORT code, MPARAM mp2) {
  const HWND owner = WinQueryWindow(hwnd, QW_OWNER);
  if (!owner) return nullptr;
  const USHORT id = WinQueryWindowUShort(hwnd, QWS_ID);
  return WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(id, code), mp2);
}

Palette paletteOf(HWND hwnd, const Palette& base) {
  Palette p = base;
  if (auto fg = windowColour(hwnd, PP_FOREGROUNDCOLOR)) p.text = Rgb::fromRgb(*fg);
  if (auto bg = windowColour(hwnd, PP_BACKGROUNDCOLOR)) p.background = Rgb::fromRgb(*bg);
  return p;
}

Graphics graphicsOf(HWND hwnd) { return platformGraphics(windowFont(hwnd)); }

Box windowBox(HWND hwnd) {
  SWP swp{};
  WinQueryWindowPos(hwnd, &swp);
  return Box{0, 0, swp.cx, swp.cy};
}

void repaint(HWND hwnd) { WinInvalidateRect(hwnd, nullptr, FALSE); }

std::string windowText(HWND hwnd) {
  const LONG n = WinQueryWindowTextLength(hwnd);
  std::string text(static_cast<size_t>(n) + 1, '\0');
  text.resize(static_cast<size_t>(WinQueryWindowText(hwnd, n + 1, text.data())));
  return text;
}

void mousePoint(HWND hwnd, MPARAM mp1, LONG* x, LONG* y) {
  const Box box = windowBox(hwnd);
  *x = static_cast<SHORT>(SHORT1FROMMP(mp1));
  *y = box.cy - 1 - static_cast<SHORT>(SHORT2FROMMP(mp1));
}

bool hasFocus(HWND hwnd) { return WinQueryFocus(HWND_DESKTOP) == hwnd; }

PaintScope::PaintScope(HWND hwnd) {
  RECTL rcl;
  hps_ = WinBeginPaint(hwnd, NULLHANDLE, &rcl);
  cr_ = pmx::paintContext(hps_);
  if (cr_) cairo_save(cr_);
}

PaintScope::~PaintScope() {
  if (cr_) cairo_restore(cr_);
  WinEndPaint(hps_);
}

}  // namespace pmx::controls
