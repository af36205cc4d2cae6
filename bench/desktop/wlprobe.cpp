// porlen-wlprobe: what the desktop benchmark needs to see on a wlroots compositor, read through
// the foreign-toplevel list that every client of the compositor is given.
//
//   porlen-wlprobe now
//       Prints CLOCK_MONOTONIC in nanoseconds (the clock of Porlen's PORLEN_TRACE_TITLES lines).
//   porlen-wlprobe wait-toplevels N [--timeout MS]
//       Waits until the compositor lists at least N windows.
//   porlen-wlprobe time-map PREFIX [--timeout MS] -- PROGRAM [ARGS...]
//       Starts PROGRAM and prints the milliseconds from just before the fork to the moment the
//       compositor lists a window whose title starts with PREFIX (it lists a window once it is
//       mapped); then asks that window to close and waits for PROGRAM.
//   porlen-wlprobe time-activated PREFIX [--timeout MS] -- PROGRAM [ARGS...]
//       The window whose title starts with PREFIX must not be the active one. Starts PROGRAM
//       (a tool moving the pointer into a corner, say) and prints the milliseconds from just
//       before the fork until the compositor makes that window the active one; then waits for
//       PROGRAM. The time includes PROGRAM's own start.
// PROGRAM's standard output goes to standard error. Exit status: 0 done, 1 timed out or the program ended first, 2 bad
// arguments or no compositor.
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "wlr_protocols.h"

namespace {

struct Toplevel {
  zwlr_foreign_toplevel_handle_v1* handle = nullptr;
  std::string title, pendingTitle;
  bool activated = false, pendingActivated = false, done = false, closed = false;
};

wl_display* display;
zwlr_foreign_toplevel_manager_v1* manager;
std::vector<Toplevel*> toplevels;

int64_t monotonicNs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

void onTitle(void* data, zwlr_foreign_toplevel_handle_v1*, const char* title) {
  static_cast<Toplevel*>(data)->pendingTitle = title;
}
void onAppId(void*, zwlr_foreign_toplevel_handle_v1*, const char*) {}
void onOutput(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
void onState(void* data, zwlr_foreign_toplevel_handle_v1*, wl_array* state) {
  Toplevel* t = static_cast<Toplevel*>(data);
  t->pendingActivated = false;
  const uint32_t* values = static_cast<const uint32_t*>(state->data);
  for (size_t i = 0; i < state->size / sizeof(uint32_t); i++)
    if (values[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED) t->pendingActivated = true;
}
void onDone(void* data, zwlr_foreign_toplevel_handle_v1*) {
  Toplevel* t = static_cast<Toplevel*>(data);
  t->title = t->pendingTitle;
  t->activated = t->pendingActivated;
  t->done = true;
}
void onClosed(void* data, zwlr_foreign_toplevel_handle_v1*) { static_cast<Toplevel*>(data)->closed = true; }
void onParent(void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {}
const zwlr_foreign_toplevel_handle_v1_listener handleListener = {onTitle, onAppId, onOutput, onOutput,
                                                                 onState, onDone,  onClosed, onParent};

void onToplevel(void*, zwlr_foreign_toplevel_manager_v1*, zwlr_foreign_toplevel_handle_v1* handle) {
  Toplevel* t = new Toplevel;
  t->handle = handle;
  wlr::addListener(handle, &handleListener, t);
  toplevels.push_back(t);
}
void onFinished(void*, zwlr_foreign_toplevel_manager_v1*) {}
const zwlr_foreign_toplevel_manager_v1_listener managerListener = {onToplevel, onFinished};

void onGlobal(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
  if (strcmp(interface, zwlr_foreign_toplevel_manager_v1_interface.name) == 0 && !manager) {
    manager = static_cast<zwlr_foreign_toplevel_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_foreign_toplevel_manager_v1_interface, version < 3 ? version : 3));
    wlr::addListener(manager, &managerListener, nullptr);
  }
}
void onGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener registryListener = {onGlobal, onGlobalRemove};

Toplevel* findTitled(const std::string& prefix) {
  for (Toplevel* t : toplevels)
    if (t->done && !t->closed && t->title.compare(0, prefix.size(), prefix) == 0) return t;
  return nullptr;
}

size_t listed() {
  size_t n = 0;
  for (const Toplevel* t : toplevels) n += t->done && !t->closed;
  return n;
}

// Reads the compositor's events until `done` holds or the deadline passes (or the child ends).
template <typename Done> bool readUntil(Done done, int64_t deadlineNs, pid_t child = -1) {
  while (!done()) {
    const int64_t left = (deadlineNs - monotonicNs()) / 1000000;
    if (left <= 0) return false;
    if (child > 0 && waitpid(child, nullptr, WNOHANG) == child) return done();
    wl_display_flush(display);
    pollfd p = {wl_display_get_fd(display), POLLIN, 0};
    // A child that ends is seen within 50 ms.
    if (poll(&p, 1, int(left < 50 ? left : 50)) > 0 && wl_display_dispatch(display) < 0) return false;
    wl_display_dispatch_pending(display);
  }
  return true;
}

pid_t startProgram(char** argv) {
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    dup2(2, 1);  // the probe's standard output holds only its figure
    execvp(argv[0], argv);
    _exit(127);
  }
  return pid;
}

int usage() {
  fprintf(stderr,
          "usage: porlen-wlprobe now\n"
          "       porlen-wlprobe wait-toplevels N [--timeout MS]\n"
          "       porlen-wlprobe time-map PREFIX [--timeout MS] -- PROGRAM [ARGS...]\n"
          "       porlen-wlprobe time-activated PREFIX [--timeout MS] -- PROGRAM [ARGS...]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string command = argv[1];
  if (command == "now") {
    printf("%lld\n", (long long)monotonicNs());
    return 0;
  }
  if (argc < 3) return usage();
  const std::string target = argv[2];
  int timeoutMs = 30000, programAt = -1;
  for (int i = 3; i < argc; i++) {
    if (strcmp(argv[i], "--timeout") == 0 && i + 1 < argc)
      timeoutMs = atoi(argv[++i]);
    else if (strcmp(argv[i], "--") == 0 && i + 1 < argc) {
      programAt = i + 1;
      break;
    } else
      return usage();
  }
  display = wl_display_connect(nullptr);
  if (!display) {
    fprintf(stderr, "porlen-wlprobe: cannot connect to the Wayland display\n");
    return 2;
  }
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &registryListener, nullptr);
  wl_display_roundtrip(display);
  if (!manager) {
    fprintf(stderr, "porlen-wlprobe: the compositor lists no windows to clients\n");
    return 2;
  }
  wl_display_roundtrip(display);
  const int64_t deadline = monotonicNs() + int64_t(timeoutMs) * 1000000;

  if (command == "wait-toplevels") {
    const size_t wanted = size_t(atol(target.c_str()));
    return readUntil([&] { return listed() >= wanted; }, deadline) ? 0 : 1;
  }
  if (programAt < 0) return usage();
  if (command == "time-map") {
    const int64_t start = monotonicNs();
    const pid_t child = startProgram(argv + programAt);
    Toplevel* found = nullptr;
    const bool seen = readUntil([&] { return (found = findTitled(target)) != nullptr; }, deadline, child);
    const int64_t end = monotonicNs();
    if (seen) {
      printf("%.1f\n", double(end - start) / 1e6);
      fflush(stdout);
      wlr::close(found->handle);
      wl_display_flush(display);
    }
    int status = 0;
    if (!readUntil([&] { return waitpid(child, &status, WNOHANG) == child; }, monotonicNs() + 10000000000LL)) {
      kill(child, SIGTERM);
      waitpid(child, &status, 0);
    }
    return seen ? 0 : 1;
  }
  if (command == "time-activated") {
    Toplevel* window = findTitled(target);
    if (!window || window->activated) {
      fprintf(stderr, "porlen-wlprobe: no window titled %s that is not the active one\n", target.c_str());
      return 1;
    }
    const int64_t start = monotonicNs();
    const pid_t child = startProgram(argv + programAt);
    const bool seen = readUntil([&] { return window->activated; }, deadline);
    const int64_t end = monotonicNs();
    if (seen) printf("%.1f\n", double(end - start) / 1e6);
    waitpid(child, nullptr, 0);
    return seen ? 0 : 1;
  }
  return usage();
}
