// Placement of windows: position, size, z-order, visibility and the minimised/maximised state,
// with WM_SIZE, WM_MOVE and WM_SHOW; reports of the display about top-level windows.
#include <algorithm>
#include <cstring>

#include "core/core_state.h"

namespace pmx::core {
namespace {

struct Rect {
  LONG x, y, cx, cy;
};

std::vector<HWND>* siblings(Window* w) {
  Core& c = state();
  if (w->parent == HWND_DESKTOP) return &c.topLevels;
  if (w->parent == HWND_OBJECT) return &c.objectWindows;
  Window* p = window(w->parent);
  return p ? &p->children : nullptr;
}

// Moves a window within its siblings; false if `behind` names no sibling.
bool reorder(Window* w, HWND behind) {
  std::vector<HWND>* list = siblings(w);
  if (!list) return false;
  if (behind != HWND_TOP && behind != HWND_BOTTOM) {
    if (behind == w->hwnd || std::find(list->begin(), list->end(), behind) == list->end()) return false;
  }
  list->erase(std::remove(list->begin(), list->end(), w->hwnd), list->end());
  if (behind == HWND_TOP) {
    list->insert(list->begin(), w->hwnd);
  } else if (behind == HWND_BOTTOM) {
    list->push_back(w->hwnd);
  } else {
    list->insert(std::find(list->begin(), list->end(), behind) + 1, w->hwnd);
  }
  return true;
}

// A top-level window that can be lost no more: at least its decoration plus a minimum client
// area, and its title bar (or, without decoration, a strip as high) on the screen with some
// width of it, so the user can see it and drag it back. A place from a damaged settings file
// (an empty one gives 0 by 0) would otherwise leave the program invisible for good.
Rect keepReachable(Window* w, Rect r) {
  constexpr LONG kGripWidth = 64, kGripHeight = 16;
  LONG left, right, top, bottom;
  extentsOf(w, &left, &right, &top, &bottom);
  r.cx = std::max(r.cx, left + right + kMinTopLevelClientCx);
  r.cy = std::max(r.cy, top + bottom + kMinTopLevelClientCy);
  const SIZEL screen = driver().screenSize();
  if (screen.cx <= 0 || screen.cy <= 0) return r;
  r.cx = std::min(r.cx, screen.cx);
  r.cy = std::min(r.cy, screen.cy);
  const LONG gripCx = std::min({r.cx, kGripWidth, screen.cx});
  const LONG gripCy = std::min({r.cy, std::max(top, kGripHeight), screen.cy});
  // Bottom-left origin: the top edge at most at the screen's top, and at least the grip's
  // height above its bottom; a grip's width of it between the left and right edges.
  r.x = std::max(gripCx - r.cx, std::min(r.x, screen.cx - gripCx));
  r.y = std::max(gripCy - r.cy, std::min(r.y, screen.cy - r.cy));
  return r;
}

// A frame shown at a place of its own (a saved place, say) is kept from under the panels: it is
// no larger than the work area, and on each side where a panel takes part of the screen its edge
// stays inside the work area. On a side without a panel it may still reach past the screen's edge,
// as keepReachable allows.
Rect keepInWorkArea(Rect r) {
  const SIZEL screen = driver().screenSize();
  RECTL area = driver().workArea();
  // A work area that is empty or leaves the screen is not believed.
  if (area.xLeft < 0 || area.yBottom < 0 || area.xRight > screen.cx || area.yTop > screen.cy ||
      area.xRight - area.xLeft <= 0 || area.yTop - area.yBottom <= 0)
    return r;
  r.cx = std::min(r.cx, area.xRight - area.xLeft);
  r.cy = std::min(r.cy, area.yTop - area.yBottom);
  if (area.xRight < screen.cx) r.x = std::min(r.x, area.xRight - r.cx);
  if (area.xLeft > 0) r.x = std::max(r.x, area.xLeft);
  if (area.yTop < screen.cy) r.y = std::min(r.y, area.yTop - r.cy);
  if (area.yBottom > 0) r.y = std::max(r.y, area.yBottom);
  return r;
}

// The minimised/maximised/restored state of a top-level window and the rectangle it ends with.
Rect applyState(Window* w, Rect r, ULONG fl, LONG x, LONG y, LONG cx, LONG cy) {
  ShowState old = w->state;
  auto saveRestore = [w](const Rect& n) {
    w->restoreX = n.x;
    w->restoreY = n.y;
    w->restoreCx = n.cx;
    w->restoreCy = n.cy;
  };
  if (fl & SWP_MINIMIZE) {
    if (old == ShowState::Normal) saveRestore(r);
    if (old != ShowState::Minimized) w->maximizedBeforeMinimize = old == ShowState::Maximized;
    w->state = ShowState::Minimized;
  } else if (fl & SWP_MAXIMIZE) {
    if (old == ShowState::Normal) saveRestore(r);
    w->state = ShowState::Maximized;
    SIZEL screen = driver().screenSize();
    r = Rect{0, 0, screen.cx, screen.cy};
  } else if (fl & SWP_RESTORE) {
    if (old == ShowState::Minimized && w->maximizedBeforeMinimize) {
      w->state = ShowState::Maximized;
    } else if (old != ShowState::Normal) {
      w->state = ShowState::Normal;
      if (old == ShowState::Maximized) {
        r = Rect{w->restoreX, w->restoreY, w->restoreCx, w->restoreCy};
        if (fl & SWP_MOVE) r.x = x, r.y = y;
        if (fl & SWP_SIZE) r.cx = std::max<LONG>(0, cx), r.cy = std::max<LONG>(0, cy);
      }
      saveRestore(r);
    }
  } else if (old == ShowState::Normal) {
    saveRestore(r);
  }
  return r;
}

}  // namespace

BOOL setWindowPos(HWND hwnd, HWND insertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl) {
  Window* w = window(hwnd);
  if (!w) return FALSE;
  const Rect old{w->x, w->y, w->cx, w->cy};
  const bool wasVisible = (w->style & WS_VISIBLE) != 0;
  const ShowState oldState = w->state;

  Rect r = old;
  if (fl & SWP_MOVE) r.x = x, r.y = y;
  if (fl & SWP_SIZE) r.cx = std::max<LONG>(0, cx), r.cy = std::max<LONG>(0, cy);
  if (w->topLevel) {
    if (w->isFrame && (fl & (SWP_MOVE | SWP_SIZE))) r = keepReachable(w, r);
    if (w->isFrame && !wasVisible && (fl & SWP_SHOW) && (fl & (SWP_MOVE | SWP_SIZE)) &&
        !(fl & (SWP_MINIMIZE | SWP_MAXIMIZE)))
      r = keepInWorkArea(r);
    r = applyState(w, r, fl, x, y, cx, cy);
    // A top-level window never outgrows the screen: a size from a damaged settings file would
    // otherwise cost a painting surface of gigabytes and hold the program up for seconds.
    const SIZEL screen = driver().screenSize();
    r.cx = std::min(r.cx, screen.cx);
    r.cy = std::min(r.cy, screen.cy);
  }

  w->x = r.x;
  w->y = r.y;
  w->cx = r.cx;
  w->cy = r.cy;
  bool zChanged = (fl & SWP_ZORDER) && reorder(w, insertBehind);
  bool shown = (fl & SWP_SHOW) && !wasVisible;
  bool hidden = (fl & SWP_HIDE) && wasVisible && !shown;
  if (shown) w->style |= WS_VISIBLE;
  if (hidden) w->style &= ~WS_VISIBLE;
  const bool sized = r.cx != old.cx || r.cy != old.cy;
  const bool moved = r.x != old.x || r.y != old.y;
  const bool minimizedNow = w->topLevel && w->state == ShowState::Minimized && oldState != ShowState::Minimized;

  if (sized || moved || shown || hidden || zChanged || w->state != oldState) {
    if (w->topLevel) {
      invalidateTopLevel(w);
    } else if (Window* top = topLevelOf(w)) {
      invalidateTopLevel(top);
    }
  }

  // Messages: the window's own WM_SIZE first, then a frame places its client, then WM_MOVE
  // and WM_SHOW. Any of them may destroy the window.
  if (sized) {
    WinSendMsg(hwnd, WM_SIZE, MPFROM2SHORT(old.cx, old.cy), MPFROM2SHORT(r.cx, r.cy));
    if (Window* again = window(hwnd); again && again->isFrame) layoutFrame(hwnd);
  }
  if (moved && window(hwnd)) WinSendMsg(hwnd, WM_MOVE, MPVOID, MPVOID);
  if ((shown || hidden) && window(hwnd)) WinSendMsg(hwnd, WM_SHOW, MPFROMSHORT(shown ? TRUE : FALSE), MPVOID);
  w = window(hwnd);
  if (!w) return TRUE;
  if (!w->topLevel) return TRUE;

  if (hidden || minimizedNow) releaseActivation(hwnd);
  w = window(hwnd);
  if (!w) return TRUE;
  const bool activateIt = (fl & SWP_ACTIVATE) && (w->style & WS_VISIBLE) && w->state != ShowState::Minimized;
  if (activateIt) activate(hwnd, false);
  if (!window(hwnd)) return TRUE;

  Placement p;
  p.fl = fl & (SWP_SIZE | SWP_MOVE | SWP_ZORDER | SWP_SHOW | SWP_HIDE | SWP_MINIMIZE | SWP_MAXIMIZE | SWP_RESTORE);
  if ((fl & SWP_ZORDER) && insertBehind != HWND_TOP && insertBehind != HWND_BOTTOM) {
    // The display only knows top and bottom: behind a sibling means just below it.
    p.fl &= ~SWP_ZORDER;
  }
  p.x = r.x;
  p.y = r.y;
  p.cx = r.cx;
  p.cy = r.cy;
  p.insertBehind = insertBehind == HWND_BOTTOM ? HWND_BOTTOM : HWND_TOP;
  if (p.fl) driver().placeTopLevel(hwnd, p);
  if (activateIt && window(hwnd)) driver().activateTopLevel(hwnd);
  return TRUE;
}

}  // namespace pmx::core

using namespace pmx::core;

namespace {

bool isForeign(HWND hwnd) { return hwnd > HWND_BOTTOM && !isOwnHandle(hwnd) && pmx::driver().isForeignWindow(hwnd); }

// Offset of a window's origin in desktop coordinates.
bool originOnDesktop(HWND hwnd, POINTL* origin) {
  *origin = POINTL{0, 0};
  if (hwnd == HWND_DESKTOP) return true;
  for (Window* w = window(hwnd); w;) {
    origin->x += w->x;
    origin->y += w->y;
    if (w->parent == HWND_DESKTOP || w->parent == HWND_OBJECT) return true;
    w = window(w->parent);
  }
  return false;
}

}  // namespace

extern "C" {

BOOL APIENTRY WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl) {
  if (isOwnHandle(hwnd)) return setWindowPos(hwnd, hwndInsertBehind, x, y, cx, cy, fl);
  if (!isForeign(hwnd)) return FALSE;
  pmx::Placement p;
  p.fl = fl;
  p.x = x;
  p.y = y;
  p.cx = cx;
  p.cy = cy;
  p.insertBehind = hwndInsertBehind == HWND_BOTTOM ? HWND_BOTTOM : HWND_TOP;
  return pmx::driver().setForeignWindowPos(hwnd, p);
}

BOOL APIENTRY WinQueryWindowPos(HWND hwnd, PSWP pswp) {
  if (!pswp) return FALSE;
  std::memset(pswp, 0, sizeof(*pswp));
  if (hwnd == HWND_DESKTOP) {
    SIZEL s = pmx::driver().screenSize();
    pswp->cx = s.cx;
    pswp->cy = s.cy;
    pswp->hwnd = HWND_DESKTOP;
    return TRUE;
  }
  Window* w = window(hwnd);
  if (!w) return FALSE;
  if (w->topLevel && w->state == pmx::ShowState::Minimized) pswp->fl |= SWP_MINIMIZE;
  if (w->topLevel && w->state == pmx::ShowState::Maximized) pswp->fl |= SWP_MAXIMIZE;
  pswp->x = w->x;
  pswp->y = w->y;
  pswp->cx = w->cx;
  pswp->cy = w->cy;
  HWND above = WinQueryWindow(hwnd, QW_PREV);
  pswp->hwndInsertBehind = above ? above : HWND_TOP;
  pswp->hwnd = hwnd;
  return TRUE;
}

BOOL APIENTRY WinQueryWindowRect(HWND hwnd, PRECTL prclDest) {
  if (!prclDest) return FALSE;
  *prclDest = RECTL{0, 0, 0, 0};
  if (hwnd == HWND_DESKTOP) {
    SIZEL s = pmx::driver().screenSize();
    prclDest->xRight = s.cx;
    prclDest->yTop = s.cy;
    return TRUE;
  }
  Window* w = window(hwnd);
  if (!w) return FALSE;
  prclDest->xRight = w->cx;
  prclDest->yTop = w->cy;
  return TRUE;
}

BOOL APIENTRY WinShowWindow(HWND hwnd, BOOL fShow) {
  return WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, 0, 0, fShow ? SWP_SHOW : SWP_HIDE);
}

BOOL APIENTRY WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, PPOINTL prgptl, LONG cwpt) {
  if (cwpt < 0 || (cwpt > 0 && !prgptl)) return FALSE;
  POINTL from, to;
  if (!originOnDesktop(hwndFrom, &from) || !originOnDesktop(hwndTo, &to)) return FALSE;
  for (LONG i = 0; i < cwpt; ++i) {
    prgptl[i].x += from.x - to.x;
    prgptl[i].y += from.y - to.y;
  }
  return TRUE;
}

}  // extern "C"

namespace pmx {

void deliverConfigure(HWND topLevel, LONG x, LONG y, LONG cx, LONG cy, ShowState state) {
  Window* w = window(topLevel);
  if (!w || !w->topLevel) return;
  const LONG oldCx = w->cx, oldCy = w->cy, oldX = w->x, oldY = w->y;
  const bool wasVisible = (w->style & WS_VISIBLE) != 0;
  bool shown = false, hidden = false;
  if (state == ShowState::Hidden) {
    hidden = wasVisible;
    w->style &= ~WS_VISIBLE;
  } else if (state == ShowState::Minimized) {
    // A minimised window keeps the rectangle it will be restored to.
    if (w->state != ShowState::Minimized) w->maximizedBeforeMinimize = w->state == ShowState::Maximized;
    w->state = ShowState::Minimized;
  } else {
    shown = !wasVisible;
    w->style |= WS_VISIBLE;
    w->state = state;
    w->x = x;
    w->y = y;
    w->cx = std::max<LONG>(0, cx);
    w->cy = std::max<LONG>(0, cy);
    if (state == ShowState::Normal) {
      w->restoreX = w->x;
      w->restoreY = w->y;
      w->restoreCx = w->cx;
      w->restoreCy = w->cy;
    }
  }
  const bool sized = w->cx != oldCx || w->cy != oldCy;
  const bool moved = w->x != oldX || w->y != oldY;
  if (sized || shown) invalidateTopLevel(w);
  if (sized) {
    WinSendMsg(topLevel, WM_SIZE, MPFROM2SHORT(oldCx, oldCy), MPFROM2SHORT(w->cx, w->cy));
    if (Window* again = window(topLevel); again && again->isFrame) layoutFrame(topLevel);
  }
  if (moved && window(topLevel)) WinSendMsg(topLevel, WM_MOVE, MPVOID, MPVOID);
  if ((shown || hidden) && window(topLevel)) WinSendMsg(topLevel, WM_SHOW, MPFROMSHORT(shown ? TRUE : FALSE), MPVOID);
  if ((hidden || state == ShowState::Minimized) && window(topLevel)) releaseActivation(topLevel);
}

}  // namespace pmx
