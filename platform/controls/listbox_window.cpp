// The list box's window procedure: LM_* messages onto the model, mouse and keys, painting, and
// LN_* notifications to the owner. Keys the list box does not use (Tab, Enter, Esc, Alt+letter,
// key releases) go on to the owner, so that a dialog sees them.
#include <string_view>

#include "controls/control_procs.h"
#include "controls/control_window.h"
#include "controls/instance_table.h"
#include "controls/listbox_paint.h"

namespace pmx::controls {

namespace {

struct ListBoxWindow {
  explicit ListBoxWindow(ULONG style)
      : model((style & LS_MULTIPLESEL) ? SelectionMode::Multiple : SelectionMode::Single) {}
  ListBoxModel model;
  ThumbDrag drag;
};

InstanceTable<ListBoxWindow>& listBoxes() {
  static InstanceTable<ListBoxWindow> table;
  return table;
}

ListBoxWindow& stateOf(HWND hwnd) { return listBoxes().of(hwnd); }

ListBoxLayout layoutOf(HWND hwnd, const ListBoxModel& model) {
  const Box box = windowBox(hwnd);
  const LONG textHeight = graphicsOf(hwnd).measure("Ay").height;
  return layoutListBox(box.cx, box.cy, textHeight, model.count(), model.top());
}

LONG rowsOf(HWND hwnd, const ListBoxModel& model) { return layoutOf(hwnd, model).rows; }

// After a change of items: the first visible item stays where the list can show it.
void refit(HWND hwnd, ListBoxModel& model) {
  model.fit(rowsOf(hwnd, model));
  repaint(hwnd);
}

void paint(HWND hwnd) {
  PaintScope scope(hwnd);
  if (!scope.cr()) return;
  ListBoxWindow& state = stateOf(hwnd);
  ListBoxLook look;
  look.palette = paletteOf(hwnd);
  look.focused = hasFocus(hwnd);
  look.enabled = WinIsWindowEnabled(hwnd);
  const Graphics g = graphicsOf(hwnd);
  paintListBox(scope.cr(), state.model, layoutOf(hwnd, state.model), g, look);
}

// The user scrolled the list: repaint, and tell the owner.
void scrolled(HWND hwnd) {
  repaint(hwnd);
  notifyOwner(hwnd, LN_SCROLL, MPFROMHWND(hwnd));
}

// What a key or a click did, with `topBefore` the first visible item before it.
void apply(HWND hwnd, const ListChange& change, LONG topBefore) {
  if (change.viewChanged || change.selectionChanged) repaint(hwnd);
  if (stateOf(hwnd).model.top() != topBefore) notifyOwner(hwnd, LN_SCROLL, MPFROMHWND(hwnd));
  if (change.selectionChanged) notifyOwner(hwnd, LN_SELECT, MPFROMHWND(hwnd));
}

void buttonDown(HWND hwnd, MPARAM mp1) {
  if (!hasFocus(hwnd)) WinSetFocus(HWND_DESKTOP, hwnd);
  ListBoxWindow& state = stateOf(hwnd);
  ListBoxModel& model = state.model;
  LONG x = 0, y = 0;
  mousePoint(hwnd, mp1, &x, &y);
  const ListBoxLayout L = layoutOf(hwnd, model);
  const ScrollHit hit = hitScrollBar(L.scrollBar, x, y);
  if (hit == ScrollHit::Thumb) {
    state.drag.start(L.scrollBar, y);
    return;
  }
  if (hit != ScrollHit::None) {
    if (model.scroll(scrollStep(hit, L.rows), L.rows)) scrolled(hwnd);
    return;
  }
  const LONG index = L.itemAt(x, y, model.top(), model.count());
  if (index >= 0) {
    const LONG top = model.top();
    apply(hwnd, model.click(index, L.rows), top);
  }
}

void mouseMove(HWND hwnd, MPARAM mp1) {
  ListBoxWindow& state = stateOf(hwnd);
  if (!state.drag.active) return;
  LONG x = 0, y = 0;
  mousePoint(hwnd, mp1, &x, &y);
  const ListBoxLayout L = layoutOf(hwnd, state.model);
  const LONG first = state.drag.first(L.scrollBar, y);
  if (first != state.model.top() && state.model.setTop(first, L.rows)) scrolled(hwnd);
}

MRESULT key(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  const USHORT flags = SHORT1FROMMP(mp1);
  const USHORT vk = (flags & KC_VIRTUALKEY) ? SHORT2FROMMP(mp2) : 0;
  if (!(flags & (KC_KEYUP | KC_ALT | KC_CTRL)) && vk) {
    ListBoxModel& model = stateOf(hwnd).model;
    if (vk == VK_ENTER || vk == VK_NEWLINE) {
      notifyOwner(hwnd, LN_ENTER, MPFROMHWND(hwnd));
    } else {
      const LONG top = model.top();
      const ListChange change = model.key(vk, rowsOf(hwnd, model));
      if (change.used) {
        apply(hwnd, change, top);
        return MRFROMLONG(TRUE);
      }
    }
  }
  return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
}

SHORT indexOf(MPARAM mp) { return static_cast<SHORT>(SHORT1FROMMP(mp)); }

}  // namespace

MRESULT EXPENTRY listBoxWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CREATE: stateOf(hwnd); return MRFROMLONG(FALSE);
    case WM_DESTROY: listBoxes().take(hwnd); return MRFROMLONG(0);
    case WM_PAINT: paint(hwnd); return MRFROMLONG(0);
    case WM_SIZE: refit(hwnd, stateOf(hwnd).model); return MRFROMLONG(0);
    case WM_BUTTON1DOWN: buttonDown(hwnd, mp1); return MRFROMLONG(TRUE);
    case WM_BUTTON1DBLCLK: {
      // On an item: LN_ENTER, the item keeping what the first click made of it; on the scroll
      // bar: a second click.
      LONG x = 0, y = 0;
      mousePoint(hwnd, mp1, &x, &y);
      ListBoxModel& model = stateOf(hwnd).model;
      const ListBoxLayout L = layoutOf(hwnd, model);
      if (L.itemAt(x, y, model.top(), model.count()) >= 0)
        notifyOwner(hwnd, LN_ENTER, MPFROMHWND(hwnd));
      else
        buttonDown(hwnd, mp1);
      return MRFROMLONG(TRUE);
    }
    case WM_BUTTON1UP: stateOf(hwnd).drag.active = false; return MRFROMLONG(TRUE);
    case WM_MOUSEMOVE: mouseMove(hwnd, mp1); return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_CHAR: return key(hwnd, mp1, mp2);
    case WM_VSCROLL: {
      ListBoxModel& model = stateOf(hwnd).model;
      const LONG rows = rowsOf(hwnd, model);
      if (model.scroll(scrollStep(scrollCommandHit(mp2), rows), rows)) scrolled(hwnd);
      return MRFROMLONG(TRUE);
    }
    case WM_SETFOCUS:
      repaint(hwnd);
      notifyOwner(hwnd, SHORT1FROMMP(mp2) ? LN_SETFOCUS : LN_KILLFOCUS, MPFROMHWND(hwnd));
      return MRFROMLONG(0);
    case WM_ENABLE:
    case WM_PRESPARAMCHANGED: refit(hwnd, stateOf(hwnd).model); return MRFROMLONG(0);
    case WM_QUERYDLGCODE: return MRFROMLONG(DLGC_WANTARROWS);

    case LM_QUERYITEMCOUNT: return MRFROMSHORT(static_cast<SHORT>(stateOf(hwnd).model.count()));
    case LM_INSERTITEM: {
      ListBoxModel& model = stateOf(hwnd).model;
      const auto* text = static_cast<PCSZ>(PVOIDFROMMP(mp2));
      const LONG index = model.insert(indexOf(mp1), text ? std::string_view(text) : std::string_view());
      if (index >= 0) refit(hwnd, model);
      return MRFROMSHORT(static_cast<SHORT>(index));
    }
    case LM_INSERTMULTITEMS: {
      const auto* info = static_cast<const LBOXINFO*>(PVOIDFROMMP(mp1));
      if (!info) return MRFROMLONG(0);
      ListBoxModel& model = stateOf(hwnd).model;
      const LONG inserted =
          model.insertMany(info->lItemIndex, static_cast<const PCSZ*>(PVOIDFROMMP(mp2)), info->ulItemCount);
      if (inserted > 0) refit(hwnd, model);
      return MRFROMLONG(inserted);
    }
    case LM_DELETEITEM: {
      ListBoxModel& model = stateOf(hwnd).model;
      const LONG left = model.remove(indexOf(mp1));
      if (left >= 0) refit(hwnd, model);
      return MRFROMSHORT(static_cast<SHORT>(left));
    }
    case LM_DELETEALL:
      stateOf(hwnd).model.clear();
      repaint(hwnd);
      return MRFROMLONG(TRUE);
    case LM_SELECTITEM: {
      const bool done = stateOf(hwnd).model.select(indexOf(mp1), SHORT1FROMMP(mp2) != 0);
      if (done) repaint(hwnd);
      return MRFROMLONG(done);
    }
    case LM_QUERYSELECTION: return MRFROMSHORT(static_cast<SHORT>(stateOf(hwnd).model.nextSelected(indexOf(mp1))));
    case LM_SETITEMTEXT: {
      const auto* text = static_cast<PCSZ>(PVOIDFROMMP(mp2));
      const bool done = stateOf(hwnd).model.setText(indexOf(mp1), text ? std::string_view(text) : std::string_view());
      if (done) repaint(hwnd);
      return MRFROMLONG(done);
    }
    case LM_QUERYITEMTEXTLENGTH: return MRFROMSHORT(static_cast<SHORT>(stateOf(hwnd).model.textLength(indexOf(mp1))));
    case LM_QUERYITEMTEXT:
      return MRFROMSHORT(static_cast<SHORT>(stateOf(hwnd).model.copyText(
          indexOf(mp1), static_cast<SHORT>(SHORT2FROMMP(mp1)), static_cast<char*>(PVOIDFROMMP(mp2)))));
    case LM_SETITEMHANDLE: return MRFROMLONG(stateOf(hwnd).model.setHandle(indexOf(mp1), LONGFROMMP(mp2)));
    case LM_QUERYITEMHANDLE: return MRFROMLONG(stateOf(hwnd).model.handle(indexOf(mp1)));
    case LM_SETTOPINDEX: {
      ListBoxModel& model = stateOf(hwnd).model;
      const bool done = model.setTop(indexOf(mp1), rowsOf(hwnd, model));
      if (done) repaint(hwnd);
      return MRFROMLONG(done);
    }
    case LM_QUERYTOPINDEX: {
      const ListBoxModel& model = stateOf(hwnd).model;
      return MRFROMSHORT(static_cast<SHORT>(model.count() ? model.top() : LIT_NONE));
    }
    case LM_SEARCHSTRING: {
      const auto* text = static_cast<PCSZ>(PVOIDFROMMP(mp2));
      if (!text) return MRFROMSHORT(LIT_ERROR);
      return MRFROMSHORT(static_cast<SHORT>(
          stateOf(hwnd).model.search(SHORT1FROMMP(mp1), static_cast<SHORT>(SHORT2FROMMP(mp1)), text)));
    }
    default: break;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace pmx::controls
