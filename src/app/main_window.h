// The client window procedure of the main frame: creation and destruction of the shared
// objects, the container's layout, the menu commands, the refresh timer and the close.
#pragma once

#include "pm/pm.h"

// Texts of the box shown at creation when the hook library could not be loaded.
#define MISSING_LIBRARY_CAPTION "File Not Found."
#define MISSING_LIBRARY_TEXT                                           \
  "  File vantrel.dll cannot be found.\n"                              \
  "  It should be in the current working directory of the prln.exe.\n" \
  "  Hooks are inoperative."

// Pels the frame takes around the container: width, and height with and without column titles.
#define FRAME_BORDER_WIDTH 8
#define FRAME_BORDER_HEIGHT_TITLES 25
#define FRAME_BORDER_HEIGHT_NO_TITLES 32

// Posted to the client when SHOWWINDOW_HOOK is posted, so the call-up need not wait for the tick.
#define UM_SHOWWINDOWPOSTED (WM_USER + 4)

MRESULT EXPENTRY mainWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// WM_COMMAND of the client: the pop-up menu's commands.
MRESULT mainWindowCommand(HWND hwnd, MPARAM mp1, MPARAM mp2);
// Places the container from the frame's present size. Returns 1.
ULONG sizeContainerToFrame();
// Restores, shows and raises the main frame.
void raiseMainWindow();
// Brings the frame forward when SHOWWINDOW_HOOK has been posted since it was last looked at: on
// every tick, and at once when the post wakes the message loop.
void pollShowWindowSemaphore();
