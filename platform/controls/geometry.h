// The box every control lays itself out in, and how controls measure text.
#pragma once

#include <functional>
#include <string_view>

#include "pm/types.h"
#include "text_extent.h"

namespace pmx::controls {

// A rectangle in window pels, origin at the top-left corner, y growing
// downwards (the painting context's coordinates). Window procedures convert
// from the platform's bottom-left origin.
struct Box {
  LONG x = 0, y = 0, cx = 0, cy = 0;
  LONG right() const { return x + cx; }
  LONG bottom() const { return y + cy; }
  bool contains(LONG px, LONG py) const { return px >= x && px < right() && py >= y && py < bottom(); }
  bool empty() const { return cx <= 0 || cy <= 0; }
  Box inset(LONG d) const { return Box{x + d, y + d, cx - 2 * d, cy - 2 * d}; }
  bool operator==(const Box&) const = default;
};

using TextMeasure = std::function<TextExtent(std::string_view)>;

}  // namespace pmx::controls
