// Geometry and painting of a multi-line entry field: an optional sunken border, the text lines
// from the first visible one, the caret of an editable field that has the focus, and with
// MLS_VSCROLL a scroll bar at the right (greyed while the text fits).
#pragma once

#include <cairo.h>

#include "controls/mle_model.h"
#include "controls/paint_support.h"
#include "controls/scroll_bar.h"

namespace pmx::controls {

struct MleLayout {
  LONG cx = 0, cy = 0;
  Box text;  // where lines are drawn
  LONG lineHeight = 1;
  LONG rows = 1;    // whole lines that fit
  Box scrollStrip;  // empty without MLS_VSCROLL
};

MleLayout layoutMle(LONG cx, LONG cy, LONG lineHeight, ULONG style);

struct MleLook {
  Rgb background{1, 1, 1};
  Rgb text{0, 0, 0};
  Palette palette;
  bool border = true;
  bool caret = false;  // editable and focused
};

// Paints the field; `lines` are the model's lines for L.text's width.
void paintMle(cairo_t* cr, const MleModel& model, const std::vector<TextRange>& lines, const MleLayout& L,
              const Graphics& g, const MleLook& look);

}  // namespace pmx::controls
