// A private X display for tests: Xvfb on a free display number, optionally with a window manager
// (openbox unless another is named), torn down with the object. Children die with the test process.
#pragma once

#include <sys/types.h>

#include <xcb/xcb.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "processes.h"

namespace xtest {

// The X server of a session. Xvfb's screen keeps the size it started with (its RandR accepts a
// new size and changes nothing); Xvnc's can be resized through RandR (`xrandr -s`), as a
// monitor plugged in or a resolution changed does on a real desktop.
enum class XServer { Xvfb, Xvnc };

// The window manager most tests run under, and its command line.
inline const std::vector<std::string> kOpenbox = {"openbox", "--sm-disable"};

// Empty when the server (and the window manager, if wanted) can be run here; else which one is
// missing.
std::string missingTools(bool windowManager, XServer server = XServer::Xvfb,
                         const std::vector<std::string>& manager = kOpenbox);

class XSession {
 public:
  XSession() = default;
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  // Starts the server (a 1024 x 768 screen) and, if asked, the window manager `manager` (a
  // command line), and waits (bounded) until it has announced itself and manages windows. Sets
  // $DISPLAY. Returns an empty string or what went wrong.
  std::string start(bool windowManager = true, XServer server = XServer::Xvfb,
                    const std::vector<std::string>& manager = kOpenbox);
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

// Looks at `condition` until it holds, sleeping on the connection in between: each batch of
// events wakes it, and with `intervalMs` at least that often. False when `deadline` (monotonicMs)
// passes first or the connection fails.
bool waitOnConnection(xcb_connection_t* c, int64_t deadline, const std::function<bool()>& condition,
                      int intervalMs = 0);

// A watchdog: ends the process loudly when a test hangs longer than `seconds`.
void armWatchdog(int seconds);

// Saves the whole screen of $DISPLAY as a PNG; false if it could not.
bool screenshot(const std::string& path);

}  // namespace xtest
