// The Extras dialog (560): sets each extra with check boxes and radio buttons; OK and Apply put
// the choices into `extras` at once, Cancel leaves them as they were.
#pragma once

#include "pm/pm.h"

#define ID_EXTRAS_DIALOG 560
#define ID_EXTRAS_FIND_AS_YOU_TYPE 561
#define ID_EXTRAS_ORDER_GROUP 562
#define ID_EXTRAS_ORDER_SWITCHLIST 563
#define ID_EXTRAS_ORDER_MRU 564
#define ID_EXTRAS_DESKTOPS_GROUP 565
#define ID_EXTRAS_DESKTOPS_ALL 566
#define ID_EXTRAS_DESKTOPS_CURRENT 567
#define ID_EXTRAS_ACTIVATE_ON_CALL_UP 568
#define ID_EXTRAS_FOLLOW_POINTER 569
#define ID_EXTRAS_APPLY 570
#define ID_EXTRAS_OK 571
#define ID_EXTRAS_CANCEL 572

// 1 while the dialog exists.
extern ULONG extrasDialogOpen;

MRESULT EXPENTRY extrasDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
