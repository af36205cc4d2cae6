// Where the controls of one of the program's dialogs are inside its X window. Controls are drawn
// into the dialog's own window (they are no X windows), so a test that clicks them finds them as
// the platform lays them out: the template's dialog units in the dialog font as the X11 driver
// measures it, and a list box's rows as the list box arranges them.
#pragma once

#include "controls/geometry.h"
#include "pm/resources.h"

namespace e2e {

struct Point {
  int x = 0, y = 0;
};

class DialogPlaces {
 public:
  explicit DialogPlaces(const RESDIALOG& dialog);

  // The size of the dialog's inside: its X window's size.
  int width() const { return inside_.cx; }
  int height() const { return inside_.cy; }

  // A control's box in the X window's pels (top-left origin, y down). An empty box for an id the
  // template does not have.
  pmx::controls::Box box(USHORT id) const;
  Point centre(USHORT id) const;
  // The middle of the text of row `index` of a list box holding `count` items whose first visible
  // item is the first; false when that row is not in view.
  bool rowCentre(USHORT listId, long index, long count, Point* out) const;

 private:
  const RESCONTROL* control(USHORT id) const;

  const RESDIALOG& dialog_;
  SIZEL inside_{};
  double unitX_ = 0, unitY_ = 0;
};

}  // namespace e2e
