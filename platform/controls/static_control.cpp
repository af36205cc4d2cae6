// The static control: text (aligned, word-wrapped, with a mnemonic that moves the focus to the
// next item), a group box (a frame with its title), a bitmap or an icon, and plain rectangles.
//
// SS_BITMAP and SS_ICON find their image by the text "#<id>": a bitmap resource (RT_BITMAP) or
// a pointer resource of the program; SM_SETHANDLE shows an icon handle instead.
#include <charconv>
#include <string>

#include "controls/control_procs.h"
#include "controls/control_window.h"
#include "controls/instance_table.h"
#include "pm/resources.h"

namespace pmx::controls {

namespace {

struct StaticWindow {
  HPOINTER handle = NULLHANDLE;  // SM_SETHANDLE, or loaded from "#id" for SS_ICON
  bool ownsHandle = false;
  const RESIMAGE* bitmap = nullptr;  // "#id" of SS_BITMAP
};

InstanceTable<StaticWindow>& statics() {
  static InstanceTable<StaticWindow> table;
  return table;
}

ULONG kindOf(ULONG style) { return style & 0x001f; }

// Alignment and breaking come from the DT_* bits of the style.
constexpr ULONG kTextFlags = DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM | DT_WORDBREAK | DT_MNEMONIC;

// "#505" -> 505; anything else -> 0.
ULONG resourceId(const std::string& text) {
  if (text.size() < 2 || text[0] != '#') return 0;
  ULONG id = 0;
  auto [end, ec] = std::from_chars(text.data() + 1, text.data() + text.size(), id);
  return ec == std::errc() && end == text.data() + text.size() ? id : 0;
}

void releaseHandle(StaticWindow& s) {
  if (s.ownsHandle && s.handle) WinDestroyPointer(s.handle);
  s.handle = NULLHANDLE;
  s.ownsHandle = false;
}

void loadImage(HWND hwnd, StaticWindow& s) {
  const ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
  const ULONG id = resourceId(windowText(hwnd));
  s.bitmap = nullptr;
  if (kindOf(style) == SS_BITMAP && id) {
    s.bitmap = static_cast<const RESIMAGE*>(WinFindResource(NULLHANDLE, RT_BITMAP, id));
  } else if (kindOf(style) == SS_ICON && id && !s.handle) {
    s.handle = WinLoadPointer(HWND_DESKTOP, NULLHANDLE, id);
    s.ownsHandle = s.handle != NULLHANDLE;
  }
}

void paintGroupBox(cairo_t* cr, const Box& box, const Palette& p, const Graphics& g, const std::string& text,
                   bool enabled) {
  const MnemonicText title = parseMnemonic(text);
  const TextExtent e = g.measure(title.display.empty() ? std::string_view("Ag") : std::string_view(title.display));
  const LONG top = box.y + e.height / 2;
  const Box frame{box.x, top, box.cx - 1, box.bottom() - top - 1};
  // An etched line: dark, with a light line beside it.
  setColour(cr, p.light);
  strokeBox(cr, Box{frame.x + 1, frame.y + 1, frame.cx, frame.cy});
  setColour(cr, p.shadow);
  strokeBox(cr, frame);
  if (title.display.empty()) return;
  const LONG textX = box.x + 8;
  setColour(cr, p.background);
  fillBox(cr, Box{textX - 2, box.y, std::min<LONG>(e.width + 4, box.cx - 12), e.height});
  cairo_save(cr);
  cairo_rectangle(cr, box.x, box.y, box.cx - 6, box.cy);
  cairo_clip(cr);
  setColour(cr, enabled ? p.text : p.disabledText);
  drawMnemonicText(cr, g, textX, box.y, title);
  cairo_restore(cr);
}

void paintStatic(HWND hwnd, cairo_t* cr) {
  StaticWindow* s = statics().find(hwnd);
  if (!s) return;
  const ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
  const Box box = windowBox(hwnd);
  const Palette p = paletteOf(hwnd);
  const bool enabled = WinIsWindowEnabled(hwnd) != FALSE;
  switch (kindOf(style)) {
    case SS_GROUPBOX:
      // The frame only: what lies inside is the dialog's and its other controls'.
      paintGroupBox(cr, box, p, graphicsOf(hwnd), windowText(hwnd), enabled);
      return;
    case SS_BITMAP:
    case SS_ICON: {
      setColour(cr, p.background);
      fillBox(cr, box);
      const Graphics g = graphicsOf(hwnd);
      if (s->handle) {
        ULONG cx = 0, cy = 0;
        const ULONG* argb = nullptr;
        if (g.iconPixels(s->handle, &cx, &cy, &argb)) drawPixels(cr, cx, cy, argb, box);
      } else if (s->bitmap) {
        drawPixels(cr, s->bitmap->cx, s->bitmap->cy, s->bitmap->argb, box);
      }
      return;
    }
    case SS_FGNDRECT:
      setColour(cr, p.text);
      fillBox(cr, box);
      return;
    case SS_HALFTONERECT:
      setColour(cr, p.shadow);
      fillBox(cr, box);
      return;
    case SS_BKGNDRECT:
      setColour(cr, p.background);
      fillBox(cr, box);
      return;
    case SS_FGNDFRAME:
      setColour(cr, p.text);
      strokeBox(cr, box);
      return;
    case SS_HALFTONEFRAME:
      setColour(cr, p.shadow);
      strokeBox(cr, box);
      return;
    case SS_BKGNDFRAME:
      setColour(cr, p.background);
      strokeBox(cr, box);
      return;
    default: {
      setColour(cr, p.background);
      fillBox(cr, box);
      setColour(cr, enabled ? p.text : p.disabledText);
      drawTextInBox(cr, graphicsOf(hwnd), box, windowText(hwnd), style & kTextFlags);
      return;
    }
  }
}

}  // namespace

MRESULT EXPENTRY staticWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CREATE: loadImage(hwnd, statics().create(hwnd)); return MRFROMLONG(FALSE);
    case WM_DESTROY:
      if (auto s = statics().take(hwnd)) releaseHandle(*s);
      return nullptr;
    case WM_PAINT: {
      PaintScope scope(hwnd);
      if (scope.cr()) paintStatic(hwnd, scope.cr());
      return nullptr;
    }
    case WM_SETWINDOWPARAMS: {
      MRESULT r = WinDefWindowProc(hwnd, msg, mp1, mp2);
      if (StaticWindow* s = statics().find(hwnd)) loadImage(hwnd, *s);
      repaint(hwnd);
      return r;
    }
    case WM_ENABLE:
    case WM_PRESPARAMCHANGED: repaint(hwnd); return nullptr;
    case SM_SETHANDLE: {
      StaticWindow* s = statics().find(hwnd);
      if (!s) return nullptr;
      releaseHandle(*s);
      s->handle = LONGFROMMP(mp1);
      repaint(hwnd);
      return MRFROMLONG(TRUE);
    }
    case SM_QUERYHANDLE: {
      StaticWindow* s = statics().find(hwnd);
      return MRFROMLONG(s ? s->handle : 0);
    }
    case WM_QUERYDLGCODE: return MRFROMLONG(DLGC_STATIC);
    case WM_HITTEST:
      // A group box and a text are seen, not used: the pointer goes to what lies under them.
      return MRFROMLONG(HT_TRANSPARENT);
    case WM_MATCHMNEMONIC: {
      const ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
      const bool text = kindOf(style) == SS_TEXT && (style & DT_MNEMONIC);
      const bool group = kindOf(style) == SS_GROUPBOX;
      return MRFROMLONG((text || group) && matchesMnemonic(windowText(hwnd), LONGFROMMP(mp1)));
    }
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace pmx::controls
