// What the window procedures of dialog items share: the group a control belongs to (from the
// WS_GROUP control that starts it to the next one), in template order.
#pragma once

#include <vector>

#include "pm/pm.h"

namespace pmx::controls {

// The siblings of `hwnd` in its group, itself included, in template order.
std::vector<HWND> groupOf(HWND hwnd);

}  // namespace pmx::controls
