// How a modeless dialog's procedure closes its dialog. The table of modeless dialogs
// (app/dialog_table.h) opens them; each dialog closes itself through this, so the dialogs need
// nothing of the table that lists them.
#pragma once

#include "pm/pm.h"

// Clears the open flag, so that the menu can open the dialog again, and destroys the dialog.
// Returns the message result, 0.
MRESULT closeModelessDialog(HWND dialog, ULONG* open);
