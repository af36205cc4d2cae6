// The colours every control paints with, in one place. A window's presentation
// parameters (PP_FOREGROUNDCOLOR, PP_BACKGROUNDCOLOR) replace the text and
// background colours.
#pragma once

#include <cairo.h>

#include "core/pres_params.h"
#include "pm/types.h"

namespace pmx::controls {

struct Rgb {
  double r = 0, g = 0, b = 0;
  static constexpr Rgb fromRgb(ULONG rgb) {
    return Rgb{((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0};
  }
  bool operator==(const Rgb&) const = default;
};

inline void setColour(cairo_t* cr, const Rgb& c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

struct Palette {
  Rgb background = Rgb::fromRgb(kDialogBackgroundRgb);  // a control's own face
  Rgb text{0, 0, 0};
  Rgb disabledText = Rgb::fromRgb(0x8a8a8a);
  Rgb field{1, 1, 1};  // inside entry fields and list boxes
  Rgb fieldText{0, 0, 0};
  Rgb selection = Rgb::fromRgb(0x2a5db0);
  Rgb selectionText{1, 1, 1};
  Rgb focus{0, 0, 0};  // the dotted focus rectangle
  Rgb light{1, 1, 1};  // 3-D edges: lit side
  Rgb shadow = Rgb::fromRgb(0x9a9893);
  Rgb darkShadow = Rgb::fromRgb(0x5a5955);
  Rgb frame = Rgb::fromRgb(0x404040);  // the outline of a default button, a check box's square
};

}  // namespace pmx::controls
