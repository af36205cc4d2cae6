// Fixed text metrics for tests of the controls' models: 7 pels per character, 14-pel lines.
#pragma once

#include <string_view>

#include "controls/container_layout.h"

namespace controls_test {

inline constexpr int kCharWidth = 7;
inline constexpr int kLineHeight = 14;

inline pmx::TextExtent fixedMeasure(std::string_view text) {
  int chars = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++chars;
  return pmx::TextExtent{chars * kCharWidth, kLineHeight, 11};
}

}  // namespace controls_test
