// A click gives the clicked window the keyboard focus, unless the window says otherwise: a
// control such as a check box with BS_NOPOINTERFOCUS is clicked without taking the focus.
#pragma once

#include "pm/types.h"

namespace pmx {

void setFocusOnClick(HWND hwnd, bool takesFocus);

}  // namespace pmx
