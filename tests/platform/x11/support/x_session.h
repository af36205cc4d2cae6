// A private X display for tests: Xvfb on a free display number, optionally with openbox,
// torn down with the object. Children die with the test process.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "processes.h"

namespace xtest {

// The X server of a session. Xvfb's screen keeps the size it started with (its RandR accepts a
// new size and changes nothing); Xvnc's can be resized through RandR (`xrandr -s`), as a
// monitor plugged in or a resolution changed does on a real desktop.
enum class XServer { Xvfb, Xvnc };

// Empty when the server (and openbox, if wanted) can be run here; else which one is missing.
std::string missingTools(bool windowManager, XServer server = XServer::Xvfb);

class XSession {
 public:
  XSession() = default;
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  // Starts the server (a 1024 x 768 screen) and, if asked, openbox, and waits (bounded) until
  // the window manager has announced itself. Sets $DISPLAY. Returns an empty string or what went
  // wrong.
  std::string start(bool windowManager = true, XServer server = XServer::Xvfb);
  void stop();

  const std::string& displayName() const { return display_; }
  pid_t windowManagerPid() const { return wm_; }
  pid_t serverPid() const { return xvfb_; }

 private:
  pid_t xvfb_ = -1;
  pid_t wm_ = -1;
  std::string display_;
};

// Child processes and bounded waits (processes.h).
using testproc::monotonicMs;
using testproc::onPath;
using testproc::spawn;
using testproc::terminate;
using testproc::waitExit;

// A watchdog: ends the process loudly when a test hangs longer than `seconds`.
void armWatchdog(int seconds);

// Saves the whole screen of $DISPLAY as a PNG; false if it could not.
bool screenshot(const std::string& path);

}  // namespace xtest
