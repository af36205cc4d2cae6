// Dialog 560, "Porlen::Extras": a check box for each on/off extra, a pair of radio buttons for
// each extra of two choices, and the apply, ok and cancel buttons of the option dialogs.
#include "dialogs/extras_dialog.h"
#include "dialog_layout.h"
#include "resource_table.h"

#define EXTRAS_CX 160
#define EXTRAS_CY 150
#define ROW_CY 10
#define CHECK_BOX(id, text, y)                                                                               \
  {                                                                                                          \
    WC_BUTTON, text, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP | WS_VISIBLE, 8, y, EXTRAS_CX - 16, ROW_CY, id, \
        DIALOG_FONT, 0, 0                                                                                    \
  }
// The first radio button of a pair is the pair's tab stop; the arrows move between the two.
#define RADIO_BUTTON(id, text, y, first)                                                                              \
  {                                                                                                                   \
    WC_BUTTON, text, BS_AUTORADIOBUTTON | WS_VISIBLE | ((first) ? WS_TABSTOP : 0), 14, y, EXTRAS_CX - 28, ROW_CY, id, \
        DIALOG_FONT, 0, 0                                                                                             \
  }
#define GROUP(id, text, y) \
  { WC_STATIC, text, SS_GROUPBOX | WS_GROUP | WS_VISIBLE, 6, y, EXTRAS_CX - 12, 34, id, DIALOG_FONT, 0, 0 }

static const RESCONTROL controls[] = {
    CHECK_BOX(ID_EXTRAS_FIND_AS_YOU_TYPE, "~Find as you type", 134),
    GROUP(ID_EXTRAS_ORDER_GROUP, "Order of the list", 96),
    RADIO_BUTTON(ID_EXTRAS_ORDER_SWITCHLIST, "~Switch list order", 110, 1),
    RADIO_BUTTON(ID_EXTRAS_ORDER_MRU, "Most ~recently used first", 99, 0),
    GROUP(ID_EXTRAS_DESKTOPS_GROUP, "Windows listed", 58),
    RADIO_BUTTON(ID_EXTRAS_DESKTOPS_ALL, "Of all ~desktops", 72, 1),
    RADIO_BUTTON(ID_EXTRAS_DESKTOPS_CURRENT, "Of ~this desktop only", 61, 0),
    CHECK_BOX(ID_EXTRAS_ACTIVATE_ON_CALL_UP, "Take the ~keyboard when called up", 42),
    CHECK_BOX(ID_EXTRAS_FOLLOW_POINTER, "Come up on the ~pointer's monitor", 30),
    {WC_BUTTON, "~apply", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP | WS_VISIBLE, 6, 6, 46, BUTTON_CY, ID_EXTRAS_APPLY,
     DIALOG_FONT, 0, 0},
    {WC_BUTTON, "~ok", BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_VISIBLE, 57, 6, 46, BUTTON_CY, ID_EXTRAS_OK,
     DIALOG_FONT, 0, 0},
    {WC_BUTTON, "~cancel", BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 108, 6, 46, BUTTON_CY, ID_EXTRAS_CANCEL,
     DIALOG_FONT, 0, 0},
};

const RESDIALOG extrasDialogTemplate = {
    OPTION_DIALOG_FRAME, WS_VISIBLE,      "Porlen::Extras", 40,          40, EXTRAS_CX,
    EXTRAS_CY,           COUNT(controls), controls,         DIALOG_FONT, 0,  0,
};
