// A picture of a list box, a spin button and a multi-line entry field as a dialog shows them,
// looked at by eye when their drawing changes; the pels that tell selection, cursor row and
// field apart are checked.
#include <string>

#include "owner_fixture.h"

namespace {

class DialogControlsPicture : public controls_test::OwnerFixture {};

TEST_F(DialogControlsPicture, ListSpinAndMle) {
  // Five rows of 18 pels in the list box; seven items, so it scrolls.
  HWND list = create(WC_LISTBOX, LS_MULTIPLESEL | WS_TABSTOP, 10, 150, 130, 94, 529);
  const char* items[] = {"pid", "sesid", "title", "<split>", "type", "vis", "hwnd"};
  LBOXINFO info{LIT_END, 7, 0, 0};
  WinSendMsg(list, LM_INSERTMULTITEMS, &info, items);
  WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE));
  WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(3), MPFROMSHORT(TRUE));
  WinSetFocus(HWND_DESKTOP, list);
  headless::pressKey(VK_DOWN);
  headless::pressKey(VK_DOWN);  // the cursor on "title", between the two selected items
  pump();

  HWND spin = create(WC_SPINBUTTON, SPBS_MASTER | SPBS_NUMERICONLY | SPBS_FASTSPIN, 160, 200, 60, 20, 522);
  WinSendMsg(spin, SPBM_SETLIMITS, MPFROMLONG(99), MPFROMLONG(0));
  WinSendMsg(spin, SPBM_SETCURRENTVALUE, MPFROMLONG(15), MPVOID);

  HWND mle =
      create(WC_MLE, MLS_WORDWRAP | MLS_BORDER | MLS_VSCROLL | MLS_READONLY | MLS_IGNORETAB, 10, 10, 300, 80, 526);
  const ULONG grey = 0xC8C8C8;
  WinSetPresParam(mle, PP_BACKGROUNDCOLOR, sizeof grey, const_cast<ULONG*>(&grey));
  char text[99] = "Statistics on sessions.\n   sessions opened: 12\n   invisible: 3\n<stats are under development>";
  WinSendMsg(mle, MLM_SETIMPORTEXPORT, text, MPFROMLONG(sizeof text));
  IPT ipt = 0;
  WinSendMsg(mle, MLM_IMPORT, &ipt, MPFROMLONG(std::string(text).size()));

  ASSERT_TRUE(headless::writePng(frame, "dialog_controls.png"));
  const controls_test::Picture picture("dialog_controls.png");
  ASSERT_TRUE(picture.loaded());
  // Sampled at the right end of each row, clear of the text and of the cursor's dotted frame.
  auto rowPel = [&](int row) {
    const POINTL p = inTopLevel(list, 100, 94 - 2 - row * 18 - 9, frame);
    return picture.pel(p.x, p.y);
  };
  EXPECT_EQ(rowPel(0), 0xFFFFFFu) << "an item not selected lies on the field";
  EXPECT_NE(rowPel(1), 0xFFFFFFu) << "a selected item is filled";
  EXPECT_EQ(rowPel(1), rowPel(3));
  EXPECT_EQ(rowPel(2), 0xFFFFFFu) << "the cursor alone does not fill its item";
  const POINTL mleInside = inTopLevel(mle, 250, 8, frame);
  EXPECT_EQ(picture.pel(mleInside.x, mleInside.y), grey);
}

}  // namespace
