// The program's main frame window, as setmainhwnd handed it to the library.
#pragma once

#include "pm/pm.h"

namespace vantrel {

// Keeps `frame` and returns the frame kept before (NULLHANDLE the first time).
HWND rememberMainFrame(HWND frame);

}  // namespace vantrel
