// Names of named semaphores and shared memory, and the POSIX shared-memory objects behind them.
#pragma once

#include <string>

#include "pm/dos.h"

namespace pmx::dos {

enum class NameSpace { Semaphore, SharedMemory };

// Longest name accepted, in bytes, prefix included: what always fits a file name of the system
// once the user's id is added. Names with many characters that need escaping ('.', '%', bytes
// outside ASCII) can be refused sooner.
inline constexpr size_t kMaxObjectName = 200;

// Checks a name ("\SEM32\..." or "\SHAREMEM\...", letters in any case) and gives the name of
// the POSIX shared-memory object that stands for it: private to this user (the uid is part of
// the name), the same for every spelling that differs only in the case of ASCII letters.
// Returns NO_ERROR, ERROR_INVALID_NAME or ERROR_FILENAME_EXCED_RANGE.
APIRET posixObjectName(const char* name, NameSpace space, std::string* posixName);

}  // namespace pmx::dos
