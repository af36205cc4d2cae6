// Dialog 525, "Porlen::Statistics": the session counts as read-only text, and a close button.
#include "dialog_layout.h"
#include "dialogs/dialog_ids.h"
#include "resource_table.h"

#define STATS_CX 160
#define STATS_CY 86
#define STATS_TEXT_GREY RES_RGB(200, 200, 200)

static const RESCONTROL controls[] = {
    PUSH_BUTTON(ID_STATS_CLOSE, "~Close", (STATS_CX - 50) / 2, 4, 50),
    {WC_MLE, "", MLS_WORDWRAP | MLS_BORDER | MLS_VSCROLL | MLS_READONLY | MLS_IGNORETAB | WS_TABSTOP | WS_VISIBLE, 4,
     22, STATS_CX - 8, STATS_CY - 26, ID_STATS_TEXT, DIALOG_FONT, RES_RGB(0, 0, 0), STATS_TEXT_GREY},
};

const RESDIALOG statsDialogTemplate = {
    OPTION_DIALOG_FRAME, WS_VISIBLE, "Porlen::Statistics", 60, 60, STATS_CX, STATS_CY,
    COUNT(controls),     controls,   DIALOG_FONT,          0,  0,
};
