// The pop-up menu's session without windows: what sequences of keys and pointer messages open,
// light, close and choose, and where the pop-up and its submenus go at each edge of the screen.
#include "controls/menu_session.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "menu_fixture.h"

namespace pmx::controls {
void PrintTo(const ScreenBox& b, std::ostream* os) {
  *os << "{" << b.x << ", " << b.y << ", " << b.cx << ", " << b.cy << "}";
}
}  // namespace pmx::controls

using namespace pmx::controls;
using controls_test::MenuTree;

namespace {

const RESMENUITEM kMoreItems[] = {
    {30, MIS_TEXT, 0, "~Deep", nullptr},
};
const RESMENU kMore = {1, kMoreItems};
const RESMENUITEM kViewItems[] = {
    {20, MIS_TEXT, 0, "~Icons", nullptr},
    {65535, MIS_SEPARATOR, 0, nullptr, nullptr},
    {21, MIS_TEXT, 0, "~Details", nullptr},
    {22, MIS_TEXT, 0, "~More", &kMore},
};
const RESMENU kView = {4, kViewItems};
const RESMENUITEM kLockedItems[] = {
    {40, MIS_TEXT, 0, "~Inside", nullptr},
};
const RESMENU kLocked = {1, kLockedItems};
const RESMENUITEM kTopItems[] = {
    {10, MIS_TEXT, 0, "~Open", nullptr},                // 0
    {11, MIS_TEXT, 0, "~View", &kView},                 // 1
    {65535, MIS_SEPARATOR, 0, nullptr, nullptr},        // 2
    {12, MIS_TEXT, MIA_DISABLED, "~Locked", &kLocked},  // 3
    {13, MIS_TEXT, 0, "~Quit", nullptr},                // 4
    {14, MIS_TEXT, MIA_DISABLED, "~Grey", nullptr},     // 5
};
const RESMENU kTop = {6, kTopItems};

// A message for the session: a key, or the pointer over an item of a named level.
struct Step {
  enum Kind { Key, Move, Press, Release } kind = Key;
  USHORT vk = 0;
  char character = 0;
  const char* level = "top";
  int index = -1;
  int button = 1;
};
Step vk(USHORT v) { return Step{Step::Key, v}; }
Step ch(char c) { return Step{Step::Key, 0, c}; }
Step move(const char* level, int index) { return Step{Step::Move, 0, 0, level, index}; }
Step release(const char* level, int index, int button = 1) { return Step{Step::Release, 0, 0, level, index, button}; }
Step press(const char* level, int index) { return Step{Step::Press, 0, 0, level, index}; }

class MenuSessionTest : public MenuTree {
 protected:
  void SetUp() override {
    top = load(kTop);
    view = menu(top).at(1).item.hwndSubMenu;
    locked = menu(top).at(3).item.hwndSubMenu;
    more = menu(view).at(3).item.hwndSubMenu;
  }
  HWND named(const std::string& name) const {
    return name == "top" ? top : name == "view" ? view : name == "more" ? more : name == "locked" ? locked : 0;
  }
  std::string nameOf(HWND hwnd) const {
    return hwnd == top ? "top" : hwnd == view ? "view" : hwnd == more ? "more" : hwnd == locked ? "locked" : "?";
  }
  // The open levels with their highlighted items, as "top:1 view:0".
  std::string chain() {
    std::string out;
    for (const MenuLevel& level : session.levels())
      out += (out.empty() ? "" : " ") + nameOf(level.menu) + ":" + std::to_string(menu(level.menu).highlighted);
    return out;
  }
  std::string describe(const MenuOutcome& o) {
    if (o.end == MenuEnd::Cancel) return "cancel";
    if (o.end == MenuEnd::Choose) return "choose " + std::to_string(o.id) + " in " + nameOf(o.level);
    return "";
  }
  MenuOutcome run(const Step& s) {
    switch (s.kind) {
      case Step::Key:
        return s.character ? session.key(KC_CHAR, static_cast<ULONG>(s.character), 0)
                           : session.key(KC_VIRTUALKEY, 0, s.vk);
      case Step::Move: session.pointerMove(named(s.level), s.index); return {};
      case Step::Press: session.pointerPress(named(s.level), s.index); return {};
      case Step::Release: return session.pointerRelease(named(s.level), s.index, s.button);
    }
    return {};
  }

  HWND top = 0, view = 0, more = 0, locked = 0;
  MenuSession session{resolve};
};

TEST_F(MenuSessionTest, KeysAndThePointerOpenLightAndChoose) {
  struct Case {
    const char* what;
    ULONG flags;
    std::vector<Step> steps;
    const char* chain;    // after the last step
    const char* outcome;  // of the last step
  } const cases[] = {
      {"down lights the first item, again the next", PU_KEYBOARD, {vk(VK_DOWN), vk(VK_DOWN)}, "top:1", ""},
      {"down steps over a separator", PU_KEYBOARD, {vk(VK_DOWN), vk(VK_DOWN), vk(VK_DOWN)}, "top:3", ""},
      {"up from nothing wraps to the last item", PU_KEYBOARD, {vk(VK_UP)}, "top:5", ""},
      {"right opens a submenu with its first item lit",
       PU_KEYBOARD,
       {vk(VK_DOWN), vk(VK_DOWN), vk(VK_RIGHT)},
       "top:1 view:0",
       ""},
      {"right on an item without a submenu does nothing", PU_KEYBOARD, {vk(VK_DOWN), vk(VK_RIGHT)}, "top:0", ""},
      {"keys then act on the deepest level",
       PU_KEYBOARD,
       {vk(VK_DOWN), vk(VK_DOWN), vk(VK_RIGHT), vk(VK_DOWN)},
       "top:1 view:2",
       ""},
      {"Esc closes a submenu and keeps its item lit",
       PU_KEYBOARD,
       {vk(VK_DOWN), vk(VK_DOWN), vk(VK_RIGHT), vk(VK_ESC)},
       "top:1",
       ""},
      {"left closes a submenu", PU_KEYBOARD, {vk(VK_DOWN), vk(VK_DOWN), vk(VK_RIGHT), vk(VK_LEFT)}, "top:1", ""},
      {"left on the root does nothing", PU_KEYBOARD, {vk(VK_DOWN), vk(VK_LEFT)}, "top:0", ""},
      {"Esc on the root cancels", PU_KEYBOARD, {vk(VK_DOWN), vk(VK_ESC)}, "top:0", "cancel"},
      {"up and down close the submenus of their level",
       PU_KEYBOARD,
       {vk(VK_DOWN), vk(VK_DOWN), vk(VK_RIGHT), vk(VK_LEFT), vk(VK_UP)},
       "top:0",
       ""},
      {"Enter chooses the lit item", PU_KEYBOARD, {vk(VK_DOWN), vk(VK_ENTER)}, "top:0", "choose 10 in top"},
      {"Enter with nothing lit does nothing", PU_KEYBOARD, {vk(VK_NEWLINE)}, "top:-1", ""},
      {"mnemonics open submenus two deep and choose there",
       PU_KEYBOARD,
       {ch('v'), ch('m'), vk(VK_ENTER)},
       "top:1 view:3 more:0",
       "choose 30 in more"},
      {"a mnemonic is matched without case", PU_KEYBOARD, {ch('Q')}, "top:4", "choose 13 in top"},
      {"a disabled item is lit but not chosen", PU_KEYBOARD, {vk(VK_UP), vk(VK_ENTER)}, "top:5", ""},
      {"a disabled submenu does not open",
       PU_KEYBOARD,
       {vk(VK_DOWN), vk(VK_DOWN), vk(VK_DOWN), vk(VK_RIGHT)},
       "top:3",
       ""},
      {"without PU_KEYBOARD keys do nothing", PU_MOUSEBUTTON1, {vk(VK_DOWN), ch('q')}, "top:-1", ""},
      {"without PU_KEYBOARD Esc still cancels", PU_MOUSEBUTTON1, {vk(VK_ESC)}, "top:-1", "cancel"},
      {"no flags at all: keys work", 0, {vk(VK_DOWN)}, "top:0", ""},
      {"the pointer over a submenu opens it, nothing lit in it", PU_KEYBOARD, {move("top", 1)}, "top:1 view:-1", ""},
      {"the pointer over a plain item closes the submenu", PU_KEYBOARD, {move("top", 1), move("top", 0)}, "top:0", ""},
      {"the pointer off every item keeps the submenu",
       PU_KEYBOARD,
       {move("top", 1), move("top", -1)},
       "top:-1 view:-1",
       ""},
      {"the pointer down the tree",
       PU_KEYBOARD,
       {move("top", 1), move("view", 3), move("more", 0)},
       "top:1 view:3 more:0",
       ""},
      {"a release chooses",
       PU_KEYBOARD,
       {move("top", 1), move("view", 2), release("view", 2)},
       "top:1 view:2",
       "choose 21 in view"},
      {"a release of button 2 does not choose by default", 0, {release("top", 0, 2)}, "top:-1", ""},
      {"PU_MOUSEBUTTON2 lets button 2 choose", PU_MOUSEBUTTON2, {release("top", 4, 2)}, "top:-1", "choose 13 in top"},
      {"PU_MOUSEBUTTON2 alone: button 1 does not choose", PU_MOUSEBUTTON2, {release("top", 4, 1)}, "top:-1", ""},
      {"a release on a submenu opens it", PU_KEYBOARD, {release("top", 1)}, "top:-1 view:-1", ""},
      {"a press on a submenu opens it", PU_KEYBOARD, {press("top", 1)}, "top:-1 view:-1", ""},
      {"a release on a disabled item chooses nothing", PU_KEYBOARD, {release("top", 5)}, "top:-1", ""},
      {"a level that is not open takes no pointer", PU_KEYBOARD, {move("more", 0), release("more", 0)}, "top:-1", ""},
      // Entering an item whose submenu cannot open lights nothing in the submenu open beside it.
      {"a disabled submenu entered beside an open one",
       PU_KEYBOARD,
       {move("top", 1), move("top", 3), vk(VK_RIGHT)},
       "top:3 view:-1",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    session.end();
    session.start(top, c.flags, -1);
    MenuOutcome last;
    for (const Step& step : c.steps) last = run(step);
    EXPECT_EQ(chain(), c.chain);
    EXPECT_EQ(describe(last), c.outcome);
  }
}

TEST_F(MenuSessionTest, EndingAndRestartingClearTheChain) {
  session.start(top, PU_KEYBOARD, 4);
  EXPECT_EQ(chain(), "top:4");
  EXPECT_EQ(session.keyLevel(), top);
  session.key(KC_CHAR, 'v', 0);
  ASSERT_EQ(chain(), "top:1 view:0");
  EXPECT_EQ(session.keyLevel(), view);
  EXPECT_EQ(session.parentOf(view), top);
  EXPECT_EQ(session.openBeside(top), view);

  // Starting the same pop-up again closes its submenus, which lose their highlight.
  session.start(top, PU_KEYBOARD, -1);
  EXPECT_EQ(chain(), "top:-1");
  EXPECT_EQ(menu(view).highlighted, -1);

  session.key(KC_CHAR, 'v', 0);
  session.end();
  EXPECT_FALSE(session.active());
  EXPECT_EQ(menu(top).highlighted, -1);
  EXPECT_EQ(menu(view).highlighted, -1);
  EXPECT_EQ(session.key(KC_VIRTUALKEY, 0, VK_DOWN).used, false) << "no level to act on";

  // A level whose window goes is forgotten with the levels beneath it.
  session.start(top, PU_KEYBOARD, -1);
  session.key(KC_CHAR, 'v', 0);
  session.key(KC_CHAR, 'm', 0);
  ASSERT_EQ(chain(), "top:1 view:3 more:0");
  session.forget(view);
  EXPECT_EQ(chain(), "top:1");
  session.forget(top);
  EXPECT_FALSE(session.active());

  // Key releases are taken and do nothing.
  session.start(top, PU_KEYBOARD, -1);
  EXPECT_TRUE(session.key(KC_VIRTUALKEY | KC_KEYUP, 0, VK_DOWN).used);
  EXPECT_EQ(chain(), "top:-1");
}

TEST_F(MenuSessionTest, AStaleSubmenuHandleOpensNothing) {
  menus.erase(view);
  session.start(top, PU_KEYBOARD, -1);
  session.pointerMove(top, 1);
  EXPECT_EQ(chain(), "top:1");
}

TEST(MenuPlacement, SubmenusOpenBesideTheirItemAndStayOnTheScreen) {
  constexpr LONG kScreenCx = 800, kScreenCy = 600;
  struct Case {
    const char* what;
    ScreenBox parent;
    LONG itemTop;
    ScreenBox expected;  // of a 100 x 80 submenu
  } const cases[] = {
      {"right of the parent, its top 2 pels above the item's", {100, 300, 120, 200}, 20, {217, 402, 100, 80}},
      {"at the right edge: left of the parent", {650, 300, 120, 200}, 20, {553, 402, 100, 80}},
      {"room on neither side: at the left edge", {0, 300, 780, 200}, 20, {0, 402, 100, 80}},
      {"at the top edge: down to fit", {100, 500, 120, 100}, 0, {217, 520, 100, 80}},
      {"at the bottom edge: up to fit", {100, 0, 120, 100}, 90, {217, 0, 100, 80}},
      {"in the bottom-right corner", {700, 0, 100, 100}, 90, {603, 0, 100, 80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(placeSubmenu(c.parent, c.itemTop, 100, 80, kScreenCx, kScreenCy), c.expected);
  }
}

TEST(MenuPlacement, PopUpHangsFromItsPointAsTheFlagsSay) {
  constexpr LONG kScreenCx = 800, kScreenCy = 600;
  MenuLayout L;
  L.cx = 100;
  L.cy = 60;
  L.items = {Box{2, 2, 96, 20}, Box{2, 22, 96, 20}, Box{2, 42, 96, 16}};
  struct Case {
    const char* what;
    POINTL point;
    int initialItem;
    ULONG fs;
    ScreenBox expected;
    int highlighted;
  } const cases[] = {
      {"top-left corner at the point", {300, 400}, -1, 0, {300, 340, 100, 60}, -1},
      {"the middle of the initial item at the point", {300, 400}, 1, PU_POSITIONONITEM, {252, 372, 100, 60}, -1},
      {"the initial item lit", {300, 400}, 1, PU_SELECTITEM, {300, 340, 100, 60}, 1},
      {"both", {300, 400}, 2, PU_POSITIONONITEM | PU_SELECTITEM, {252, 390, 100, 60}, 2},
      {"no initial item: flags for it change nothing",
       {300, 400},
       -1,
       PU_POSITIONONITEM | PU_SELECTITEM,
       {300, 340, 100, 60},
       -1},
      {"past the right edge, unconstrained", {780, 400}, -1, 0, {780, 340, 100, 60}, -1},
      {"past the right edge, PU_HCONSTRAIN", {780, 400}, -1, PU_HCONSTRAIN, {700, 340, 100, 60}, -1},
      {"past the left edge, PU_HCONSTRAIN", {-20, 400}, -1, PU_HCONSTRAIN, {0, 340, 100, 60}, -1},
      {"below the bottom, unconstrained", {300, 30}, -1, 0, {300, -30, 100, 60}, -1},
      {"below the bottom, PU_VCONSTRAIN", {300, 30}, -1, PU_VCONSTRAIN, {300, 0, 100, 60}, -1},
      {"above the top, PU_VCONSTRAIN", {300, 590}, 0, PU_POSITIONONITEM | PU_VCONSTRAIN, {252, 540, 100, 60}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PopupPlace place = placePopup(c.point, L, c.initialItem, c.fs, kScreenCx, kScreenCy);
    EXPECT_EQ(place.box, c.expected);
    EXPECT_EQ(place.highlighted, c.highlighted);
  }
  // A screen narrower than the menu: it starts at the left edge.
  EXPECT_EQ(placePopup({30, 400}, L, -1, PU_HCONSTRAIN, 50, kScreenCy).box.x, 0);
}

}  // namespace
