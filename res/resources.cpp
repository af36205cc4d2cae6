// The program's resource table, registered for the executable's module before main() runs.
#include "app/app_state.h"
#include "pm/pm.h"
#include "resource_table.h"

static const RESIMAGE frameIcon = {FRAME_ICON_SIZE, FRAME_ICON_SIZE, frameIconPixels};

// Dialogs 504, 525, 527, 540 and bitmap 505 join this table with their templates.
static const RESOURCE resourceTable[] = {
    {RT_MENU, ID_POPUP_MENU_RESOURCE, &popupMenuTemplate},
    {RT_POINTER, ID_FRAME_ICON_RESOURCE, &frameIcon},
    {RT_DIALOG, ID_HOTKEY_DIALOG, &hotKeyDialogTemplate},
    {RT_DIALOG, ID_ACTIVATION_DIALOG, &activationDialogTemplate},
};

// Runs before main(): the frame and the menu are loaded from this table at start-up.
__attribute__((constructor)) static void registerResources() {
  drawFrameIcon(frameIconPixels);
  WinRegisterResources(NULLHANDLE, resourceTable, sizeof(resourceTable) / sizeof(resourceTable[0]));
}
