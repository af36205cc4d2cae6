// Dialog 516, "Porlen::Activation": the hot corner as five radio buttons placed where the corners
// are, the pause before a corner calls the program up, and two check boxes.
#include "activation/activation_dialog.h"

#include "base/app_state.h"
#include "pm/pm.h"
#include "resource_table.h"

#define ID_CORNER_GROUP 101
#define ID_PAUSE_GROUP 109
#define ID_PAUSE_LABEL 107
#define FONT "8.Helv"
#define VISIBLE(style) (WS_VISIBLE | (style))
#define CORNER_STYLE VISIBLE(BS_AUTORADIOBUTTON | BS_NOCURSORSELECT | WS_TABSTOP)

// Dialog units, origin at the bottom left: the corner group fills the left half, the pause group
// the upper right, the two check boxes the lower right, with two units of air along the dialog's
// sides. Each group box leaves a line of the dialog font above what it holds, for its title, and
// a little room inside its sides. The corner buttons keep the platform's font; each is wide
// enough for its circle and its text, which stand to the right of the circle, so the right-hand
// ones stand in from the group's right side by their width.
#define CORNER_CX 24
#define CORNER_CY 8
#define CORNER_LEFT_X 6
#define CORNER_RIGHT_X (2 + 66 - 4 - CORNER_CX)
#define CORNER_LOW_Y 5
#define CORNER_HIGH_Y 25
static const RESCONTROL activationControls[] = {
    {WC_STATIC, "Hot Corner", VISIBLE(SS_GROUPBOX | WS_GROUP), 2, 2, 66, 42, ID_CORNER_GROUP, FONT, 0, 0},
    {WC_BUTTON, "SW", CORNER_STYLE, CORNER_LEFT_X, CORNER_LOW_Y, CORNER_CX, CORNER_CY, ID_CORNER_SW, nullptr, 0, 0},
    {WC_BUTTON, "NW", CORNER_STYLE, CORNER_LEFT_X, CORNER_HIGH_Y, CORNER_CX, CORNER_CY, ID_CORNER_NW, nullptr, 0, 0},
    {WC_BUTTON, "SE", CORNER_STYLE, CORNER_RIGHT_X, CORNER_LOW_Y, CORNER_CX, CORNER_CY, ID_CORNER_SE, nullptr, 0, 0},
    {WC_BUTTON, "NE", CORNER_STYLE, CORNER_RIGHT_X, CORNER_HIGH_Y, CORNER_CX, CORNER_CY, ID_CORNER_NE, nullptr, 0, 0},
    {WC_BUTTON, "None", VISIBLE(BS_AUTORADIOBUTTON), 19, 15, 32, 8, ID_CORNER_NONE, FONT, 0, 0},
    {WC_STATIC, "Pause", VISIBLE(SS_GROUPBOX | WS_GROUP), 70, 22, 68, 22, ID_PAUSE_GROUP, FONT, 0, 0},
    {WC_STATIC, "  time [s]", VISIBLE(SS_TEXT | DT_LEFT | DT_VCENTER), 74, 25, 34, 10, ID_PAUSE_LABEL, FONT, 0, 0},
    {WC_SPINBUTTON, "", VISIBLE(SPBS_MASTER | SPBS_NUMERICONLY | SPBS_FASTSPIN | WS_TABSTOP), 110, 25, 24, 10,
     ID_PAUSE_SPIN, FONT, 0, 0},
    {WC_BUTTON, "Hot key in corner", VISIBLE(BS_AUTOCHECKBOX | WS_TABSTOP), 70, 11, 68, 9, ID_KEY_IN_CORNER_BOX, FONT,
     0, 0},
    {WC_BUTTON, "Lock in place", VISIBLE(BS_AUTOCHECKBOX | WS_TABSTOP), 82, 2, 56, 9, ID_LOCK_IN_PLACE_BOX, FONT, 0, 0},
};

// Placed against its owner, but left where it is when the owner moves.
const RESDIALOG activationDialogTemplate = {
    FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_DLGBORDER | FCF_TASKLIST | FCF_NOMOVEWITHOWNER,
    WS_VISIBLE | WS_SAVEBITS,
    "Porlen::Activation",
    20,
    20,
    140,
    46,
    sizeof(activationControls) / sizeof(activationControls[0]),
    activationControls,
    nullptr,
    0,
    0,
};
