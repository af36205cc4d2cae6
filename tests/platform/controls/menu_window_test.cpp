// The menu window: a menu loaded from a template, its messages, choosing items, and the pop-up
// with its mouse and key handling on the headless screen.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "owner_fixture.h"
#include "window_fixture.h"

using controls_test::Notice;
using controls_test::notices;

namespace {

// A window that only counts the commands it gets, to see where commands go.
int sinkCommands = 0;
MRESULT EXPENTRY sinkProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_COMMAND) ++sinkCommands;
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

constexpr HMODULE kModule = 0x4D;
constexpr ULONG kMenuId = 1001;

const RESMENUITEM kFocusItems[] = {
    {1002, MIS_TEXT, 0, "~Focus", nullptr},
    {65535, MIS_TEXT, MIA_DISABLED, nullptr, nullptr},
    {1004, MIS_TEXT, 0, "Fo~cus on select", nullptr},
    {1006, MIS_TEXT, 0, "Foc~us on enter", nullptr},
};
const RESMENU kFocus = {4, kFocusItems};
const RESMENUITEM kViewItems[] = {
    {1016, MIS_TEXT, 0, "~Icons", nullptr},
    {1017, MIS_TEXT, 0, "~Details", nullptr},
    {1035, MIS_TEXT, 0, "", nullptr},
};
const RESMENU kView = {3, kViewItems};
const RESMENUITEM kTopItems[] = {
    {1018, MIS_TEXT, 0, "~View...", &kView},       {1036, MIS_TEXT, 0, "Stats", nullptr},
    {1030, MIS_TEXT, 0, "~Float on top", nullptr}, {65535, MIS_TEXT, MIA_DISABLED, nullptr, nullptr},
    {1012, MIS_TEXT, 0, "Focus...", &kFocus},      {1031, MIS_TEXT, 0, "Flag to ~top", nullptr},
    {1033, MIS_TEXT, 0, "M~inimize", nullptr},
};
const RESMENU kTop = {7, kTopItems};
const RESOURCE kResources[] = {{RT_MENU, kMenuId, &kTop}};

class MenuWindow : public controls_test::WindowFixture {
 protected:
  HWND menu = NULLHANDLE;
  void SetUp() override {
    WindowFixture::SetUp();
    WinRegisterResources(kModule, kResources, 1);
    menu = WinLoadMenu(client, kModule, kMenuId);
    ASSERT_NE(menu, NULLHANDLE);
  }
  MRESULT send(ULONG msg, MPARAM mp1, MPARAM mp2) { return WinSendMsg(menu, msg, mp1, mp2); }
  std::vector<USHORT> commands() {
    std::vector<USHORT> ids;
    for (const Notice& n : notices())
      if (n.msg == WM_COMMAND) {
        EXPECT_EQ(n.code, CMDSRC_MENU);
        EXPECT_EQ(n.detail, 0u) << "not from the pointer";
        ids.push_back(n.id);
      }
    return ids;
  }
  HWND submenuOf(USHORT id) {
    MENUITEM item{};
    send(MM_QUERYITEM, MPFROM2SHORT(id, TRUE), &item);
    return item.hwndSubMenu;
  }
  bool shown(HWND hwnd) {
    const headless::TopLevelState* t = headless::topLevel(hwnd);
    return t && t->state != headless::ShowState::Hidden;
  }
  // The middle of item `index` of a shown menu, in the menu's own coordinates.
  POINTL itemPoint(HWND hwnd, int index) {
    RECTL ir{};
    SHORT id = SHORT1FROMMR(WinSendMsg(hwnd, MM_ITEMIDFROMPOSITION, MPFROMSHORT(index), nullptr));
    WinSendMsg(hwnd, MM_QUERYITEMRECT, MPFROM2SHORT(id, FALSE), &ir);
    return POINTL{(ir.xLeft + ir.xRight) / 2, (ir.yBottom + ir.yTop) / 2};
  }
  void popUp(LONG x = 100, LONG y = 200) {
    ASSERT_TRUE(
        WinPopupMenu(client, client, menu, x, y, 0, PU_HCONSTRAIN | PU_VCONSTRAIN | PU_MOUSEBUTTON1 | PU_KEYBOARD));
    ASSERT_TRUE(shown(menu));
  }
  void key(USHORT vk, ULONG ch = 0) {
    headless::pressKey(vk, ch);
    pump();
  }
};

TEST_F(MenuWindow, MessagesOnTheLoadedTree) {
  EXPECT_EQ(SHORT1FROMMR(send(MM_QUERYITEMCOUNT, nullptr, nullptr)), 7);
  EXPECT_EQ(headless::topLevel(menu)->info.kind, pmx::TopLevelKind::Menu);
  EXPECT_FALSE(shown(menu)) << "a loaded menu waits hidden";
  // Items of submenus by id, texts always through the tree.
  EXPECT_TRUE(LONGFROMMR(send(MM_SETITEMATTR, MPFROM2SHORT(1004, TRUE), MPFROM2SHORT(MIA_CHECKED, MIA_CHECKED))));
  EXPECT_EQ(SHORT1FROMMR(send(MM_QUERYITEMATTR, MPFROM2SHORT(1004, TRUE), MPFROMSHORT(MIA_CHECKED))), MIA_CHECKED);
  EXPECT_FALSE(LONGFROMMR(send(MM_SETITEMATTR, MPFROM2SHORT(1004, FALSE), MPFROM2SHORT(MIA_CHECKED, 0))));
  EXPECT_TRUE(LONGFROMMR(send(MM_SETITEMTEXT, MPFROMSHORT(1035), const_cast<char*>("~All sessions"))));
  char text[8];
  EXPECT_EQ(LONGFROMMR(send(MM_QUERYITEMTEXT, MPFROM2SHORT(1035, sizeof text), text)), 7u);
  EXPECT_STREQ(text, "~All se");
  EXPECT_EQ(LONGFROMMR(send(MM_QUERYITEMTEXTLENGTH, MPFROMSHORT(1035), nullptr)), 13u);
  EXPECT_EQ(static_cast<SHORT>(SHORT1FROMMR(send(MM_ITEMPOSITIONFROMID, MPFROM2SHORT(1006, TRUE), nullptr))), 3);
  EXPECT_EQ(SHORT1FROMMR(send(MM_ITEMIDFROMPOSITION, MPFROMSHORT(5), nullptr)), 1031);
  EXPECT_TRUE(LONGFROMMR(send(MM_ISITEMVALID, MPFROM2SHORT(1017, TRUE), nullptr)));

  // A submenu made empty (its own owner another window), put in at a place, filled at the end.
  WinRegisterClass(hab, "CommandSink", sinkProc, 0, 0);
  HWND sink = WinCreateWindow(HWND_OBJECT, "CommandSink", "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, 1, nullptr, nullptr);
  sinkCommands = 0;
  HWND unflag = WinCreateMenu(sink, nullptr);
  MENUITEM item{6, MIS_TEXT | MIS_SUBMENU, 0, 1040, unflag, 0};
  EXPECT_EQ(SHORT1FROMMR(send(MM_INSERTITEM, &item, const_cast<char*>("~Unflag"))), 6);
  EXPECT_EQ(SHORT1FROMMR(send(MM_ITEMIDFROMPOSITION, MPFROMSHORT(7), nullptr)), 1033);
  MENUITEM entry{MIT_END, MIS_TEXT, 0, 1041, NULLHANDLE, 0};
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(unflag, MM_INSERTITEM, &entry, const_cast<char*>("xterm"))), 0);
  entry.id = 1042;
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(unflag, MM_INSERTITEM, &entry, const_cast<char*>("editor"))), 1);
  // Chosen from the submenu, the command goes to the owner of the menu at the top.
  EXPECT_TRUE(LONGFROMMR(WinSendMsg(unflag, MM_SELECTITEM, MPFROM2SHORT(1042, FALSE), MPFROM2SHORT(0, FALSE))));
  pump();
  EXPECT_EQ(commands(), (std::vector<USHORT>{1042}));
  EXPECT_EQ(sinkCommands, 0);
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(unflag, MM_DELETEITEM, MPFROM2SHORT(1041, FALSE), nullptr)), 1);
  // Deleting the submenu item destroys the submenu; removing one would not.
  HWND view = submenuOf(1018);
  EXPECT_EQ(SHORT1FROMMR(send(MM_REMOVEITEM, MPFROM2SHORT(1018, FALSE), nullptr)), 7);
  EXPECT_TRUE(WinIsWindow(hab, view));
  EXPECT_EQ(SHORT1FROMMR(send(MM_DELETEITEM, MPFROM2SHORT(1040, FALSE), nullptr)), 6);
  EXPECT_FALSE(WinIsWindow(hab, unflag));
  EXPECT_EQ(static_cast<SHORT>(SHORT1FROMMR(send(MM_DELETEITEM, MPFROM2SHORT(1040, FALSE), nullptr))), MIT_ERROR);
  WinDestroyWindow(view);
  WinDestroyWindow(sink);
}

TEST_F(MenuWindow, OnlyChoosableItemsSendCommands) {
  send(MM_SETITEMATTR, MPFROM2SHORT(1031, TRUE), MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED));
  struct Case {
    USHORT id;
    bool chosen;
  } cases[] = {{1036, true}, {1031, false}, {1018, false}, {65535, false}, {1016, true}, {9999, false}};
  for (const Case& c : cases) {
    notices().clear();
    EXPECT_EQ(LONGFROMMR(send(MM_SELECTITEM, MPFROM2SHORT(c.id, TRUE), MPFROM2SHORT(0, FALSE))) != 0, c.chosen) << c.id;
    pump();
    EXPECT_EQ(commands().size(), c.chosen ? 1u : 0u) << c.id;
  }
}

TEST_F(MenuWindow, PopsUpOnTheScreenAndChoosesByClick) {
  popUp(100, 200);
  const headless::TopLevelState* t = headless::topLevel(menu);
  POINTL at{100, 200};
  WinMapWindowPoints(client, HWND_DESKTOP, &at, 1);
  EXPECT_EQ(t->x, at.x);
  EXPECT_EQ(t->y + t->cy, at.y) << "the menu hangs from the point";
  const POINTL stats = itemPoint(menu, 1);
  headless::click(menu, stats.x, stats.y);
  pump();
  EXPECT_EQ(commands(), (std::vector<USHORT>{1036}));
  EXPECT_FALSE(shown(menu));

  // Disabled items are not chosen and keep the menu up.
  notices().clear();
  send(MM_SETITEMATTR, MPFROM2SHORT(1031, TRUE), MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED));
  popUp();
  const POINTL flag = itemPoint(menu, 5);
  headless::click(menu, flag.x, flag.y);
  pump();
  EXPECT_TRUE(commands().empty());
  EXPECT_TRUE(shown(menu));
}

TEST_F(MenuWindow, StaysOnTheScreen) {
  headless::setScreenSize(640, 480);
  POINTL corner{630, 10};
  WinMapWindowPoints(HWND_DESKTOP, client, &corner, 1);
  popUp(corner.x, corner.y);
  const headless::TopLevelState* t = headless::topLevel(menu);
  EXPECT_LE(t->x + t->cx, 640);
  EXPECT_GE(t->y, 0);
  EXPECT_GT(t->x, 0);
}

TEST_F(MenuWindow, SubmenusCascadeOnHoverAndChoose) {
  popUp();
  HWND focusMenu = submenuOf(1012);
  const POINTL focusItem = itemPoint(menu, 4);
  headless::mouse(menu, headless::MouseAction::Move, 0, focusItem.x, focusItem.y);
  pump();
  ASSERT_TRUE(shown(focusMenu));
  const headless::TopLevelState* parent = headless::topLevel(menu);
  const headless::TopLevelState* sub = headless::topLevel(focusMenu);
  EXPECT_GE(sub->x, parent->x + parent->cx - 4) << "beside its parent";
  // Moving onto another item folds it away; back again, then a click in the submenu.
  const POINTL stats = itemPoint(menu, 1);
  headless::mouse(menu, headless::MouseAction::Move, 0, stats.x, stats.y);
  pump();
  EXPECT_FALSE(shown(focusMenu));
  headless::mouse(menu, headless::MouseAction::Move, 0, focusItem.x, focusItem.y);
  pump();
  const POINTL onEnter = itemPoint(focusMenu, 3);
  headless::click(focusMenu, onEnter.x, onEnter.y);
  pump();
  EXPECT_EQ(commands(), (std::vector<USHORT>{1006}));
  EXPECT_FALSE(shown(menu));
  EXPECT_FALSE(shown(focusMenu));
}

TEST_F(MenuWindow, KeysMoveEnterAndClose) {
  popUp();
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), menu);
  key(VK_DOWN);   // View...
  key(VK_DOWN);   // Stats
  key(VK_DOWN);   // Float on top
  key(VK_DOWN);   // over the separator: Focus...
  key(VK_RIGHT);  // into the submenu, first item lit
  HWND focusMenu = submenuOf(1012);
  EXPECT_TRUE(shown(focusMenu));
  key(VK_DOWN);  // over its separator: Focus on select
  key(VK_NEWLINE);
  EXPECT_EQ(commands(), (std::vector<USHORT>{1004}));
  EXPECT_FALSE(shown(menu));

  // Mnemonics choose; Left leaves a submenu; Esc closes.
  notices().clear();
  popUp();
  key(0, 'v');
  EXPECT_TRUE(shown(submenuOf(1018)));
  key(VK_LEFT);
  EXPECT_FALSE(shown(submenuOf(1018)));
  EXPECT_TRUE(shown(menu));
  key(0, 'F');
  EXPECT_EQ(commands(), (std::vector<USHORT>{1030}));
  notices().clear();
  popUp();
  key(VK_ESC);
  EXPECT_FALSE(shown(menu));
  EXPECT_TRUE(commands().empty());
}

TEST_F(MenuWindow, FocusElsewhereDismisses) {
  popUp();
  headless::userFocus(frame, true);
  pump();
  WinSetFocus(HWND_DESKTOP, client);
  pump();
  EXPECT_FALSE(shown(menu));
}

// Button messages that reached the client window, to see that a press which ends the pop-up is
// not also a click on what lies beneath.
int clientButtons = 0;
PFNWP clientProc = nullptr;
MRESULT EXPENTRY countingButtonsProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg >= WM_BUTTON1DOWN && msg <= WM_BUTTON3DBLCLK) ++clientButtons;
  return clientProc(hwnd, msg, mp1, mp2);
}

TEST_F(MenuWindow, APressOutsideEveryLevelEndsThePopUpAsCancelledAndReachesNothing) {
  clientProc = WinSubclassWindow(client, countingButtonsProc);
  struct Case {
    const char* where;
    bool submenuOpen;
    std::function<void()> press;
  } cases[] = {
      {"another program's window", false, [] { headless::clickOutside(900, 700); }},
      {"the bare desktop, a submenu open", true, [] { headless::clickOutside(2, 2, 2); }},
      {"the program's own list", false, [this] { headless::click(frame, 400, 40); }},
      {"the program's own list, right button", true, [this] { headless::click(frame, 400, 40, 2); }},
  };
  for (const Case& c : cases) {
    notices().clear();
    clientButtons = 0;
    popUp();
    if (c.submenuOpen) key(0, 'v');
    ASSERT_EQ(shown(submenuOf(1018)), c.submenuOpen) << c.where;
    c.press();
    pump();
    EXPECT_FALSE(shown(menu)) << c.where;
    EXPECT_FALSE(shown(submenuOf(1018))) << c.where;
    EXPECT_TRUE(commands().empty()) << c.where;
    EXPECT_EQ(clientButtons, 0) << c.where << ": the press was also a click beneath";
    EXPECT_EQ(headless::pointerGrab(), NULLHANDLE) << c.where;
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE) << c.where;
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client) << c.where << ": the focus goes back, as after Esc";
    // Once the pop-up is gone, the list has its clicks again.
    headless::jumpClock(1000);
    headless::click(frame, 400, 40);
    pump();
    EXPECT_EQ(clientButtons, 2) << c.where;
    headless::jumpClock(1000);
  }
}

TEST_F(MenuWindow, ThePointerIsHeldWhileThePopUpIsUpAndLetGoHoweverItEnds) {
  struct Case {
    const char* how;
    std::function<void()> end;
  } cases[] = {
      {"an item clicked",
       [this] {
         const POINTL stats = itemPoint(menu, 1);
         headless::click(menu, stats.x, stats.y);
       }},
      {"an item chosen by its key", [this] { key(0, 'F'); }},
      {"Esc", [this] { key(VK_ESC); }},
      {"the focus taken elsewhere", [this] { WinSetFocus(HWND_DESKTOP, client); }},
      {"the frame destroyed", [this] { WinDestroyWindow(frame); }},
  };
  for (const Case& c : cases) {
    popUp();
    EXPECT_EQ(headless::pointerGrab(), menu) << c.how;
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), menu) << c.how;
    c.end();
    pump();
    EXPECT_EQ(headless::pointerGrab(), NULLHANDLE) << c.how;
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE) << c.how;
  }
}

// Put up again while it is up (a submenu open), the pop-up moves, keeps the pointer and stays one
// pop-up: Esc then gives the focus back to the window that had it before the first.
TEST_F(MenuWindow, PutUpAgainWhileUpItMovesAndStaysOnePopUp) {
  popUp(100, 200);
  key(0, 'v');
  ASSERT_TRUE(shown(submenuOf(1018)));
  const LONG x0 = headless::topLevel(menu)->x;
  popUp(130, 200);
  EXPECT_EQ(headless::topLevel(menu)->x, x0 + 30);
  EXPECT_FALSE(shown(submenuOf(1018)));
  EXPECT_EQ(headless::pointerGrab(), menu);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), menu);
  key(VK_ESC);
  EXPECT_FALSE(shown(menu));
  EXPECT_EQ(headless::pointerGrab(), NULLHANDLE);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client);
}

// Another client holds the pointer: the pop-up goes up all the same, its keys and clicks work, a
// click on the program's own list still ends it, and the focus going elsewhere ends it too.
TEST_F(MenuWindow, WithThePointerHeldElsewhereThePopUpWorksAsBefore) {
  headless::holdPointerElsewhere(true);
  popUp();
  EXPECT_EQ(headless::pointerGrab(), NULLHANDLE);
  headless::clickOutside(900, 700);  // the other program's
  pump();
  EXPECT_TRUE(shown(menu));
  key(0, 'F');
  EXPECT_EQ(commands(), (std::vector<USHORT>{1030}));
  EXPECT_FALSE(shown(menu));

  notices().clear();
  popUp();
  const POINTL stats = itemPoint(menu, 1);
  headless::click(menu, stats.x, stats.y);
  pump();
  EXPECT_EQ(commands(), (std::vector<USHORT>{1036}));

  popUp();
  headless::click(frame, 400, 40);
  pump();
  EXPECT_FALSE(shown(menu));
  popUp();
  headless::userFocus(frame, true);
  WinSetFocus(HWND_DESKTOP, client);
  pump();
  EXPECT_FALSE(shown(menu));
  headless::holdPointerElsewhere(false);
}

TEST_F(MenuWindow, PaintsInItsPresentationColours) {
  constexpr ULONG kDefaultFace = 0xF3F3F3;  // the menu's own face as cairo stores it
  const ULONG face = 0x204060, text = 0xE0C000;
  struct Case {
    const char* what;
    bool set;            // the colours set before the pop-up
    bool setWhileShown;  // or while it is up
  } const cases[] = {{"none", false, false}, {"set before", true, false}, {"set while shown", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto setColours = [&] {
      ASSERT_TRUE(WinSetPresParam(menu, PP_BACKGROUNDCOLOR, sizeof face, const_cast<ULONG*>(&face)));
      ASSERT_TRUE(WinSetPresParam(menu, PP_FOREGROUNDCOLOR, sizeof text, const_cast<ULONG*>(&text)));
    };
    if (c.set) setColours();
    popUp();
    if (c.setWhileShown) setColours();
    pump();
    ASSERT_TRUE(headless::writePng(menu, "menu_colours.png"));
    const controls_test::Picture picture("menu_colours.png");
    ASSERT_TRUE(picture.loaded());
    // Right of the texts in the row of "Stats" (no submenu arrow there).
    RECTL ir{};
    WinSendMsg(menu, MM_QUERYITEMRECT, MPFROM2SHORT(1036, FALSE), &ir);
    const bool coloured = c.set || c.setWhileShown;
    EXPECT_EQ(picture.pel(ir.xRight - 4, (ir.yBottom + ir.yTop) / 2), coloured ? face : kDefaultFace);
    // The texts' ink, the mnemonics' underlines at least, is in the foreground colour.
    int textPels = 0;
    for (LONG y = 0; y < 400; ++y)
      for (LONG x = 0; x < 400; ++x) textPels += picture.pel(x, y) == text;
    EXPECT_EQ(textPels > 0, coloured);
    key(VK_ESC);
    ASSERT_FALSE(shown(menu));
    WinRemovePresParam(menu, PP_BACKGROUNDCOLOR);
    WinRemovePresParam(menu, PP_FOREGROUNDCOLOR);
  }
}

TEST_F(MenuWindow, PictureOfAPopUp) {
  send(MM_SETITEMATTR, MPFROM2SHORT(1030, TRUE), MPFROM2SHORT(MIA_CHECKED, MIA_CHECKED));
  send(MM_SETITEMATTR, MPFROM2SHORT(1031, TRUE), MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED));
  popUp();
  key(VK_DOWN);
  key(VK_DOWN);
  ASSERT_TRUE(headless::writePng(menu, "menu_popup.png"));
}

}  // namespace
