// What the dialog templates share: the control font, the styles of their kinds of controls, and
// the arrangement of the two-list dialogs (540 and 527). Places and sizes are dialog units, from
// the bottom-left corner of the dialog's inside.
#pragma once

#include "pm/pm.h"

#define DIALOG_FONT "8.Helv"

#define BUTTON_CY 14
#define COUNT(items) (sizeof(items) / sizeof(items[0]))

// Controls in the dialog font; the colours are the dialog's.
#define PUSH_BUTTON(id, text, x, y, cx) \
  {WC_BUTTON, text, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, x, y, cx, BUTTON_CY, id, DIALOG_FONT, 0, 0}
#define GROUP_BOX(id, text, x, y, cx, cy) {WC_STATIC, text, SS_GROUPBOX | WS_VISIBLE, x, y, cx, cy, id, DIALOG_FONT, 0, 0}
#define MULTIPLE_SELECTION_LIST(id, x, y, cx, cy) \
  {WC_LISTBOX, "", LS_MULTIPLESEL | WS_TABSTOP | WS_VISIBLE, x, y, cx, cy, id, DIALOG_FONT, 0, 0}

// Frame of the option dialogs: dialog border, title bar, system menu, an entry of their own in
// the switch list, and a place of their own when the main window moves.
#define OPTION_DIALOG_FRAME (FCF_DLGBORDER | FCF_TITLEBAR | FCF_SYSMENU | FCF_TASKLIST | FCF_NOMOVEWITHOWNER)

// The two-list arrangement: "Available" on the left, "Shown" on the right, each list in a group
// box with its own buttons under it, and the move and close buttons in one column between them.
#define TWO_LIST_CX 236
#define TWO_LIST_CY 132

#define GROUP_Y 24
#define GROUP_CX 80
#define GROUP_CY 102
#define LEFT_GROUP_X 6
#define RIGHT_GROUP_X 150

#define LIST_INSET 6  // list and buttons from the group box's sides
#define LIST_Y 48
#define LIST_CX (GROUP_CX - 2 * LIST_INSET)
#define LIST_CY 66

#define UNDER_LIST_Y 30
#define HALF_BUTTON_CX ((LIST_CX - 4) / 2)

// The middle column: three move buttons at the top, apply/ok/cancel at the bottom.
#define MIDDLE_X 94
#define MIDDLE_CX 48
#define MIDDLE_Y(row) ((row) < 3 ? 112 - 16 * (row) : 56 - 16 * ((row) - 3))
