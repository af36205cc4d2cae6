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
  { WC_BUTTON, text, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, x, y, cx, BUTTON_CY, id, DIALOG_FONT, 0, 0 }
#define GROUP_BOX(id, text, x, y, cx, cy) \
  { WC_STATIC, text, SS_GROUPBOX | WS_VISIBLE, x, y, cx, cy, id, DIALOG_FONT, 0, 0 }
#define MULTIPLE_SELECTION_LIST(id, x, y, cx, cy) \
  { WC_LISTBOX, "", LS_MULTIPLESEL | WS_TABSTOP | WS_VISIBLE, x, y, cx, cy, id, DIALOG_FONT, 0, 0 }

// Frame of the option dialogs: dialog border, title bar, system menu, an entry of their own in
// the switch list, and a place of their own when the main window moves.
#define OPTION_DIALOG_FRAME (FCF_DLGBORDER | FCF_TITLEBAR | FCF_SYSMENU | FCF_TASKLIST | FCF_NOMOVEWITHOWNER)

// The two-list arrangement: "Available" on the left, "Shown" on the right, each list in a group
// box with its own buttons under it, and the move and close buttons in one column between them.
#define TWO_LIST_CX 236
#define TWO_LIST_CY 116

#define GROUP_Y 6
#define GROUP_CX 80
#define GROUP_CY 104
#define LEFT_GROUP_X 6
#define RIGHT_GROUP_X 150

#define LIST_INSET 6  // list and buttons from the group box's sides
#define LIST_Y 30
#define LIST_CX (GROUP_CX - 2 * LIST_INSET)
#define LIST_CY 70  // seven rows: the six columns and the split marker of the column setup

#define UNDER_LIST_Y 12
#define HALF_BUTTON_CX ((LIST_CX - 4) / 2)

// The middle column: three move buttons at the top, apply/ok/cancel at the bottom.
#define MIDDLE_X 94
#define MIDDLE_CX 48
#define MIDDLE_Y(row) ((row) < 3 ? 94 - 16 * (row) : 38 - 16 * ((row)-3))

// The controls of a two-list dialog, for the ids ID_<ids>_AVAILABLE, ID_<ids>_SHOWN, ... of one
// of them (TITLE for the title bar setup, COLUMNS for the column setup).
#define TWO_LIST_CONTROLS(ids)                                                                                      \
  GROUP_BOX(ID_AVAILABLE_GROUP, "Available", LEFT_GROUP_X, GROUP_Y, GROUP_CX, GROUP_CY),                            \
      MULTIPLE_SELECTION_LIST(ID_##ids##_AVAILABLE, LEFT_GROUP_X + LIST_INSET, LIST_Y, LIST_CX, LIST_CY),           \
      PUSH_BUTTON(ID_##ids##_ADD_ALL, "a~dd all", LEFT_GROUP_X + LIST_INSET, UNDER_LIST_Y, LIST_CX),                \
      PUSH_BUTTON(ID_##ids##_ADD, "-~>", MIDDLE_X, MIDDLE_Y(0), MIDDLE_CX),                                         \
      PUSH_BUTTON(ID_##ids##_REMOVE, "~<-", MIDDLE_X, MIDDLE_Y(1), MIDDLE_CX),                                      \
      PUSH_BUTTON(ID_##ids##_EXCHANGE, "<->", MIDDLE_X, MIDDLE_Y(2), MIDDLE_CX),                                    \
      PUSH_BUTTON(ID_##ids##_APPLY, "~apply", MIDDLE_X, MIDDLE_Y(3), MIDDLE_CX),                                    \
      PUSH_BUTTON(ID_##ids##_OK, "~ok", MIDDLE_X, MIDDLE_Y(4), MIDDLE_CX),                                          \
      PUSH_BUTTON(ID_##ids##_CANCEL, "~cancel", MIDDLE_X, MIDDLE_Y(5), MIDDLE_CX),                                  \
      GROUP_BOX(ID_SHOWN_GROUP, "Shown", RIGHT_GROUP_X, GROUP_Y, GROUP_CX, GROUP_CY),                               \
      MULTIPLE_SELECTION_LIST(ID_##ids##_SHOWN, RIGHT_GROUP_X + LIST_INSET, LIST_Y, LIST_CX, LIST_CY),              \
      PUSH_BUTTON(ID_##ids##_LEFT, "~left", RIGHT_GROUP_X + LIST_INSET, UNDER_LIST_Y, HALF_BUTTON_CX),              \
      PUSH_BUTTON(ID_##ids##_RIGHT, "~right", RIGHT_GROUP_X + GROUP_CX - LIST_INSET - HALF_BUTTON_CX, UNDER_LIST_Y, \
                  HALF_BUTTON_CX)
