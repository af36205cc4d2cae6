// The temporary files that an open replacing a file writes beside it (files.cpp).
#pragma once

namespace pmx {

// Removes the temporary files beside `path` that were being written in place of it by a
// process that is gone (killed, or crashed, before its DosClose): files of this user that no
// live writer holds. A write still in progress, in this process or another, is left alone.
// Returns how many were removed.
int removeAbandonedTemporaries(const char* path);

}  // namespace pmx
