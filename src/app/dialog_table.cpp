// The table of modeless dialogs and the opening and destroying that go through it.
#include "app/dialog_table.h"

#include "activation/activation_dialog.h"
#include "activation/hot_key_dialog.h"
#include "base/app_state.h"
#include "base/menu_ids.h"
#include "dialogs/column_setup_dialog.h"
#include "dialogs/extras_dialog.h"
#include "dialogs/info_dialogs.h"
#include "dialogs/title_bar_dialog.h"

const ModelessDialog modelessDialogs[MODELESS_DIALOG_COUNT] = {
    {ID_STATS_DIALOG, IDM_STATS, statsDialogProc, &statsDialogOpen},
    {ID_ACTIVATION_DIALOG, IDM_ACTIVATION, activationDialogProc, &activationDialogOpen},
    {ID_HOTKEY_DIALOG, IDM_HOTKEY_SCAN, hotKeyDialogProc, &hotKeyDialogOpen},
    {ID_ABOUT_DIALOG, IDM_ABOUT, aboutDialogProc, &aboutDialogOpen},
    {ID_COLUMNS_DIALOG, IDM_SETUP_COLUMNS, columnSetupDialogProc, &columnsDialogOpen},
    {ID_TITLEBAR_DIALOG, IDM_SETUP_TITLEBAR, titleBarDialogProc, &titleDialogOpen},
    {ID_EXTRAS_DIALOG, IDM_EXTRAS, extrasDialogProc, &extrasDialogOpen},
};

const ModelessDialog* dialogForCommand(USHORT command) {
  for (const ModelessDialog& dialog : modelessDialogs) {
    if (dialog.command == command) return &dialog;
  }
  return NULL;
}

void openModelessDialog(const ModelessDialog* dialog) {
  if (*dialog->open) return;
  WinLoadDlg(HWND_DESKTOP, hwndFrame, dialog->dialogProc, NULLHANDLE, dialog->id, NULL);
}

void destroyOpenDialogs() {
  for (const ModelessDialog& dialog : modelessDialogs) {
    if (*dialog.open) WinDestroyWindow(WinWindowFromID(HWND_DESKTOP, dialog.id));
  }
}
