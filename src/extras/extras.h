// The extras: what users ask of a switcher beyond the program's own settings. They live in
// porlen.conf beside prln.ini (prln.ini's bytes never change for them), and each default keeps
// the behaviour the program has without them.
#pragma once

#include "pm/pm.h"

typedef enum _ListOrder {
  LIST_ORDER_SWITCHLIST = 0,  // the desktop's switch-list order (default)
  LIST_ORDER_MRU = 1,         // most recently active window first, our own windows last
} ListOrder;

typedef enum _DesktopScope {
  DESKTOPS_ALL = 0,      // windows of every desktop (default)
  DESKTOPS_CURRENT = 1,  // only windows on the current desktop or on all of them
} DesktopScope;

typedef struct _Extras {
  ULONG findAsYouType;     // printable keys in the list narrow it by title (default 1)
  ListOrder order;         // order of the entries in the list
  ULONG activateOnCallUp;  // a call-up activates the frame, so it has the keyboard (default 0)
  DesktopScope desktops;   // which desktops' windows are listed
  ULONG followPointer;     // a call-up moves the frame onto the pointer's monitor (default 0)
} Extras;

extern Extras extras;

// The defaults: the behaviour of the program as it is without porlen.conf.
void resetExtras(Extras* e);
