// Geometry and painting of a spin button: a sunken field with the value, and at its right (for
// a master) an up and a down arrow button, one above the other.
#pragma once

#include <cairo.h>

#include "controls/paint_support.h"
#include "controls/spin_model.h"

namespace pmx::controls {

struct SpinLayout {
  Box field;
  Box up, down;  // empty without arrows
};

SpinLayout layoutSpinButton(LONG cx, LONG cy, bool arrows);

enum class SpinArrow { None, Up, Down };

struct SpinLook {
  Palette palette;
  bool focused = false;
  bool enabled = true;
  SpinArrow pressed = SpinArrow::None;
  ULONG justify = 0;  // SPBS_JUSTLEFT, SPBS_JUSTRIGHT or SPBS_JUSTCENTER bits of the style
  bool border = true;
};

void paintSpinButton(cairo_t* cr, const SpinButtonModel& model, const SpinLayout& L, const Graphics& g,
                     const SpinLook& look);

}  // namespace pmx::controls
