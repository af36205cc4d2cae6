// The program's name as the platform shows it: in its messages on standard error, its windows'
// class on the display, and the directory of its named objects. The program gives it once at
// start-up, before WinInitialize; until then the platform uses a neutral name.
#pragma once

#include <string>

namespace pmx {

// Letters, digits, '_' and '-', 1 to 32 characters; false (and the name kept) for anything else.
bool setProgramName(const char* name);
// "pmapp" until set.
const std::string& programName();

}  // namespace pmx
