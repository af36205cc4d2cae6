// Registration of the built-in control classes (WC_CONTAINER, WC_MENU, ...) with the core.
#pragma once

#include "pm/pm.h"

namespace pmx {

// Called by WinInitialize, once per anchor block, before the program creates any window.
void registerBuiltinControls(HAB hab);

}  // namespace pmx
