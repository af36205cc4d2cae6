// A private headless sway for tests, torn down with the object. sway refuses to run as root, so
// a test run by root starts it (and the clients it names) as the unprivileged user
// `porlen-wltest`, which the project's test command creates; run by anyone else, as themselves.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "processes.h"

namespace wltest {

inline constexpr const char* kTestUser = "porlen-wltest";

// Empty when a headless sway can be run here; else what is missing.
std::string missingTools();

class SwaySession {
 public:
  SwaySession() = default;
  ~SwaySession();
  SwaySession(const SwaySession&) = delete;
  SwaySession& operator=(const SwaySession&) = delete;

  // Starts sway on a 1024 x 768 headless output and waits (bounded) until it accepts clients
  // and answers on its IPC socket. Sets $WAYLAND_DISPLAY (an absolute path) and $SWAYSOCK for
  // this process. `extraConfig` (lines) is appended to the session's configuration. Returns an
  // empty string or what went wrong.
  std::string start(const std::string& extraConfig = "");
  void stop();

  // Runs a client of the session (as the session's user) with its stdin and stdout on the
  // given descriptors (-1: inherited). The child dies with the test process. Run by root, a
  // program given by its path is first copied, with the shared objects beside it, into the
  // session's directory: the build tree may sit where only root can enter (a private clone).
  pid_t spawnClient(const std::string& program, const std::vector<std::string>& args, int stdinFd = -1,
                    int stdoutFd = -1, const char* workingDir = nullptr, int stderrFd = -1) const;
  // A directory of the session's user (made and removed with the session).
  std::string makeUserDir(const std::string& name) const;
  // swaymsg's answer to `-t <type>`, e.g. "get_tree"; empty when it fails.
  std::string swaymsg(const std::string& type, const std::string& command = "") const;
  // The compositor's output as grim takes it (screencopy): an image file's bytes in `format`
  // ("png" or "ppm"), of the whole output or of the box "X,Y WxH"; empty when it fails.
  std::string screenshot(const std::string& format, const std::string& box = "") const;

  const std::string& socketPath() const { return socket_; }
  pid_t compositorPid() const { return sway_; }

  // The path under which the session's user runs `program` (its copy, when run by root).
  std::string runnable(const std::string& program) const;

 private:
  pid_t sway_ = -1;
  uid_t uid_ = uid_t(-1);
  gid_t gid_ = gid_t(-1);
  std::string runtimeDir_, socket_, ipcSocket_, configPath_;
};

// Child processes and bounded waits (processes.h).
using testproc::monotonicMs;
using testproc::terminate;
using testproc::waitExit;

}  // namespace wltest
