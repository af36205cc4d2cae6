// Paints a pop-up menu model: items with their mnemonics underlined, check marks, greyed
// disabled items, separator lines, submenu arrows and the highlighted item.
#pragma once

#include "controls/menu_model.h"
#include "controls/paint_support.h"

namespace pmx::controls {

void paintMenu(cairo_t* cr, const MenuModel& menu, const MenuLayout& layout, const Graphics& graphics);

}  // namespace pmx::controls
