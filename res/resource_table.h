// The pieces of the program's resource table, each defined in a file of its own.
#pragma once

#include "pm/resources.h"

#define ID_POPUP_MENU_RESOURCE 1001
#define ID_FRAME_ICON_RESOURCE 501
#define FRAME_ICON_SIZE 40

// Menu 1001, the pop-up menu of the container.
extern const RESMENU popupMenuTemplate;

// Icon 501: premultiplied ARGB, rows top first; drawn once before the table is registered.
extern ULONG frameIconPixels[FRAME_ICON_SIZE * FRAME_ICON_SIZE];
void drawFrameIcon(ULONG* pixels);

// The icon's picture: opaque shapes on its 40-pel grid, painted in order. A shape covers
// [x0, x1) x [y0, y1) with its corners rounded by radius (0: square).
typedef struct _FRAMEICONSHAPE {
  int x0, y0, x1, y1;
  int radius;
  ULONG argb;
} FRAMEICONSHAPE;
const FRAMEICONSHAPE* frameIconShapes(ULONG* count);

// Dialog 506, the Hot Key dialog.
extern const RESDIALOG hotKeyDialogTemplate;
// Dialog 516, the Activation dialog.
extern const RESDIALOG activationDialogTemplate;

// Bitmap 505 of the About dialog: opaque ARGB, rows top first; drawn once before registration.
#define ABOUT_BITMAP_CX 54
#define ABOUT_BITMAP_CY 56
extern ULONG aboutBitmapPixels[ABOUT_BITMAP_CX * ABOUT_BITMAP_CY];
void drawAboutBitmap(ULONG* pixels);

// Dialog templates, one file each.
extern const RESDIALOG statsDialogTemplate;        // 525
extern const RESDIALOG aboutDialogTemplate;        // 504
extern const RESDIALOG titleBarDialogTemplate;     // 540
extern const RESDIALOG columnSetupDialogTemplate;  // 527
extern const RESDIALOG extrasDialogTemplate;       // 560
