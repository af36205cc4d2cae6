// Dialog 506, "Porlen::Hot Key": the entry field that shows the hot key as it is typed, and the
// three mouse-button check boxes. No push buttons: the system menu closes it.
#include "activation/hot_key_dialog.h"

#include "base/app_state.h"
#include "pm/pm.h"
#include "resource_table.h"

#define ID_KEYBOARD_GROUP 101
#define ID_MOUSE_GROUP 102
#define ID_HOTKEY_PROMPT 182
#define FONT "8.Helv"
#define VISIBLE(style) (WS_VISIBLE | (style))

// Dialog units, origin at the bottom left. The upper group holds the prompt and the entry field on
// one line; the lower group the three check boxes side by side.
static const RESCONTROL hotKeyControls[] = {
    {WC_STATIC, "Keyboard Settings", VISIBLE(SS_GROUPBOX), 4, 42, 212, 34, ID_KEYBOARD_GROUP, FONT, 0, 0},
    {WC_STATIC, "You can type the hot key here:", VISIBLE(SS_TEXT | DT_LEFT | DT_VCENTER), 10, 52, 118, 12,
     ID_HOTKEY_PROMPT, FONT, 0, 0},
    {WC_ENTRYFIELD, "<hot-key>", VISIBLE(ES_READONLY | ES_CENTER | ES_MARGIN | WS_TABSTOP), 132, 52, 76, 12,
     ID_HOTKEY_ENTRY, FONT, 0, 0},
    {WC_STATIC, "Mouse Settings", VISIBLE(SS_GROUPBOX), 4, 4, 212, 34, ID_MOUSE_GROUP, FONT, 0, 0},
    {WC_BUTTON, "Mouse Button1", VISIBLE(BS_AUTOCHECKBOX | BS_NOPOINTERFOCUS), 10, 12, 64, 12, ID_MOUSE_BUTTON1_BOX,
     FONT, 0, 0},
    {WC_BUTTON, "Mouse Button3", VISIBLE(BS_AUTOCHECKBOX), 78, 12, 64, 12, ID_MOUSE_BUTTON3_BOX, FONT, 0, 0},
    {WC_BUTTON, "Mouse Button2", VISIBLE(BS_AUTOCHECKBOX), 146, 12, 64, 12, ID_MOUSE_BUTTON2_BOX, FONT, 0, 0},
};

// Placed against the screen, not the owner, and left where it is when the owner moves.
const RESDIALOG hotKeyDialogTemplate = {
    FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_DLGBORDER | FCF_TASKLIST | FCF_NOMOVEWITHOWNER | FCF_SCREENALIGN,
    WS_VISIBLE | WS_SAVEBITS,
    "Porlen::Hot Key",
    60,
    120,
    220,
    80,
    sizeof(hotKeyControls) / sizeof(hotKeyControls[0]),
    hotKeyControls,
    nullptr,
    0,
    0,
};
