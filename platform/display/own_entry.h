// The switch entry of one of the program's own windows, as every display driver lists it: this
// process and its session, visible, jumpable, the window's title cut to the field.
#pragma once

#include <string_view>

#include "pm/pm.h"

namespace pmx::text {

SWENTRY ownSwitchEntry(HSWITCH hswitch, HWND hwnd, std::string_view title);

}  // namespace pmx::text
