// Windows of the core: creation, destruction, relations, window words, text and enabling.
#include <algorithm>
#include <cstring>

#include "core/core_state.h"
#include "pm/resources.h"

namespace pmx::core {
namespace {

// The sibling list a window lives in.
std::vector<HWND>* siblingList(Window* w) {
  Core& c = state();
  if (w->parent == HWND_DESKTOP) return &c.topLevels;
  if (w->parent == HWND_OBJECT) return &c.objectWindows;
  Window* p = window(w->parent);
  return p ? &p->children : nullptr;
}

void unlink(Window* w) {
  if (auto* list = siblingList(w)) list->erase(std::remove(list->begin(), list->end(), w->hwnd), list->end());
}

void insertInto(std::vector<HWND>& list, HWND hwnd, HWND insertBehind) {
  if (insertBehind == HWND_BOTTOM) {
    list.push_back(hwnd);
    return;
  }
  auto it = std::find(list.begin(), list.end(), insertBehind);
  if (insertBehind != HWND_TOP && insertBehind != NULLHANDLE && it != list.end()) {
    list.insert(it + 1, hwnd);
    return;
  }
  list.insert(list.begin(), hwnd);
}

TopLevelInfo defaultTopLevelInfo(const WindowClass& cls, HWND owner, PVOID ctlData) {
  TopLevelInfo info;
  info.owner = owner;
  if (cls.name == "#1") {
    info.kind = TopLevelKind::Frame;
    if (ctlData) {
      const auto* fcd = static_cast<const FRAMECDATA*>(ctlData);
      info.frameFlags = fcd->flCreateFlags;
      info.inSwitchList = (fcd->flCreateFlags & FCF_TASKLIST) != 0;
    }
  } else if (cls.name == "#4") {
    info.kind = TopLevelKind::Menu;
  }
  return info;
}

// Copies at most cch - 1 bytes of UTF-8 without splitting a character, and a terminating zero.
LONG copyText(const std::string& text, LONG cch, char* out) {
  if (!out || cch <= 0) return 0;
  size_t n = std::min<size_t>(text.size(), static_cast<size_t>(cch - 1));
  while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
  return static_cast<LONG>(n);
}

void destroyTree(HWND hwnd);

void destroyOwned(HWND owner) {
  Core& c = state();
  for (auto* list : {&c.topLevels, &c.objectWindows}) {
    std::vector<HWND> copy = *list;
    for (HWND h : copy) {
      Window* w = window(h);
      if (w && w->owner == owner && !w->destroying) destroyTree(h);
    }
  }
}

// Destruction order: the window gets WM_DESTROY first (its children and the windows it owns
// are still there), then its children are destroyed (topmost first, each the same way), then
// the top-level windows it owns; last the display window goes and the handle turns stale.
void destroyTree(HWND hwnd) {
  Core& c = state();
  Window* w = window(hwnd);
  if (!w || w->destroying) return;
  w->destroying = true;
  if (w->topLevel) releaseActivation(hwnd);
  WinSendMsg(hwnd, WM_DESTROY, MPVOID, MPVOID);
  if (Window* again = window(hwnd)) {
    std::vector<HWND> kids = again->children;
    for (HWND k : kids) destroyTree(k);
  }
  destroyOwned(hwnd);
  w = window(hwnd);
  if (!w) return;
  if (c.focus == hwnd) c.focus = NULLHANDLE;
  if (c.active == hwnd) c.active = NULLHANDLE;
  if (c.capture == hwnd) {
    c.capture = NULLHANDLE;
    c.buttonsDown = 0;
  }
  if (c.pointerCapture == hwnd) WinSetCapture(HWND_DESKTOP, NULLHANDLE);
  forgetWindow(hwnd);
  bool wasTop = w->topLevel;
  if (!wasTop && (w->style & WS_VISIBLE)) invalidateWindow(w);
  unlink(w);
  if (wasTop) driver().destroyTopLevel(hwnd);
  HPOINTER ownedIcon = w->ownsIcon ? w->icon : NULLHANDLE;
  c.windows.remove(hwnd);
  if (ownedIcon) WinDestroyPointer(ownedIcon);
}

}  // namespace

// ---- Helpers ---------------------------------------------------------------------------------

Window* topLevelOf(Window* w) {
  while (w && w->parent != HWND_DESKTOP && w->parent != HWND_OBJECT) {
    Window* p = window(w->parent);
    if (!p) return nullptr;
    w = p;
  }
  return w;
}

POINTL positionInTopLevel(Window* w) {
  POINTL pt{0, 0};
  while (w && w->parent != HWND_DESKTOP && w->parent != HWND_OBJECT) {
    pt.x += w->x;
    pt.y += w->y;
    w = window(w->parent);
  }
  return pt;
}

void extentsOf(Window* top, LONG* left, LONG* right, LONG* topExtent, LONG* bottom) {
  *left = *right = *topExtent = *bottom = 0;
  if (top && top->topLevel) driver().frameExtents(top->hwnd, left, right, topExtent, bottom);
}

bool isShowing(Window* w) {
  while (w) {
    if (!(w->style & WS_VISIBLE)) return false;
    if (w->parent == HWND_DESKTOP || w->parent == HWND_OBJECT) return true;
    w = window(w->parent);
  }
  return false;
}

bool isEnabledDeep(Window* w) {
  while (w) {
    if (w->style & WS_DISABLED) return false;
    if (w->parent == HWND_DESKTOP || w->parent == HWND_OBJECT) return true;
    w = window(w->parent);
  }
  return false;
}

Window* childWithId(Window* parent, ULONG id) {
  if (!parent) return nullptr;
  for (HWND h : parent->children)
    if (Window* k = window(h); k && k->id == id) return k;
  return nullptr;
}

HWND createWindow(HWND parent, PCSZ className, PCSZ text, ULONG style, LONG x, LONG y, LONG cx, LONG cy, HWND owner,
                  HWND insertBehind, ULONG id, PVOID ctlData, PVOID presParams, const TopLevelInfo* topLevelInfo) {
  Core& c = state();
  if (!c.initialized || !className) return NULLHANDLE;
  auto cls = c.classes.find(className);
  if (cls == c.classes.end()) return NULLHANDLE;
  if (parent != HWND_DESKTOP && parent != HWND_OBJECT) {
    Window* p = window(parent);
    if (!p || p->destroying) return NULLHANDLE;
  }
  if (owner == HWND_DESKTOP) owner = NULLHANDLE;
  if (owner != NULLHANDLE && !window(owner)) return NULLHANDLE;

  auto rec = std::make_unique<Window>();
  rec->cls = cls->second.get();
  rec->proc = rec->cls->proc;
  rec->id = id;
  rec->parent = parent;
  rec->owner = owner;
  rec->x = x;
  rec->y = y;
  rec->cx = std::max<LONG>(0, cx);
  rec->cy = std::max<LONG>(0, cy);
  rec->text = text ? text : "";
  rec->words.assign(std::max(rec->cls->cbWindowData, kMinWindowWords), 0);
  rec->isFrame = rec->cls->name == "#1";
  rec->topLevel = parent == HWND_DESKTOP;
  // A top-level window becomes visible through a placement after WM_CREATE, so that the
  // display shows it once it is complete.
  rec->style = rec->topLevel ? (style & ~WS_VISIBLE) : style;
  rec->restoreX = rec->x;
  rec->restoreY = rec->y;
  rec->restoreCx = rec->cx;
  rec->restoreCy = rec->cy;
  if (rec->topLevel) {
    rec->info = topLevelInfo ? *topLevelInfo : defaultTopLevelInfo(*rec->cls, owner, ctlData);
    rec->info.owner = owner;
  }

  HWND hwnd = c.windows.add(std::move(rec));
  if (!hwnd) return NULLHANDLE;
  Window* w = window(hwnd);
  std::vector<HWND>* list = siblingList(w);
  insertInto(*list, hwnd, insertBehind);

  if (w->topLevel) {
    if (!driver().createTopLevel(hwnd, w->info)) {
      unlink(w);
      c.windows.remove(hwnd);
      return NULLHANDLE;
    }
    if (!w->text.empty()) driver().setTitle(hwnd, w->text);
    if (w->cx || w->cy || w->x || w->y) {
      Placement p;
      p.fl = SWP_SIZE | SWP_MOVE;
      p.x = w->x;
      p.y = w->y;
      p.cx = w->cx;
      p.cy = w->cy;
      driver().placeTopLevel(hwnd, p);
    }
  } else if (style & WS_VISIBLE) {
    invalidateWindow(w);
  }

  CREATESTRUCT cs{};
  cs.pPresParams = presParams;
  cs.pCtlData = ctlData;
  cs.id = id;
  cs.hwndInsertBehind = insertBehind;
  cs.hwndOwner = owner;
  cs.cy = cy;
  cs.cx = cx;
  cs.y = y;
  cs.x = x;
  cs.flStyle = style;
  cs.pszText = text;
  cs.pszClass = className;
  cs.hwndParent = parent;
  MRESULT failed = WinSendMsg(hwnd, WM_CREATE, ctlData, &cs);
  w = window(hwnd);
  if (!w) return NULLHANDLE;  // it destroyed itself
  if (failed) {
    WinDestroyWindow(hwnd);
    return NULLHANDLE;
  }
  w->created = true;
  if (w->topLevel && (style & WS_VISIBLE)) setWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_SHOW);
  return window(hwnd) ? hwnd : NULLHANDLE;
}

}  // namespace pmx::core

using namespace pmx::core;

extern "C" {

BOOL APIENTRY WinRegisterClass(HAB, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle, ULONG cbWindowData) {
  if (!pszClassName || !*pszClassName || !pfnWndProc) return FALSE;
  auto& slot = state().classes[pszClassName];
  if (!slot) slot = std::make_unique<WindowClass>();
  slot->name = pszClassName;
  slot->proc = pfnWndProc;
  slot->style = flStyle;
  slot->cbWindowData = cbWindowData;
  return TRUE;
}

ULONG APIENTRY WinQueryClassName(HWND hwnd, LONG cchMax, PCH pch) {
  Window* w = window(hwnd);
  if (!w) return 0;
  return static_cast<ULONG>(copyText(w->cls->name, cchMax, pch));
}

HWND APIENTRY WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, LONG x, LONG y, LONG cx,
                              LONG cy, HWND hwndOwner, HWND hwndInsertBehind, ULONG id, PVOID pCtlData,
                              PVOID pPresParams) {
  return createWindow(hwndParent, pszClass, pszName, flStyle, x, y, cx, cy, hwndOwner, hwndInsertBehind, id, pCtlData,
                      pPresParams, nullptr);
}

BOOL APIENTRY WinDestroyWindow(HWND hwnd) {
  Window* w = window(hwnd);
  if (!w || w->destroying) return FALSE;
  destroyTree(hwnd);
  return TRUE;
}

BOOL APIENTRY WinIsWindow(HAB, HWND hwnd) {
  if (hwnd == HWND_DESKTOP || hwnd == HWND_OBJECT) return TRUE;
  if (isOwnHandle(hwnd)) return window(hwnd) ? TRUE : FALSE;
  if (hwnd == NULLHANDLE) return FALSE;
  return pmx::driver().isForeignWindow(hwnd) ? TRUE : FALSE;
}

PFNWP APIENTRY WinSubclassWindow(HWND hwnd, PFNWP pfnwp) {
  Window* w = window(hwnd);
  if (!w || !pfnwp) return nullptr;
  PFNWP old = w->proc;
  w->proc = pfnwp;
  return old;
}

HWND APIENTRY WinWindowFromID(HWND hwndParent, ULONG id) {
  Core& c = state();
  const std::vector<HWND>* list = nullptr;
  if (hwndParent == HWND_DESKTOP) {
    list = &c.topLevels;
  } else if (hwndParent == HWND_OBJECT) {
    list = &c.objectWindows;
  } else if (Window* p = window(hwndParent)) {
    list = &p->children;
  }
  if (!list) return NULLHANDLE;
  for (HWND h : *list)
    if (Window* w = window(h); w && w->id == id && !w->destroying) return h;
  return NULLHANDLE;
}

HWND APIENTRY WinQueryWindow(HWND hwnd, LONG cmd) {
  Core& c = state();
  if (hwnd == HWND_DESKTOP || hwnd == HWND_OBJECT) {
    const auto& list = hwnd == HWND_DESKTOP ? c.topLevels : c.objectWindows;
    if (list.empty()) return NULLHANDLE;
    if (cmd == QW_TOP) return list.front();
    if (cmd == QW_BOTTOM) return list.back();
    return NULLHANDLE;
  }
  Window* w = window(hwnd);
  if (!w) return NULLHANDLE;
  auto neighbour = [](Window* of, int step) -> HWND {
    std::vector<HWND>* list = siblingList(of);
    if (!list) return NULLHANDLE;
    auto it = std::find(list->begin(), list->end(), of->hwnd);
    if (it == list->end()) return NULLHANDLE;
    if (step > 0) return (it + 1 == list->end()) ? NULLHANDLE : *(it + 1);
    return it == list->begin() ? NULLHANDLE : *(it - 1);
  };
  switch (cmd) {
    case QW_NEXT: return neighbour(w, 1);
    case QW_PREV: return neighbour(w, -1);
    case QW_TOP: return w->children.empty() ? NULLHANDLE : w->children.front();
    case QW_BOTTOM: return w->children.empty() ? NULLHANDLE : w->children.back();
    case QW_OWNER: return w->owner;
    case QW_PARENT: return w->parent;
    case QW_NEXTTOP: return neighbour(topLevelOf(w), 1);
    case QW_PREVTOP: return neighbour(topLevelOf(w), -1);
    case QW_FRAMEOWNER: return w->owner;
    default: return NULLHANDLE;
  }
}

BOOL APIENTRY WinSetWindowPtr(HWND hwnd, LONG index, PVOID p) {
  Window* w = window(hwnd);
  if (!w) return FALSE;
  if (index == QWP_PFNWP) {
    if (!p) return FALSE;
    w->proc = reinterpret_cast<PFNWP>(p);
    return TRUE;
  }
  if (index < 0 || static_cast<size_t>(index) + sizeof(p) > w->words.size()) return FALSE;
  std::memcpy(w->words.data() + index, &p, sizeof(p));
  return TRUE;
}

PVOID APIENTRY WinQueryWindowPtr(HWND hwnd, LONG index) {
  Window* w = window(hwnd);
  if (!w) return nullptr;
  if (index == QWP_PFNWP) return reinterpret_cast<PVOID>(w->proc);
  PVOID p = nullptr;
  if (index < 0 || static_cast<size_t>(index) + sizeof(p) > w->words.size()) return nullptr;
  std::memcpy(&p, w->words.data() + index, sizeof(p));
  return p;
}

BOOL APIENTRY WinSetWindowULong(HWND hwnd, LONG index, ULONG ul) {
  Window* w = window(hwnd);
  if (!w) return FALSE;
  if (index == QWL_STYLE) {
    w->style = ul;
    return TRUE;
  }
  if (index == QWS_ID) {
    w->id = ul;
    return TRUE;
  }
  if (index < 0 || static_cast<size_t>(index) + sizeof(ul) > w->words.size()) return FALSE;
  std::memcpy(w->words.data() + index, &ul, sizeof(ul));
  return TRUE;
}

ULONG APIENTRY WinQueryWindowULong(HWND hwnd, LONG index) {
  Window* w = window(hwnd);
  if (!w) return 0;
  if (index == QWL_STYLE) return w->style;
  if (index == QWS_ID) return w->id;
  ULONG ul = 0;
  if (index < 0 || static_cast<size_t>(index) + sizeof(ul) > w->words.size()) return 0;
  std::memcpy(&ul, w->words.data() + index, sizeof(ul));
  return ul;
}

USHORT APIENTRY WinQueryWindowUShort(HWND hwnd, LONG index) {
  Window* w = window(hwnd);
  if (!w) return 0;
  if (index == QWS_ID) return static_cast<USHORT>(w->id);
  if (index == QWL_STYLE) return static_cast<USHORT>(w->style);
  USHORT us = 0;
  if (index < 0 || static_cast<size_t>(index) + sizeof(us) > w->words.size()) return 0;
  std::memcpy(&us, w->words.data() + index, sizeof(us));
  return us;
}

BOOL APIENTRY WinSetWindowText(HWND hwnd, PCSZ pszText) {
  if (!window(hwnd)) return FALSE;
  WNDPARAMS wp{};
  wp.fsStatus = WPM_TEXT;
  wp.pszText = const_cast<PSZ>(pszText ? pszText : "");
  wp.cchText = static_cast<ULONG>(std::strlen(wp.pszText));
  return WinSendMsg(hwnd, WM_SETWINDOWPARAMS, &wp, MPVOID) ? TRUE : FALSE;
}

LONG APIENTRY WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCH pchBuffer) {
  if (!window(hwnd) || !pchBuffer || cchBufferMax <= 0) return 0;
  pchBuffer[0] = '\0';
  WNDPARAMS wp{};
  wp.fsStatus = WPM_TEXT;
  wp.cchText = static_cast<ULONG>(cchBufferMax);
  wp.pszText = pchBuffer;
  if (!WinSendMsg(hwnd, WM_QUERYWINDOWPARAMS, &wp, MPVOID)) return 0;
  return static_cast<LONG>(std::min<ULONG>(wp.cchText, static_cast<ULONG>(cchBufferMax - 1)));
}

LONG APIENTRY WinQueryWindowTextLength(HWND hwnd) {
  if (!window(hwnd)) return 0;
  WNDPARAMS wp{};
  wp.fsStatus = WPM_CCHTEXT;
  if (!WinSendMsg(hwnd, WM_QUERYWINDOWPARAMS, &wp, MPVOID)) return 0;
  return static_cast<LONG>(wp.cchText);
}

BOOL APIENTRY WinEnableWindow(HWND hwnd, BOOL fEnable) {
  Window* w = window(hwnd);
  if (!w) return FALSE;
  bool enabled = !(w->style & WS_DISABLED);
  if (enabled == (fEnable != 0)) return TRUE;
  if (fEnable)
    w->style &= ~WS_DISABLED;
  else
    w->style |= WS_DISABLED;
  invalidateWindow(w);
  WinSendMsg(hwnd, WM_ENABLE, MPFROMSHORT(fEnable ? TRUE : FALSE), MPVOID);
  return TRUE;
}

BOOL APIENTRY WinIsWindowEnabled(HWND hwnd) {
  Window* w = window(hwnd);
  if (!w) return FALSE;
  return (w->style & WS_DISABLED) ? FALSE : TRUE;
}

BOOL APIENTRY WinIsWindowVisible(HWND hwnd) {
  if (hwnd == HWND_DESKTOP) return TRUE;
  Window* w = window(hwnd);
  if (!w) return FALSE;
  return isShowing(w) ? TRUE : FALSE;
}

}  // extern "C"

namespace pmx::core {

// Text of a window as the default procedure keeps it (WM_SETWINDOWPARAMS/WM_QUERYWINDOWPARAMS).
MRESULT defaultWindowParams(HWND hwnd, ULONG msg, MPARAM mp1) {
  Window* w = window(hwnd);
  auto* wp = static_cast<WNDPARAMS*>(PVOIDFROMMP(mp1));
  if (!w || !wp) return MRFROMLONG(FALSE);
  if (msg == WM_SETWINDOWPARAMS) {
    if (!(wp->fsStatus & WPM_TEXT)) return MRFROMLONG(FALSE);
    std::string text(wp->pszText ? wp->pszText : "", wp->pszText ? wp->cchText : 0);
    if (auto nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
    // The same text again (a title rewritten on every tick) changes nothing on the screen.
    if (text == w->text) return MRFROMLONG(TRUE);
    w->text = std::move(text);
    if (w->topLevel) driver().setTitle(hwnd, w->text);
    invalidateWindow(w);
    return MRFROMLONG(TRUE);
  }
  if (wp->fsStatus & WPM_CCHTEXT) wp->cchText = static_cast<ULONG>(w->text.size());
  if (wp->fsStatus & WPM_TEXT)
    wp->cchText = static_cast<ULONG>(copyText(w->text, static_cast<LONG>(wp->cchText), wp->pszText));
  return MRFROMLONG(TRUE);
}

}  // namespace pmx::core
