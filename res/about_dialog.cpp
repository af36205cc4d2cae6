// Dialog 504, "Porlen::About": bitmap 505 near the top and near the bottom, the authors and
// contact lines between them, and an "~Ok" button; white on black throughout.
#include "dialog_layout.h"
#include "dialogs/dialog_ids.h"
#include "dialogs/info_dialogs.h"
#include "resource_table.h"

#define ABOUT_CX 176
#define ABOUT_CY 228
#define BITMAP_CX 40  // room for the 54 by 56 pels of the bitmap, which is drawn centred, in
#define BITMAP_CY 36  // the dialog font of the smallest height it meets (13 pels: 1.625 per unit)
#define BITMAP_X ((ABOUT_CX - BITMAP_CX) / 2)
#define LINE_X 8
#define LINE_CX (ABOUT_CX - 2 * LINE_X)

#define BITMAP(y) \
  { WC_STATIC, "#505", SS_BITMAP | WS_VISIBLE, BITMAP_X, y, BITMAP_CX, BITMAP_CY, ID_ABOUT_BITMAP, NULL, 0, 0 }
#define CENTRED_LINE(id, text, y) \
  { WC_STATIC, text, SS_TEXT | DT_CENTER | DT_VCENTER | WS_VISIBLE, LINE_X, y, LINE_CX, 10, id, DIALOG_FONT, 0, 0 }
#define WRAPPED_LINES(id, text, y, cy)                                                                                \
  {                                                                                                                   \
    WC_STATIC, text, SS_TEXT | DT_LEFT | DT_TOP | DT_WORDBREAK | WS_VISIBLE, LINE_X, y, LINE_CX, cy, id, DIALOG_FONT, \
        0, 0                                                                                                          \
  }

static const RESCONTROL controls[] = {
    BITMAP(ABOUT_CY - 2 - BITMAP_CY),
    CENTRED_LINE(102, "Porlen", 178),
    CENTRED_LINE(ID_ABOUT_SYSTEM_LINE, ABOUT_SYSTEM_LINE_X11, 168),
    CENTRED_LINE(104, "Written by the Porlen authors", 158),
    WRAPPED_LINES(105, "Lists the windows of your desktop and switches to the one you choose.", 132, 20),
    WRAPPED_LINES(106, "Call it up from anywhere with its hot key or a hot screen corner.", 110, 20),
    WRAPPED_LINES(107, "Settings are kept in prln.ini in the directory it starts in.", 88, 20),
    WRAPPED_LINES(108, "Contact: the issue tracker of the Porlen project.", 66, 20),
    BITMAP(4 + BUTTON_CY + 4),
    PUSH_BUTTON(ID_ABOUT_OK, "~Ok", (ABOUT_CX - 50) / 2, 4, 50),
};

const RESDIALOG aboutDialogTemplate = {
    OPTION_DIALOG_FRAME | FCF_MINBUTTON | FCF_SCREENALIGN,
    WS_VISIBLE,
    "Porlen::About",
    120,
    120,
    ABOUT_CX,
    ABOUT_CY,
    COUNT(controls),
    controls,
    DIALOG_FONT,
    RES_RGB(255, 255, 255),
    RES_RGB(0, 0, 0),
};
