// The extras record and its defaults.
#include "extras/extras.h"

#include "base/program_state.h"

Extras extras = {1, LIST_ORDER_SWITCHLIST, 0, DESKTOPS_ALL, 0};

void resetExtras(Extras* e) { *e = Extras{1, LIST_ORDER_SWITCHLIST, 0, DESKTOPS_ALL, 0}; }

static void resetExtrasState(void) { resetExtras(&extras); }
PROGRAM_STATE_RESET(resetExtrasState)
