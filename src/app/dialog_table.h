// The program's modeless dialogs: template id, menu command, dialog procedure and open flag,
// in one table. The main window opens them from it and destroys the open ones with it.
#pragma once

#include "pm/pm.h"

typedef struct _ModelessDialog {
  ULONG id;          // template id, which is also the window id of the open dialog
  USHORT command;    // the pop-up menu command that opens it
  PFNWP dialogProc;  // sets *open on WM_INITDLG and clears it when it destroys the dialog
  ULONG* open;
} ModelessDialog;

#define MODELESS_DIALOG_COUNT 7

// In the order the main window destroys the open ones when it goes.
extern const ModelessDialog modelessDialogs[MODELESS_DIALOG_COUNT];

// The dialog a menu command opens, or NULL.
const ModelessDialog* dialogForCommand(USHORT command);
// Loads the dialog (parent the desktop, owner the main frame) unless it is open; an open one is
// neither activated nor raised.
void openModelessDialog(const ModelessDialog* dialog);
// Destroys every dialog whose open flag is set; it is found by its id among the desktop's children.
void destroyOpenDialogs();
// Each dialog procedure closes its dialog with closeModelessDialog (base/close_dialog.h).
