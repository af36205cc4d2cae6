// Dialog 540, "Porlen::Setup Titlebar": the pieces that may follow the status text in the frame
// title ("Available") and the chosen ones in title order ("Shown").
#include "dialog_layout.h"
#include "dialogs/dialog_ids.h"
#include "resource_table.h"

static const RESCONTROL controls[] = {TWO_LIST_CONTROLS(TITLE)};

const RESDIALOG titleBarDialogTemplate = {
    OPTION_DIALOG_FRAME,
    WS_VISIBLE,
    "Porlen::Setup Titlebar",
    40,
    40,
    TWO_LIST_CX,
    TWO_LIST_CY,
    COUNT(controls),
    controls,
    DIALOG_FONT,
    0,
    0,
};
