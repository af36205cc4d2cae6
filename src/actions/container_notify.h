// The container's notifications: Enter on an entry, and the context menu with its marks,
// texts and enabled items brought up to date.
#pragma once

#include "pm/pm.h"

// WM_CONTROL from the container: mp1 holds the id (low word) and the notification (high word).
void onContainerControl(MPARAM mp1, MPARAM mp2);
