// A pop-up menu's session, apart from any window: the chain of open levels (the root and the
// submenus open beside it), the highlight that keys and the pointer move through them, what a key
// or a click comes to (a submenu opened or closed, an item chosen, the pop-up cancelled), and
// where the pop-up and each submenu go on the screen.
//
// Levels are menu windows named by their handles and resolved to their models through a
// MenuResolver; a handle that resolves to nothing ends the chain there. Screen places are the
// platform's: desktop pels, origin at the bottom-left corner, y upwards.
#pragma once

#include <utility>
#include <vector>

#include "controls/menu_model.h"

namespace pmx::controls {

struct MenuLevel {
  HWND menu = NULLHANDLE;
  int parentItem = -1;  // the item of the level above that holds this submenu; -1 for the root
  bool operator==(const MenuLevel&) const = default;
};

// What a key or a pointer message comes to beyond the chain and the highlights.
enum class MenuEnd { None, Cancel, Choose };
struct MenuOutcome {
  MenuEnd end = MenuEnd::None;
  HWND level = NULLHANDLE;  // Choose: the level that holds the item
  USHORT id = 0;            // Choose: the item's id
  bool used = true;         // false: a key with no level to act on
};

class MenuSession {
 public:
  explicit MenuSession(MenuResolver resolve) : resolve_(std::move(resolve)) {}

  // Starts the pop-up of `root` with its PU_* flags and `highlighted` item (-1: none). Starting
  // the pop-up that is up again keeps it up: its submenus close.
  void start(HWND root, ULONG flags, int highlighted);
  // Ends it: the chain empties and every level loses its highlight.
  void end();
  // Forgets a level whose window goes away, and the levels beneath it, touching no model.
  void forget(HWND menu);

  bool active() const { return !levels_.empty(); }
  HWND root() const { return levels_.empty() ? NULLHANDLE : levels_.front().menu; }
  ULONG flags() const { return flags_; }
  const std::vector<MenuLevel>& levels() const { return levels_; }
  bool contains(HWND menu) const;
  // The level above `menu`; 0 for the root or a menu that is not open.
  HWND parentOf(HWND menu) const;
  // The submenu open beside `menu`, or 0.
  HWND openBeside(HWND menu) const;
  // The level keys act on: the deepest open one with a highlighted item, else the root.
  HWND keyLevel() const;

  void highlight(HWND level, int index);
  // Closes the levels beneath `level`; they lose their highlights.
  void closeBelow(HWND level);
  // Opens the submenu of item `index` of `level` beside it, the deeper levels closed first, unless
  // the item is disabled or holds no live submenu. Returns whether that item's submenu is open.
  bool openSubmenu(HWND level, int index);
  // Enters an item: lights it and opens its submenu with the submenu's first item lit, or
  // chooses it when it can be chosen.
  MenuOutcome enterItem(HWND level, int index);

  // A key (WM_CHAR's KC_* flags, character and virtual key) for the pop-up.
  MenuOutcome key(USHORT kcFlags, ULONG character, USHORT virtualKey);
  // The pointer over item `index` (-1: no item) of a level: moved, pressed, released (button 1-3).
  void pointerMove(HWND level, int index);
  void pointerPress(HWND level, int index);
  MenuOutcome pointerRelease(HWND level, int index, int button);
  // Whether a release of `button` chooses: the PU_MOUSEBUTTON* flags say, or button 1 alone.
  bool buttonChooses(int button) const;

 private:
  MenuModel* model(HWND menu) const { return menu ? resolve_(menu) : nullptr; }
  int indexOf(HWND menu) const;

  MenuResolver resolve_;
  std::vector<MenuLevel> levels_;
  ULONG flags_ = 0;
};

// A box on the screen: desktop pels, origin bottom-left.
struct ScreenBox {
  LONG x = 0, y = 0, cx = 0, cy = 0;
  bool operator==(const ScreenBox&) const = default;
};

// A submenu `cx` by `cy` beside its parent level, whose item's top is `itemTop` pels below the
// parent's top: to the right of the parent overlapping it by 3 pels, its top 2 pels above the
// item's; on the left of the parent when it would pass the screen's right edge; kept on the
// screen.
ScreenBox placeSubmenu(const ScreenBox& parent, LONG itemTop, LONG cx, LONG cy, LONG screenCx, LONG screenCy);

struct PopupPlace {
  ScreenBox box;
  int highlighted = -1;
};
// The pop-up hangs from `point`: its top-left corner there or, with PU_POSITIONONITEM, the middle
// of `initialItem` under it (-1: no initial item); PU_SELECTITEM lights that item; PU_HCONSTRAIN
// and PU_VCONSTRAIN keep it on the screen.
PopupPlace placePopup(POINTL point, const MenuLayout& layout, int initialItem, ULONG fs, LONG screenCx, LONG screenCy);

}  // namespace pmx::controls
