// Paints a pop-up menu model: items with their mnemonics underlined, check marks, greyed
// disabled items, separator lines, submenu arrows and the highlighted item, in a palette whose
// text and background colours a menu's presentation parameters may replace.
#pragma once

#include "controls/menu_model.h"
#include "controls/paint_support.h"

namespace pmx::controls {

// A menu's own colours: its face and text, the highlighted item (selection, selectionText),
// disabled items, the outline (frame) and separators (shadow).
Palette menuPalette();

void paintMenu(cairo_t* cr, const MenuModel& menu, const MenuLayout& layout, const Graphics& graphics,
               const Palette& palette);

}  // namespace pmx::controls
