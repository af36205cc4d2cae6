// The multi-line entry field's window procedure: MLM_* messages onto the model, keys (scrolling
// a read-only text, typing into an editable one), the scroll bar, painting in the presentation
// colours, and MLN_* notifications to the owner. Keys it does not use (Tab with MLS_IGNORETAB,
// Esc, Enter in a read-only field, Alt+letter, key releases) go on to the owner.

#include "controls/control_procs.h"
#include "controls/control_window.h"
#include "controls/instance_table.h"
#include "controls/mle_paint.h"
#include "core/pres_params.h"

namespace pmx::controls {

namespace {

struct MleWindow {
  explicit MleWindow(ULONG style) : model(style), style(style) {}
  MleModel model;
  ULONG style;
  ThumbDrag drag;
  // The caller's buffer as MLM_SETIMPORTEXPORT gave it: MLM_IMPORT reads it (through the model),
  // MLM_EXPORT writes into it.
  char* exchange = nullptr;
  ULONG exchangeSize = 0;
};

InstanceTable<MleWindow>& mles() {
  static InstanceTable<MleWindow> table;
  return table;
}

MleWindow& stateOf(HWND hwnd) { return mles().of(hwnd); }

struct View {
  Graphics g;
  MleLayout L;
  const std::vector<TextRange>* lines;
};

// Lays the field out and breaks its text for the width it has now.
View viewOf(HWND hwnd, MleWindow& state) {
  View v{graphicsOf(hwnd), {}, nullptr};
  const Box box = windowBox(hwnd);
  v.L = layoutMle(box.cx, box.cy, v.g.measure("Ay").height, state.style);
  v.lines = &state.model.lines(v.L.text.cx, v.g.measure);
  state.model.fit(v.L.rows);
  return v;
}

void paint(HWND hwnd) {
  PaintScope scope(hwnd);
  if (!scope.cr()) return;
  MleWindow& state = stateOf(hwnd);
  const View v = viewOf(hwnd, state);
  MleLook look;
  look.palette = paletteOf(hwnd);
  // A field is white with black text unless presentation parameters say otherwise.
  look.background = look.palette.field;
  look.text = look.palette.fieldText;
  if (auto bg = windowColour(hwnd, PP_BACKGROUNDCOLOR)) look.background = Rgb::fromRgb(*bg);
  if (auto fg = windowColour(hwnd, PP_FOREGROUNDCOLOR)) look.text = Rgb::fromRgb(*fg);
  if (!WinIsWindowEnabled(hwnd)) look.text = look.palette.disabledText;
  look.border = state.style & MLS_BORDER;
  look.caret = hasFocus(hwnd) && !state.model.readOnly();
  paintMle(scope.cr(), state.model, *v.lines, v.L, v.g, look);
}

ScrollBarGeometry scrollBarOf(const MleModel& model, const View& v) {
  return layoutScrollBar(v.L.scrollStrip, static_cast<LONG>(v.lines->size()), v.L.rows, model.top());
}

void buttonDown(HWND hwnd, MPARAM mp1) {
  if (!hasFocus(hwnd)) WinSetFocus(HWND_DESKTOP, hwnd);
  MleWindow& state = stateOf(hwnd);
  const View v = viewOf(hwnd, state);
  LONG x = 0, y = 0;
  mousePoint(hwnd, mp1, &x, &y);
  const ScrollBarGeometry bar = scrollBarOf(state.model, v);
  const ScrollHit hit = hitScrollBar(bar, x, y);
  bool moved = false;
  if (hit == ScrollHit::Thumb)
    state.drag.start(bar, y);
  else if (const LONG step = scrollStep(hit, v.L.rows))
    moved = state.model.scroll(step, v.L.rows);
  if (moved) notifyOwner(hwnd, MLN_VSCROLL, MPFROMHWND(hwnd));
  repaint(hwnd);
}

void mouseMove(HWND hwnd, MPARAM mp1) {
  MleWindow& state = stateOf(hwnd);
  if (!state.drag.active) return;
  const View v = viewOf(hwnd, state);
  LONG x = 0, y = 0;
  mousePoint(hwnd, mp1, &x, &y);
  const LONG first = state.drag.first(scrollBarOf(state.model, v), y);
  if (state.model.scroll(first - state.model.top(), v.L.rows)) {
    notifyOwner(hwnd, MLN_VSCROLL, MPFROMHWND(hwnd));
    repaint(hwnd);
  }
}

MRESULT key(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  MleWindow& state = stateOf(hwnd);
  const USHORT flags = SHORT1FROMMP(mp1);
  if (!(flags & (KC_KEYUP | KC_ALT))) {
    const View v = viewOf(hwnd, state);
    const LONG top = state.model.top();
    const MleChange change =
        state.model.key(flags, SHORT1FROMMP(mp2), SHORT2FROMMP(mp2), v.L.rows, v.g.measure, v.L.text.cx);
    if (change.used) {
      if (change.viewChanged || change.textChanged) repaint(hwnd);
      if (state.model.top() != top) notifyOwner(hwnd, MLN_VSCROLL, MPFROMHWND(hwnd));
      if (change.textChanged) notifyOwner(hwnd, MLN_CHANGE, MPFROMHWND(hwnd));
      return MRFROMLONG(TRUE);
    }
  }
  return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
}

}  // namespace

MRESULT EXPENTRY mleWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CREATE: stateOf(hwnd); return MRFROMLONG(FALSE);
    case WM_DESTROY: mles().take(hwnd); return MRFROMLONG(0);
    case WM_PAINT: paint(hwnd); return MRFROMLONG(0);
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK:  // a quick second click on the scroll bar scrolls again
      buttonDown(hwnd, mp1);
      return MRFROMLONG(TRUE);
    case WM_BUTTON1UP: stateOf(hwnd).drag.active = false; return MRFROMLONG(TRUE);
    case WM_MOUSEMOVE: mouseMove(hwnd, mp1); return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_CHAR: return key(hwnd, mp1, mp2);
    case WM_VSCROLL: {
      MleWindow& state = stateOf(hwnd);
      const LONG rows = viewOf(hwnd, state).L.rows;
      if (state.model.scroll(scrollStep(scrollCommandHit(mp2), rows), rows)) {
        notifyOwner(hwnd, MLN_VSCROLL, MPFROMHWND(hwnd));
        repaint(hwnd);
      }
      return MRFROMLONG(TRUE);
    }
    case WM_SETFOCUS:
      repaint(hwnd);
      notifyOwner(hwnd, SHORT1FROMMP(mp2) ? MLN_SETFOCUS : MLN_KILLFOCUS, MPFROMHWND(hwnd));
      return MRFROMLONG(0);
    case WM_QUERYDLGCODE: return MRFROMLONG(DLGC_MLE);
    case WM_SIZE:
    case WM_ENABLE:
    case WM_PRESPARAMCHANGED: repaint(hwnd); return MRFROMLONG(0);

    case MLM_SETIMPORTEXPORT: {
      MleWindow& state = stateOf(hwnd);
      state.exchange = static_cast<char*>(PVOIDFROMMP(mp1));
      state.exchangeSize = state.exchange ? LONGFROMMP(mp2) : 0;
      state.model.setImportBuffer(state.exchange, state.exchangeSize);
      return MRFROMLONG(PVOIDFROMMP(mp1) != nullptr);
    }
    case MLM_EXPORT: {
      MleWindow& state = stateOf(hwnd);
      return MRFROMLONG(state.model.exportTo(static_cast<IPT*>(PVOIDFROMMP(mp1)), static_cast<ULONG*>(PVOIDFROMMP(mp2)),
                                             state.exchange, state.exchangeSize));
    }
    case MLM_IMPORT: {
      const LONG taken = stateOf(hwnd).model.import(static_cast<IPT*>(PVOIDFROMMP(mp1)), LONGFROMMP(mp2));
      if (taken > 0) {
        repaint(hwnd);
        notifyOwner(hwnd, MLN_CHANGE, MPFROMHWND(hwnd));
      }
      return MRFROMLONG(taken);
    }
    case MLM_QUERYTEXTLENGTH:
    case MLM_QUERYFORMATTEXTLENGTH: return MRFROMLONG(stateOf(hwnd).model.textLength());
    case MLM_SETREADONLY: {
      MleModel& model = stateOf(hwnd).model;
      const bool was = model.readOnly();
      model.setReadOnly(LONGFROMMP(mp1) != 0);
      repaint(hwnd);
      return MRFROMLONG(was);
    }
    case MLM_QUERYREADONLY: return MRFROMLONG(stateOf(hwnd).model.readOnly());
    case MLM_QUERYLINECOUNT: {
      MleWindow& state = stateOf(hwnd);
      return MRFROMLONG(static_cast<LONG>(viewOf(hwnd, state).lines->size()));
    }
    default: break;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace pmx::controls
