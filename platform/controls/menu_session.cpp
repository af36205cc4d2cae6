// The pop-up menu's session: open levels, highlight, keys, clicks and placement.
#include "controls/menu_session.h"

#include <algorithm>

namespace pmx::controls {

void MenuSession::start(HWND root, ULONG flags, int highlighted) {
  if (this->root() == root) closeBelow(root);
  levels_.assign(1, MenuLevel{root, -1});
  flags_ = flags;
  if (MenuModel* m = model(root)) m->highlighted = highlighted;
}

void MenuSession::end() {
  for (const MenuLevel& level : levels_)
    if (MenuModel* m = model(level.menu)) m->highlighted = -1;
  levels_.clear();
}

void MenuSession::forget(HWND menu) {
  const int at = indexOf(menu);
  if (at >= 0) levels_.resize(static_cast<size_t>(at));
}

int MenuSession::indexOf(HWND menu) const {
  if (!menu) return -1;
  for (size_t i = 0; i < levels_.size(); ++i)
    if (levels_[i].menu == menu) return static_cast<int>(i);
  return -1;
}

bool MenuSession::contains(HWND menu) const { return indexOf(menu) >= 0; }

HWND MenuSession::parentOf(HWND menu) const {
  const int at = indexOf(menu);
  return at > 0 ? levels_[static_cast<size_t>(at) - 1].menu : NULLHANDLE;
}

HWND MenuSession::openBeside(HWND menu) const {
  const int at = indexOf(menu);
  return at >= 0 && static_cast<size_t>(at) + 1 < levels_.size() ? levels_[static_cast<size_t>(at) + 1].menu
                                                                 : NULLHANDLE;
}

HWND MenuSession::keyLevel() const {
  HWND active = root();
  for (const MenuLevel& level : levels_) {
    const MenuModel* m = model(level.menu);
    if (!m) break;
    if (m->highlighted >= 0) active = level.menu;
  }
  return active;
}

void MenuSession::highlight(HWND level, int index) {
  if (MenuModel* m = model(level)) m->highlighted = index;
}

void MenuSession::closeBelow(HWND level) {
  const int at = indexOf(level);
  if (at < 0) return;
  for (size_t i = static_cast<size_t>(at) + 1; i < levels_.size(); ++i)
    if (MenuModel* m = model(levels_[i].menu)) m->highlighted = -1;
  levels_.resize(static_cast<size_t>(at) + 1);
}

bool MenuSession::openSubmenu(HWND level, int index) {
  MenuModel* m = model(level);
  if (!m || !contains(level) || index < 0 || index >= static_cast<int>(m->count())) return false;
  const MenuEntry& entry = m->at(static_cast<size_t>(index));
  const HWND sub = entry.item.hwndSubMenu;
  MenuModel* subModel = model(sub);
  if (!subModel || (entry.item.afAttribute & MIA_DISABLED)) return false;
  if (openBeside(level) == sub) return true;
  closeBelow(level);
  subModel->highlighted = -1;
  levels_.push_back(MenuLevel{sub, index});
  return true;
}

MenuOutcome MenuSession::enterItem(HWND level, int index) {
  MenuModel* m = model(level);
  if (!m || index < 0 || index >= static_cast<int>(m->count())) return {};
  highlight(level, index);
  const MenuEntry& entry = m->at(static_cast<size_t>(index));
  if (entry.item.afStyle & MIS_SUBMENU) {
    if (openSubmenu(level, index)) {
      MenuModel* sub = model(entry.item.hwndSubMenu);
      sub->highlighted = sub->nextHighlight(-1, 1);
    }
    return {};
  }
  if (!isChoosable(entry)) return {};
  return MenuOutcome{MenuEnd::Choose, level, entry.item.id};
}

MenuOutcome MenuSession::key(USHORT kcFlags, ULONG character, USHORT virtualKey) {
  if (kcFlags & KC_KEYUP) return {};
  const USHORT vk = (kcFlags & KC_VIRTUALKEY) ? virtualKey : 0;
  const HWND level = keyLevel();
  MenuModel* m = model(level);
  if (!m) return MenuOutcome{.used = false};
  if (vk == VK_ESC) {
    if (HWND parent = parentOf(level)) {
      closeBelow(parent);
      return {};
    }
    return MenuOutcome{.end = MenuEnd::Cancel};
  }
  // A pop-up started with flags but without PU_KEYBOARD takes Esc only.
  if (flags_ != 0 && !(flags_ & PU_KEYBOARD)) return {};
  switch (vk) {
    case VK_UP:
    case VK_DOWN:
      closeBelow(level);
      highlight(level, m->nextHighlight(m->highlighted, vk == VK_DOWN ? 1 : -1));
      return {};
    case VK_RIGHT:
      if (m->highlighted >= 0 && (m->at(static_cast<size_t>(m->highlighted)).item.afStyle & MIS_SUBMENU))
        return enterItem(level, m->highlighted);
      return {};
    case VK_LEFT:
      if (HWND parent = parentOf(level)) closeBelow(parent);
      return {};
    case VK_NEWLINE:
    case VK_ENTER: return enterItem(level, m->highlighted);
    default: break;
  }
  if ((kcFlags & KC_CHAR) && character) {
    const int index = m->itemForMnemonic(character);
    if (index >= 0) return enterItem(level, index);
  }
  return {};
}

void MenuSession::pointerMove(HWND level, int index) {
  MenuModel* m = model(level);
  if (!m || !contains(level)) return;
  highlight(level, index);
  if (index < 0 || index >= static_cast<int>(m->count())) return;
  if (m->at(static_cast<size_t>(index)).item.afStyle & MIS_SUBMENU)
    openSubmenu(level, index);
  else
    closeBelow(level);
}

void MenuSession::pointerPress(HWND level, int index) {
  MenuModel* m = model(level);
  if (!m || index < 0 || index >= static_cast<int>(m->count())) return;
  if (m->at(static_cast<size_t>(index)).item.afStyle & MIS_SUBMENU) openSubmenu(level, index);
}

bool MenuSession::buttonChooses(int button) const {
  const ULONG buttons = flags_ & (PU_MOUSEBUTTON1 | PU_MOUSEBUTTON2 | PU_MOUSEBUTTON3);
  if (!buttons) return button == 1;
  return (button == 1 && (buttons & PU_MOUSEBUTTON1)) || (button == 2 && (buttons & PU_MOUSEBUTTON2)) ||
         (button == 3 && (buttons & PU_MOUSEBUTTON3));
}

MenuOutcome MenuSession::pointerRelease(HWND level, int index, int button) {
  MenuModel* m = model(level);
  if (!m || !contains(level) || !buttonChooses(button)) return {};
  if (index < 0 || index >= static_cast<int>(m->count())) return {};
  const MenuEntry& entry = m->at(static_cast<size_t>(index));
  if (entry.item.afStyle & MIS_SUBMENU) {
    openSubmenu(level, index);
    return {};
  }
  if (!isChoosable(entry)) return {};
  return MenuOutcome{MenuEnd::Choose, level, entry.item.id};
}

ScreenBox placeSubmenu(const ScreenBox& parent, LONG itemTop, LONG cx, LONG cy, LONG screenCx, LONG screenCy) {
  const LONG itemTopY = parent.y + parent.cy - itemTop;
  LONG x = parent.x + parent.cx - 3;
  LONG y = itemTopY + 2 - cy;
  if (x + cx > screenCx) x = parent.x - cx + 3;
  x = std::max<LONG>(0, x);
  if (y + cy > screenCy) y = screenCy - cy;
  y = std::max<LONG>(0, y);
  return ScreenBox{x, y, cx, cy};
}

PopupPlace placePopup(POINTL point, const MenuLayout& L, int initialItem, ULONG fs, LONG screenCx, LONG screenCy) {
  PopupPlace place;
  LONG left = point.x, bottom = point.y - L.cy;
  if (initialItem >= 0 && static_cast<size_t>(initialItem) < L.items.size()) {
    if (fs & PU_POSITIONONITEM) {
      const Box& box = L.items[static_cast<size_t>(initialItem)];
      left = point.x - box.cx / 2;
      bottom = point.y - (L.cy - box.y - box.cy / 2);
    }
    if (fs & PU_SELECTITEM) place.highlighted = initialItem;
  }
  if (fs & PU_HCONSTRAIN) left = std::clamp<LONG>(left, 0, std::max<LONG>(0, screenCx - L.cx));
  if (fs & PU_VCONSTRAIN) bottom = std::clamp<LONG>(bottom, 0, std::max<LONG>(0, screenCy - L.cy));
  place.box = ScreenBox{left, bottom, L.cx, L.cy};
  return place;
}

}  // namespace pmx::controls
