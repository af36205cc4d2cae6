// The system asking the program to end: SIGTERM, SIGHUP and SIGINT, and a display that is gone.
//
// Both reach the program as a user's close does: WM_CLOSE to each of its shown frames that the
// switch list names (its main windows), so the program ends its usual way and writes what it
// keeps. A frame that was never shown has no place worth keeping: with none shown, WM_QUIT ends
// the loop instead.
//
// The signal handler does no work: it notes the signal and writes one byte to a pipe, which a
// driver's wait watches (shutdownWakeFd), so the wait returns at once; the core then acts from
// its own loop (takeShutdownRequest). A later signal within the grace (about two seconds from the
// first) is taken by the close that the first one started: a terminal's hang-up followed at once
// by the session's end still lets the program write its settings. A later signal after the grace
// ends the process at once, by that signal (a close that hangs) — but never inside a stretch the
// program marked as one that must complete (DosEnterMustComplete, around the writing of a file):
// it then ends the process as that stretch is left.
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>

#include "core/core_state.h"
#include "dos/program_name.h"
#include "pm/dos.h"

namespace pmx::core {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};
constexpr int64_t kDefaultGraceNs = 2000000000;

int gWakePipe[2] = {-1, -1};  // made once, kept for the life of the process
volatile sig_atomic_t gRequestPending = 0;
volatile sig_atomic_t gLastSignal = 0;
// Lock-free atomics, so that the handler may use them.
std::atomic<int64_t> gFirstSignalAt{0};  // monotonic ns of the first signal; 0 before it
std::atomic<int64_t> gGraceNs{kDefaultGraceNs};
std::atomic<int> gMustComplete{0};  // nesting of DosEnterMustComplete
std::atomic<int> gDeferredEnd{0};   // a signal that ends the process when the stretch is left
static_assert(std::atomic<int64_t>::is_always_lock_free && std::atomic<int>::is_always_lock_free);
bool gInstalled = false;
struct sigaction gPrevious[sizeof kSignals / sizeof kSignals[0]];

int64_t monotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);  // async-signal-safe
  return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Ends the process by `sig` with the signal's own default action, or, inside a stretch that must
// complete, as soon as it is left.
void endBySignal(int sig) {
  gDeferredEnd.store(sig);
  if (gMustComplete.load() > 0) return;  // DosExitMustComplete ends it
  signal(sig, SIG_DFL);
  raise(sig);  // delivered when the handler returns (the signal is blocked inside it)
}

void onSignal(int sig) {
  const int savedErrno = errno;
  const int64_t now = monotonicNs();
  int64_t first = 0;
  if (gFirstSignalAt.compare_exchange_strong(first, now)) {
    gLastSignal = sig;
    gRequestPending = 1;
    const char byte = 1;
    if (gWakePipe[1] >= 0) (void)!write(gWakePipe[1], &byte, 1);
  } else if (now - first >= gGraceNs.load()) {
    // Asked again after the close had its time: no more waiting for it.
    endBySignal(sig);
  }
  // Within the grace the close that the first signal started takes this one too.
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
  gFirstSignalAt = 0;
  gDeferredEnd = 0;
  gRequestPending = 0;
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i) sigaction(kSignals[i], &action, &gPrevious[i]);
  gInstalled = true;
}

void removeShutdownSignals() {
  if (!gInstalled) return;
  for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i) sigaction(kSignals[i], &gPrevious[i], nullptr);
  gInstalled = false;
  gFirstSignalAt = 0;
  gDeferredEnd = 0;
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

void setShutdownGraceMs(int64_t ms) { core::gGraceNs = ms * 1000000; }

bool shutdownRequested() { return core::gRequestPending != 0; }

bool wakePending() { return shutdownRequested() || core::eventPostsPending(); }

}  // namespace pmx

// A stretch that a signal must not cut: the writing of a file. Nests; `*pulNesting` gets the
// nesting after the call.
extern "C" APIRET APIENTRY DosEnterMustComplete(PULONG pulNesting) {
  const int depth = pmx::core::gMustComplete.fetch_add(1) + 1;
  if (pulNesting) *pulNesting = ULONG(depth);
  return NO_ERROR;
}

extern "C" APIRET APIENTRY DosExitMustComplete(PULONG pulNesting) {
  int depth = pmx::core::gMustComplete.load();
  do {
    if (depth <= 0) return ERROR_ALREADY_RESET;
  } while (!pmx::core::gMustComplete.compare_exchange_weak(depth, depth - 1));
  if (pulNesting) *pulNesting = ULONG(depth - 1);
  // A signal that came meanwhile to end the process ends it now.
  const int sig = pmx::core::gDeferredEnd.load();
  if (depth == 1 && sig != 0) {
    signal(sig, SIG_DFL);
    raise(sig);
  }
  return NO_ERROR;
}
