// The entry field's window procedure: decodes messages into calls of its model, paints through
// its painter, tells the owner. Every key it does not use goes to its owner: releases, Tab, Esc,
// Enter and, in a read-only field, all keys.
#include "controls/control_procs.h"
#include "controls/control_window.h"
#include "controls/entry_field_model.h"
#include "controls/entry_field_paint.h"
#include "controls/instance_table.h"

namespace pmx::controls {

namespace {

struct EntryFieldWindow {
  EntryFieldModel model;
  bool settingText = false;  // the field itself is storing typed text in the window
};

InstanceTable<EntryFieldWindow>& fields() {
  static InstanceTable<EntryFieldWindow> table;
  return table;
}

void paint(HWND hwnd, cairo_t* cr, EntryFieldWindow& f) {
  const Box box = windowBox(hwnd);
  EntryFieldLook look;
  look.palette = paletteOf(hwnd);
  look.style = WinQueryWindowULong(hwnd, QWL_STYLE);
  look.focused = hasFocus(hwnd);
  look.enabled = WinIsWindowEnabled(hwnd);
  const Graphics g = graphicsOf(hwnd);
  if (const Box area = entryTextArea(box, look.style); !area.empty()) f.model.scrollToCaret(g.measure, area.cx);
  paintEntryField(cr, f.model, box, g, look);
}

// Stores typed text as the window's text (so WinQueryWindowText sees it) and tells the owner.
void commitTyping(HWND hwnd, EntryFieldWindow& f) {
  if (!f.model.takeChanged()) return;
  f.settingText = true;
  WinSetWindowText(hwnd, f.model.text().c_str());
  if (EntryFieldWindow* again = fields().find(hwnd)) again->settingText = false;
  notifyOwner(hwnd, EN_CHANGE);
}

MRESULT keyChar(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  EntryFieldWindow* f = fields().find(hwnd);
  const USHORT flags = SHORT1FROMMP(mp1);
  if (!f || !WinIsWindowEnabled(hwnd) || !f->model.key(flags, SHORT1FROMMP(mp2), SHORT2FROMMP(mp2)))
    return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
  repaint(hwnd);
  commitTyping(hwnd, *f);
  return MRFROMLONG(TRUE);
}

}  // namespace

MRESULT EXPENTRY entryFieldWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CREATE: {
      const auto* cs = static_cast<const CREATESTRUCT*>(mp2);
      EntryFieldWindow& f = fields().create(hwnd);
      f.model = EntryFieldModel(cs ? cs->flStyle : 0UL);
      f.model.setText(windowText(hwnd));
      f.model.select(0, 0);
      return MRFROMLONG(FALSE);
    }
    case WM_DESTROY: fields().take(hwnd); return nullptr;
    case WM_PAINT: {
      EntryFieldWindow* f = fields().find(hwnd);
      PaintScope scope(hwnd);
      if (f && scope.cr()) paint(hwnd, scope.cr(), *f);
      return nullptr;
    }
    case WM_SETWINDOWPARAMS: {
      MRESULT r = WinDefWindowProc(hwnd, msg, mp1, mp2);
      if (EntryFieldWindow* f = fields().find(hwnd); f && !f->settingText) {
        f->model.setText(windowText(hwnd));
        f->model.select(0, 0);
        repaint(hwnd);
      }
      return r;
    }
    case WM_ENABLE:
    case WM_PRESPARAMCHANGED: repaint(hwnd); return nullptr;
    case WM_SETFOCUS: {
      const bool gained = SHORT1FROMMP(mp2) != 0;
      repaint(hwnd);
      notifyOwner(hwnd, gained ? EN_SETFOCUS : EN_KILLFOCUS);
      return nullptr;
    }
    case WM_BUTTON1DOWN:
      if (WinIsWindowEnabled(hwnd)) WinSetFocus(HWND_DESKTOP, hwnd);
      return MRFROMLONG(TRUE);
    case WM_CHAR: return keyChar(hwnd, mp1, mp2);
    case EM_QUERYCHANGED: {
      EntryFieldWindow* f = fields().find(hwnd);
      return MRFROMLONG(f && f->model.takeChanged());
    }
    case EM_QUERYSEL: {
      EntryFieldWindow* f = fields().find(hwnd);
      if (!f) return nullptr;
      // Character positions of the selection.
      const std::string& t = f->model.text();
      auto chars = [&](size_t bytes) {
        USHORT n = 0;
        for (size_t i = 0; i < bytes && i < t.size(); ++i)
          if ((static_cast<unsigned char>(t[i]) & 0xC0) != 0x80) ++n;
        return n;
      };
      return MRFROM2SHORT(chars(f->model.selectionStart()), chars(f->model.selectionEnd()));
    }
    case EM_SETSEL:
      if (EntryFieldWindow* f = fields().find(hwnd)) {
        f->model.select(SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
        repaint(hwnd);
        return MRFROMLONG(TRUE);
      }
      return nullptr;
    case EM_SETTEXTLIMIT:
      if (EntryFieldWindow* f = fields().find(hwnd)) {
        f->model.setLimit(SHORT1FROMMP(mp1));
        return MRFROMLONG(TRUE);
      }
      return nullptr;
    case EM_QUERYREADONLY: {
      EntryFieldWindow* f = fields().find(hwnd);
      return MRFROMLONG(f && f->model.readOnly());
    }
    case EM_SETREADONLY:
      if (EntryFieldWindow* f = fields().find(hwnd)) {
        const bool previous = f->model.readOnly();
        f->model.setReadOnly(SHORT1FROMMP(mp1) != 0);
        const ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
        WinSetWindowULong(hwnd, QWL_STYLE, SHORT1FROMMP(mp1) ? (style | ES_READONLY) : (style & ~ES_READONLY));
        repaint(hwnd);
        return MRFROMLONG(previous);
      }
      return nullptr;
    case WM_QUERYDLGCODE: return MRFROMLONG(DLGC_ENTRYFIELD);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace pmx::controls
