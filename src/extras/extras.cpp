// The extras record and its defaults.
#include "extras/extras.h"

Extras extras = {1, LIST_ORDER_SWITCHLIST, 0, DESKTOPS_ALL, 0};

void resetExtras(Extras* e) { *e = Extras{1, LIST_ORDER_SWITCHLIST, 0, DESKTOPS_ALL, 0}; }
