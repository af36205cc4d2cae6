// The menu control's window procedure, the menu functions (WinLoadMenu, WinCreateMenu,
// WinPopupMenu) and the pop-up's mouse and key handling.
//
// Every menu window, submenus included, is a child of the desktop, hidden until it pops up, so
// that each shows as a top-level window of its own. The pop-up keeps the keyboard focus on its
// root menu; keys act on the deepest open level. The root menu captures the mouse while the
// pop-up is up (the display's pointer too): it hands each mouse message to the open level under
// the pointer, and a press outside every level ends the pop-up as Esc does, without reaching the
// window under it.
#include <algorithm>

#include "controls/control_procs.h"
#include "controls/control_window.h"
#include "controls/instance_table.h"
#include "controls/menu_paint.h"
#include "core/paint.h"
#include "pm/resources.h"

namespace pmx::controls {

namespace {

struct MenuWindow {
  MenuModel model;
  HWND openSubmenu = NULLHANDLE;  // the submenu shown beside this menu while it pops up
};

InstanceTable<MenuWindow>& menus() {
  static InstanceTable<MenuWindow> table;
  return table;
}

// The pop-up that is on the screen: its root menu, the focus before it, its PU_* flags.
struct Popup {
  HWND root = NULLHANDLE;
  HWND previousFocus = NULLHANDLE;
  ULONG flags = 0;
} popup;

const MenuResolver& resolver() {
  static const MenuResolver resolve = [](HWND hwnd) -> MenuModel* {
    MenuWindow* window = menus().find(hwnd);
    return window ? &window->model : nullptr;
  };
  return resolve;
}

const TextMeasure& measure() {
  static const TextMeasure m = [](std::string_view text) { return pmx::measureText(FontRequest{}, text); };
  return m;
}

MenuWindow& menuOf(HWND hwnd) {
  if (MenuWindow* window = menus().find(hwnd)) return *window;
  MenuWindow& window = menus().create(hwnd);
  window.model.self = hwnd;
  window.model.owner = WinQueryWindow(hwnd, QW_OWNER);
  return window;
}

HWND createMenuWindow(HWND owner, ULONG id) {
  HWND hwnd = WinCreateWindow(HWND_DESKTOP, WC_MENU, "", 0, 0, 0, 0, 0, owner, HWND_TOP, id, nullptr, nullptr);
  if (!hwnd) return NULLHANDLE;
  MenuWindow& window = menuOf(hwnd);
  window.model.self = hwnd;
  window.model.owner = owner;
  return hwnd;
}

void build(HWND hwnd, const RESMENU& res) {
  auto makeSubmenu = [hwnd](const RESMENU& sub) {
    HWND child = createMenuWindow(hwnd, 0);
    if (child) build(child, sub);
    return child;
  };
  menuOf(hwnd).model.load(res, makeSubmenu, resolver());
}

bool inPopupChain(HWND hwnd) {
  for (HWND h = popup.root; h; ) {
    if (h == hwnd) return true;
    MenuWindow* window = menus().find(h);
    h = window ? window->openSubmenu : NULLHANDLE;
  }
  return false;
}

void closeSubmenus(HWND hwnd) {
  MenuWindow* window = menus().find(hwnd);
  while (window && window->openSubmenu) {
    HWND sub = window->openSubmenu;
    window->openSubmenu = NULLHANDLE;
    WinShowWindow(sub, FALSE);
    window = menus().find(sub);
    if (window) window->model.highlighted = -1;
  }
}

void dismissPopup(bool restoreFocus) {
  HWND root = popup.root;
  if (!root) return;
  popup.root = NULLHANDLE;
  if (WinQueryCapture(HWND_DESKTOP) == root) WinSetCapture(HWND_DESKTOP, NULLHANDLE);
  closeSubmenus(root);
  if (MenuWindow* window = menus().find(root)) window->model.highlighted = -1;
  WinShowWindow(root, FALSE);
  if (restoreFocus && popup.previousFocus && WinIsWindow(0, popup.previousFocus))
    WinSetFocus(HWND_DESKTOP, popup.previousFocus);
}

LONG screenCx() { return WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN); }
LONG screenCy() { return WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN); }

void showSubmenu(HWND hwnd, int index) {
  MenuWindow& window = menuOf(hwnd);
  if (index < 0 || index >= static_cast<int>(window.model.count())) return;
  const MenuEntry& entry = window.model.at(static_cast<size_t>(index));
  HWND sub = entry.item.hwndSubMenu;
  MenuWindow* subWindow = menus().find(sub);
  if (!subWindow || (entry.item.afAttribute & MIA_DISABLED)) return;
  if (window.openSubmenu == sub) return;
  closeSubmenus(hwnd);
  SWP swp{};
  WinQueryWindowPos(hwnd, &swp);
  const MenuLayout parentLayout = window.model.layout(measure());
  const MenuLayout L = subWindow->model.layout(measure());
  const LONG itemTop = swp.y + swp.cy - parentLayout.items[static_cast<size_t>(index)].y;
  LONG x = swp.x + swp.cx - 3;
  LONG y = itemTop + 2 - L.cy;
  if (x + L.cx > screenCx()) x = swp.x - L.cx + 3;
  x = std::max<LONG>(0, x);
  if (y + L.cy > screenCy()) y = screenCy() - L.cy;
  y = std::max<LONG>(0, y);
  subWindow->model.highlighted = -1;
  window.openSubmenu = sub;
  WinSetWindowPos(sub, HWND_TOP, x, y, L.cx, L.cy, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER);
}

// Chooses an item: the root's owner gets the command after the pop-up has gone.
bool choose(HWND hwnd, USHORT id, bool includeSubmenus, bool dismiss) {
  MenuWindow* window = menus().find(hwnd);
  if (!window) return false;
  MenuItemRef ref = window->model.find(id, includeSubmenus, resolver());
  if (!ref || !isChoosable(ref.entry())) return false;
  MenuModel* root = menuRoot(ref.menu, resolver());
  HWND owner = root->owner ? root->owner : WinQueryWindow(root->self, QW_OWNER);
  if (dismiss) dismissPopup(true);
  if (owner) WinPostMsg(owner, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, FALSE));
  return true;
}

// The menu level that keys act on: the deepest open one with a highlighted item.
HWND activeLevel() {
  HWND active = popup.root;
  for (HWND h = popup.root; h; ) {
    MenuWindow* window = menus().find(h);
    if (!window) break;
    if (window->model.highlighted >= 0) active = h;
    h = window->openSubmenu;
  }
  return active;
}

HWND parentLevel(HWND hwnd) {
  for (HWND h = popup.root; h; ) {
    MenuWindow* window = menus().find(h);
    if (!window) break;
    if (window->openSubmenu == hwnd) return h;
    h = window->openSubmenu;
  }
  return NULLHANDLE;
}

void highlight(HWND hwnd, int index) {
  MenuWindow& window = menuOf(hwnd);
  if (window.model.highlighted == index) return;
  window.model.highlighted = index;
  repaint(hwnd);
}

// Enters an item: opens its submenu with the first item lit, or chooses it.
void enterItem(HWND hwnd, int index) {
  MenuWindow& window = menuOf(hwnd);
  if (index < 0 || index >= static_cast<int>(window.model.count())) return;
  const MenuEntry& entry = window.model.at(static_cast<size_t>(index));
  highlight(hwnd, index);
  if (entry.item.afStyle & MIS_SUBMENU) {
    showSubmenu(hwnd, index);
    if (MenuWindow* sub = menus().find(window.openSubmenu)) {
      highlight(window.openSubmenu, sub->model.nextHighlight(-1, 1));
    }
    return;
  }
  choose(hwnd, entry.item.id, false, true);
}

MRESULT menuKey(MPARAM mp1, MPARAM mp2) {
  const USHORT flags = SHORT1FROMMP(mp1);
  if (flags & KC_KEYUP) return MRFROMLONG(TRUE);
  const USHORT vk = (flags & KC_VIRTUALKEY) ? SHORT2FROMMP(mp2) : 0;
  HWND level = activeLevel();
  if (!level) return MRFROMLONG(FALSE);
  MenuWindow& window = menuOf(level);
  if (vk == VK_ESC) {
    if (HWND parent = parentLevel(level)) {
      closeSubmenus(parent);
      repaint(parent);
    } else {
      dismissPopup(true);
    }
    return MRFROMLONG(TRUE);
  }
  if (popup.flags != 0 && !(popup.flags & PU_KEYBOARD)) return MRFROMLONG(TRUE);
  switch (vk) {
    case VK_UP:
    case VK_DOWN:
      closeSubmenus(level);
      highlight(level, window.model.nextHighlight(window.model.highlighted, vk == VK_DOWN ? 1 : -1));
      return MRFROMLONG(TRUE);
    case VK_RIGHT:
      if (window.model.highlighted >= 0 &&
          (window.model.at(static_cast<size_t>(window.model.highlighted)).item.afStyle & MIS_SUBMENU))
        enterItem(level, window.model.highlighted);
      return MRFROMLONG(TRUE);
    case VK_LEFT:
      if (HWND parent = parentLevel(level)) {
        closeSubmenus(parent);
        repaint(parent);
      }
      return MRFROMLONG(TRUE);
    case VK_NEWLINE:
    case VK_ENTER:
      enterItem(level, window.model.highlighted);
      return MRFROMLONG(TRUE);
    default: break;
  }
  if ((flags & KC_CHAR) && SHORT1FROMMP(mp2)) {
    const int index = window.model.itemForMnemonic(SHORT1FROMMP(mp2));
    if (index >= 0) enterItem(level, index);
    return MRFROMLONG(TRUE);
  }
  return MRFROMLONG(TRUE);
}

int itemAt(HWND hwnd, MPARAM mp1) {
  MenuWindow& window = menuOf(hwnd);
  RECTL rect{};
  WinQueryWindowRect(hwnd, &rect);
  const LONG x = static_cast<SHORT>(SHORT1FROMMP(mp1));
  const LONG y = rect.yTop - 1 - static_cast<SHORT>(SHORT2FROMMP(mp1));
  const MenuLayout L = window.model.layout(measure());
  for (size_t i = 0; i < L.items.size(); ++i)
    if (L.items[i].contains(x, y)) return isSeparator(window.model.at(i)) ? -1 : static_cast<int>(i);
  return -1;
}

void mouseMove(HWND hwnd, MPARAM mp1) {
  if (!inPopupChain(hwnd)) return;
  const int index = itemAt(hwnd, mp1);
  highlight(hwnd, index);
  MenuWindow& window = menuOf(hwnd);
  if (index >= 0 && (window.model.at(static_cast<size_t>(index)).item.afStyle & MIS_SUBMENU)) {
    showSubmenu(hwnd, index);
  } else if (index >= 0) {
    closeSubmenus(hwnd);
  }
}

bool buttonChooses(int button) {
  const ULONG buttons = popup.flags & (PU_MOUSEBUTTON1 | PU_MOUSEBUTTON2 | PU_MOUSEBUTTON3);
  if (!buttons) return button == 1;
  return (button == 1 && (buttons & PU_MOUSEBUTTON1)) || (button == 2 && (buttons & PU_MOUSEBUTTON2)) ||
         (button == 3 && (buttons & PU_MOUSEBUTTON3));
}

void buttonUp(HWND hwnd, int button, MPARAM mp1) {
  if (!inPopupChain(hwnd) || !buttonChooses(button)) return;
  const int index = itemAt(hwnd, mp1);
  if (index < 0) return;
  MenuWindow& window = menuOf(hwnd);
  const MenuEntry& entry = window.model.at(static_cast<size_t>(index));
  if (entry.item.afStyle & MIS_SUBMENU) showSubmenu(hwnd, index);
  else if (isChoosable(entry)) choose(hwnd, entry.item.id, false, true);
}

bool isPress(ULONG msg) {
  return (msg >= WM_BUTTON1DOWN && msg <= WM_BUTTON3DBLCLK) && (msg - WM_BUTTON1DOWN) % 3 != 1;
}

// The deepest open level of the pop-up whose window holds a point of the desktop, or 0.
HWND levelAt(POINTL desktopPoint) {
  std::vector<HWND> chain;
  for (HWND h = popup.root; h;) {
    chain.push_back(h);
    MenuWindow* window = menus().find(h);
    h = window ? window->openSubmenu : NULLHANDLE;
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    SWP swp{};
    if (!WinIsWindowVisible(*it) || !WinQueryWindowPos(*it, &swp)) continue;
    if (desktopPoint.x >= swp.x && desktopPoint.x < swp.x + swp.cx && desktopPoint.y >= swp.y &&
        desktopPoint.y < swp.y + swp.cy)
      return *it;
  }
  return NULLHANDLE;
}

void buttonDown(HWND hwnd, MPARAM mp1) {
  const int index = itemAt(hwnd, mp1);
  if (index >= 0 && (menuOf(hwnd).model.at(static_cast<size_t>(index)).item.afStyle & MIS_SUBMENU))
    showSubmenu(hwnd, index);
}

// A mouse message of a menu of the pop-up (the root, which holds the capture, gets them all):
// to the level under the pointer, in its coordinates. A press over none of them ends the pop-up.
void pointerMessage(HWND hwnd, ULONG msg, MPARAM mp1) {
  if (!popup.root || !inPopupChain(hwnd)) return;
  POINTL at{static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1))};
  WinMapWindowPoints(hwnd, HWND_DESKTOP, &at, 1);
  const HWND level = levelAt(at);
  if (!level) {
    if (isPress(msg)) dismissPopup(true);
    return;
  }
  WinMapWindowPoints(HWND_DESKTOP, level, &at, 1);
  const MPARAM local = MPFROM2SHORT(at.x, at.y);
  switch (msg) {
    case WM_MOUSEMOVE: mouseMove(level, local); return;
    case WM_BUTTON1DOWN:
    case WM_BUTTON2DOWN:
    case WM_BUTTON3DOWN: buttonDown(level, local); return;
    case WM_BUTTON1UP: buttonUp(level, 1, local); return;
    case WM_BUTTON2UP: buttonUp(level, 2, local); return;
    case WM_BUTTON3UP: buttonUp(level, 3, local); return;
    default: return;
  }
}

// Keeps a shown menu as large as its items after a change, its top edge where it was.
void refit(HWND hwnd) {
  repaint(hwnd);
  if (!WinIsWindowVisible(hwnd)) return;
  const MenuLayout L = menuOf(hwnd).model.layout(measure());
  SWP swp{};
  WinQueryWindowPos(hwnd, &swp);
  if (swp.cx == L.cx && swp.cy == L.cy) return;
  WinSetWindowPos(hwnd, NULLHANDLE, swp.x, swp.y + swp.cy - L.cy, L.cx, L.cy, SWP_MOVE | SWP_SIZE);
}

void paint(HWND hwnd) {
  RECTL rect{};
  HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &rect);
  if (!hps) return;
  if (cairo_t* cr = pmx::paintContext(hps)) {
    static const Graphics graphics = platformGraphics();
    MenuWindow& window = menuOf(hwnd);
    paintMenu(cr, window.model, window.model.layout(measure()), graphics);
  }
  WinEndPaint(hps);
}

MRESULT destroy(HWND hwnd) {
  if (popup.root == hwnd) popup.root = NULLHANDLE;
  std::unique_ptr<MenuWindow> window = menus().take(hwnd);
  if (!window) return MRFROMLONG(0);
  // A menu owns the submenus of its items.
  for (size_t i = 0; i < window->model.count(); ++i) {
    HWND sub = window->model.at(i).item.hwndSubMenu;
    if (sub && menus().find(sub)) WinDestroyWindow(sub);
  }
  return MRFROMLONG(0);
}

}  // namespace

MRESULT EXPENTRY menuWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  const MenuResolver& resolve = resolver();
  switch (msg) {
    case WM_CREATE: menuOf(hwnd); return MRFROMLONG(FALSE);
    case WM_DESTROY: return destroy(hwnd);
    case WM_PAINT: paint(hwnd); return MRFROMLONG(0);
    case WM_MOUSEMOVE:
    case WM_BUTTON1DOWN:
    case WM_BUTTON2DOWN:
    case WM_BUTTON3DOWN:
    case WM_BUTTON1DBLCLK:
    case WM_BUTTON2DBLCLK:
    case WM_BUTTON3DBLCLK:
    case WM_BUTTON1UP:
    case WM_BUTTON2UP:
    case WM_BUTTON3UP: pointerMessage(hwnd, msg, mp1); return MRFROMLONG(TRUE);
    case WM_CHAR:
      if (popup.root && inPopupChain(hwnd)) return menuKey(mp1, mp2);
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_SETFOCUS:
      // Losing the focus to anything but the pop-up's own menus ends it (a click elsewhere).
      if (!SHORT1FROMMP(mp2) && popup.root && inPopupChain(hwnd) && !inPopupChain(HWNDFROMMP(mp1)))
        dismissPopup(false);
      return MRFROMLONG(0);

    case MM_INSERTITEM: {
      auto* item = static_cast<PMENUITEM>(PVOIDFROMMP(mp1));
      if (!item) return MRFROMSHORT(MIT_ERROR);
      MenuWindow& window = menuOf(hwnd);
      window.model.self = hwnd;
      const SHORT position = window.model.insert(*item, static_cast<PCSZ>(PVOIDFROMMP(mp2)), resolve);
      if (position != MIT_ERROR) refit(hwnd);
      return MRFROMSHORT(position);
    }
    case MM_DELETEITEM:
    case MM_REMOVEITEM: {
      MenuEntry removed;
      const SHORT left = menuOf(hwnd).model.remove(SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0, resolve, &removed);
      if (left == MIT_ERROR) return MRFROMSHORT(MIT_ERROR);
      if (HWND sub = removed.item.hwndSubMenu) {
        if (MenuWindow* window = menus().find(hwnd)) {
          if (window->openSubmenu == sub) closeSubmenus(hwnd);
        }
        if (msg == MM_DELETEITEM) WinDestroyWindow(sub);
        else if (MenuWindow* subWindow = menus().find(sub)) subWindow->model.parentMenu = NULLHANDLE;
      }
      refit(hwnd);
      return MRFROMSHORT(left);
    }
    case MM_QUERYITEM: {
      auto* out = static_cast<PMENUITEM>(PVOIDFROMMP(mp2));
      MenuItemRef ref = menuOf(hwnd).model.find(SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0, resolve);
      if (!ref || !out) return MRFROMLONG(FALSE);
      *out = ref.entry().item;
      return MRFROMLONG(TRUE);
    }
    case MM_SETITEM: {
      auto* in = static_cast<PMENUITEM>(PVOIDFROMMP(mp2));
      if (!in) return MRFROMLONG(FALSE);
      MenuItemRef ref = menuOf(hwnd).model.find(in->id, SHORT2FROMMP(mp1) != 0, resolve);
      if (!ref) return MRFROMLONG(FALSE);
      MENUITEM& item = ref.entry().item;
      const SHORT position = item.iPosition;
      item = *in;
      item.iPosition = position;
      refit(ref.menu->self);
      return MRFROMLONG(TRUE);
    }
    case MM_SETITEMHANDLE: {
      MenuItemRef ref = menuOf(hwnd).model.find(SHORT1FROMMP(mp1), false, resolve);
      if (!ref) return MRFROMLONG(FALSE);
      ref.entry().item.hItem = LONGFROMMP(mp2);
      return MRFROMLONG(TRUE);
    }
    case MM_QUERYITEMCOUNT: return MRFROMSHORT(static_cast<SHORT>(menuOf(hwnd).model.count()));
    case MM_QUERYITEMTEXT:
      return MRFROMLONG(menuOf(hwnd).model.queryText(SHORT1FROMMP(mp1), static_cast<SHORT>(SHORT2FROMMP(mp1)),
                                                     static_cast<char*>(PVOIDFROMMP(mp2)), resolve));
    case MM_QUERYITEMTEXTLENGTH: return MRFROMLONG(menuOf(hwnd).model.textLength(SHORT1FROMMP(mp1), resolve));
    case MM_SETITEMTEXT: {
      MenuModel& model = menuOf(hwnd).model;
      MenuItemRef ref = model.find(SHORT1FROMMP(mp1), true, resolve);
      if (!ref) return MRFROMLONG(FALSE);
      model.setText(SHORT1FROMMP(mp1), static_cast<PCSZ>(PVOIDFROMMP(mp2)), resolve);
      refit(ref.menu->self);
      return MRFROMLONG(TRUE);
    }
    case MM_QUERYITEMATTR:
      return MRFROMSHORT(menuOf(hwnd).model.queryAttr(SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0, SHORT1FROMMP(mp2), resolve));
    case MM_SETITEMATTR: {
      MenuModel& model = menuOf(hwnd).model;
      MenuItemRef ref = model.find(SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0, resolve);
      if (!ref) return MRFROMLONG(FALSE);
      model.setAttr(SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0, SHORT1FROMMP(mp2), SHORT2FROMMP(mp2), resolve);
      repaint(ref.menu->self);
      return MRFROMLONG(TRUE);
    }
    case MM_ITEMPOSITIONFROMID:
      return MRFROMSHORT(menuOf(hwnd).model.positionOf(SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0, resolve));
    case MM_ITEMIDFROMPOSITION: return MRFROMSHORT(menuOf(hwnd).model.idAt(static_cast<SHORT>(SHORT1FROMMP(mp1))));
    case MM_ISITEMVALID:
      return MRFROMLONG(menuOf(hwnd).model.isValid(SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0, resolve));
    case MM_SELECTITEM:
      return MRFROMLONG(choose(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0, SHORT2FROMMP(mp2) != 0));
    case MM_QUERYSELITEMID: {
      const MenuModel& model = menuOf(hwnd).model;
      return MRFROMSHORT(model.highlighted >= 0 ? static_cast<SHORT>(model.at(static_cast<size_t>(model.highlighted)).item.id)
                                                : MIT_NONE);
    }
    case MM_STARTMENUMODE: return MRFROMLONG(TRUE);
    case MM_ENDMENUMODE:
      if (inPopupChain(hwnd)) dismissPopup(true);
      return MRFROMLONG(TRUE);
    case MM_QUERYITEMRECT: {
      auto* out = static_cast<PRECTL>(PVOIDFROMMP(mp2));
      MenuItemRef ref = menuOf(hwnd).model.find(SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0, resolve);
      if (!ref || !out) return MRFROMLONG(FALSE);
      const MenuLayout L = ref.menu->layout(measure());
      const Box& box = L.items[ref.index];
      *out = RECTL{box.x, L.cy - box.bottom(), box.right(), L.cy - box.y};
      return MRFROMLONG(TRUE);
    }
    default: break;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace pmx::controls

using pmx::controls::build;
using pmx::controls::createMenuWindow;

extern "C" {

HWND APIENTRY WinLoadMenu(HWND hwndFrame, HMODULE hmod, ULONG idMenu) {
  const auto* res = static_cast<const RESMENU*>(WinFindResource(hmod, RT_MENU, idMenu));
  if (!res) return NULLHANDLE;
  HWND hwnd = createMenuWindow(hwndFrame, idMenu);
  if (hwnd) build(hwnd, *res);
  return hwnd;
}

HWND APIENTRY WinCreateMenu(HWND hwndParent, PVOID lpmt) {
  HWND hwnd = createMenuWindow(hwndParent, 0);
  if (hwnd && lpmt) build(hwnd, *static_cast<const RESMENU*>(lpmt));
  return hwnd;
}

BOOL APIENTRY WinPopupMenu(HWND hwndParent, HWND hwndOwner, HWND hwndMenu, LONG x, LONG y, LONG idItem, ULONG fs) {
  using namespace pmx::controls;
  MenuWindow* window = menus().find(hwndMenu);
  if (!window) return FALSE;
  // Another pop-up goes; this one, when it is up already, moves instead (hiding and showing it
  // again would lose it the keyboard for a moment and so end it).
  if (popup.root && popup.root != hwndMenu) dismissPopup(false);
  const bool alreadyUp = popup.root == hwndMenu;
  if (alreadyUp) closeSubmenus(hwndMenu);
  window->model.self = hwndMenu;
  if (hwndOwner) window->model.owner = hwndOwner;
  POINTL point{x, y};
  if (hwndParent && hwndParent != HWND_DESKTOP) WinMapWindowPoints(hwndParent, HWND_DESKTOP, &point, 1);
  const MenuLayout L = window->model.layout(measure());
  // The menu hangs from the point: its top-left corner there, or the initial item under it.
  LONG left = point.x, bottom = point.y - L.cy;
  window->model.highlighted = -1;
  if (idItem) {
    const SHORT position = window->model.positionOf(static_cast<USHORT>(idItem), false, resolver());
    if (position >= 0) {
      if (fs & PU_POSITIONONITEM) {
        const Box& box = L.items[static_cast<size_t>(position)];
        left = point.x - box.cx / 2;
        bottom = point.y - (L.cy - box.y - box.cy / 2);
      }
      if (fs & PU_SELECTITEM) window->model.highlighted = position;
    }
  }
  if (fs & PU_HCONSTRAIN) left = std::clamp<LONG>(left, 0, std::max<LONG>(0, screenCx() - L.cx));
  if (fs & PU_VCONSTRAIN) bottom = std::clamp<LONG>(bottom, 0, std::max<LONG>(0, screenCy() - L.cy));
  if (!alreadyUp) popup.previousFocus = WinQueryFocus(HWND_DESKTOP);
  popup.flags = fs;
  popup.root = hwndMenu;
  window->openSubmenu = NULLHANDLE;
  WinSetWindowPos(hwndMenu, HWND_TOP, left, bottom, L.cx, L.cy, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER | SWP_ACTIVATE);
  if (alreadyUp) repaint(hwndMenu);  // the highlight went
  WinSetFocus(HWND_DESKTOP, hwndMenu);
  // A press anywhere else ends the pop-up, over another program's window too.
  if (popup.root == hwndMenu) WinSetCapture(HWND_DESKTOP, hwndMenu);
  return TRUE;
}

}  // extern "C"
