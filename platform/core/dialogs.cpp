// Dialogs: windows built from dialog templates, their default procedure, and item helpers.
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <cstring>

#include "core/core_state.h"
#include "core/dialog_groups.h"
#include "core/dialog_units.h"
#include "core/paint.h"
#include "core/pres_params.h"
#include "dos/program_name.h"
#include "pm/controls.h"
#include "pm/resources.h"

namespace pmx::core {
namespace {

// The dialog units of the dialog's font (the driver's own when the template names none).
DialogUnits dialogUnits(const FontRequest& font) { return dialogUnitsFromSample(measureText(font, kDialogUnitSample)); }

bool usable(Window* k) { return k && isShowing(k) && isEnabledDeep(k); }

ULONG dialogCode(HWND h) { return LONGFROMMR(WinSendMsg(h, WM_QUERYDLGCODE, MPVOID, MPVOID)); }

// The dialog's item that holds the focus (the focus may be inside an item, in a child of it).
HWND focusItem(HWND dlg) {
  for (Window* f = window(state().focus); f; f = window(f->parent))
    if (f->parent == dlg) return f->hwnd;
  return NULLHANDLE;
}

// Tab moves the focus through the dialog's visible, enabled items with WS_TABSTOP, in
// template order, round the end.
void moveFocus(HWND dlg, bool forward) {
  Window* d = window(dlg);
  if (!d) return;
  std::vector<HWND> stops;
  for (HWND h : d->children)
    if (Window* k = window(h); k && (k->style & WS_TABSTOP) && usable(k)) stops.push_back(h);
  if (stops.empty()) return;
  auto it = std::find(stops.begin(), stops.end(), focusItem(dlg));
  size_t i = it == stops.end() ? 0 : static_cast<size_t>(it - stops.begin());
  if (it != stops.end()) i = forward ? (i + 1) % stops.size() : (i + stops.size() - 1) % stops.size();
  WinSetFocus(HWND_DESKTOP, stops[i]);
}

HWND firstTabStop(Window* d) {
  for (HWND h : d->children)
    if (Window* k = window(h); k && (k->style & WS_TABSTOP) && !(k->style & WS_DISABLED)) return h;
  return NULLHANDLE;
}

// The arrow keys on a button move the focus to the next button of its group, round the end;
// a radio button reached so is checked, unless its style says BS_NOCURSORSELECT.
bool moveInGroup(HWND item, bool forward) {
  std::vector<HWND> buttons;
  for (HWND h : groupOf(item))
    if (usable(window(h)) && (dialogCode(h) & DLGC_BUTTON)) buttons.push_back(h);
  auto it = std::find(buttons.begin(), buttons.end(), item);
  if (it == buttons.end() || buttons.size() < 2) return it != buttons.end();
  size_t i = static_cast<size_t>(it - buttons.begin());
  i = forward ? (i + 1) % buttons.size() : (i + buttons.size() - 1) % buttons.size();
  const HWND next = buttons[i];
  WinSetFocus(HWND_DESKTOP, next);
  if (Window* k = window(next); k && (dialogCode(next) & DLGC_RADIOBUTTON) && !(k->style & BS_NOCURSORSELECT))
    WinSendMsg(next, BM_CLICK, MPFROMSHORT(TRUE), MPVOID);
  return true;
}

// Enter: the push button with the focus, else the default push button.
bool pressDefault(HWND dlg) {
  const HWND item = focusItem(dlg);
  if (item && (dialogCode(item) & DLGC_PUSHBUTTON)) {
    WinSendMsg(item, BM_CLICK, MPFROMSHORT(TRUE), MPVOID);
    return true;
  }
  Window* d = window(dlg);
  if (!d) return false;
  for (HWND h : std::vector<HWND>(d->children))
    if (usable(window(h)) && (dialogCode(h) & DLGC_DEFAULT)) {
      WinSendMsg(h, BM_CLICK, MPFROMSHORT(TRUE), MPVOID);
      return true;
    }
  return false;
}

// A mnemonic: a button is pressed (and takes the focus unless it refuses a pointer's focus);
// a static text or group box gives the focus to the next tab stop after it; any other item
// takes the focus.
bool pressMnemonic(HWND dlg, ULONG character) {
  Window* d = window(dlg);
  if (!d) return false;
  const std::vector<HWND> items = d->children;
  for (size_t i = 0; i < items.size(); ++i) {
    const HWND h = items[i];
    if (!usable(window(h)) || !WinSendMsg(h, WM_MATCHMNEMONIC, MPFROMLONG(character), MPVOID)) continue;
    const ULONG code = dialogCode(h);
    if (code & DLGC_STATIC) {
      for (size_t j = i + 1; j < items.size(); ++j)
        if (Window* k = window(items[j]); k && (k->style & WS_TABSTOP) && usable(k)) {
          WinSetFocus(HWND_DESKTOP, items[j]);
          break;
        }
    } else if (code & DLGC_BUTTON) {
      Window* k = window(h);
      if (k && !(k->style & BS_NOPOINTERFOCUS)) WinSetFocus(HWND_DESKTOP, h);
      WinSendMsg(h, BM_CLICK, MPFROMSHORT(TRUE), MPVOID);
    } else {
      WinSetFocus(HWND_DESKTOP, h);
    }
    return true;
  }
  return false;
}

MRESULT dialogChar(HWND dlg, MPARAM mp1, MPARAM mp2) {
  const USHORT flags = SHORT1FROMMP(mp1);
  if (flags & KC_KEYUP) return MRFROMLONG(FALSE);
  const HWND item = focusItem(dlg);
  if (flags & KC_VIRTUALKEY) {
    const USHORT vk = SHORT2FROMMP(mp2);
    switch (vk) {
      case VK_ESC:
        WinPostMsg(dlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
        return MRFROMLONG(TRUE);
      case VK_TAB: moveFocus(dlg, !(flags & KC_SHIFT)); return MRFROMLONG(TRUE);
      case VK_BACKTAB: moveFocus(dlg, false); return MRFROMLONG(TRUE);
      case VK_ENTER:
      case VK_NEWLINE: return MRFROMLONG(pressDefault(dlg));
      case VK_UP:
      case VK_LEFT:
      case VK_DOWN:
      case VK_RIGHT:
        if (item && (dialogCode(item) & DLGC_BUTTON))
          return MRFROMLONG(moveInGroup(item, vk == VK_DOWN || vk == VK_RIGHT));
        return MRFROMLONG(FALSE);
      default: break;
    }
  }
  const ULONG character = SHORT1FROMMP(mp2);
  if ((flags & KC_CHAR) && character > ' ' && !(flags & KC_CTRL)) {
    const bool onButton = item && (dialogCode(item) & DLGC_BUTTON);
    if ((flags & KC_ALT) || onButton) return MRFROMLONG(pressMnemonic(dlg, character));
  }
  return MRFROMLONG(FALSE);  // keys stop at the dialog
}

void setFontParam(HWND hwnd, PCSZ font) {
  if (font && *font) WinSetPresParam(hwnd, PP_FONTNAMESIZE, static_cast<ULONG>(std::strlen(font) + 1), (PVOID)font);
}

void setColourParam(HWND hwnd, ULONG id, ULONG resColour) {
  if (!RES_HAS_COLOR(resColour)) return;
  ULONG rgb = RES_COLOR_VALUE(resColour);
  WinSetPresParam(hwnd, id, sizeof(rgb), &rgb);
}

void paintDialog(HWND hwnd) {
  RECTL rcl;
  HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &rcl);
  if (cairo_t* cr = paintContext(hps)) {
    const ULONG rgb = windowColour(hwnd, PP_BACKGROUNDCOLOR).value_or(kDialogBackgroundRgb);
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0);
    cairo_paint(cr);
  }
  WinEndPaint(hps);
}

}  // namespace
}  // namespace pmx::core

using namespace pmx::core;

extern "C" {

HWND APIENTRY WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                         PVOID pCreateParams) {
  const auto* tpl = static_cast<const RESDIALOG*>(WinFindResource(hmod, RT_DIALOG, idDlg));
  if (!tpl || !state().initialized) return NULLHANDLE;
  if (hwndParent == NULLHANDLE) hwndParent = HWND_DESKTOP;
  const HWND owner = window(hwndOwner) ? hwndOwner : NULLHANDLE;
  const pmx::FontRequest dialogFont = tpl->pszFont ? pmx::parseFontNameSize(tpl->pszFont) : pmx::FontRequest{};
  const DialogUnits du = dialogUnits(dialogFont);

  pmx::TopLevelInfo info;
  info.kind = pmx::TopLevelKind::Dialog;
  info.frameFlags = tpl->flCreateFlags;
  info.owner = owner;
  info.inSwitchList = (tpl->flCreateFlags & FCF_TASKLIST) != 0;
  FRAMECDATA fcd{};
  fcd.cb = sizeof(fcd);
  fcd.flCreateFlags = tpl->flCreateFlags;
  fcd.hmodResources = static_cast<USHORT>(hmod);
  fcd.idResources = static_cast<USHORT>(idDlg);
  HWND dlg = createWindow(hwndParent, WC_FRAME, tpl->pszTitle, tpl->flStyle & ~WS_VISIBLE, 0, 0, 0, 0, owner, HWND_TOP,
                          idDlg, &fcd, nullptr, &info);
  if (!dlg) return NULLHANDLE;
  Window* d = window(dlg);
  d->isDialog = true;
  d->proc = pfnDlgProc ? pfnDlgProc : WinDefDlgProc;
  // Set before the controls exist, so that they inherit them from the start.
  setFontParam(dlg, tpl->pszFont);
  setColourParam(dlg, PP_FOREGROUNDCOLOR, tpl->clrForeground);
  setColourParam(dlg, PP_BACKGROUNDCOLOR, tpl->clrBackground);
  if (!(d = window(dlg))) return NULLHANDLE;

  // The template gives the inside of the dialog; the display's decorations come around it.
  LONG l, r, t, b;
  extentsOf(d, &l, &r, &t, &b);
  const SIZEL inside = dialogInsideSize(*tpl, du);
  const LONG cx = inside.cx + l + r, cy = inside.cy + t + b;
  LONG x = dialogUnitsToPels(tpl->x, du.x), y = dialogUnitsToPels(tpl->y, du.y);
  // Placed relative to the owner's frame, unless the template aligns it with the screen.
  Window* ownerTop = (tpl->flCreateFlags & FCF_SCREENALIGN) ? nullptr : topLevelOf(window(owner));
  if (ownerTop && hwndParent == HWND_DESKTOP) {
    x += ownerTop->x;
    y += ownerTop->y;
  }
  setWindowPos(dlg, HWND_TOP, x, y, cx, cy, SWP_SIZE | SWP_MOVE);

  for (ULONG i = 0; i < tpl->cControls && window(dlg); ++i) {
    const RESCONTROL& ctl = tpl->controls[i];
    // Created hidden, so that its font and colours are in place before it first paints.
    const RECTL place = dialogControlRect(ctl, du);
    HWND h = WinCreateWindow(dlg, ctl.pszClass, ctl.pszText, ctl.flStyle & ~WS_VISIBLE, l + place.xLeft,
                             b + place.yBottom, place.xRight - place.xLeft, place.yTop - place.yBottom, dlg,
                             HWND_BOTTOM, ctl.id, nullptr, nullptr);
    if (h) {
      setFontParam(h, ctl.pszFont);
      setColourParam(h, PP_FOREGROUNDCOLOR, ctl.clrForeground);
      setColourParam(h, PP_BACKGROUNDCOLOR, ctl.clrBackground);
      if (ctl.flStyle & WS_VISIBLE) WinShowWindow(h, TRUE);
    }
    if (!h)
      std::fprintf(stderr, "%s: dialog %lu: control %u of class %s could not be created\n", pmx::programName().c_str(),
                   static_cast<unsigned long>(idDlg), ctl.id, ctl.pszClass ? ctl.pszClass : "(none)");
  }
  d = window(dlg);
  if (!d) return NULLHANDLE;
  HWND first = firstTabStop(d);
  MRESULT focusSet = WinSendMsg(dlg, WM_INITDLG, MPFROMHWND(first), pCreateParams);
  d = window(dlg);
  if (!d) return NULLHANDLE;  // the dialog destroyed itself while starting
  if (!focusSet && first && window(first)) d->lastFocus = first;
  if ((tpl->flStyle & WS_VISIBLE) && !d->dismissed)
    setWindowPos(dlg, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ZORDER | SWP_ACTIVATE);
  return window(dlg) ? dlg : NULLHANDLE;
}

MRESULT APIENTRY WinDefDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG: return MRFROMLONG(FALSE);
    case WM_CLOSE:
      WinPostMsg(hwndDlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
      return nullptr;
    case WM_COMMAND: WinDismissDlg(hwndDlg, SHORT1FROMMP(mp1)); return nullptr;
    case WM_CHAR: return dialogChar(hwndDlg, mp1, mp2);
    case WM_PAINT: paintDialog(hwndDlg); return nullptr;
    default: return frameProc(hwndDlg, msg, mp1, mp2);
  }
}

// A modeless dialog is hidden and keeps its result; its procedure decides when it is destroyed.
BOOL APIENTRY WinDismissDlg(HWND hwndDlg, ULONG usResult) {
  Window* d = window(hwndDlg);
  if (!d) return FALSE;
  d->dismissed = true;
  d->dialogResult = usResult;
  return setWindowPos(hwndDlg, NULLHANDLE, 0, 0, 0, 0, SWP_HIDE);
}

MRESULT APIENTRY WinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2) {
  HWND item = WinWindowFromID(hwndDlg, idItem);
  return item ? WinSendMsg(item, msg, mp1, mp2) : nullptr;
}

BOOL APIENTRY WinSetDlgItemText(HWND hwndDlg, ULONG idItem, PCSZ pszText) {
  HWND item = WinWindowFromID(hwndDlg, idItem);
  return item ? WinSetWindowText(item, pszText) : FALSE;
}

ULONG APIENTRY WinQueryDlgItemText(HWND hwndDlg, ULONG idItem, LONG cchBufferMax, PSZ pchBuffer) {
  HWND item = WinWindowFromID(hwndDlg, idItem);
  if (!item) {
    if (pchBuffer && cchBufferMax > 0) pchBuffer[0] = '\0';
    return 0;
  }
  return static_cast<ULONG>(WinQueryWindowText(item, cchBufferMax, pchBuffer));
}

}  // extern "C"
