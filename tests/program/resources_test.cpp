// The program's resources as the running program loads them: the pop-up menu 1001 and the
// frame's icon 501.
#include <gtest/gtest.h>

#include "base/app_state.h"
#include "base/menu_ids.h"
#include "porlen_harness.h"

using namespace porlen_test;

namespace {

struct MenuItemCase {
  HWND* menu;  // where the item is looked for from: the whole tree of menu 1001
  USHORT id;
  const char* text;
  USHORT style;      // bits that must be set
  USHORT attribute;  // MIA_* bits that must be set
};

class PopupMenu : public testing::Test {
 protected:
  ScratchDirectory scratch;
  Porlen porlen;
};

TEST_F(PopupMenu, HasTheItemsTheCommandsExpect) {
  porlen.start();
  ASSERT_NE(hwndMenu, NULLHANDLE);
  const USHORT topLevel[] = {IDM_HOTKEY_MENU, IDM_VIEW_MENU,  IDM_HIDE_MENU, IDM_STATS,      IDM_ACTIVATION, IDM_FLOAT_ON_TOP,
                             IDM_ABOUT,       IDM_SEPARATOR,  IDM_FOCUS_MENU, IDM_SHOW_MENU, IDM_KILL_MENU,  IDM_SEPARATOR,
                             IDM_FLAG_TO_TOP, IDM_MINIMIZE,   IDM_MAXIMIZE,  IDM_CLOSE_WINDOWS, IDM_SEPARATOR,  IDM_EXTRAS};
  EXPECT_EQ(LONGFROMMR(porlen.send(hwndMenu, MM_QUERYITEMCOUNT)), 18u);
  for (SHORT position = 0; position < 18; position++) {
    EXPECT_EQ(SHORT1FROMMR(porlen.send(hwndMenu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(position))), topLevel[position])
        << "position " << position;
  }

  const MenuItemCase items[] = {
      {&hwndMenu, IDM_HOTKEY_MENU, "~Hot Key...", MIS_SUBMENU, 0},
      {&hwndMenu, IDM_HOTKEY_TEXT, "<no hotkey>  ", MIS_STATIC, MIA_DISABLED},
      {&hwndMenu, IDM_HOTKEY_SCAN, "~Scan", MIS_TEXT, 0},
      {&hwndMenu, IDM_HOTKEY_RESET, "~Reset", MIS_TEXT, 0},
      {&hwndMenu, IDM_TOGGLE_HOOK, "", MIS_TEXT, 0},
      {&hwndMenu, IDM_VIEW_MENU, "~View...", MIS_SUBMENU, 0},
      {&hwndMenu, IDM_ICONS, "~Icons", MIS_TEXT, 0},
      {&hwndMenu, IDM_DETAILS, "~Details", MIS_TEXT, 0},
      {&hwndMenu, IDM_SHOW_INVISIBLE, "", MIS_TEXT, 0},
      {&hwndMenu, IDM_COLUMN_TITLES, "", MIS_TEXT, 0},
      {&hwndMenu, IDM_SETUP_COLUMNS, "~Setup columns", MIS_TEXT, 0},
      {&hwndMenu, IDM_SETUP_TITLEBAR, "Setup ~titlebar", MIS_TEXT, 0},
      {&hwndMenu, IDM_HIDE_MENU, "Hide...", MIS_SUBMENU, 0},
      {&hwndMenu, IDM_HIDE_ON_SHOW, "Hide on ~show", MIS_TEXT, 0},
      {&hwndMenu, IDM_HIDE_ON_SELECT, "Hide on s~elect", MIS_TEXT, 0},
      {&hwndMenu, IDM_STATS, "Stats", MIS_TEXT, 0},
      {&hwndMenu, IDM_ACTIVATION, "Activatio~n", MIS_TEXT, 0},
      {&hwndMenu, IDM_FLOAT_ON_TOP, "~Float on top", MIS_TEXT, 0},
      {&hwndMenu, IDM_ABOUT, "~About", MIS_TEXT, 0},
      {&hwndMenu, IDM_FOCUS_MENU, "Focus...", MIS_SUBMENU, 0},
      {&hwndMenu, IDM_FOCUS, "~Focus", MIS_TEXT, 0},
      {&hwndMenu, IDM_FOCUS_ON_SELECT, "Fo~cus on select", MIS_TEXT, 0},
      {&hwndMenu, IDM_FOCUS_ON_ENTER, "Foc~us on enter", MIS_TEXT, 0},
      {&hwndMenu, IDM_SHOW_MENU, "~Show...", MIS_SUBMENU, 0},
      {&hwndMenu, IDM_SWITCH_TO, "Sw~itch To", MIS_TEXT, 0},
      {&hwndMenu, IDM_SHOW, "~Show", MIS_TEXT, 0},
      {&hwndMenu, IDM_SHOW_ON_SELECT, "Show on se~lect", MIS_TEXT, 0},
      {&hwndMenu, IDM_SHOW_ON_ENTER, "Show on ~enter", MIS_TEXT, 0},
      {&hwndMenu, IDM_KILL_MENU, "~Kill...", MIS_SUBMENU, 0},
      {&hwndMenu, IDM_KILL_PROCESS, "Dos~KillProcess", MIS_TEXT, 0},
      {&hwndMenu, IDM_KILL_SELECTED, "Kill ~selected", MIS_TEXT, 0},
      {&hwndMenu, IDM_FLAG_TO_TOP, "Flag to ~top", MIS_TEXT, 0},
      {&hwndMenu, IDM_MINIMIZE, "M~inimize", MIS_TEXT, 0},
      {&hwndMenu, IDM_MAXIMIZE, "M~aximize", MIS_TEXT, 0},
      {&hwndMenu, IDM_CLOSE_WINDOWS, "WM_~CLOSE", MIS_TEXT, 0},
      {&hwndMenu, IDM_EXTRAS, "E~xtras...", MIS_TEXT, 0},
  };
  for (const MenuItemCase& c : items) {
    SCOPED_TRACE(c.id);
    MENUITEM item{};
    char text[64] = {};
    porlen.onProgram([&]() {
      WinSendMsg(*c.menu, MM_QUERYITEM, MPFROM2SHORT(c.id, TRUE), MPFROMP(&item));
      WinSendMsg(*c.menu, MM_QUERYITEMTEXT, MPFROM2SHORT(c.id, sizeof(text)), MPFROMP(text));
    });
    EXPECT_EQ(item.id, c.id);
    EXPECT_STREQ(text, c.text);
    EXPECT_EQ(item.afStyle & c.style, c.style);
    EXPECT_EQ(item.afAttribute & c.attribute, c.attribute);
    EXPECT_EQ(item.hwndSubMenu != NULLHANDLE, (c.style & MIS_SUBMENU) != 0);
  }
  // Submenu sizes, separators included.
  auto count = [&](USHORT submenu) {
    MENUITEM item{};
    porlen.onProgram([&]() { WinSendMsg(hwndMenu, MM_QUERYITEM, MPFROM2SHORT(submenu, TRUE), MPFROMP(&item)); });
    return LONGFROMMR(porlen.send(item.hwndSubMenu, MM_QUERYITEMCOUNT));
  };
  EXPECT_EQ(count(IDM_HOTKEY_MENU), 5u);
  EXPECT_EQ(count(IDM_VIEW_MENU), 7u);
  EXPECT_EQ(count(IDM_HIDE_MENU), 2u);
  EXPECT_EQ(count(IDM_FOCUS_MENU), 4u);
  EXPECT_EQ(count(IDM_SHOW_MENU), 5u);
  EXPECT_EQ(count(IDM_KILL_MENU), 2u);
  MENUITEM separator{};
  porlen.onProgram([&]() { WinSendMsg(hwndMenu, MM_QUERYITEM, MPFROM2SHORT(IDM_SEPARATOR, FALSE), MPFROMP(&separator)); });
  EXPECT_TRUE(separator.afAttribute & MIA_DISABLED);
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
