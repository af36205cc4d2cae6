// The dialog manager's group rule, which the dialog procedure's arrow keys and the radio
// buttons share: a WS_GROUP item starts a group that runs to the next one, in template order.
#pragma once

#include <vector>

#include "pm/pm.h"

namespace pmx::core {

// The siblings of `hwnd` in its group, itself included, in template order.
std::vector<HWND> groupOf(HWND hwnd);

}  // namespace pmx::core
