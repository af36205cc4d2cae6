// Presentation parameters as the core keeps them, and what painting reads from
// them: the window's font and its colours, found on the window or inherited.
#pragma once

#include <optional>
#include <string_view>

#include "driver.h"

namespace pmx {

// The system's dialog grey: what a dialog and its controls paint their face with, unless a
// presentation parameter asks for another colour.
inline constexpr ULONG kDialogBackgroundRgb = 0xdcdad5;

// "8.Helv" -> 8 points of the face "Helv". Anything else (no points, no face, a
// size out of 1..200) is no font: the driver's own is used.
FontRequest parseFontNameSize(std::string_view nameSize);

// The font a window paints with: its PP_FONTNAMESIZE, its parent's, then its
// owner's.
FontRequest windowFont(HWND hwnd);

// A colour parameter (PP_*COLOR, 0x00RRGGBB) of the window or inherited; none
// if nobody has it.
std::optional<ULONG> windowColour(HWND hwnd, ULONG id);

}  // namespace pmx
