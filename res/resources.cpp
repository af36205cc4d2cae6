// The program's resource table, registered for the executable's module before main() runs.
#include "base/app_state.h"
#include "dialogs/dialog_ids.h"
#include "dialogs/extras_dialog.h"
#include "pm/pm.h"
#include "resource_table.h"

static const RESIMAGE frameIcon = {FRAME_ICON_SIZE, FRAME_ICON_SIZE, frameIconPixels};
static const RESIMAGE aboutBitmap = {ABOUT_BITMAP_CX, ABOUT_BITMAP_CY, aboutBitmapPixels};

static const RESOURCE resourceTable[] = {
    {RT_MENU, ID_POPUP_MENU_RESOURCE, &popupMenuTemplate},
    {RT_POINTER, ID_FRAME_ICON_RESOURCE, &frameIcon},
    {RT_DIALOG, ID_HOTKEY_DIALOG, &hotKeyDialogTemplate},
    {RT_DIALOG, ID_ACTIVATION_DIALOG, &activationDialogTemplate},
    {RT_BITMAP, ID_ABOUT_BITMAP_RESOURCE, &aboutBitmap},
    {RT_DIALOG, ID_STATS_DIALOG, &statsDialogTemplate},
    {RT_DIALOG, ID_ABOUT_DIALOG, &aboutDialogTemplate},
    {RT_DIALOG, ID_TITLEBAR_DIALOG, &titleBarDialogTemplate},
    {RT_DIALOG, ID_COLUMNS_DIALOG, &columnSetupDialogTemplate},
    {RT_DIALOG, ID_EXTRAS_DIALOG, &extrasDialogTemplate},
};

// Runs before main(): the frame and the menu are loaded from this table at start-up.
__attribute__((constructor)) static void registerResources() {
  drawFrameIcon(frameIconPixels);
  drawAboutBitmap(aboutBitmapPixels);
  WinRegisterResources(NULLHANDLE, resourceTable, sizeof(resourceTable) / sizeof(resourceTable[0]));
}
