// Dialog units: how the places and sizes of a dialog template become pels. A horizontal unit is a
// quarter of the average character width of the dialog's font, a vertical one an eighth of its line
// height. Kept apart from the dialog manager so that a tool that drives a dialog from outside (a
// desktop test) can find its controls the way WinLoadDlg places them.
#pragma once

#include <string_view>

#include "driver.h"
#include "pm/resources.h"

namespace pmx::core {

// The text whose average character width sets the horizontal unit.
inline constexpr std::string_view kDialogUnitSample = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

struct DialogUnits {
  double x = 1.75,
         y = 2.0;  // pels per unit; these for a font that measures nothing
};

// From kDialogUnitSample as measured in the dialog's font.
DialogUnits dialogUnitsFromSample(const TextExtent& sample);

// Dialog units to pels, rounded to the nearest pel (halves away from zero).
LONG dialogUnitsToPels(LONG units, double pelsPerUnit);

// The inside of a dialog (its decorations not counted) in pels.
SIZEL dialogInsideSize(const RESDIALOG& dialog, const DialogUnits& du);

// A control's box in pels, from the bottom-left corner of the dialog's inside, y up: xLeft/yBottom
// inclusive, xRight/yTop exclusive.
RECTL dialogControlRect(const RESCONTROL& control, const DialogUnits& du);

}  // namespace pmx::core
