// Mappings of object files that another process of the user may cut short.
//
// A named object is a file that every process of the user can open, and a file that shrinks
// under a mapping turns the next access to the missing pages into SIGBUS, wherever the access
// happens (a hook procedure reading the block, the program writing it, a futex word). Each
// mapping of a named object is registered here, and a SIGBUS handler that this file installs
// mends a fault inside one: it gives the file its length back (the lost pages read as zeros, and
// every process's mapping works again), or, when the file cannot grow, puts private zero pages
// in place of the mapping. Either way the access that faulted goes on, the process with it, and
// stderr says once which object was cut short. Faults anywhere else go to the handler that was
// installed before, or end the process as they would have.
#pragma once

#include <cstddef>
#include <string>

namespace pmx::dos {

// Registers [start, start + bytes), a shared mapping of `fd` from offset 0, whose file must be
// `bytes` long; `what` names the object in the message. Returns the slot, or -1 when every
// slot is taken.
int guardMapping(void* start, size_t bytes, int fd, const std::string& what);
// Records that the mapping from `start` on is read-only from now on (for the zero pages).
void setGuardedReadOnly(int slot, bool readOnly);
// Forgets a slot; called before the mapping goes.
void unguardMapping(int slot);

}  // namespace pmx::dos
