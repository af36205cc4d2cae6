// WinDefWindowProc: what a window does with a message its own procedure passes on.
#include <cairo.h>

#include <algorithm>

#include "core/core_state.h"
#include "core/paint.h"

using namespace pmx::core;

namespace {

// Keys a window does not handle go up its owner chain, so an owner (a frame's client, through
// the frame) sees the keys its controls pass on. A key visits each window once.
MRESULT passCharToOwner(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  Window* w = window(hwnd);
  if (!w || !window(w->owner)) return MRFROMLONG(FALSE);
  auto& chain = state().charChain;
  if (std::find(chain.begin(), chain.end(), w->owner) != chain.end()) return MRFROMLONG(FALSE);
  HWND owner = w->owner;
  chain.push_back(hwnd);
  MRESULT r = WinSendMsg(owner, WM_CHAR, mp1, mp2);
  chain.pop_back();
  return r;
}

void paintBackground(HWND hwnd) {
  RECTL rcl;
  HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &rcl);
  if (cairo_t* cr = pmx::paintContext(hps)) {
    cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);  // the system window colour
    cairo_paint(cr);
  }
  WinEndPaint(hps);
}

}  // namespace

extern "C" MRESULT APIENTRY WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CLOSE: post(NULLHANDLE, WM_QUIT, MPVOID, MPVOID); return nullptr;
    case WM_PAINT: paintBackground(hwnd); return nullptr;
    case WM_SETWINDOWPARAMS:
    case WM_QUERYWINDOWPARAMS: return defaultWindowParams(hwnd, msg, mp1);
    case WM_CHAR: return passCharToOwner(hwnd, mp1, mp2);
    default: return nullptr;
  }
}
