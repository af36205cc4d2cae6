// Geometry, hit testing and painting of the controls' own vertical scroll bar.
#include "controls/scroll_bar.h"

#include <algorithm>

#include "controls/paint_support.h"

namespace pmx::controls {

namespace {

constexpr LONG kMinThumb = 8;

void raisedButton(cairo_t* cr, const Palette& p, const Box& box) {
  setColour(cr, p.background);
  fillBox(cr, box);
  drawEdge(cr, p, box, Edge::Raised);
}

}  // namespace

ScrollBarGeometry layoutScrollBar(const Box& strip, LONG total, LONG visible, LONG first) {
  ScrollBarGeometry g;
  g.bar = strip;
  g.total = std::max<LONG>(0, total);
  g.visible = std::max<LONG>(0, visible);
  g.first = std::clamp<LONG>(first, 0, std::max<LONG>(0, g.total - g.visible));
  if (strip.empty()) return g;
  const LONG button = std::min(strip.cx, strip.cy / 2);
  g.up = Box{strip.x, strip.y, strip.cx, button};
  g.down = Box{strip.x, strip.bottom() - button, strip.cx, button};
  g.track = Box{strip.x, g.up.bottom(), strip.cx, std::max<LONG>(0, g.down.y - g.up.bottom())};
  if (g.active() && g.track.cy > 0) {
    const LONG length = std::clamp<LONG>(g.track.cy * g.visible / g.total, std::min(kMinThumb, g.track.cy), g.track.cy);
    const LONG range = g.total - g.visible;
    const LONG offset = (g.track.cy - length) * g.first / range;
    g.thumb = Box{strip.x, g.track.y + offset, strip.cx, length};
  }
  return g;
}

ScrollHit hitScrollBar(const ScrollBarGeometry& bar, LONG x, LONG y) {
  if (bar.empty() || !bar.bar.contains(x, y)) return ScrollHit::None;
  if (bar.up.contains(x, y)) return ScrollHit::LineUp;
  if (bar.down.contains(x, y)) return ScrollHit::LineDown;
  if (bar.thumb.empty()) return ScrollHit::None;
  if (bar.thumb.contains(x, y)) return ScrollHit::Thumb;
  return y < bar.thumb.y ? ScrollHit::PageUp : ScrollHit::PageDown;
}

LONG firstForThumb(const ScrollBarGeometry& bar, LONG thumbY) {
  if (bar.thumb.empty()) return 0;
  const LONG room = bar.track.cy - bar.thumb.cy;
  const LONG range = bar.total - bar.visible;
  if (room <= 0 || range <= 0) return 0;
  const LONG offset = std::clamp<LONG>(thumbY - bar.track.y, 0, room);
  // Rounded to the nearest unit, so that the thumb lands where it was let go.
  return (offset * range + room / 2) / room;
}

ScrollHit scrollCommandHit(MPARAM mp2) {
  switch (SHORT2FROMMP(mp2)) {
    case SB_LINEUP: return ScrollHit::LineUp;
    case SB_LINEDOWN: return ScrollHit::LineDown;
    default: return ScrollHit::None;
  }
}

LONG scrollStep(ScrollHit hit, LONG rows) {
  const LONG page = std::max<LONG>(1, rows - 1);
  switch (hit) {
    case ScrollHit::LineUp: return -1;
    case ScrollHit::LineDown: return 1;
    case ScrollHit::PageUp: return -page;
    case ScrollHit::PageDown: return page;
    case ScrollHit::Thumb:
    case ScrollHit::None: break;
  }
  return 0;
}

void paintScrollBar(cairo_t* cr, const ScrollBarGeometry& bar, const Palette& p) {
  if (bar.empty()) return;
  cairo_save(cr);
  // The track a shade darker than the control face, the thumb a raised button on it.
  setColour(cr, Rgb{p.background.r * 0.92, p.background.g * 0.92, p.background.b * 0.92});
  fillBox(cr, bar.bar);
  raisedButton(cr, p, bar.up);
  raisedButton(cr, p, bar.down);
  setColour(cr, bar.active() ? p.text : p.disabledText);
  const double half = std::max(2.0, std::min(bar.up.cx, bar.up.cy) * 0.28);  // both buttons are one size
  fillArrow(cr, bar.up, half, true);
  fillArrow(cr, bar.down, half, false);
  if (!bar.thumb.empty()) raisedButton(cr, p, bar.thumb);
  cairo_restore(cr);
}

}  // namespace pmx::controls
