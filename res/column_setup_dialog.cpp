// Dialog 527, "Porlen::Setup List": the details columns that are hidden ("Available") and
// the shown ones in display order with the split marker among them ("Shown").
#include "dialog_layout.h"
#include "dialogs/dialog_ids.h"
#include "resource_table.h"

static const RESCONTROL controls[] = {TWO_LIST_CONTROLS(COLUMNS)};

const RESDIALOG columnSetupDialogTemplate = {
    OPTION_DIALOG_FRAME, WS_VISIBLE, "Porlen::Setup List", 40, 40, TWO_LIST_CX, TWO_LIST_CY,
    COUNT(controls),     controls,   DIALOG_FONT,          0,  0,
};
