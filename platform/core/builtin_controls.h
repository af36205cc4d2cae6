// Registration of the built-in control classes (WC_CONTAINER, WC_MENU, ...) with the core.
// The core declares it and calls it; the controls above the core define it
// (controls/register_controls.cpp), so the core includes nothing of theirs.
#pragma once

#include "pm/pm.h"

namespace pmx {

// Called by WinInitialize, once per anchor block, before the program creates any window.
void registerBuiltinControls(HAB hab);

}  // namespace pmx
