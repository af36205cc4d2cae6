// Control places through the platform's own layout code, measured with the X11 driver's text.
#include "dialog_places.h"

#include "controls/listbox_layout.h"
#include "core/dialog_units.h"
#include "core/pres_params.h"
#include "display/text_render.h"

namespace e2e {

using pmx::controls::Box;

static pmx::FontRequest fontOf(PCSZ nameSize) {
  return nameSize ? pmx::parseFontNameSize(nameSize) : pmx::FontRequest{};
}

DialogPlaces::DialogPlaces(const RESDIALOG& dialog) : dialog_(dialog) {
  const pmx::core::DialogUnits du =
      pmx::core::dialogUnitsFromSample(pmx::text::measureText(fontOf(dialog.pszFont), pmx::core::kDialogUnitSample));
  unitX_ = du.x;
  unitY_ = du.y;
  inside_ = pmx::core::dialogInsideSize(dialog, du);
}

const RESCONTROL* DialogPlaces::control(USHORT id) const {
  for (ULONG i = 0; i < dialog_.cControls; ++i)
    if (dialog_.controls[i].id == id) return &dialog_.controls[i];
  return nullptr;
}

Box DialogPlaces::box(USHORT id) const {
  const RESCONTROL* c = control(id);
  if (!c) return Box{};
  const RECTL r = pmx::core::dialogControlRect(*c, pmx::core::DialogUnits{unitX_, unitY_});
  return Box{r.xLeft, inside_.cy - r.yTop, r.xRight - r.xLeft, r.yTop - r.yBottom};
}

Point DialogPlaces::centre(USHORT id) const {
  const Box b = box(id);
  return Point{int(b.x + b.cx / 2), int(b.y + b.cy / 2)};
}

bool DialogPlaces::rowCentre(USHORT listId, long index, long count, Point* out) const {
  const RESCONTROL* c = control(listId);
  if (!c || index < 0 || index >= count) return false;
  const Box list = box(listId);
  // The list box measures its rows with "Ay" in its own font, or the dialog's.
  const LONG textHeight = pmx::text::measureText(fontOf(c->pszFont ? c->pszFont : dialog_.pszFont), "Ay").height;
  const pmx::controls::ListBoxLayout layout = pmx::controls::layoutListBox(list.cx, list.cy, textHeight, count, 0);
  if (index >= layout.rows) return false;
  const Box row = layout.row(index, 0);
  *out = Point{int(list.x + row.x + row.cx / 2), int(list.y + row.y + row.cy / 2)};
  return true;
}

}  // namespace e2e
