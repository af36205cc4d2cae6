// The Activation dialog's procedure. It works on Options directly: there is no OK or Cancel, every
// change is kept at once and the settings file keeps it when the program ends.
#include "activation/activation_dialog.h"

#include <cctype>
#include <cstdlib>

#include "activation/hook_contract.h"
#include "activation/hook_objects.h"
#include "base/app_state.h"
#include "base/close_dialog.h"
#include "base/options.h"

#define TOGGLE(flag) ((flag) = (flag) == 0 ? 1 : 0)

// The corner buttons and the hotCorner value each stands for.
static const struct {
  USHORT id;
  USHORT corner;
} cornerButtons[] = {
    {ID_CORNER_NONE, HOTCORNER_NONE},      {ID_CORNER_NW, HOTCORNER_TOPLEFT},    {ID_CORNER_NE, HOTCORNER_TOPRIGHT},
    {ID_CORNER_SE, HOTCORNER_BOTTOMRIGHT}, {ID_CORNER_SW, HOTCORNER_BOTTOMLEFT},
};

static BOOL isClick(USHORT code) { return code == BN_CLICKED || code == BN_DBLCLICKED; }

// Leading blanks, an optional sign, then digits up to the first other character; no digits give 0.
static LONG decimalValue(PCSZ text) {
  while (*text == ' ' || *text == '\t') ++text;
  LONG sign = 1;
  if (*text == '+' || *text == '-') sign = *text++ == '-' ? -1 : 1;
  LONG value = 0;
  for (; isdigit((unsigned char)*text); ++text) value = value * 10 + (*text - '0');
  return sign * value;
}

void readPauseSpin(HWND hwndDlg) {
  CHAR text[3] = {0};  // at most two digits
  WinSendDlgItemMsg(hwndDlg, ID_PAUSE_SPIN, SPBM_QUERYVALUE, MPFROMP(text),
                    MPFROM2SHORT(sizeof(text), SPBQ_DONOTUPDATE));
  text[sizeof(text) - 1] = '\0';
  LONG value = decimalValue(text);
  // The pause is 0..99 seconds; a typed sign must not turn into a pause of hours.
  if (value < 0) value = 0;
  if (value > CORNER_PAUSE_MAX) value = CORNER_PAUSE_MAX;
  options.cornerPause = (USHORT)value;
}

static void initActivationDialog(HWND hwnd) {
  activationDialogOpen = 1;
  // The limits may move the spin's value and report it: keep the stored pause to set after them.
  const USHORT pause = options.cornerPause;
  WinSendDlgItemMsg(hwnd, ID_PAUSE_SPIN, SPBM_SETLIMITS, MPFROMLONG(CORNER_PAUSE_MAX), MPFROMLONG(0));
  WinSendDlgItemMsg(hwnd, ID_PAUSE_SPIN, SPBM_SETCURRENTVALUE, MPFROMLONG(pause), MPVOID);
  if (options.lockInPlace) WinSendDlgItemMsg(hwnd, ID_LOCK_IN_PLACE_BOX, BM_SETCHECK, MPFROMSHORT(1), MPVOID);
  if (options.hotKeyInCorner) WinSendDlgItemMsg(hwnd, ID_KEY_IN_CORNER_BOX, BM_SETCHECK, MPFROMSHORT(1), MPVOID);
  // The current corner is shown highlighted; no corner button is checked when the dialog opens.
  for (const auto& button : cornerButtons) {
    if (button.corner == options.hotCorner) WinSendDlgItemMsg(hwnd, button.id, BM_SETHILITE, MPFROMSHORT(1), MPVOID);
  }
}

static void onCornerClicked(HWND hwnd, USHORT id) {
  for (const auto& button : cornerButtons) {
    if (button.id != id) {
      WinSendDlgItemMsg(hwnd, button.id, BM_SETHILITE, MPFROMSHORT(0), MPVOID);
    } else {
      options.hotCorner = button.corner;
    }
  }
  publishActivationSettings();
}

static void onActivationControl(HWND hwnd, USHORT id, USHORT code) {
  switch (id) {
    case ID_LOCK_IN_PLACE_BOX:
      if (isClick(code)) TOGGLE(options.lockInPlace);
      return;
    // The pause and "Hot key in corner" reach the hook library at once, as a corner does.
    case ID_KEY_IN_CORNER_BOX:
      if (isClick(code)) {
        TOGGLE(options.hotKeyInCorner);
        publishActivationSettings();
      }
      return;
    case ID_PAUSE_SPIN:
      if (code == SPBN_CHANGE) {
        readPauseSpin(hwnd);
        publishActivationSettings();
      }
      return;
  }
  for (const auto& button : cornerButtons) {
    if (button.id == id && isClick(code)) onCornerClicked(hwnd, id);
  }
}

MRESULT EXPENTRY activationDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG: initActivationDialog(hwnd); break;
    case WM_CONTROL: onActivationControl(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)); break;
    case WM_CLOSE: return closeModelessDialog(hwnd, &activationDialogOpen);
    case WM_COMMAND:
      // The default processing turns Esc into a command that would only hide the dialog and leave
      // it counted as open: a command closes it the way the close button does.
      return closeModelessDialog(hwnd, &activationDialogOpen);
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
