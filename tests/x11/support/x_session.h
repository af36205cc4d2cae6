// A private X display for tests: Xvfb on a free display number, optionally with openbox,
// torn down with the object. Children die with the test process.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace xtest {

// Empty when Xvfb (and openbox, if wanted) can be run here; else which one is missing.
std::string missingTools(bool windowManager);

class XSession {
 public:
  XSession() = default;
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  // Starts Xvfb (1024 x 768) and, if asked, openbox, and waits (bounded) until the window
  // manager has announced itself. Sets $DISPLAY. Returns an empty string or what went wrong.
  std::string start(bool windowManager = true);
  void stop();

  const std::string& displayName() const { return display_; }
  pid_t windowManagerPid() const { return wm_; }
  pid_t serverPid() const { return xvfb_; }

 private:
  pid_t xvfb_ = -1;
  pid_t wm_ = -1;
  std::string display_;
};

// Runs a child process and returns its pid. Its stdin and stdout are the given descriptors when
// not -1; `runAs` runs it as another user (root only); `workingDir` is where it starts.
pid_t spawn(const std::string& program, const std::vector<std::string>& args, int stdinFd = -1,
            int stdoutFd = -1, uid_t runAs = uid_t(-1), const char* workingDir = nullptr);
// Ends a child: SIGTERM, a bounded wait, then SIGKILL. Returns its wait status, or -1.
int terminate(pid_t pid, int graceMs = 3000);
// Waits at most `timeoutMs` for a child to end; its wait status, or -1 if it is still running.
int waitExit(pid_t pid, int timeoutMs);

// A watchdog: ends the process loudly when a test hangs longer than `seconds`.
void armWatchdog(int seconds);

int64_t monotonicMs();

// Saves the whole screen of $DISPLAY as a PNG; false if it could not.
bool screenshot(const std::string& path);

}  // namespace xtest
