// The menu control's state and rules, apart from any window: the items of one menu level (their
// MENUITEM fields and texts), lookups by id through submenus, attribute and text changes, what
// choosing an item means, the layout of a pop-up and the highlight that mouse and keys move.
//
// A submenu is a menu window of its own, named by its HWND in the item that holds it; a
// MenuResolver turns such a handle into that window's model (null for a stale handle).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "controls/control_text.h"
#include "controls/geometry.h"
#include "pm/controls.h"
#include "pm/resources.h"

namespace pmx::controls {

class MenuModel;
using MenuResolver = std::function<MenuModel*(HWND)>;

struct MenuEntry {
  MENUITEM item{};  // iPosition is kept current with the entry's place
  std::string text;
};

// Where an item sits in the tree.
struct MenuItemRef {
  MenuModel* menu = nullptr;
  size_t index = 0;
  explicit operator bool() const { return menu != nullptr; }
  MenuEntry& entry() const;
};

// Drawn as a separator line: MIS_SEPARATOR, or the templates' disabled text item with id 65535
// and no text.
bool isSeparator(const MenuEntry& entry);
// Can be chosen: not a separator, not static, not disabled, not the holder of a submenu.
bool isChoosable(const MenuEntry& entry);

// Geometry of a pop-up menu (top-left origin, y down).
struct MenuLayout {
  LONG cx = 0, cy = 0;
  std::vector<Box> items;
  LONG checkWidth = 0;  // column of check marks, left of the texts
  LONG arrowWidth = 0;  // column of submenu arrows, right of the texts
};

class MenuModel {
 public:
  HWND self = NULLHANDLE;        // this menu's window
  HWND owner = NULLHANDLE;       // receives WM_COMMAND (read from the root of the tree)
  HWND parentMenu = NULLHANDLE;  // the menu whose item holds this one as its submenu

  size_t count() const { return entries_.size(); }
  const MenuEntry& at(size_t index) const { return entries_.at(index); }
  MenuEntry& at(size_t index) { return entries_.at(index); }

  // MM_INSERTITEM: at item.iPosition (MIT_END or past the end: at the end). Returns the position,
  // or MIT_ERROR for a negative position other than MIT_END.
  SHORT insert(const MENUITEM& item, PCSZ text, const MenuResolver& resolve);
  // Finds an item by id in this menu, and in the submenus too when asked (depth first, in order).
  MenuItemRef find(USHORT id, bool includeSubmenus, const MenuResolver& resolve);
  // Takes an item out of the menu that holds it; the removed entry is returned through `removed`.
  // Returns the number of items left in that menu, or MIT_ERROR when there is no such item.
  SHORT remove(USHORT id, bool includeSubmenus, const MenuResolver& resolve, MenuEntry* removed);
  // The item's text into `buffer` of `cchMax` bytes, always terminated (cut on a character
  // boundary); returns the bytes copied. Items are looked for in the submenus too.
  LONG queryText(USHORT id, LONG cchMax, char* buffer, const MenuResolver& resolve);
  LONG textLength(USHORT id, const MenuResolver& resolve);
  bool setText(USHORT id, PCSZ text, const MenuResolver& resolve);
  USHORT queryAttr(USHORT id, bool includeSubmenus, USHORT mask, const MenuResolver& resolve);
  bool setAttr(USHORT id, bool includeSubmenus, USHORT mask, USHORT value, const MenuResolver& resolve);
  SHORT positionOf(USHORT id, bool includeSubmenus, const MenuResolver& resolve);
  SHORT idAt(SHORT position) const;
  // Whether the item exists and can be chosen, the submenu items leading to it enabled too.
  bool isValid(USHORT id, bool includeSubmenus, const MenuResolver& resolve);
  // Fills the menu from a template; `makeSubmenu` builds the window of a submenu template.
  void load(const RESMENU& menu, const std::function<HWND(const RESMENU&)>& makeSubmenu, const MenuResolver& resolve);

  // ---- Pop-up state.
  int highlighted = -1;
  MenuLayout layout(const TextMeasure& measure) const;
  // The next item from `from` in direction `step` (+1/-1) that is not a separator, wrapping.
  int nextHighlight(int from, int step) const;
  // The first choosable or submenu item whose mnemonic is `character`, or -1.
  int itemForMnemonic(ULONG character) const;

 private:
  MenuItemRef findIn(USHORT id, bool includeSubmenus, const MenuResolver& resolve, int depth);
  void renumber();

  std::vector<MenuEntry> entries_;
};

// The root of the tree above a menu (itself when it is no submenu).
MenuModel* menuRoot(MenuModel* menu, const MenuResolver& resolve);

}  // namespace pmx::controls
