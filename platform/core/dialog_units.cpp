// Dialog units to pels.
#include "core/dialog_units.h"

namespace pmx::core {

DialogUnits dialogUnitsFromSample(const TextExtent& sample) {
  DialogUnits du;
  if (sample.width > 0) du.x = sample.width / static_cast<double>(kDialogUnitSample.size()) / 4.0;
  if (sample.height > 0) du.y = sample.height / 8.0;
  return du;
}

LONG dialogUnitsToPels(LONG units, double pelsPerUnit) {
  return static_cast<LONG>(units * pelsPerUnit + (units >= 0 ? 0.5 : -0.5));
}

SIZEL dialogInsideSize(const RESDIALOG& dialog, const DialogUnits& du) {
  return SIZEL{dialogUnitsToPels(dialog.cx, du.x), dialogUnitsToPels(dialog.cy, du.y)};
}

RECTL dialogControlRect(const RESCONTROL& control, const DialogUnits& du) {
  const LONG x = dialogUnitsToPels(control.x, du.x), y = dialogUnitsToPels(control.y, du.y);
  return RECTL{x, y, x + dialogUnitsToPels(control.cx, du.x), y + dialogUnitsToPels(control.cy, du.y)};
}

}  // namespace pmx::core
