// The six dialog templates of the program as registered under their resource ids: the frame's
// flags, title, font and colours, and each control's id, class, text, style, font and place.
// Ids, texts and styles are written out here as literals, so that a slip in a template fails.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pm/pm.h"
#include "pm/resources.h"

namespace {

const RESDIALOG* dialogTemplate(ULONG id) {
  return static_cast<const RESDIALOG*>(WinFindResource(NULLHANDLE, RT_DIALOG, id));
}

std::string text(PCSZ s) { return s ? std::string(s) : std::string("(none)"); }

// One control as expected: a null font is the dialog's.
struct ControlCase {
  USHORT id;
  PCSZ windowClass;
  const char* text;
  ULONG style;
  const char* font;
};

// Checks the controls of a template in their order (the order is the tab order).
void expectControls(const RESDIALOG& dialog, const std::vector<ControlCase>& expected) {
  ASSERT_EQ(dialog.cControls, expected.size()) << dialog.pszTitle;
  for (size_t i = 0; i < expected.size(); ++i) {
    const RESCONTROL& got = dialog.controls[i];
    const ControlCase& want = expected[i];
    SCOPED_TRACE(std::string(dialog.pszTitle) + ", control " + std::to_string(i) + " " + text(want.text));
    EXPECT_EQ(got.id, want.id);
    EXPECT_EQ(text(got.pszClass), text(want.windowClass));
    if (want.text) {
      EXPECT_EQ(text(got.pszText), want.text);
    }
    EXPECT_EQ(got.flStyle, want.style) << std::hex << got.flStyle << " " << want.style;
    EXPECT_EQ(text(got.pszFont), text(want.font));
  }
}

const RESCONTROL& control(const RESDIALOG& dialog, USHORT id, int nth = 0) {
  for (ULONG i = 0; i < dialog.cControls; ++i)
    if (dialog.controls[i].id == id && nth-- == 0) return dialog.controls[i];
  static const RESCONTROL none{};
  ADD_FAILURE() << "no control " << id << " in " << dialog.pszTitle;
  return none;
}

// Places in dialog units, the origin at the bottom left.
bool inside(const RESCONTROL& inner, const RESCONTROL& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.cx <= outer.x + outer.cx &&
         inner.y + inner.cy <= outer.y + outer.cy;
}
bool insideDialog(const RESCONTROL& c, const RESDIALOG& d) {
  return c.x >= 0 && c.y >= 0 && c.x + c.cx <= d.cx && c.y + c.cy <= d.cy;
}
bool leftOf(const RESCONTROL& a, const RESCONTROL& b) { return a.x + a.cx <= b.x; }
bool above(const RESCONTROL& a, const RESCONTROL& b) { return a.y >= b.y + b.cy; }

void expectAllInside(const RESDIALOG& d) {
  for (ULONG i = 0; i < d.cControls; ++i)
    EXPECT_TRUE(insideDialog(d.controls[i], d)) << d.pszTitle << ": control " << d.controls[i].id;
}

constexpr ULONG kOptionFrame = FCF_DLGBORDER | FCF_TITLEBAR | FCF_SYSMENU | FCF_TASKLIST | FCF_NOMOVEWITHOWNER;
constexpr ULONG kPushButton = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr ULONG kGroupBox = SS_GROUPBOX | WS_VISIBLE;
const char* const kHelv = "8.Helv";

TEST(DialogTemplates, HotKey506) {
  const RESDIALOG* d = dialogTemplate(506);
  ASSERT_NE(d, nullptr);
  EXPECT_STREQ(d->pszTitle, "Porlen::Hot Key");
  EXPECT_EQ(d->flCreateFlags, kOptionFrame | FCF_MINBUTTON | FCF_SCREENALIGN);
  EXPECT_TRUE(d->flStyle & WS_VISIBLE);
  EXPECT_EQ(d->pszFont, nullptr) << "the frame keeps the platform's font";
  expectControls(
      *d, {
              {101, WC_STATIC, "Keyboard Settings", kGroupBox, kHelv},
              {182, WC_STATIC, "You can type the hot key here:", SS_TEXT | DT_LEFT | DT_VCENTER | WS_VISIBLE, kHelv},
              {508, WC_ENTRYFIELD, "<hot-key>", ES_READONLY | ES_CENTER | ES_MARGIN | WS_TABSTOP | WS_VISIBLE, kHelv},
              {102, WC_STATIC, "Mouse Settings", kGroupBox, kHelv},
              {509, WC_BUTTON, "Mouse Button1", BS_AUTOCHECKBOX | BS_NOPOINTERFOCUS | WS_VISIBLE, kHelv},
              {511, WC_BUTTON, "Mouse Button3", BS_AUTOCHECKBOX | WS_VISIBLE, kHelv},
              {510, WC_BUTTON, "Mouse Button2", BS_AUTOCHECKBOX | WS_VISIBLE, kHelv},
          });
  expectAllInside(*d);
  const RESCONTROL &keyboard = control(*d, 101), &mouse = control(*d, 102);
  EXPECT_TRUE(above(keyboard, mouse)) << "keyboard settings in the upper part";
  EXPECT_TRUE(inside(control(*d, 182), keyboard));
  EXPECT_TRUE(inside(control(*d, 508), keyboard));
  EXPECT_TRUE(leftOf(control(*d, 182), control(*d, 508)));
  for (USHORT id : {509, 510, 511}) EXPECT_TRUE(inside(control(*d, id), mouse)) << id;
  EXPECT_TRUE(leftOf(control(*d, 509), control(*d, 511))) << "Button1 left, Button3 in the middle";
  EXPECT_TRUE(leftOf(control(*d, 511), control(*d, 510))) << "Button2 right";
}

TEST(DialogTemplates, Activation516) {
  const RESDIALOG* d = dialogTemplate(516);
  ASSERT_NE(d, nullptr);
  EXPECT_STREQ(d->pszTitle, "Porlen::Activation");
  EXPECT_EQ(d->flCreateFlags, kOptionFrame | FCF_MINBUTTON) << "placed against its owner";
  EXPECT_TRUE(d->flStyle & WS_VISIBLE);
  EXPECT_EQ(d->pszFont, nullptr);
  // The two group boxes are a line of the dialog font taller than their controls' bare
  // arrangement, so that their titles clear what they hold in real fonts; the corner buttons are
  // wide enough for their texts beside their circles, and the dialog keeps two units of air
  // along its sides.
  EXPECT_EQ(d->cx, 140);
  EXPECT_EQ(d->cy, 46);
  constexpr ULONG corner = BS_AUTORADIOBUTTON | BS_NOCURSORSELECT | WS_TABSTOP | WS_VISIBLE;
  expectControls(
      *d, {
              {101, WC_STATIC, "Hot Corner", kGroupBox | WS_GROUP, kHelv},
              {517, WC_BUTTON, "SW", corner, nullptr},
              {518, WC_BUTTON, "NW", corner, nullptr},
              {519, WC_BUTTON, "SE", corner, nullptr},
              {520, WC_BUTTON, "NE", corner, nullptr},
              {521, WC_BUTTON, "None", BS_AUTORADIOBUTTON | WS_VISIBLE, kHelv},
              {109, WC_STATIC, "Pause", kGroupBox | WS_GROUP, kHelv},
              {107, WC_STATIC, "  time [s]", SS_TEXT | DT_LEFT | DT_VCENTER | WS_VISIBLE, kHelv},
              {522, WC_SPINBUTTON, "", SPBS_MASTER | SPBS_NUMERICONLY | SPBS_FASTSPIN | WS_TABSTOP | WS_VISIBLE, kHelv},
              {524, WC_BUTTON, "Hot key in corner", BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, kHelv},
              {523, WC_BUTTON, "Lock in place", BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, kHelv},
          });
  struct Place {
    USHORT id;
    LONG x, y, cx, cy;
  } places[] = {
      {101, 2, 2, 66, 42},  {517, 6, 5, 24, 8},   {518, 6, 25, 24, 8},   {519, 40, 5, 24, 8},
      {520, 40, 25, 24, 8}, {521, 19, 15, 32, 8}, {109, 70, 22, 68, 22},
  };
  for (const Place& p : places) {
    const RESCONTROL& c = control(*d, p.id);
    EXPECT_EQ((std::vector<LONG>{c.x, c.y, c.cx, c.cy}), (std::vector<LONG>{p.x, p.y, p.cx, p.cy})) << p.id;
  }
  expectAllInside(*d);
  const RESCONTROL &pause = control(*d, 109), &label = control(*d, 107), &spin = control(*d, 522);
  EXPECT_TRUE(inside(label, pause));
  EXPECT_TRUE(inside(spin, pause));
  EXPECT_TRUE(leftOf(label, spin));
  EXPECT_TRUE(above(pause, control(*d, 524))) << "\"Hot key in corner\" below the Pause group";
  const RESCONTROL& lock = control(*d, 523);
  EXPECT_EQ(lock.x + lock.cx, d->cx - 2) << "\"Lock in place\" at the right, two units of air from the side";
  EXPECT_TRUE(above(control(*d, 524), lock)) << "and at the bottom";
}

TEST(DialogTemplates, Statistics525) {
  const RESDIALOG* d = dialogTemplate(525);
  ASSERT_NE(d, nullptr);
  EXPECT_STREQ(d->pszTitle, "Porlen::Statistics");
  EXPECT_EQ(d->flCreateFlags, kOptionFrame);
  EXPECT_TRUE(d->flStyle & WS_VISIBLE);
  expectControls(
      *d, {
              {539, WC_BUTTON, "~Close", kPushButton, kHelv},
              {526, WC_MLE, "",
               MLS_WORDWRAP | MLS_BORDER | MLS_VSCROLL | MLS_READONLY | MLS_IGNORETAB | WS_TABSTOP | WS_VISIBLE, kHelv},
          });
  const RESCONTROL &mle = control(*d, 526), &close = control(*d, 539);
  EXPECT_EQ(mle.clrForeground, RES_RGB(0, 0, 0)) << "black text";
  EXPECT_EQ(mle.clrBackground, RES_RGB(200, 200, 200)) << "on light grey";
  expectAllInside(*d);
  EXPECT_TRUE(above(mle, close)) << "the text above the button";
  EXPECT_GE(mle.cx * 10, d->cx * 9) << "and the dialog's width";
  EXPECT_GE((mle.y + mle.cy - close.y) * 10, d->cy * 8) << "and the dialog's height, the button's row aside";
}

TEST(DialogTemplates, About504) {
  const RESDIALOG* d = dialogTemplate(504);
  ASSERT_NE(d, nullptr);
  EXPECT_STREQ(d->pszTitle, "Porlen::About");
  EXPECT_EQ(d->flCreateFlags, kOptionFrame | FCF_MINBUTTON | FCF_SCREENALIGN);
  EXPECT_TRUE(d->flStyle & WS_VISIBLE);
  EXPECT_EQ(d->clrForeground, RES_RGB(255, 255, 255)) << "white text";
  EXPECT_EQ(d->clrBackground, RES_RGB(0, 0, 0)) << "on black";
  constexpr ULONG centred = SS_TEXT | DT_CENTER | DT_VCENTER | WS_VISIBLE;
  constexpr ULONG wrapped = SS_TEXT | DT_LEFT | DT_TOP | DT_WORDBREAK | WS_VISIBLE;
  // The author and contact lines are the program's own words: their ids, styles and fonts count.
  expectControls(*d, {
                         {101, WC_STATIC, "#505", SS_BITMAP | WS_VISIBLE, nullptr},
                         {102, WC_STATIC, nullptr, centred, kHelv},
                         {103, WC_STATIC, nullptr, centred, kHelv},
                         {104, WC_STATIC, nullptr, centred, kHelv},
                         {105, WC_STATIC, nullptr, wrapped, kHelv},
                         {106, WC_STATIC, nullptr, wrapped, kHelv},
                         {107, WC_STATIC, nullptr, wrapped, kHelv},
                         {108, WC_STATIC, nullptr, wrapped, kHelv},
                         {101, WC_STATIC, "#505", SS_BITMAP | WS_VISIBLE, nullptr},
                         {513, WC_BUTTON, "~Ok", kPushButton, kHelv},
                     });
  expectAllInside(*d);
  const RESCONTROL &top = control(*d, 101, 0), &bottom = control(*d, 101, 1);
  for (const RESCONTROL* bitmap : {&top, &bottom}) EXPECT_EQ(bitmap->x * 2 + bitmap->cx, d->cx) << "centred";
  for (USHORT id = 102; id <= 108; ++id) {
    const RESCONTROL& line = control(*d, id);
    EXPECT_GT(std::strlen(line.pszText), 0u) << id;
    EXPECT_TRUE(above(top, line) && above(line, bottom)) << id << " between the bitmaps";
    if (id < 108) {
      EXPECT_TRUE(above(line, control(*d, USHORT(id + 1)))) << id << " in a column, top down";
    }
  }
  EXPECT_GE(top.y + top.cy + 8, d->cy) << "one bitmap near the top";
  EXPECT_TRUE(above(bottom, control(*d, 513))) << "the other near the bottom, above the button";
}

// The two-list dialogs share one arrangement; only their ids differ.
struct TwoListCase {
  const char* name;
  ULONG dialogId;
  const char* title;
  USHORT available, shown, add, remove, exchange, addAll, left, right, apply, ok, cancel;
};

class TwoListTemplates : public testing::TestWithParam<TwoListCase> {};

TEST_P(TwoListTemplates, ControlsAndArrangement) {
  const TwoListCase& t = GetParam();
  const RESDIALOG* d = dialogTemplate(t.dialogId);
  ASSERT_NE(d, nullptr);
  EXPECT_STREQ(d->pszTitle, t.title);
  EXPECT_EQ(d->flCreateFlags, kOptionFrame);
  EXPECT_TRUE(d->flStyle & WS_VISIBLE);
  constexpr ULONG list = LS_MULTIPLESEL | WS_TABSTOP | WS_VISIBLE;
  expectControls(*d, {
                         {101, WC_STATIC, "Available", kGroupBox, kHelv},
                         {t.available, WC_LISTBOX, "", list, kHelv},
                         {t.addAll, WC_BUTTON, "a~dd all", kPushButton, kHelv},
                         {t.add, WC_BUTTON, "-~>", kPushButton, kHelv},
                         {t.remove, WC_BUTTON, "~<-", kPushButton, kHelv},
                         {t.exchange, WC_BUTTON, "<->", kPushButton, kHelv},
                         {t.apply, WC_BUTTON, "~apply", kPushButton, kHelv},
                         {t.ok, WC_BUTTON, "~ok", kPushButton, kHelv},
                         {t.cancel, WC_BUTTON, "~cancel", kPushButton, kHelv},
                         {102, WC_STATIC, "Shown", kGroupBox, kHelv},
                         {t.shown, WC_LISTBOX, "", list, kHelv},
                         {t.left, WC_BUTTON, "~left", kPushButton, kHelv},
                         {t.right, WC_BUTTON, "~right", kPushButton, kHelv},
                     });
  expectAllInside(*d);
  const RESCONTROL &leftGroup = control(*d, 101), &rightGroup = control(*d, 102);
  EXPECT_TRUE(inside(control(*d, t.available), leftGroup));
  EXPECT_TRUE(inside(control(*d, t.shown), rightGroup));
  EXPECT_TRUE(inside(control(*d, t.addAll), leftGroup));
  EXPECT_TRUE(above(control(*d, t.available), control(*d, t.addAll))) << "\"a~dd all\" under its list";
  for (USHORT id : {t.left, t.right}) {
    EXPECT_TRUE(inside(control(*d, id), rightGroup)) << id;
    EXPECT_TRUE(above(control(*d, t.shown), control(*d, id))) << id << " under its list";
  }
  EXPECT_TRUE(leftOf(control(*d, t.left), control(*d, t.right)));
  // One column between the group boxes, in this order from the top.
  const USHORT column[] = {t.add, t.remove, t.exchange, t.apply, t.ok, t.cancel};
  for (size_t i = 0; i < 6; ++i) {
    const RESCONTROL& button = control(*d, column[i]);
    EXPECT_TRUE(leftOf(leftGroup, button) && leftOf(button, rightGroup)) << column[i];
    EXPECT_EQ(button.x, control(*d, column[0]).x) << column[i];
    if (i > 0) {
      EXPECT_TRUE(above(control(*d, column[i - 1]), button)) << column[i];
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, TwoListTemplates,
                         testing::Values(TwoListCase{"SetupList527", 527, "Porlen::Setup List", 528, 529, 530, 531, 535,
                                                     538, 536, 537, 534, 532, 533},
                                         TwoListCase{"SetupTitlebar540", 540, "Porlen::Setup Titlebar", 541, 542, 543,
                                                     544, 548, 551, 549, 550, 547, 545, 546}),
                         [](const testing::TestParamInfo<TwoListCase>& info) { return info.param.name; });

}  // namespace
