// Dialogs: windows built from dialog templates, their default procedure, and item helpers.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/core_state.h"
#include "core/paint.h"
#include "pm/resources.h"
#include "dos/program_name.h"

namespace pmx::core {
namespace {

// Dialog units: a quarter of the average character width across, an eighth of the line height up.
struct DialogUnits {
  double x = 1.75, y = 2.0;
};

DialogUnits dialogUnits() {
  static constexpr std::string_view kSample = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  TextExtent e = measureText(kSample);
  DialogUnits du;
  if (e.width > 0) du.x = e.width / static_cast<double>(kSample.size()) / 4.0;
  if (e.height > 0) du.y = e.height / 8.0;
  return du;
}

LONG scale(LONG v, double unit) { return static_cast<LONG>(v * unit + (v >= 0 ? 0.5 : -0.5)); }

// Tab moves the focus through the dialog's visible, enabled controls with WS_TABSTOP.
void moveFocus(HWND dlg, bool forward) {
  Window* d = window(dlg);
  if (!d) return;
  std::vector<HWND> stops;
  for (HWND h : d->children)
    if (Window* k = window(h); k && (k->style & WS_TABSTOP) && isShowing(k) && isEnabledDeep(k)) stops.push_back(h);
  if (stops.empty()) return;
  HWND focus = state().focus;
  // The focus may be inside a control (a control's own child): find the control.
  for (Window* f = window(focus); f; f = window(f->parent)) {
    if (f->parent == dlg) {
      focus = f->hwnd;
      break;
    }
  }
  auto it = std::find(stops.begin(), stops.end(), focus);
  size_t i = it == stops.end() ? 0 : static_cast<size_t>(it - stops.begin());
  if (it != stops.end()) i = forward ? (i + 1) % stops.size() : (i + stops.size() - 1) % stops.size();
  WinSetFocus(HWND_DESKTOP, stops[i]);
}

HWND firstTabStop(Window* d) {
  for (HWND h : d->children)
    if (Window* k = window(h); k && (k->style & WS_TABSTOP) && !(k->style & WS_DISABLED)) return h;
  return NULLHANDLE;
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
  const DialogUnits du = dialogUnits();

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
  HWND dlg = createWindow(hwndParent, WC_FRAME, tpl->pszTitle, tpl->flStyle & ~WS_VISIBLE, 0, 0, 0, 0, owner,
                          HWND_TOP, idDlg, &fcd, nullptr, &info);
  if (!dlg) return NULLHANDLE;
  Window* d = window(dlg);
  d->isDialog = true;
  d->proc = pfnDlgProc ? pfnDlgProc : WinDefDlgProc;

  // The template gives the inside of the dialog; the display's decorations come around it.
  LONG l, r, t, b;
  extentsOf(d, &l, &r, &t, &b);
  const LONG cx = scale(tpl->cx, du.x) + l + r, cy = scale(tpl->cy, du.y) + t + b;
  LONG x = scale(tpl->x, du.x), y = scale(tpl->y, du.y);
  if (Window* ownerTop = topLevelOf(window(owner)); ownerTop && hwndParent == HWND_DESKTOP) {
    x += ownerTop->x;
    y += ownerTop->y;
  }
  setWindowPos(dlg, HWND_TOP, x, y, cx, cy, SWP_SIZE | SWP_MOVE);

  for (ULONG i = 0; i < tpl->cControls && window(dlg); ++i) {
    const RESCONTROL& ctl = tpl->controls[i];
    HWND h = WinCreateWindow(dlg, ctl.pszClass, ctl.pszText, ctl.flStyle, l + scale(ctl.x, du.x),
                             b + scale(ctl.y, du.y), scale(ctl.cx, du.x), scale(ctl.cy, du.y), dlg, HWND_BOTTOM,
                             ctl.id, nullptr, nullptr);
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
    case WM_INITDLG:
      return MRFROMLONG(FALSE);
    case WM_CLOSE:
      WinPostMsg(hwndDlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
      return nullptr;
    case WM_COMMAND:
      WinDismissDlg(hwndDlg, SHORT1FROMMP(mp1));
      return nullptr;
    case WM_CHAR: {
      const USHORT flags = SHORT1FROMMP(mp1);
      if ((flags & KC_KEYUP) || !(flags & KC_VIRTUALKEY)) return MRFROMLONG(FALSE);
      switch (SHORT2FROMMP(mp2)) {
        case VK_ESC:
          WinPostMsg(hwndDlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
          return MRFROMLONG(TRUE);
        case VK_TAB: moveFocus(hwndDlg, true); return MRFROMLONG(TRUE);
        case VK_BACKTAB: moveFocus(hwndDlg, false); return MRFROMLONG(TRUE);
        default: return MRFROMLONG(FALSE);  // keys stop at the dialog
      }
    }
    default:
      return frameProc(hwndDlg, msg, mp1, mp2);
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
