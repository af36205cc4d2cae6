// Geometry, hit testing and painting of the controls' own vertical scroll bar.
#include "controls/scroll_bar.h"

#include <algorithm>

#include "controls/paint_support.h"

namespace pmx::controls {

namespace {

constexpr LONG kMinThumb = 8;

void arrow(cairo_t* cr, const Box& box, bool up) {
  const double cx = box.x + box.cx / 2.0, cy = box.y + box.cy / 2.0;
  const double half = std::max(2.0, std::min(box.cx, box.cy) * 0.28);
  const double dir = up ? -1 : 1;
  cairo_move_to(cr, cx - half, cy - dir * half / 2);
  cairo_line_to(cr, cx + half, cy - dir * half / 2);
  cairo_line_to(cr, cx, cy + dir * half / 2);
  cairo_close_path(cr);
  cairo_fill(cr);
}

void raisedButton(cairo_t* cr, const Box& box) {
  setColour(cr, 0.86, 0.86, 0.86);
  fillBox(cr, box);
  cairo_set_line_width(cr, 1);
  setColour(cr, 0.55, 0.55, 0.55);
  cairo_rectangle(cr, box.x + 0.5, box.y + 0.5, box.cx - 1, box.cy - 1);
  cairo_stroke(cr);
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

void paintScrollBar(cairo_t* cr, const ScrollBarGeometry& bar) {
  if (bar.empty()) return;
  cairo_save(cr);
  setColour(cr, 0.93, 0.93, 0.93);
  fillBox(cr, bar.bar);
  setColour(cr, 0.70, 0.70, 0.70);
  cairo_set_line_width(cr, 1);
  cairo_move_to(cr, bar.bar.x + 0.5, bar.bar.y);
  cairo_line_to(cr, bar.bar.x + 0.5, bar.bar.bottom());
  cairo_stroke(cr);
  raisedButton(cr, bar.up);
  raisedButton(cr, bar.down);
  if (bar.active()) setColour(cr, 0.15, 0.15, 0.15);
  else setColour(cr, 0.62, 0.62, 0.62);
  arrow(cr, bar.up, true);
  arrow(cr, bar.down, false);
  if (!bar.thumb.empty()) {
    setColour(cr, 0.62, 0.62, 0.62);
    fillBox(cr, Box{bar.thumb.x + 2, bar.thumb.y + 1, bar.thumb.cx - 4, bar.thumb.cy - 2});
  }
  cairo_restore(cr);
}

}  // namespace pmx::controls
