// Painting of an entry field: its field colour, the sunken border of ES_MARGIN, the text aligned
// as ES_CENTER / ES_RIGHT ask (or scrolled to keep the caret in view), the selection's band while
// focused, and the caret while focused and editable.
#pragma once

#include <cairo.h>

#include "controls/entry_field_model.h"
#include "controls/paint_support.h"

namespace pmx::controls {

struct EntryFieldLook {
  Palette palette;
  ULONG style = 0;  // ES_MARGIN, ES_CENTER, ES_RIGHT
  bool focused = false;
  bool enabled = true;
};

// Where the text goes in a field of `box`: inside the border and margin of ES_MARGIN.
Box entryTextArea(const Box& box, ULONG style);

// Paints the field with the text scrolled by the model's scroll() (see scrollToCaret).
void paintEntryField(cairo_t* cr, const EntryFieldModel& model, const Box& box, const Graphics& g,
                     const EntryFieldLook& look);

}  // namespace pmx::controls
