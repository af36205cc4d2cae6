// Painting: invalid areas of top-level windows, WM_PAINT to each visible window, and the cairo
// context behind each presentation space.
#include "core/paint.h"

#include <cairo.h>

#include <algorithm>
#include <map>

#include "core/core_state.h"

namespace pmx::core {
namespace {

// One painting pass over a top-level window into one cairo context.
struct PaintCycle {
  HWND top = NULLHANDLE;
  cairo_t* cr = nullptr;
  RECTL dirty{};  // top-level coordinates
  LONG left = 0, right = 0, topExtent = 0, bottom = 0;
  LONG topCy = 0;
  PaintCycle* outer = nullptr;
};
PaintCycle* g_cycle = nullptr;

struct PaintSession {
  HWND hwnd = NULLHANDLE;
  cairo_t* cr = nullptr;
  cairo_surface_t* scratch = nullptr;  // outside a painting pass: drawn nowhere
};
std::map<HPS, PaintSession>& sessions() {
  static auto* s = new std::map<HPS, PaintSession>;
  return *s;
}
HPS g_nextHps = 1;

bool isEmpty(const RECTL& r) { return r.xLeft >= r.xRight || r.yBottom >= r.yTop; }

RECTL intersect(const RECTL& a, const RECTL& b) {
  return RECTL{std::max(a.xLeft, b.xLeft), std::max(a.yBottom, b.yBottom), std::min(a.xRight, b.xRight),
               std::min(a.yTop, b.yTop)};
}

void unite(Window* top, const RECTL& r) {
  if (isEmpty(r)) return;
  if (!top->dirty) {
    top->dirty = true;
    top->dirtyRect = r;
    return;
  }
  RECTL& d = top->dirtyRect;
  d = RECTL{std::min(d.xLeft, r.xLeft), std::min(d.yBottom, r.yBottom), std::max(d.xRight, r.xRight),
            std::max(d.yTop, r.yTop)};
}

// A window's rectangle in its top-level window's coordinates, clipped by its ancestors.
RECTL visibleRectInTop(Window* w) {
  POINTL pos = positionInTopLevel(w);
  RECTL r{pos.x, pos.y, pos.x + w->cx, pos.y + w->cy};
  for (Window* p = window(w->parent); p; p = window(p->parent)) {
    POINTL pp = positionInTopLevel(p);
    r = intersect(r, RECTL{pp.x, pp.y, pp.x + p->cx, pp.y + p->cy});
    if (p->parent == HWND_DESKTOP || p->parent == HWND_OBJECT) break;
  }
  return r;
}

// A window procedure that did not end its painting: restore the context, newest first.
void closeSessionsOf(HWND hwnd) {
  auto& s = sessions();
  std::vector<HPS> open;
  for (const auto& [hps, session] : s)
    if (session.hwnd == hwnd && !session.scratch) open.push_back(hps);
  for (auto it = open.rbegin(); it != open.rend(); ++it) WinEndPaint(*it);
}

// Parents paint before their children; siblings from the bottom of the z-order up, so the
// topmost is drawn last.
void paintTree(HWND hwnd, const RECTL& clip) {
  Window* w = window(hwnd);
  if (!w || !(w->style & WS_VISIBLE)) return;
  POINTL pos = positionInTopLevel(w);
  RECTL mine = intersect(RECTL{pos.x, pos.y, pos.x + w->cx, pos.y + w->cy}, clip);
  if (isEmpty(mine)) return;
  WinSendMsg(hwnd, WM_PAINT, MPVOID, MPVOID);
  closeSessionsOf(hwnd);
  w = window(hwnd);
  if (!w) return;
  std::vector<HWND> kids = w->children;
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) paintTree(*it, mine);
}

void runCycle(Window* top, cairo_t* cr, const RECTL& dirty) {
  PaintCycle cycle;
  cycle.top = top->hwnd;
  cycle.cr = cr;
  cycle.dirty = dirty;
  extentsOf(top, &cycle.left, &cycle.right, &cycle.topExtent, &cycle.bottom);
  cycle.topCy = top->cy;
  cycle.outer = g_cycle;
  g_cycle = &cycle;
  cairo_save(cr);
  paintTree(top->hwnd, dirty);
  cairo_restore(cr);
  g_cycle = cycle.outer;
}

void paintTop(HWND hwnd) {
  Window* t = window(hwnd);
  if (!t) return;
  RECTL dirty = t->dirtyRect;
  t->dirty = false;
  t->dirtyRect = RECTL{};
  // The driver is given the dirty rectangle and the context is clipped to it: only what may
  // have changed is painted and shown.
  LONG left = 0, right = 0, topExtent = 0, bottom = 0;
  extentsOf(t, &left, &right, &topExtent, &bottom);
  const LONG surfaceTop = t->cy - topExtent;
  const int x = dirty.xLeft - left, y = surfaceTop - dirty.yTop;
  const int cx = dirty.xRight - dirty.xLeft, cy = dirty.yTop - dirty.yBottom;
  cairo_t* cr = driver().beginPaint(hwnd, x, y, cx, cy);
  if (!cr) return;
  cairo_rectangle(cr, x, y, cx, cy);
  cairo_clip(cr);
  runCycle(t, cr, dirty);
  driver().endPaint(hwnd, cr);
}

bool needsPaint(Window* t) { return t && t->dirty && (t->style & WS_VISIBLE) && t->state != ShowState::Minimized; }

}  // namespace

void invalidateTopLevel(Window* top) {
  if (top) unite(top, RECTL{0, 0, top->cx, top->cy});
}

void invalidateWindow(Window* w) {
  Window* top = topLevelOf(w);
  if (top && top->parent == HWND_DESKTOP) unite(top, visibleRectInTop(w));
}

bool paintPending() {
  for (HWND h : state().topLevels)
    if (needsPaint(window(h))) return true;
  return false;
}

void paintDirtyTopLevels() {
  std::vector<HWND> tops = state().topLevels;
  for (HWND h : tops)
    if (needsPaint(window(h))) paintTop(h);
}

}  // namespace pmx::core

using namespace pmx::core;

extern "C" {

BOOL APIENTRY WinInvalidateRect(HWND hwnd, const RECTL* prcl, BOOL) {
  if (hwnd == HWND_DESKTOP || hwnd == NULLHANDLE) {
    for (HWND h : state().topLevels) invalidateTopLevel(window(h));
    return TRUE;
  }
  Window* w = window(hwnd);
  if (!w) return FALSE;
  if (!prcl) {
    invalidateWindow(w);
    return TRUE;
  }
  Window* top = topLevelOf(w);
  if (!top || top->parent != HWND_DESKTOP) return TRUE;
  POINTL pos = positionInTopLevel(w);
  RECTL r{prcl->xLeft + pos.x, prcl->yBottom + pos.y, prcl->xRight + pos.x, prcl->yTop + pos.y};
  unite(top, intersect(r, visibleRectInTop(w)));
  return TRUE;
}

HPS APIENTRY WinBeginPaint(HWND hwnd, HPS, PRECTL prclPaint) {
  Window* w = window(hwnd);
  if (!w) return NULLHANDLE;
  PaintSession session;
  session.hwnd = hwnd;
  Window* top = topLevelOf(w);
  if (g_cycle && top && top->hwnd == g_cycle->top) {
    PaintCycle& c = *g_cycle;
    RECTL clip = intersect(visibleRectInTop(w), c.dirty);
    POINTL pos = positionInTopLevel(w);
    // Platform coordinates (bottom-left origin, outer frame) to the painting surface
    // (top-left origin of the area inside the frame's decorations).
    const double surfaceTop = static_cast<double>(c.topCy - c.topExtent);
    session.cr = c.cr;
    cairo_save(c.cr);
    if (isEmpty(clip)) {
      cairo_rectangle(c.cr, 0, 0, 0, 0);
    } else {
      cairo_rectangle(c.cr, clip.xLeft - c.left, surfaceTop - clip.yTop, clip.xRight - clip.xLeft,
                      clip.yTop - clip.yBottom);
    }
    cairo_clip(c.cr);
    cairo_translate(c.cr, pos.x - c.left, surfaceTop - (pos.y + w->cy));
    if (prclPaint) {
      *prclPaint = isEmpty(clip)
                       ? RECTL{0, 0, 0, 0}
                       : RECTL{clip.xLeft - pos.x, clip.yBottom - pos.y, clip.xRight - pos.x, clip.yTop - pos.y};
    }
  } else {
    // Outside a painting pass: drawing goes nowhere and the window is painted at the next pass.
    invalidateWindow(w);
    session.scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    session.cr = cairo_create(session.scratch);
    if (prclPaint) *prclPaint = RECTL{0, 0, w->cx, w->cy};
  }
  HPS hps = g_nextHps++;
  if (g_nextHps == 0) g_nextHps = 1;
  sessions()[hps] = session;
  return hps;
}

BOOL APIENTRY WinEndPaint(HPS hps) {
  auto& s = sessions();
  auto it = s.find(hps);
  if (it == s.end()) return FALSE;
  if (it->second.scratch) {
    cairo_destroy(it->second.cr);
    cairo_surface_destroy(it->second.scratch);
  } else {
    cairo_restore(it->second.cr);
  }
  s.erase(it);
  return TRUE;
}

BOOL APIENTRY WinUpdateWindow(HWND hwnd) {
  Window* w = window(hwnd);
  if (!w) return FALSE;
  Window* top = topLevelOf(w);
  if (top && top->parent == HWND_DESKTOP && needsPaint(top)) paintTop(top->hwnd);
  return TRUE;
}

}  // extern "C"

namespace pmx {

cairo_t* paintContext(HPS hps) {
  auto& s = core::sessions();
  auto it = s.find(hps);
  return it == s.end() ? nullptr : it->second.cr;
}

TextExtent measureText(const FontRequest& font, std::string_view utf8) {
  return driver().measureTextInFont(font, utf8);
}

void drawText(cairo_t* cr, const FontRequest& font, double x, double y, std::string_view utf8) {
  if (cr) driver().drawTextInFont(cr, font, x, y, utf8);
}

void paintTopLevel(HWND topLevel, cairo_t* cr) {
  Window* w = window(topLevel);
  if (!w || !w->topLevel || !cr) return;
  core::runCycle(w, cr, RECTL{0, 0, w->cx, w->cy});
}

void deliverExpose(HWND topLevel, int x, int y, int cx, int cy) {
  Window* w = window(topLevel);
  if (!w || !w->topLevel || cx <= 0 || cy <= 0) return;
  LONG left = 0, right = 0, topExtent = 0, bottom = 0;
  extentsOf(w, &left, &right, &topExtent, &bottom);
  const LONG surfaceTop = w->cy - topExtent;
  unite(w, intersect(RECTL{x + left, surfaceTop - (y + cy), x + cx + left, surfaceTop - y}, RECTL{0, 0, w->cx, w->cy}));
}

}  // namespace pmx
