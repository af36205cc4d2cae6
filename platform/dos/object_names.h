// Names of named semaphores and shared memory, and the files that stand for them.
#pragma once

#include <string>

#include "pm/dos.h"

namespace pmx::dos {

enum class NameSpace { Semaphore, SharedMemory };

// Longest name accepted, in bytes, prefix included: what always fits a file name of the system.
// Names with many characters that need escaping ('.', '%', bytes outside ASCII) can be refused
// sooner.
inline constexpr size_t kMaxObjectName = 200;

// The last level of the objects' directory for the display in use (display_name.h). X11:
// "display" and $DISPLAY without its screen number ("host:0.1" and "host:0" are one display; so
// are "unix:0" and ":0"), or "no-display". Wayland: "wayland-" and $WAYLAND_DISPLAY, the name of
// a socket in the runtime directory or an absolute path (a path in $XDG_RUNTIME_DIR counts as its
// bare name, as the compositor's clients find it either way), or "no-wayland-display". Bytes
// other than letters, digits, '_' and '-' are escaped as %XX; a Wayland name too long for a file
// name keeps its start and ends with a hash of the whole.
std::string displayOfObjects();

// The directory that holds this user's named objects on this display (displayOfObjects()):
// "<program>/<display>" in $XDG_RUNTIME_DIR, or without a usable runtime directory
// "/dev/shm/<program>-<uid>/<display>". Every level must be a directory of this
// user that no other user can enter, and not a link; with `create` the missing levels are made
// (mode 0700). A level that is not safe is refused (ERROR_ACCESS_DENIED) and said on stderr.
APIRET objectDirectory(bool create, std::string* dir);

// Checks a name ("\SEM32\..." or "\SHAREMEM\...", letters in any case) and gives the path of
// the file that stands for it in objectDirectory(), the same for every spelling that differs only
// in the case of ASCII letters. Returns NO_ERROR, ERROR_INVALID_NAME, ERROR_FILENAME_EXCED_RANGE,
// or what objectDirectory() returned.
APIRET posixObjectName(const char* name, NameSpace space, bool create, std::string* posixName);

// Says on stderr why a named object could not be created (nothing for a bad name or parameter,
// which the return code alone answers).
void reportNotCreated(const char* name, APIRET rc);

}  // namespace pmx::dos
