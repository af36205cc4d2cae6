// The program's dialogs laid out as WinLoadDlg lays them out, in the dialog fonts as the X11
// driver measures them (real fonts, 96 dpi): each control inside the dialog, what a group box
// holds below its title and inside its sides, and the About bitmap's 54 by 56 pels whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/geometry.h"
#include "core/dialog_units.h"
#include "core/pres_params.h"
#include "dialogs/dialog_ids.h"
#include "display/text_render.h"
#include "pm/pm.h"
#include "resource_table.h"

namespace {

using pmx::controls::Box;

struct Laid {
  const RESCONTROL* control;
  Box box;  // in the dialog's inside, top-left origin, y down
};

pmx::FontRequest fontOf(PCSZ nameSize) { return nameSize ? pmx::parseFontNameSize(nameSize) : pmx::FontRequest{}; }

std::vector<Laid> layOut(const RESDIALOG& dialog, SIZEL* inside) {
  const pmx::core::DialogUnits du =
      pmx::core::dialogUnitsFromSample(pmx::text::measureText(fontOf(dialog.pszFont), pmx::core::kDialogUnitSample));
  *inside = pmx::core::dialogInsideSize(dialog, du);
  std::vector<Laid> out;
  for (ULONG i = 0; i < dialog.cControls; ++i) {
    const RECTL r = pmx::core::dialogControlRect(dialog.controls[i], du);
    out.push_back({&dialog.controls[i], Box{r.xLeft, inside->cy - r.yTop, r.xRight - r.xLeft, r.yTop - r.yBottom}});
  }
  return out;
}

bool isGroupBox(const RESCONTROL& c) {
  return c.pszClass && std::string(c.pszClass) == std::string(WC_STATIC) && (c.flStyle & 0x1F) == SS_GROUPBOX;
}

struct Dialog {
  const char* name;
  const RESDIALOG* dialog;
};

class DialogFit : public testing::TestWithParam<Dialog> {};

TEST_P(DialogFit, ControlsFitTheDialogAndTheirGroupBoxes) {
  const RESDIALOG& dialog = *GetParam().dialog;
  SIZEL inside{};
  const std::vector<Laid> laid = layOut(dialog, &inside);
  for (const Laid& l : laid) {
    SCOPED_TRACE(l.control->pszText ? l.control->pszText : "");
    EXPECT_GE(l.box.x, 0);
    EXPECT_GE(l.box.y, 0);
    EXPECT_LE(l.box.right(), inside.cx);
    EXPECT_LE(l.box.bottom(), inside.cy);
  }
  constexpr LONG kInset = 4;  // the etched border's two lines and two pels of air
  for (const Laid& group : laid) {
    if (!isGroupBox(*group.control)) continue;
    const LONG title = pmx::text::measureText(fontOf(group.control->pszFont ? group.control->pszFont : dialog.pszFont),
                                              group.control->pszText)
                           .height;
    for (const Laid& l : laid) {
      if (&l == &group || isGroupBox(*l.control)) continue;
      const LONG cx = l.box.x + l.box.cx / 2, cy = l.box.y + l.box.cy / 2;
      if (!group.box.contains(cx, cy)) continue;
      SCOPED_TRACE(std::string(group.control->pszText) + " holds " + (l.control->pszText ? l.control->pszText : ""));
      EXPECT_GE(l.box.y, group.box.y + title) << "clear of the group's title, " << title << " pels high";
      EXPECT_GE(l.box.x, group.box.x + kInset) << "inside the group's left side";
      EXPECT_LE(l.box.right(), group.box.right() - kInset) << "inside the group's right side";
      EXPECT_LE(l.box.bottom(), group.box.bottom() - 1) << "inside the group's bottom";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Templates, DialogFit,
                         testing::Values(Dialog{"About", &aboutDialogTemplate},
                                         Dialog{"Activation", &activationDialogTemplate},
                                         Dialog{"Statistics", &statsDialogTemplate},
                                         Dialog{"SetupTitlebar", &titleBarDialogTemplate},
                                         Dialog{"SetupList", &columnSetupDialogTemplate}),
                         [](const testing::TestParamInfo<Dialog>& info) { return std::string(info.param.name); });

// The About bitmap is drawn at its size, centred in its control: the control holds all of it.
TEST(AboutDialogFit, TheBitmapShowsWhole) {
  SIZEL inside{};
  int bitmaps = 0;
  for (const Laid& l : layOut(aboutDialogTemplate, &inside)) {
    if (l.control->id != ID_ABOUT_BITMAP) continue;
    ++bitmaps;
    EXPECT_GE(l.box.cx, 54);
    EXPECT_GE(l.box.cy, 56) << "rows of the bitmap cut off";
  }
  EXPECT_EQ(bitmaps, 2);
}

}  // namespace
