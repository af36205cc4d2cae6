// What the window procedures of the controls share: their owner, their colours
// and font from presentation parameters, painting into the window's cairo
// context, and mouse positions in the painting coordinates.
#pragma once

#include <cairo.h>

#include <string>

#include "controls/paint_support.h"
#include "pm/pm.h"

namespace pmx::controls {

// WM_CONTROL to the control's owner: mp1 = MPFROM2SHORT(id, code). The owner's
// answer. The owner may do anything meanwhile, destroying the control included,
// so callers look their state up again afterwards.
MRESULT notifyOwner(HWND hwnd, USHORT code, MPARAM mp2 = MPVOID);

// The palette (`base`, the controls' own by default) with the window's
// PP_FOREGROUNDCOLOR and PP_BACKGROUNDCOLOR (its own or inherited) as text and
// background colour.
Palette paletteOf(HWND hwnd, const Palette& base = Palette{});
// Text and icons in the window's presentation font.
Graphics graphicsOf(HWND hwnd);

// A window's size.
Box windowBox(HWND hwnd);
// The whole window is painted again.
void repaint(HWND hwnd);
// The window's text.
std::string windowText(HWND hwnd);
// A mouse message's position (mp1) in painting coordinates: origin top-left, y
// downwards.
void mousePoint(HWND hwnd, MPARAM mp1, LONG* x, LONG* y);
// The window has the keyboard focus.
bool hasFocus(HWND hwnd);

// WM_PAINT done in one scope: the context is valid while the scope lives (null
// when there is nothing to paint on).
class PaintScope {
 public:
  explicit PaintScope(HWND hwnd);
  ~PaintScope();
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;
  cairo_t* cr() const { return cr_; }

 private:
  HPS hps_ = NULLHANDLE;
  cairo_t* cr_ = nullptr;
};

}  // namespace pmx::controls
