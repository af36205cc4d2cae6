// The program's resources as the running program loads them: the pop-up menu 1001 and the
// frame's icon 501.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>
#include "base/app_state.h"
#include "base/menu_ids.h"

#include "porlen_harness.h"

using namespace porlen_test;

namespace {

class PopupMenu : public testing::Test {
 protected:
  ScratchDirectory scratch;
  Porlen porlen;
};

// One item of a menu as "id text style attribute", the items of its submenu indented below it.
void readMenu(HWND menu, const std::string& indent, std::vector<std::string>* lines) {
  const LONG count = LONGFROMMR(WinSendMsg(menu, MM_QUERYITEMCOUNT, MPVOID, MPVOID));
  for (SHORT position = 0; position < count; position++) {
    const USHORT id = SHORT1FROMMR(WinSendMsg(menu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(position), MPVOID));
    MENUITEM item{};
    char text[64] = {};
    WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(id, FALSE), MPFROMP(&item));
    WinSendMsg(menu, MM_QUERYITEMTEXT, MPFROM2SHORT(id, sizeof(text)), MPFROMP(text));
    char line[128];
    snprintf(line, sizeof(line), "%s%u \"%s\" style %#x attribute %#x", indent.c_str(), unsigned(item.id), text,
             unsigned(item.afStyle), unsigned(item.afAttribute));
    lines->push_back(line);
    if (item.afStyle & MIS_SUBMENU) {
      if (item.hwndSubMenu == NULLHANDLE)
        lines->push_back(indent + "  (no submenu window)");
      else
        readMenu(item.hwndSubMenu, indent + "  ", lines);
    }
  }
}

// The menu as loaded at the start, item by item: ids, texts, styles and attributes written out
// (MIS_TEXT 0x1, MIS_SEPARATOR 0x4, MIS_SUBMENU 0x10, MIS_STATIC 0x100; MIA_DISABLED 0x4000).
TEST_F(PopupMenu, HasTheItemsOfItsTemplate) {
  porlen.start();
  ASSERT_NE(hwndMenu, NULLHANDLE);
  std::vector<std::string> lines;
  porlen.onProgram([&]() { readMenu(hwndMenu, "", &lines); });
  const std::vector<std::string> expected = {
      "1019 \"~Hot Key...\" style 0x11 attribute 0",
      "  1027 \"<no hotkey>  \" style 0x101 attribute 0x4000",
      "  65535 \"\" style 0x4 attribute 0x4000",
      "  1020 \"~Scan\" style 0x1 attribute 0",
      "  1021 \"~Reset\" style 0x1 attribute 0",
      "  1022 \"\" style 0x1 attribute 0",
      "1018 \"~View...\" style 0x11 attribute 0",
      "  1016 \"~Icons\" style 0x1 attribute 0",
      "  1017 \"~Details\" style 0x1 attribute 0",
      "  1035 \"\" style 0x1 attribute 0",
      "  1038 \"\" style 0x1 attribute 0",
      "  65535 \"\" style 0x4 attribute 0x4000",
      "  1037 \"~Setup columns\" style 0x1 attribute 0",
      "  1039 \"Setup ~titlebar\" style 0x1 attribute 0",
      "1024 \"Hide...\" style 0x11 attribute 0",
      "  1025 \"Hide on ~show\" style 0x1 attribute 0",
      "  1026 \"Hide on s~elect\" style 0x1 attribute 0",
      "1036 \"Stats\" style 0x1 attribute 0",
      "1032 \"Activatio~n\" style 0x1 attribute 0",
      "1030 \"~Float on top\" style 0x1 attribute 0",
      "1023 \"~About\" style 0x1 attribute 0",
      "65535 \"\" style 0x4 attribute 0x4000",
      "1012 \"Focus...\" style 0x11 attribute 0",
      "  1002 \"~Focus\" style 0x1 attribute 0",
      "  65535 \"\" style 0x4 attribute 0x4000",
      "  1004 \"Fo~cus on select\" style 0x1 attribute 0",
      "  1006 \"Foc~us on enter\" style 0x1 attribute 0",
      "1013 \"~Show...\" style 0x11 attribute 0",
      "  1015 \"Sw~itch To\" style 0x1 attribute 0",
      "  1003 \"~Show\" style 0x1 attribute 0",
      "  65535 \"\" style 0x4 attribute 0x4000",
      "  1005 \"Show on se~lect\" style 0x1 attribute 0",
      "  1007 \"Show on ~enter\" style 0x1 attribute 0",
      "1008 \"~Kill...\" style 0x11 attribute 0",
      "  1009 \"Dos~KillProcess\" style 0x1 attribute 0",
      "  1014 \"Kill ~selected\" style 0x1 attribute 0",
      "65535 \"\" style 0x4 attribute 0x4000",
      "1031 \"Flag to ~top\" style 0x1 attribute 0",
      "1033 \"M~inimize\" style 0x1 attribute 0",
      "1034 \"M~aximize\" style 0x1 attribute 0",
      "1011 \"WM_~CLOSE\" style 0x1 attribute 0",
      // The extras' item, behind a separator of its own.
      "65535 \"\" style 0x4 attribute 0x4000",
      "1010 \"E~xtras...\" style 0x1 attribute 0",
  };
  EXPECT_EQ(lines, expected);
}

TEST_F(PopupMenu, TheFrameCarriesTheFortyPelIcon) {
  porlen.start();
  HPOINTER icon = headless::topLevel(hwndFrame)->icon;
  ASSERT_NE(icon, NULLHANDLE);
  ULONG cx = 0, cy = 0;
  const ULONG* argb = nullptr;
  ASSERT_TRUE(pmx::iconPixels(icon, &cx, &cy, &argb));
  EXPECT_EQ(cx, 40u);
  EXPECT_EQ(cy, 40u);
  EXPECT_EQ(argb[0] >> 24, 0u);                // transparent corner
  EXPECT_EQ(argb[20 * 40 + 20] >> 24, 0xFFu);  // opaque middle
}

}  // namespace
