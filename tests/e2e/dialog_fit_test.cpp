// The program's dialogs laid out as WinLoadDlg lays them out, in the dialog fonts as the X11
// driver measures them (real fonts, 96 dpi), once for each sans face a desktop commonly aliases
// "Sans" to: each control inside the dialog and clear of the others, what a group box holds below
// its title and inside its sides, every text whole in its control as the controls paint it, and
// the About bitmap's 54 by 56 pels whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/control_text.h"
#include "controls/geometry.h"
#include "controls/listbox_layout.h"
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

// One face in place of the family that the driver's own font and "Helv" ask for, as a desktop's
// fontconfig may choose it; the sizes stay those of the templates.
class FaceFonts {
 public:
  explicit FaceFonts(std::string face) : face_(std::move(face)) {}

  // The font of a template's font string (none: the driver's own), in this face.
  pmx::FontRequest font(PCSZ nameSize) const {
    pmx::FontRequest f = nameSize ? pmx::parseFontNameSize(nameSize) : pmx::FontRequest{};
    if (f.points <= 0) f.points = pmx::text::kOwnPoints;
    f.face = face_;
    return f;
  }
  pmx::TextExtent measure(PCSZ nameSize, std::string_view text) const {
    return pmx::text::measureText(font(nameSize), text);
  }
  pmx::controls::TextMeasure measurer(PCSZ nameSize) const {
    const pmx::FontRequest f = font(nameSize);
    return [f](std::string_view text) { return pmx::text::measureText(f, text); };
  }
  // Whether fontconfig has the face itself, rather than a stand-in for it.
  bool installed() const { return pmx::text::familyFound(font(nullptr)) == face_; }

 private:
  std::string face_;
};

std::vector<Laid> layOut(const RESDIALOG& dialog, const FaceFonts& fonts, SIZEL* inside) {
  const pmx::core::DialogUnits du =
      pmx::core::dialogUnitsFromSample(fonts.measure(dialog.pszFont, pmx::core::kDialogUnitSample));
  *inside = pmx::core::dialogInsideSize(dialog, du);
  std::vector<Laid> out;
  for (ULONG i = 0; i < dialog.cControls; ++i) {
    const RECTL r = pmx::core::dialogControlRect(dialog.controls[i], du);
    out.push_back({&dialog.controls[i], Box{r.xLeft, inside->cy - r.yTop, r.xRight - r.xLeft, r.yTop - r.yBottom}});
  }
  return out;
}

bool ofClass(const RESCONTROL& c, PCSZ windowClass) {
  return c.pszClass && std::string(c.pszClass) == std::string(windowClass);
}
bool isGroupBox(const RESCONTROL& c) { return ofClass(c, WC_STATIC) && (c.flStyle & 0x1F) == SS_GROUPBOX; }
bool isText(const RESCONTROL& c) { return ofClass(c, WC_STATIC) && (c.flStyle & 0x1F) == SS_TEXT; }
bool isMarkedButton(const RESCONTROL& c) {
  const ULONG kind = c.flStyle & BS_PRIMARYSTYLES;
  return ofClass(c, WC_BUTTON) && kind >= BS_CHECKBOX && kind <= BS_AUTO3STATE;
}
bool isPushButton(const RESCONTROL& c) {
  return ofClass(c, WC_BUTTON) && (c.flStyle & BS_PRIMARYSTYLES) == BS_PUSHBUTTON;
}
bool overlap(const Box& a, const Box& b) {
  return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}
std::string nameOf(const RESCONTROL& c) { return std::to_string(c.id) + " \"" + (c.pszText ? c.pszText : "") + "\""; }

// What the controls keep around their text when they paint it (button_paint.cpp,
// static_control.cpp): a check box's square or a radio button's circle and the gap after it, a
// push button's edge, a group box's title inset from its left side and clipped short of its right.
constexpr LONG kMarkSize = 13, kMarkGap = 5;
constexpr LONG kPushEdge = 2;
constexpr LONG kGroupTitleLeft = 8, kGroupTitleRight = 6;

struct Dialog {
  const char* name;
  const RESDIALOG* dialog;
};

class DialogFit : public testing::TestWithParam<std::tuple<Dialog, const char*>> {
 protected:
  void SetUp() override {
    if (!fonts_.installed())
      FAIL() << std::get<1>(GetParam()) << " is not installed (scripts/install-deps installs it)";
  }
  const RESDIALOG& dialog() const { return *std::get<0>(GetParam()).dialog; }
  // A control's font: its own, else the dialog's.
  PCSZ fontOf(const RESCONTROL& c) const { return c.pszFont ? c.pszFont : dialog().pszFont; }

  FaceFonts fonts_{std::get<1>(GetParam())};
};

TEST_P(DialogFit, ControlsFitTheDialogTheirGroupBoxesAndNoOtherControl) {
  SIZEL inside{};
  const std::vector<Laid> laid = layOut(dialog(), fonts_, &inside);
  for (const Laid& l : laid) {
    SCOPED_TRACE(nameOf(*l.control));
    EXPECT_GE(l.box.x, 0);
    EXPECT_GE(l.box.y, 0);
    EXPECT_LE(l.box.right(), inside.cx);
    EXPECT_LE(l.box.bottom(), inside.cy);
  }
  constexpr LONG kInset = 4;  // the etched border's two lines and two pels of air
  for (const Laid& group : laid) {
    if (!isGroupBox(*group.control)) continue;
    const LONG title = fonts_.measure(fontOf(*group.control), group.control->pszText).height;
    for (const Laid& l : laid) {
      if (&l == &group || isGroupBox(*l.control)) continue;
      const LONG cx = l.box.x + l.box.cx / 2, cy = l.box.y + l.box.cy / 2;
      SCOPED_TRACE(nameOf(*group.control) + " and " + nameOf(*l.control));
      if (!group.box.contains(cx, cy)) {
        EXPECT_FALSE(overlap(l.box, group.box)) << "a control outside the group box crosses its frame";
        continue;
      }
      EXPECT_GE(l.box.y, group.box.y + title) << "clear of the group's title, " << title << " pels high";
      EXPECT_GE(l.box.x, group.box.x + kInset) << "inside the group's left side";
      EXPECT_LE(l.box.right(), group.box.right() - kInset) << "inside the group's right side";
      EXPECT_LE(l.box.bottom(), group.box.bottom() - kInset) << "inside the group's bottom";
    }
  }
  for (size_t i = 0; i < laid.size(); ++i)
    for (size_t j = i + 1; j < laid.size(); ++j) {
      if (isGroupBox(*laid[i].control) || isGroupBox(*laid[j].control)) continue;
      EXPECT_FALSE(overlap(laid[i].box, laid[j].box))
          << nameOf(*laid[i].control) << " overlaps " << nameOf(*laid[j].control);
    }
}

// Each text as its control paints it: on one line unless the control breaks words, never clipped.
TEST_P(DialogFit, EveryTextShowsWhole) {
  SIZEL inside{};
  for (const Laid& l : layOut(dialog(), fonts_, &inside)) {
    const RESCONTROL& c = *l.control;
    if (!c.pszText || !*c.pszText || c.pszText[0] == '#') continue;  // "#id" names a bitmap
    SCOPED_TRACE(nameOf(c));
    const pmx::controls::TextMeasure measure = fonts_.measurer(fontOf(c));
    const std::string shown = pmx::controls::parseMnemonic(c.pszText).display;
    const LONG width = pmx::controls::textWidth(measure, shown), line = measure("Ag").height;
    if (isGroupBox(c)) {
      EXPECT_LE(kGroupTitleLeft + width, l.box.cx - kGroupTitleRight) << "group title cut";
    } else if (isText(c) && (c.flStyle & DT_WORDBREAK)) {
      const size_t lines = pmx::controls::wrapParagraphs(shown, l.box.cx, measure).size();
      EXPECT_LE(LONG(lines) * line, l.box.cy) << lines << " lines of " << line << " pels";
    } else if (isText(c)) {
      EXPECT_LE(width, l.box.cx) << "text cut";
      EXPECT_LE(line, l.box.cy) << "text cut";
    } else if (isMarkedButton(c)) {
      const LONG mark = std::min({kMarkSize, l.box.cx, l.box.cy});
      EXPECT_LE(mark + kMarkGap + width, l.box.cx) << "text beside the mark cut";
      EXPECT_LE(line, l.box.cy) << "text cut";
    } else if (isPushButton(c)) {
      EXPECT_LE(width, l.box.cx - 2 * kPushEdge) << "button text cut";
      EXPECT_LE(line, l.box.cy - 2 * kPushEdge) << "button text cut";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Templates, DialogFit,
                         testing::Combine(testing::Values(Dialog{"About", &aboutDialogTemplate},
                                                          Dialog{"Activation", &activationDialogTemplate},
                                                          Dialog{"HotKey", &hotKeyDialogTemplate},
                                                          Dialog{"Statistics", &statsDialogTemplate},
                                                          Dialog{"SetupTitlebar", &titleBarDialogTemplate},
                                                          Dialog{"SetupList", &columnSetupDialogTemplate},
                                                          Dialog{"Extras", &extrasDialogTemplate}),
                                          testing::Values("DejaVu Sans", "Noto Sans")),
                         [](const testing::TestParamInfo<std::tuple<Dialog, const char*>>& info) {
                           std::string face = std::get<1>(info.param);
                           face.erase(std::remove(face.begin(), face.end(), ' '), face.end());
                           return std::string(std::get<0>(info.param).name) + "In" + face;
                         });

// The column setup's lists hold at most the six columns and the split marker: each shows all
// seven rows whole, with no scroll bar; the title bar setup's hold its two pieces.
class ListRowsFit : public testing::TestWithParam<const char*> {};

TEST_P(ListRowsFit, EachListShowsAllItsItems) {
  const FaceFonts fonts(GetParam());
  ASSERT_TRUE(fonts.installed()) << GetParam() << " is not installed";
  struct Case {
    const RESDIALOG* dialog;
    USHORT list;
    LONG items;
  } cases[] = {{&columnSetupDialogTemplate, ID_COLUMNS_AVAILABLE, 7},
               {&columnSetupDialogTemplate, ID_COLUMNS_SHOWN, 7},
               {&titleBarDialogTemplate, ID_TITLE_AVAILABLE, 2},
               {&titleBarDialogTemplate, ID_TITLE_SHOWN, 2}};
  for (const Case& c : cases) {
    SIZEL inside{};
    const std::vector<Laid> laid = layOut(*c.dialog, fonts, &inside);
    const auto it = std::find_if(laid.begin(), laid.end(), [&](const Laid& l) { return l.control->id == c.list; });
    ASSERT_NE(it, laid.end()) << c.list;
    SCOPED_TRACE(nameOf(*it->control));
    // A list box measures its rows with "Ay" in its own font, or the dialog's.
    const PCSZ font = it->control->pszFont ? it->control->pszFont : c.dialog->pszFont;
    const pmx::controls::ListBoxLayout layout =
        pmx::controls::layoutListBox(it->box.cx, it->box.cy, fonts.measure(font, "Ay").height, c.items, 0);
    EXPECT_GE(layout.rows, c.items) << "rows of " << layout.rowHeight << " pels in " << it->box.cy;
  }
}

INSTANTIATE_TEST_SUITE_P(Faces, ListRowsFit, testing::Values("DejaVu Sans", "Noto Sans"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           std::string face = info.param;
                           face.erase(std::remove(face.begin(), face.end(), ' '), face.end());
                           return face;
                         });

// The About bitmap is drawn at its size, centred in its control: the control holds all of it.
class AboutBitmapFit : public testing::TestWithParam<const char*> {};

TEST_P(AboutBitmapFit, TheBitmapShowsWhole) {
  const FaceFonts fonts(GetParam());
  ASSERT_TRUE(fonts.installed()) << GetParam() << " is not installed";
  SIZEL inside{};
  int bitmaps = 0;
  for (const Laid& l : layOut(aboutDialogTemplate, fonts, &inside)) {
    if (l.control->id != ID_ABOUT_BITMAP) continue;
    ++bitmaps;
    EXPECT_GE(l.box.cx, 54);
    EXPECT_GE(l.box.cy, 56) << "rows of the bitmap cut off";
  }
  EXPECT_EQ(bitmaps, 2);
}

INSTANTIATE_TEST_SUITE_P(Faces, AboutBitmapFit, testing::Values("DejaVu Sans", "Noto Sans"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           std::string face = info.param;
                           face.erase(std::remove(face.begin(), face.end(), ' '), face.end());
                           return face;
                         });

}  // namespace
