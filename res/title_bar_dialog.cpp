// Dialog 540, "Porlen::Setup Titlebar": the pieces that may follow the status text in the frame
// title ("Available") and the chosen ones in title order ("Shown").
#include "dialog_layout.h"
#include "dialogs/dialog_ids.h"
#include "resource_table.h"

static const RESCONTROL controls[] = {
    GROUP_BOX(ID_AVAILABLE_GROUP, "Available", LEFT_GROUP_X, GROUP_Y, GROUP_CX, GROUP_CY),
    MULTIPLE_SELECTION_LIST(ID_TITLE_AVAILABLE, LEFT_GROUP_X + LIST_INSET, LIST_Y, LIST_CX, LIST_CY),
    PUSH_BUTTON(ID_TITLE_ADD_ALL, "a~dd all", LEFT_GROUP_X + LIST_INSET, UNDER_LIST_Y, LIST_CX),
    PUSH_BUTTON(ID_TITLE_ADD, "-~>", MIDDLE_X, MIDDLE_Y(0), MIDDLE_CX),
    PUSH_BUTTON(ID_TITLE_REMOVE, "~<-", MIDDLE_X, MIDDLE_Y(1), MIDDLE_CX),
    PUSH_BUTTON(ID_TITLE_EXCHANGE, "<->", MIDDLE_X, MIDDLE_Y(2), MIDDLE_CX),
    PUSH_BUTTON(ID_TITLE_APPLY, "~apply", MIDDLE_X, MIDDLE_Y(3), MIDDLE_CX),
    PUSH_BUTTON(ID_TITLE_OK, "~ok", MIDDLE_X, MIDDLE_Y(4), MIDDLE_CX),
    PUSH_BUTTON(ID_TITLE_CANCEL, "~cancel", MIDDLE_X, MIDDLE_Y(5), MIDDLE_CX),
    GROUP_BOX(ID_SHOWN_GROUP, "Shown", RIGHT_GROUP_X, GROUP_Y, GROUP_CX, GROUP_CY),
    MULTIPLE_SELECTION_LIST(ID_TITLE_SHOWN, RIGHT_GROUP_X + LIST_INSET, LIST_Y, LIST_CX, LIST_CY),
    PUSH_BUTTON(ID_TITLE_LEFT, "~left", RIGHT_GROUP_X + LIST_INSET, UNDER_LIST_Y, HALF_BUTTON_CX),
    PUSH_BUTTON(ID_TITLE_RIGHT, "~right", RIGHT_GROUP_X + GROUP_CX - LIST_INSET - HALF_BUTTON_CX, UNDER_LIST_Y,
                HALF_BUTTON_CX),
};

const RESDIALOG titleBarDialogTemplate = {
    OPTION_DIALOG_FRAME, WS_VISIBLE, "Porlen::Setup Titlebar", 40, 40, TWO_LIST_CX, TWO_LIST_CY,
    COUNT(controls),     controls,   DIALOG_FONT,              0,  0,
};
