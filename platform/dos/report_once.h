// Problems with a named object are said on stderr once per object and process, however often
// the object is opened again (the hook library opens its objects for each call).
#pragma once

#include <string>

namespace pmx::dos {

// True the first time it is asked with this key in this process.
bool firstReport(const std::string& key);

}  // namespace pmx::dos
