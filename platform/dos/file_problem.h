// Why the last DosOpen of this thread failed, in words, where the return code alone does not say
// it: ERROR_ACCESS_DENIED covers a directory under the name as well as a file the user may not
// write, and ERROR_FILE_NOT_FOUND a dangling link as well as a missing file.
#pragma once

namespace pmx {

// "not a regular file", "a dangling symbolic link", "a symbolic link that another user owns",
// or null when the last DosOpen of this thread succeeded or failed for a reason its return code
// says.
const char* lastFileProblem();

}  // namespace pmx
