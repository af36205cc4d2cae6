// Dialog 527, "Porlen::Setup List": the details columns that are hidden ("Available") and
// the shown ones in display order with the split marker among them ("Shown").
#include "dialog_layout.h"
#include "dialogs/dialog_ids.h"
#include "resource_table.h"

static const RESCONTROL controls[] = {
    GROUP_BOX(ID_AVAILABLE_GROUP, "Available", LEFT_GROUP_X, GROUP_Y, GROUP_CX, GROUP_CY),
    MULTIPLE_SELECTION_LIST(ID_COLUMNS_AVAILABLE, LEFT_GROUP_X + LIST_INSET, LIST_Y, LIST_CX, LIST_CY),
    PUSH_BUTTON(ID_COLUMNS_ADD_ALL, "a~dd all", LEFT_GROUP_X + LIST_INSET, UNDER_LIST_Y, LIST_CX),
    PUSH_BUTTON(ID_COLUMNS_ADD, "-~>", MIDDLE_X, MIDDLE_Y(0), MIDDLE_CX),
    PUSH_BUTTON(ID_COLUMNS_REMOVE, "~<-", MIDDLE_X, MIDDLE_Y(1), MIDDLE_CX),
    PUSH_BUTTON(ID_COLUMNS_EXCHANGE, "<->", MIDDLE_X, MIDDLE_Y(2), MIDDLE_CX),
    PUSH_BUTTON(ID_COLUMNS_APPLY, "~apply", MIDDLE_X, MIDDLE_Y(3), MIDDLE_CX),
    PUSH_BUTTON(ID_COLUMNS_OK, "~ok", MIDDLE_X, MIDDLE_Y(4), MIDDLE_CX),
    PUSH_BUTTON(ID_COLUMNS_CANCEL, "~cancel", MIDDLE_X, MIDDLE_Y(5), MIDDLE_CX),
    GROUP_BOX(ID_SHOWN_GROUP, "Shown", RIGHT_GROUP_X, GROUP_Y, GROUP_CX, GROUP_CY),
    MULTIPLE_SELECTION_LIST(ID_COLUMNS_SHOWN, RIGHT_GROUP_X + LIST_INSET, LIST_Y, LIST_CX, LIST_CY),
    PUSH_BUTTON(ID_COLUMNS_LEFT, "~left", RIGHT_GROUP_X + LIST_INSET, UNDER_LIST_Y, HALF_BUTTON_CX),
    PUSH_BUTTON(ID_COLUMNS_RIGHT, "~right", RIGHT_GROUP_X + GROUP_CX - LIST_INSET - HALF_BUTTON_CX, UNDER_LIST_Y,
                HALF_BUTTON_CX),
};

const RESDIALOG columnSetupDialogTemplate = {
    OPTION_DIALOG_FRAME, WS_VISIBLE, "Porlen::Setup List", 40, 40, TWO_LIST_CX, TWO_LIST_CY,
    COUNT(controls),     controls,   DIALOG_FONT,              0,  0,
};
