// A vertical scroll bar that a control draws inside its own window (the list box and the
// multi-line entry field): an arrow button at each end and a track with a thumb whose size and
// place show which part of the content is visible. Units are whatever the control scrolls by
// (items, lines); geometry is in window pels, top-left origin, y down.
#pragma once

#include <cairo.h>

#include "controls/geometry.h"
#include "controls/palette.h"

namespace pmx::controls {

inline constexpr LONG kScrollBarWidth = 14;

struct ScrollBarGeometry {
  Box bar;  // the whole strip; empty when the control shows no scroll bar
  Box up, down, track, thumb;
  LONG total = 0, visible = 0, first = 0;
  bool empty() const { return bar.empty(); }
  // Whether the content is larger than the view, so that the bar can scroll anything.
  bool active() const { return total > visible; }
};

// Lays out a bar in `strip` for `total` units of which `visible` show from `first` on.
ScrollBarGeometry layoutScrollBar(const Box& strip, LONG total, LONG visible, LONG first);

enum class ScrollHit { None, LineUp, LineDown, PageUp, PageDown, Thumb };
ScrollHit hitScrollBar(const ScrollBarGeometry& bar, LONG x, LONG y);

// The first visible unit when the thumb's top edge is dragged to `thumbY`.
LONG firstForThumb(const ScrollBarGeometry& bar, LONG thumbY);

// How far a press on an arrow or on the track scrolls a view of `rows` units: a unit, or a page
// (all but one of the rows, at least one); 0 for the thumb and for a miss.
LONG scrollStep(ScrollHit hit, LONG rows);

// The arrow a WM_VSCROLL's line command (mp2) stands for, so that a scroll request from outside
// the bar (the pointer's wheel) scrolls as a press on that arrow does; None for other commands.
ScrollHit scrollCommandHit(MPARAM mp2);

// The thumb while the pointer drags it: where in the thumb the pointer took it.
struct ThumbDrag {
  bool active = false;
  LONG grab = 0;
  void start(const ScrollBarGeometry& bar, LONG y) {
    active = true;
    grab = y - bar.thumb.y;
  }
  // The first visible unit with the pointer at `y`.
  LONG first(const ScrollBarGeometry& bar, LONG y) const { return firstForThumb(bar, y - grab); }
};

// Draws the bar; its arrows are greyed when the content fits.
void paintScrollBar(cairo_t* cr, const ScrollBarGeometry& bar, const Palette& palette);

}  // namespace pmx::controls
