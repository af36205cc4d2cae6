// The system asking the program to end: SIGTERM, SIGHUP and SIGINT, and a display that is gone.
//
// Both reach the program as a user's close does: WM_CLOSE to each of its shown frames that the
// switch list names (its main windows), so the program ends its usual way and writes what it
// keeps. A frame that was never shown has no place worth keeping: with none shown, WM_QUIT ends
// the loop instead.
//
// The signal handler does no work: it counts the signal and writes one byte to a pipe, which a
// driver's wait watches (shutdownWakeFd), so the wait returns at once; the core then acts from
// its own loop (takeShutdownRequest). A second signal ends the process at once, by that signal.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include "core/core_state.h"
#include "dos/program_name.h"

namespace pmx::core {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

int gWakePipe[2] = {-1, -1};  // made once, kept for the life of the process
volatile sig_atomic_t gSignalsSeen = 0;
volatile sig_atomic_t gRequestPending = 0;
volatile sig_atomic_t gLastSignal = 0;
bool gInstalled = false;
struct sigaction gPrevious[sizeof kSignals / sizeof kSignals[0]];

void onSignal(int sig) {
  if (gSignalsSeen > 0) {
    // Asked twice: no more waiting for the program to close its windows.
    signal(sig, SIG_DFL);
    raise(sig);
    return;
  }
  gSignalsSeen = 1;
  gLastSignal = sig;
  gRequestPending = 1;
  const int savedErrno = errno;
  const char byte = 1;
  if (gWakePipe[1] >= 0) (void)!write(gWakePipe[1], &byte, 1);
  errno = savedErrno;
}

bool makeWakePipe() {
  if (gWakePipe[0] >= 0) return true;
  if (pipe2(gWakePipe, O_CLOEXEC | O_NONBLOCK) == 0) return true;
  gWakePipe[0] = gWakePipe[1] = -1;
  return false;
}

const char* signalName(int sig) {
  switch (sig) {
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    case SIGINT: return "SIGINT";
    default: return "a signal";
  }
}

}  // namespace

void drainWakePipe() {
  char buffer[64];
  if (gWakePipe[0] < 0) return;
  while (read(gWakePipe[0], buffer, sizeof buffer) > 0) {
  }
}

// The pipe is made at WinInitialize, before any thread can ask for a wake-up.
void wakeLoop() {
  const char byte = 1;
  if (gWakePipe[1] >= 0) (void)!write(gWakePipe[1], &byte, 1);
}

void installShutdownSignals() {
  if (gInstalled) return;
  makeWakePipe();
  drainWakePipe();
  gSignalsSeen = 0;
  gRequestPending = 0;
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i)
    sigaction(kSignals[i], &action, &gPrevious[i]);
  gInstalled = true;
}

void removeShutdownSignals() {
  if (!gInstalled) return;
  for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i)
    sigaction(kSignals[i], &gPrevious[i], nullptr);
  gInstalled = false;
  gSignalsSeen = 0;
  gRequestPending = 0;
  drainWakePipe();
}

void closeProgramFrames() {
  Core& c = state();
  bool posted = false;
  for (HWND h : c.topLevels) {
    Window* w = window(h);
    if (!w || !w->isFrame || w->isDialog || !w->info.inSwitchList || !(w->style & WS_VISIBLE)) continue;
    post(h, WM_CLOSE, MPVOID, MPVOID);
    posted = true;
  }
  if (!posted) post(NULLHANDLE, WM_QUIT, MPVOID, MPVOID);
}

bool takeShutdownRequest() {
  if (!gRequestPending) return false;
  gRequestPending = 0;
  drainWakePipe();
  std::fprintf(stderr, "%s: %s received; closing\n", pmx::programName().c_str(), signalName(gLastSignal));
  closeProgramFrames();
  return true;
}

}  // namespace pmx::core

namespace pmx {

int shutdownWakeFd() { return core::gWakePipe[0]; }

bool shutdownRequested() { return core::gRequestPending != 0; }

bool wakePending() { return shutdownRequested() || core::eventPostsPending(); }

}  // namespace pmx
