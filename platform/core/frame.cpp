// Frames: WinCreateStdWindow, the frame window procedure, and the client's place in the frame.
#include <algorithm>

#include "core/core_state.h"
#include "pm/resources.h"

namespace pmx::core {
namespace {

bool inCharChain(HWND hwnd) {
  const auto& chain = state().charChain;
  return std::find(chain.begin(), chain.end(), hwnd) != chain.end();
}

// Keys that a frame's children pass up their owner chain reach the frame; the frame hands
// them to its client, unless the client (or the frame itself) already had this key.
MRESULT frameChar(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  Window* client = childWithId(window(hwnd), FID_CLIENT);
  if (client && !inCharChain(client->hwnd) && !inCharChain(hwnd)) {
    HWND target = client->hwnd;
    state().charChain.push_back(hwnd);
    MRESULT r = WinSendMsg(target, WM_CHAR, mp1, mp2);
    state().charChain.pop_back();
    return r;
  }
  return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
}

}  // namespace

MRESULT EXPENTRY frameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CLOSE:
    case WM_COMMAND:
    case WM_CONTROL:
      // The frame's client is where the program handles what reaches the frame.
      if (Window* client = childWithId(window(hwnd), FID_CLIENT)) return WinSendMsg(client->hwnd, msg, mp1, mp2);
      return msg == WM_CLOSE ? WinDefWindowProc(hwnd, msg, mp1, mp2) : nullptr;
    case WM_ACTIVATE: return nullptr;
    case WM_QUERYICON:
      if (Window* w = window(hwnd)) return MRFROMLONG(w->icon);
      return nullptr;
    case WM_CHAR: return frameChar(hwnd, mp1, mp2);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

void registerFrameClass() { WinRegisterClass(state().hab, WC_FRAME, frameProc, CS_FRAME, 0); }

void layoutFrame(HWND frame) {
  Window* f = window(frame);
  Window* client = childWithId(f, FID_CLIENT);
  if (!client) return;
  LONG l, r, t, b;
  extentsOf(f, &l, &r, &t, &b);
  setWindowPos(client->hwnd, HWND_TOP, l, b, std::max<LONG>(0, f->cx - l - r), std::max<LONG>(0, f->cy - t - b),
               SWP_SIZE | SWP_MOVE);
}

}  // namespace pmx::core

using namespace pmx::core;

extern "C" HWND APIENTRY WinCreateStdWindow(HWND hwndParent, ULONG flStyle, PULONG pflCreateFlags, PCSZ pszClientClass,
                                            PCSZ pszTitle, ULONG styleClient, HMODULE hmod, ULONG idResources,
                                            PHWND phwndClient) {
  if (phwndClient) *phwndClient = NULLHANDLE;
  ULONG fcf = pflCreateFlags ? *pflCreateFlags : 0;
  FRAMECDATA fcd{};
  fcd.cb = sizeof(fcd);
  fcd.flCreateFlags = fcf;
  fcd.hmodResources = static_cast<USHORT>(hmod);
  fcd.idResources = static_cast<USHORT>(idResources);
  LONG x = 0, y = 0, cx = 0, cy = 0;
  if (fcf & FCF_SHELLPOSITION) {
    SIZEL screen = pmx::driver().screenSize();
    cx = screen.cx / 2;
    cy = screen.cy / 2;
    x = screen.cx / 8;
    y = screen.cy - cy - screen.cy / 8;
  }
  HWND frame = WinCreateWindow(hwndParent, WC_FRAME, pszTitle, flStyle & ~WS_VISIBLE, x, y, cx, cy, NULLHANDLE,
                               HWND_TOP, idResources, &fcd, nullptr);
  if (!frame) return NULLHANDLE;
  if (fcf & FCF_ICON) {
    HPOINTER icon = WinLoadPointer(HWND_DESKTOP, hmod, idResources);
    if (Window* f = window(frame); f && icon) {
      f->icon = icon;
      f->ownsIcon = true;
      if (f->topLevel) pmx::driver().setIcon(frame, icon);
    }
  }
  if (pszClientClass && *pszClientClass) {
    Window* f = window(frame);
    LONG l, r, t, b;
    extentsOf(f, &l, &r, &t, &b);
    HWND client =
        WinCreateWindow(frame, pszClientClass, nullptr, styleClient | WS_VISIBLE, l, b, std::max<LONG>(0, cx - l - r),
                        std::max<LONG>(0, cy - t - b), frame, HWND_BOTTOM, FID_CLIENT, nullptr, nullptr);
    if (!client) {
      WinDestroyWindow(frame);
      return NULLHANDLE;
    }
    if (phwndClient) *phwndClient = client;
  }
  if ((flStyle & WS_VISIBLE) && window(frame)) setWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_SHOW);
  return window(frame) ? frame : NULLHANDLE;
}
