// Painting of buttons: push buttons (raised, sunken while pressed, outlined when default), check
// boxes and radio buttons (the mark beside the text; the highlight shown apart from the check).
#pragma once

#include <string_view>

#include "controls/button_model.h"
#include "controls/paint_support.h"

namespace pmx::controls {

struct ButtonLook {
  bool focused = false;
  bool enabled = true;
};

void paintButton(cairo_t* cr, const ButtonModel& button, std::string_view text, const Box& box, const Palette& palette,
                 const Graphics& g, const ButtonLook& look);

// Where a check box's square or a radio button's circle sits in the button's box.
Box markBox(const Box& box);

}  // namespace pmx::controls
