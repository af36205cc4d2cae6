// The menu control's item tree and its rules.
#include "controls/menu_model.h"

#include <algorithm>
#include <cstring>

namespace pmx::controls {

namespace {

// Submenus nest a few levels; a deeper chain can only be a loop of submenus holding each other.
constexpr int kMaxDepth = 32;

}  // namespace

MenuEntry& MenuItemRef::entry() const { return menu->at(index); }

bool isSeparator(const MenuEntry& entry) {
  if (entry.item.afStyle & MIS_SEPARATOR) return true;
  return entry.item.id == 0xFFFF && (entry.item.afAttribute & MIA_DISABLED) && entry.text.empty();
}

bool isChoosable(const MenuEntry& entry) {
  return !isSeparator(entry) && !(entry.item.afStyle & (MIS_STATIC | MIS_SUBMENU)) &&
         !(entry.item.afAttribute & MIA_DISABLED);
}

void MenuModel::renumber() {
  for (size_t i = 0; i < entries_.size(); ++i) entries_[i].item.iPosition = static_cast<SHORT>(i);
}

SHORT MenuModel::insert(const MENUITEM& item, PCSZ text, const MenuResolver& resolve) {
  size_t at;
  if (item.iPosition == MIT_END || item.iPosition >= static_cast<SHORT>(entries_.size()))
    at = entries_.size();
  else if (item.iPosition >= 0)
    at = static_cast<size_t>(item.iPosition);
  else
    return MIT_ERROR;
  if (entries_.size() >= 0x7FFF) return MIT_ERROR;
  MenuEntry entry;
  entry.item = item;
  entry.text = text ? text : "";
  if (item.hwndSubMenu) {
    entry.item.afStyle |= MIS_SUBMENU;
    if (MenuModel* sub = resolve ? resolve(item.hwndSubMenu) : nullptr) sub->parentMenu = self;
  }
  entries_.insert(entries_.begin() + static_cast<long>(at), std::move(entry));
  renumber();
  if (highlighted >= static_cast<int>(at)) ++highlighted;
  return static_cast<SHORT>(at);
}

MenuItemRef MenuModel::findIn(USHORT id, bool includeSubmenus, const MenuResolver& resolve, int depth) {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].item.id == id) return MenuItemRef{this, i};
  if (!includeSubmenus || depth >= kMaxDepth || !resolve) return {};
  for (MenuEntry& entry : entries_) {
    if (!entry.item.hwndSubMenu) continue;
    MenuModel* sub = resolve(entry.item.hwndSubMenu);
    if (!sub || sub == this) continue;
    if (MenuItemRef found = sub->findIn(id, true, resolve, depth + 1)) return found;
  }
  return {};
}

MenuItemRef MenuModel::find(USHORT id, bool includeSubmenus, const MenuResolver& resolve) {
  return findIn(id, includeSubmenus, resolve, 0);
}

SHORT MenuModel::remove(USHORT id, bool includeSubmenus, const MenuResolver& resolve, MenuEntry* removed) {
  MenuItemRef ref = find(id, includeSubmenus, resolve);
  if (!ref) return MIT_ERROR;
  MenuModel& menu = *ref.menu;
  if (removed) *removed = menu.entries_[ref.index];
  menu.entries_.erase(menu.entries_.begin() + static_cast<long>(ref.index));
  menu.renumber();
  if (menu.highlighted == static_cast<int>(ref.index))
    menu.highlighted = -1;
  else if (menu.highlighted > static_cast<int>(ref.index))
    --menu.highlighted;
  return static_cast<SHORT>(menu.entries_.size());
}

LONG MenuModel::queryText(USHORT id, LONG cchMax, char* buffer, const MenuResolver& resolve) {
  if (!buffer || cchMax <= 0) return 0;
  buffer[0] = '\0';
  MenuItemRef ref = find(id, true, resolve);
  if (!ref) return 0;
  const std::string& text = ref.entry().text;
  size_t n = std::min<size_t>(text.size(), static_cast<size_t>(cchMax - 1));
  // Never end inside a character: step back over continuation bytes of a cut character.
  if (n < text.size())
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<LONG>(n);
}

LONG MenuModel::textLength(USHORT id, const MenuResolver& resolve) {
  MenuItemRef ref = find(id, true, resolve);
  return ref ? static_cast<LONG>(ref.entry().text.size()) : 0;
}

bool MenuModel::setText(USHORT id, PCSZ text, const MenuResolver& resolve) {
  MenuItemRef ref = find(id, true, resolve);
  if (!ref) return false;
  ref.entry().text = text ? text : "";
  return true;
}

USHORT MenuModel::queryAttr(USHORT id, bool includeSubmenus, USHORT mask, const MenuResolver& resolve) {
  MenuItemRef ref = find(id, includeSubmenus, resolve);
  return ref ? static_cast<USHORT>(ref.entry().item.afAttribute & mask) : 0;
}

bool MenuModel::setAttr(USHORT id, bool includeSubmenus, USHORT mask, USHORT value, const MenuResolver& resolve) {
  MenuItemRef ref = find(id, includeSubmenus, resolve);
  if (!ref) return false;
  USHORT& attr = ref.entry().item.afAttribute;
  attr = static_cast<USHORT>((attr & ~mask) | (value & mask));
  return true;
}

SHORT MenuModel::positionOf(USHORT id, bool includeSubmenus, const MenuResolver& resolve) {
  MenuItemRef ref = find(id, includeSubmenus, resolve);
  return ref ? static_cast<SHORT>(ref.index) : MIT_NONE;
}

SHORT MenuModel::idAt(SHORT position) const {
  if (position < 0 || position >= static_cast<SHORT>(entries_.size())) return MIT_ERROR;
  return static_cast<SHORT>(entries_[static_cast<size_t>(position)].item.id);
}

bool MenuModel::isValid(USHORT id, bool includeSubmenus, const MenuResolver& resolve) {
  MenuItemRef ref = find(id, includeSubmenus, resolve);
  if (!ref || !isChoosable(ref.entry())) return false;
  // Every submenu item on the way down from this menu must be enabled as well.
  MenuModel* menu = ref.menu;
  for (int depth = 0; menu != this && depth < kMaxDepth; ++depth) {
    MenuModel* parent = resolve ? resolve(menu->parentMenu) : nullptr;
    if (!parent) return false;
    bool enabled = false;
    for (const MenuEntry& entry : parent->entries_)
      if (entry.item.hwndSubMenu == menu->self) enabled = !(entry.item.afAttribute & MIA_DISABLED);
    if (!enabled) return false;
    menu = parent;
  }
  return menu == this;
}

void MenuModel::load(const RESMENU& menu, const std::function<HWND(const RESMENU&)>& makeSubmenu,
                     const MenuResolver& resolve) {
  for (ULONG i = 0; i < menu.cItems && menu.items; ++i) {
    const RESMENUITEM& res = menu.items[i];
    MENUITEM item{};
    item.iPosition = MIT_END;
    item.afStyle = res.afStyle;
    item.afAttribute = res.afAttribute;
    item.id = res.id;
    if (res.submenu && makeSubmenu) item.hwndSubMenu = makeSubmenu(*res.submenu);
    insert(item, res.text, resolve);
  }
}

MenuModel* menuRoot(MenuModel* menu, const MenuResolver& resolve) {
  for (int depth = 0; menu && menu->parentMenu && resolve && depth < kMaxDepth; ++depth) {
    MenuModel* parent = resolve(menu->parentMenu);
    if (!parent) break;
    menu = parent;
  }
  return menu;
}

MenuLayout MenuModel::layout(const TextMeasure& measure) const {
  MenuLayout L;
  const LONG lineH = std::max(1, measure("Ay").height);
  L.checkWidth = lineH + 4;
  bool anySubmenu = false;
  LONG widest = 0;
  for (const MenuEntry& entry : entries_) {
    if (isSeparator(entry)) continue;
    anySubmenu = anySubmenu || (entry.item.afStyle & MIS_SUBMENU);
    std::string shown = parseMnemonic(entry.text).display;
    std::replace(shown.begin(), shown.end(), '\t', ' ');
    widest = std::max<LONG>(widest, shown.empty() ? 0 : measure(shown).width);
  }
  L.arrowWidth = anySubmenu ? lineH + 4 : 8;
  const LONG border = 2;
  L.cx = border + L.checkWidth + std::max<LONG>(widest, 40) + 8 + L.arrowWidth + border;
  LONG y = border;
  for (const MenuEntry& entry : entries_) {
    const LONG h = isSeparator(entry) ? 7 : lineH + 6;
    L.items.push_back(Box{border, y, L.cx - 2 * border, h});
    y += h;
  }
  L.cy = y + border;
  return L;
}

int MenuModel::nextHighlight(int from, int step) const {
  const int n = static_cast<int>(entries_.size());
  if (n == 0) return -1;
  int i = from;
  for (int tries = 0; tries < n; ++tries) {
    i = i < 0 ? (step > 0 ? 0 : n - 1) : ((i + step) % n + n) % n;
    if (!isSeparator(entries_[static_cast<size_t>(i)])) return i;
  }
  return -1;
}

int MenuModel::itemForMnemonic(ULONG character) const {
  for (size_t i = 0; i < entries_.size(); ++i) {
    const MenuEntry& entry = entries_[i];
    if (isSeparator(entry) || (entry.item.afAttribute & MIA_DISABLED)) continue;
    if (matchesMnemonic(entry.text, character)) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace pmx::controls
