// Painting of a list box: its sunken field, the items with the selected ones filled, the
// keyboard's cursor as a dotted frame while the list has the focus, and its scroll bar.
#pragma once

#include <cairo.h>

#include "controls/listbox_layout.h"
#include "controls/listbox_model.h"
#include "controls/paint_support.h"

namespace pmx::controls {

struct ListBoxLook {
  Palette palette;
  bool focused = false;
  bool enabled = true;
};

void paintListBox(cairo_t* cr, const ListBoxModel& model, const ListBoxLayout& L, const Graphics& g,
                  const ListBoxLook& look);

}  // namespace pmx::controls
