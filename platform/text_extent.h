// The size of a measured run of text, as the drivers report it and the controls lay it out.
#pragma once

namespace pmx {

struct TextExtent {
  int width = 0;   // pels
  int height = 0;  // line height in pels
  int ascent = 0;
};

}  // namespace pmx
