// What the pieces of the control-program services share: error translation and the registry of
// memory objects that the sub-allocator checks its heaps against.
#pragma once

#include <cstddef>

#include "pm/dos.h"

namespace pmx::dos {

// The return code for a failed system call; `fallback` for errno values without a closer match.
APIRET errorFromErrno(int err, APIRET fallback);

// ---- Memory objects (memory.cpp, shared_mem.cpp) --------------------------------------------

// True when [p, p + bytes) lies inside one memory object that DosAllocMem or DosAllocSharedMem /
// DosGetNamedSharedMem gave this process.
bool isPrivateMemory(const void* p, size_t bytes);
bool isSharedMemory(const void* p, size_t bytes);

// Frees a shared memory object by its base address; false when `p` is not one.
bool freeSharedMemory(void* p, APIRET* rc);

// Forgets every sub-allocation heap inside [p, p + bytes); called when a memory object goes.
void forgetHeapsWithin(const void* p, size_t bytes);

}  // namespace pmx::dos
