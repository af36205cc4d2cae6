// Child processes of the tests: started (as another user when asked), waited for with a bound,
// ended; and the monotonic clock the bounded waits count on. Shared by the X11 and Wayland
// sessions of the tests.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testproc {

int64_t monotonicMs();

// True when `program` is an executable file in one of $PATH's directories.
bool onPath(const char* program);

// Copies a file to a new path with the given mode (for programs another user must run, from a
// build tree only root can enter); false if it could not.
bool copyFile(const std::string& from, const std::string& to, mode_t mode);

// Runs a child process and returns its pid. It dies with the test process. Its stdin, stdout
// and stderr are the given descriptors when not -1; `runAs` runs it as another user, with that
// user's group and no others (root only); `workingDir` is where it starts.
pid_t spawn(const std::string& program, const std::vector<std::string>& args, int stdinFd = -1, int stdoutFd = -1,
            uid_t runAs = uid_t(-1), const char* workingDir = nullptr, int stderrFd = -1);
// Ends a child: SIGTERM, a bounded wait, then SIGKILL. Returns its wait status, or -1.
int terminate(pid_t pid, int graceMs = 3000);
// Waits at most `timeoutMs` for a child to end; its wait status, or -1 if it is still running.
int waitExit(pid_t pid, int timeoutMs);

}  // namespace testproc
