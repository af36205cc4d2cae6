// The menu control's window procedure and the menu functions (WinLoadMenu, WinCreateMenu,
// WinPopupMenu): messages decoded into calls of the menu's model and of the pop-up's session
// (menu_session.h), whose open levels are then shown, placed and hidden.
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
#include "controls/menu_session.h"
#include "pm/resources.h"

namespace pmx::controls {

namespace {

struct MenuWindow {
  MenuModel model;
};

InstanceTable<MenuWindow>& menus() {
  static InstanceTable<MenuWindow> table;
  return table;
}

const MenuResolver& resolver() {
  static const MenuResolver resolve = [](HWND hwnd) -> MenuModel* {
    MenuWindow* window = menus().find(hwnd);
    return window ? &window->model : nullptr;
  };
  return resolve;
}

// The pop-up that is on the screen: its session (open levels, PU_* flags) and the focus before it.
struct Popup {
  MenuSession session{resolver()};
  HWND previousFocus = NULLHANDLE;
};

Popup& popup() {
  static Popup p;
  return p;
}

MenuSession& session() { return popup().session; }

// A menu lays itself out in its presentation font, the one it paints with.
MenuLayout layoutOf(HWND hwnd, const MenuModel& model) { return model.layout(graphicsOf(hwnd).measure); }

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

bool inPopup(HWND hwnd) { return session().contains(hwnd); }

LONG screenCx() { return WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN); }
LONG screenCy() { return WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN); }

// The open levels and their highlights, to see afterwards what a change of the session moved.
struct Shown {
  HWND menu;
  int highlighted;
};
std::vector<Shown> shownLevels() {
  std::vector<Shown> shown;
  for (const MenuLevel& level : session().levels()) {
    const MenuWindow* window = menus().find(level.menu);
    shown.push_back(Shown{level.menu, window ? window->model.highlighted : -1});
  }
  return shown;
}

// Brings the windows in line with the session: levels that left the chain are hidden, submenus
// that joined it are placed beside their parents and shown, levels whose highlight moved (and the
// level whose submenus closed) are painted again.
void showSession(const std::vector<Shown>& before) {
  const std::vector<MenuLevel>& now = session().levels();
  size_t same = 0;
  while (same < before.size() && same < now.size() && before[same].menu == now[same].menu) ++same;
  for (size_t i = before.size(); i-- > same;) WinShowWindow(before[i].menu, FALSE);
  for (size_t i = 0; i < same; ++i) {
    const MenuWindow* window = menus().find(now[i].menu);
    if (window && window->model.highlighted != before[i].highlighted) repaint(now[i].menu);
  }
  if (same > 0 && same < before.size()) repaint(now[same - 1].menu);
  for (size_t i = std::max<size_t>(same, 1); i < now.size(); ++i) {
    const HWND parent = now[i - 1].menu;
    MenuWindow* parentWindow = menus().find(parent);
    MenuWindow* subWindow = menus().find(now[i].menu);
    if (!parentWindow || !subWindow) continue;
    SWP swp{};
    WinQueryWindowPos(parent, &swp);
    const MenuLayout parentLayout = layoutOf(parent, parentWindow->model);
    const MenuLayout L = layoutOf(now[i].menu, subWindow->model);
    const auto item = static_cast<size_t>(now[i].parentItem);
    if (item >= parentLayout.items.size()) continue;
    const ScreenBox box = placeSubmenu(ScreenBox{swp.x, swp.y, swp.cx, swp.cy}, parentLayout.items[item].y, L.cx, L.cy,
                                       screenCx(), screenCy());
    WinSetWindowPos(now[i].menu, HWND_TOP, box.x, box.y, box.cx, box.cy, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER);
  }
}

void dismissPopup(bool restoreFocus) {
  if (!session().active()) return;
  const HWND root = session().root();
  const std::vector<Shown> before = shownLevels();
  session().end();
  if (WinQueryCapture(HWND_DESKTOP) == root) WinSetCapture(HWND_DESKTOP, NULLHANDLE);
  for (size_t i = before.size(); i-- > 0;) WinShowWindow(before[i].menu, FALSE);
  const HWND previous = popup().previousFocus;
  if (restoreFocus && previous && WinIsWindow(0, previous)) WinSetFocus(HWND_DESKTOP, previous);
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

// Shows what a key or pointer message did to the session and carries out how it ends.
void follow(const std::vector<Shown>& before, const MenuOutcome& outcome) {
  showSession(before);
  if (outcome.end == MenuEnd::Cancel) dismissPopup(true);
  if (outcome.end == MenuEnd::Choose) choose(outcome.level, outcome.id, false, true);
}

MRESULT menuKey(MPARAM mp1, MPARAM mp2) {
  const std::vector<Shown> before = shownLevels();
  const MenuOutcome outcome = session().key(SHORT1FROMMP(mp1), SHORT1FROMMP(mp2), SHORT2FROMMP(mp2));
  follow(before, outcome);
  return MRFROMLONG(outcome.used);
}

int itemAt(HWND hwnd, MPARAM mp1) {
  MenuWindow& window = menuOf(hwnd);
  RECTL rect{};
  WinQueryWindowRect(hwnd, &rect);
  const LONG x = static_cast<SHORT>(SHORT1FROMMP(mp1));
  const LONG y = rect.yTop - 1 - static_cast<SHORT>(SHORT2FROMMP(mp1));
  const MenuLayout L = layoutOf(hwnd, window.model);
  for (size_t i = 0; i < L.items.size(); ++i)
    if (L.items[i].contains(x, y)) return isSeparator(window.model.at(i)) ? -1 : static_cast<int>(i);
  return -1;
}

bool isPress(ULONG msg) {
  return (msg >= WM_BUTTON1DOWN && msg <= WM_BUTTON3DBLCLK) && (msg - WM_BUTTON1DOWN) % 3 != 1;
}

// The deepest open level of the pop-up whose window holds a point of the desktop, or 0.
HWND levelAt(POINTL desktopPoint) {
  const std::vector<MenuLevel>& chain = session().levels();
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    SWP swp{};
    if (!WinIsWindowVisible(it->menu) || !WinQueryWindowPos(it->menu, &swp)) continue;
    if (desktopPoint.x >= swp.x && desktopPoint.x < swp.x + swp.cx && desktopPoint.y >= swp.y &&
        desktopPoint.y < swp.y + swp.cy)
      return it->menu;
  }
  return NULLHANDLE;
}

// A mouse message of a menu of the pop-up (the root, which holds the capture, gets them all):
// to the level under the pointer, in its coordinates. A press over none of them ends the pop-up.
void pointerMessage(HWND hwnd, ULONG msg, MPARAM mp1) {
  if (!inPopup(hwnd)) return;
  POINTL at{static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1))};
  WinMapWindowPoints(hwnd, HWND_DESKTOP, &at, 1);
  const HWND level = levelAt(at);
  if (!level) {
    if (isPress(msg)) dismissPopup(true);
    return;
  }
  WinMapWindowPoints(HWND_DESKTOP, level, &at, 1);
  const int index = itemAt(level, MPFROM2SHORT(at.x, at.y));
  const std::vector<Shown> before = shownLevels();
  MenuOutcome outcome;
  switch (msg) {
    case WM_MOUSEMOVE: session().pointerMove(level, index); break;
    case WM_BUTTON1DOWN:
    case WM_BUTTON2DOWN:
    case WM_BUTTON3DOWN: session().pointerPress(level, index); break;
    case WM_BUTTON1UP: outcome = session().pointerRelease(level, index, 1); break;
    case WM_BUTTON2UP: outcome = session().pointerRelease(level, index, 2); break;
    case WM_BUTTON3UP: outcome = session().pointerRelease(level, index, 3); break;
    default: return;
  }
  follow(before, outcome);
}

// Keeps a shown menu as large as its items after a change, its top edge where it was.
void refit(HWND hwnd) {
  repaint(hwnd);
  if (!WinIsWindowVisible(hwnd)) return;
  const MenuLayout L = layoutOf(hwnd, menuOf(hwnd).model);
  SWP swp{};
  WinQueryWindowPos(hwnd, &swp);
  if (swp.cx == L.cx && swp.cy == L.cy) return;
  WinSetWindowPos(hwnd, NULLHANDLE, swp.x, swp.y + swp.cy - L.cy, L.cx, L.cy, SWP_MOVE | SWP_SIZE);
}

// Painted as every control is: in its presentation colours and font.
void paint(HWND hwnd) {
  PaintScope scope(hwnd);
  if (!scope.cr()) return;
  const Graphics graphics = graphicsOf(hwnd);
  MenuWindow& window = menuOf(hwnd);
  paintMenu(scope.cr(), window.model, window.model.layout(graphics.measure), graphics, paletteOf(hwnd, menuPalette()));
}

MRESULT destroy(HWND hwnd) {
  session().forget(hwnd);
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
    case WM_PRESPARAMCHANGED: refit(hwnd); return MRFROMLONG(0);  // a new font may change its size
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
      if (inPopup(hwnd)) return menuKey(mp1, mp2);
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_SETFOCUS:
      // Losing the focus to anything but the pop-up's own menus ends it (a click elsewhere).
      if (!SHORT1FROMMP(mp2) && inPopup(hwnd) && !inPopup(HWNDFROMMP(mp1))) dismissPopup(false);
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
        if (session().openBeside(hwnd) == sub) {
          const std::vector<Shown> before = shownLevels();
          session().closeBelow(hwnd);
          showSession(before);
        }
        if (msg == MM_DELETEITEM)
          WinDestroyWindow(sub);
        else if (MenuWindow* subWindow = menus().find(sub))
          subWindow->model.parentMenu = NULLHANDLE;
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
      return MRFROMSHORT(
          menuOf(hwnd).model.queryAttr(SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0, SHORT1FROMMP(mp2), resolve));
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
      return MRFROMSHORT(model.highlighted >= 0
                             ? static_cast<SHORT>(model.at(static_cast<size_t>(model.highlighted)).item.id)
                             : MIT_NONE);
    }
    case MM_STARTMENUMODE: return MRFROMLONG(TRUE);
    case MM_ENDMENUMODE:
      if (inPopup(hwnd)) dismissPopup(true);
      return MRFROMLONG(TRUE);
    case MM_QUERYITEMRECT: {
      auto* out = static_cast<PRECTL>(PVOIDFROMMP(mp2));
      MenuItemRef ref = menuOf(hwnd).model.find(SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0, resolve);
      if (!ref || !out) return MRFROMLONG(FALSE);
      const MenuLayout L = layoutOf(ref.menu->self, *ref.menu);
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
  if (session().active() && session().root() != hwndMenu) dismissPopup(false);
  const bool alreadyUp = session().root() == hwndMenu;
  window->model.self = hwndMenu;
  if (hwndOwner) window->model.owner = hwndOwner;
  POINTL point{x, y};
  if (hwndParent && hwndParent != HWND_DESKTOP) WinMapWindowPoints(hwndParent, HWND_DESKTOP, &point, 1);
  const MenuLayout L = layoutOf(hwndMenu, window->model);
  const int initialItem = idItem ? window->model.positionOf(static_cast<USHORT>(idItem), false, resolver()) : -1;
  const PopupPlace place = placePopup(point, L, initialItem, fs, screenCx(), screenCy());
  if (!alreadyUp) popup().previousFocus = WinQueryFocus(HWND_DESKTOP);
  const std::vector<Shown> before = shownLevels();
  session().start(hwndMenu, fs, place.highlighted);
  for (size_t i = before.size(); i-- > 1;) WinShowWindow(before[i].menu, FALSE);  // its submenus closed
  const ScreenBox& box = place.box;
  WinSetWindowPos(hwndMenu, HWND_TOP, box.x, box.y, box.cx, box.cy,
                  SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER | SWP_ACTIVATE);
  if (alreadyUp) repaint(hwndMenu);  // the highlight went
  WinSetFocus(HWND_DESKTOP, hwndMenu);
  // A press anywhere else ends the pop-up, over another program's window too.
  if (session().root() == hwndMenu) WinSetCapture(HWND_DESKTOP, hwndMenu);
  return TRUE;
}

}  // extern "C"
