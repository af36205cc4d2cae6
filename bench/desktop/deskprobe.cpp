// porlen-deskprobe: waits for things on an X display and times how long a program takes to map
// its window, for the desktop benchmark scripts beside it.
//
//   porlen-deskprobe wm-ready [TIMEOUT_MS]
//       Returns once the window manager manages new windows (a probe window is listed in
//       _NET_CLIENT_LIST), so that windows mapped afterwards get frames.
//   porlen-deskprobe wait-clients N [TIMEOUT_MS]
//       Returns once _NET_CLIENT_LIST lists at least N windows.
//   porlen-deskprobe wait-map MATCH [TIMEOUT_MS]
//       Returns once a window that MATCH names is mapped (one already mapped counts), and prints
//       its id.
//   porlen-deskprobe time-map MATCH [--cwd DIR] [--timeout MS] [--painted] -- PROGRAM [ARGS...]
//       Starts PROGRAM, prints the milliseconds from just before the fork to the moment its
//       window is mapped on the root (the window manager's frame, or the window itself when it is
//       override-redirect), then ends PROGRAM (WM_DELETE_WINDOW if its window takes it, then
//       SIGTERM, then SIGKILL, 5 s apart) and waits for it. With --painted it prints a second
//       figure, from the fork to the moment the window shows a list: below the band of column
//       titles at its left edge, at least one band of text (read with GetImage every
//       millisecond after the map).
//       PROGRAM's standard output goes to standard error, so standard output holds only the time.
//   porlen-deskprobe time-shown WINDOW [--timeout MS] -- PROGRAM [ARGS...]
//       Starts PROGRAM (xdotool pressing a chord, or moving the pointer) and prints the
//       milliseconds from just before the fork to the moment the client WINDOW (an id, decimal
//       or 0x hexadecimal) is in the ICCCM normal state again, read from the PropertyNotify of its
//       WM_STATE; then waits for PROGRAM. The time includes PROGRAM's own start (a few ms with
//       xdotool; time `xdotool key` alone to know it).
//   porlen-deskprobe append-clients N
//       Appends N ids of no window (0x7f000000 up) to the root's _NET_CLIENT_LIST, as another
//       client may; the window manager writes the list anew at its next change.
//
// MATCH is --name PREFIX (WM_NAME or _NET_WM_NAME starts with PREFIX) or --class NAME (either
// string of WM_CLASS equals NAME). The window that is mapped on the root may be a frame: the
// match is looked for in it and in its descendants. Exit status: 0 done, 1 timed out or the
// program ended first, 2 bad arguments or no display.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "x_display.h"

namespace {

xcb_connection_t* c;
xcb_window_t root;

using probe::nowMs;

xcb_atom_t atom(const char* name) { return probe::internAtom(c, name); }

std::string readString(xcb_window_t w, xcb_atom_t property) { return probe::readString(c, w, property); }

std::vector<xcb_window_t> readWindows(xcb_window_t w, xcb_atom_t property) {
  return probe::readWindows(c, w, property);
}

struct Match {
  std::string namePrefix;  // non-empty: match WM_NAME / _NET_WM_NAME by prefix
  std::string className;   // non-empty: match either WM_CLASS string exactly
};

bool matchesItself(xcb_window_t w, const Match& m) {
  if (!m.namePrefix.empty()) {
    static const xcb_atom_t netName = atom("_NET_WM_NAME");
    for (xcb_atom_t property : {netName, xcb_atom_t(XCB_ATOM_WM_NAME)})
      if (readString(w, property).rfind(m.namePrefix, 0) == 0) return true;
    return false;
  }
  return probe::classNames(readString(w, XCB_ATOM_WM_CLASS), m.className);
}

// The window or one of its descendants (a frame holds the client a few levels down) that `m`
// names, or XCB_WINDOW_NONE.
xcb_window_t findInTree(xcb_window_t w, const Match& m, int depth = 0) {
  if (matchesItself(w, m)) return w;
  if (depth >= 4) return XCB_WINDOW_NONE;
  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
  if (!tree) return XCB_WINDOW_NONE;
  xcb_window_t found = XCB_WINDOW_NONE;
  const xcb_window_t* children = xcb_query_tree_children(tree);
  for (int i = 0; i < xcb_query_tree_children_length(tree) && found == XCB_WINDOW_NONE; ++i)
    found = findInTree(children[i], m, depth + 1);
  free(tree);
  return found;
}

bool isViewable(xcb_window_t w) {
  xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
  const bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
  free(a);
  return viewable;
}

void selectOnRoot(uint32_t mask) {
  xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
  probe::roundTrip(c);  // in force from here on
}

xcb_generic_event_t* nextEvent(double deadlineMs) { return probe::nextEvent(c, deadlineMs); }

// The window that `m` names which a MapNotify on the root shows, or XCB_WINDOW_NONE.
xcb_window_t matchingMap(const xcb_generic_event_t* e, const Match& m) {
  if ((e->response_type & 0x7f) != XCB_MAP_NOTIFY) return XCB_WINDOW_NONE;
  const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(e);
  return map->event == root ? findInTree(map->window, m) : xcb_window_t(XCB_WINDOW_NONE);
}

int waitMap(const Match& m, int timeoutMs) {
  const double deadline = nowMs() + timeoutMs;
  selectOnRoot(XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
  xcb_window_t found = XCB_WINDOW_NONE;
  if (tree) {
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && found == XCB_WINDOW_NONE; ++i)
      if (isViewable(children[i])) found = findInTree(children[i], m);
    free(tree);
  }
  while (found == XCB_WINDOW_NONE) {
    xcb_generic_event_t* e = nextEvent(deadline);
    if (!e) return 1;
    found = matchingMap(e, m);
    free(e);
  }
  std::printf("0x%x\n", found);
  return 0;
}

int waitClients(size_t count, int timeoutMs) {
  const double deadline = nowMs() + timeoutMs;
  const xcb_atom_t clientList = atom("_NET_CLIENT_LIST");
  selectOnRoot(XCB_EVENT_MASK_PROPERTY_CHANGE);
  while (readWindows(root, clientList).size() < count) {
    xcb_generic_event_t* e = nextEvent(deadline);
    if (!e) return 1;
    free(e);
  }
  return 0;
}

// openbox announces itself before it handles requests, and a window mapped in between is never
// managed: so a probe window is mapped until the manager lists it, a fresh one each half second.
int wmReady(int timeoutMs) {
  const double deadline = nowMs() + timeoutMs;
  const xcb_atom_t clientList = atom("_NET_CLIENT_LIST");
  selectOnRoot(XCB_EVENT_MASK_PROPERTY_CHANGE);
  auto listed = [&](xcb_window_t w) {
    for (xcb_window_t id : readWindows(root, clientList))
      if (id == w) return true;
    return false;
  };
  while (nowMs() < deadline) {
    const xcb_window_t probe = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, root, 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_map_window(c, probe);
    xcb_flush(c);
    const double attemptEnd = std::min(deadline, nowMs() + 500);
    bool managed = false;
    while (!(managed = listed(probe))) {
      xcb_generic_event_t* e = nextEvent(attemptEnd);
      if (!e) break;
      free(e);
    }
    xcb_destroy_window(c, probe);
    xcb_flush(c);
    if (managed) {
      while (listed(probe)) {  // gone from the list again before anything is measured
        xcb_generic_event_t* e = nextEvent(deadline);
        if (!e) return 1;
        free(e);
      }
      return 0;
    }
  }
  return 1;
}

bool exitedWithin(pid_t pid, int ms) {
  for (int waited = 0; waited < ms; waited += 5) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return true;
    usleep(5000);
  }
  return false;
}

// Whether the window takes WM_DELETE_WINDOW, the polite way to close it.
bool takesDeleteWindow(xcb_window_t w, xcb_atom_t protocols, xcb_atom_t deleteWindow) {
  xcb_get_property_reply_t* r =
      xcb_get_property_reply(c, xcb_get_property(c, 0, w, protocols, XCB_ATOM_ATOM, 0, 64), nullptr);
  bool found = false;
  if (r && r->format == 32) {
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(r));
    for (int i = 0; i < xcb_get_property_value_length(r) / 4; ++i) found |= atoms[i] == deleteWindow;
  }
  free(r);
  return found;
}

// Ends the program the way a user would: WM_DELETE_WINDOW when its window takes it (so that it
// cleans up after itself), then SIGTERM, then SIGKILL, each after a grace period.
void endChild(pid_t pid, xcb_window_t window) {
  const xcb_atom_t protocols = atom("WM_PROTOCOLS"), deleteWindow = atom("WM_DELETE_WINDOW");
  if (window != XCB_WINDOW_NONE && takesDeleteWindow(window, protocols, deleteWindow)) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = protocols;
    message.data.data32[0] = deleteWindow;
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    // A round trip, so that the request has reached the window before the probe exits: the X
    // server may drop what a client sent just before it hung up, and the window then never
    // hears of the close.
    probe::roundTrip(c);
    if (exitedWithin(pid, 5000)) return;
  }
  kill(pid, SIGTERM);
  if (exitedWithin(pid, 5000)) return;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// Whether the window shows a list: in a strip at its left edge, two bands of dark pels (text)
// one below the other, the column titles and a first row.
bool showsAList(xcb_window_t w) {
  xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
  if (!g) return false;
  const int height = g->height, left = 2, width = std::min(24, int(g->width) - 2);
  free(g);
  if (width <= 0 || height <= 0) return false;
  xcb_get_image_reply_t* r = xcb_get_image_reply(
      c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, w, int16_t(left), 0, uint16_t(width), uint16_t(height), ~0u),
      nullptr);
  if (!r) return false;
  const uint8_t* p = xcb_get_image_data(r);
  const bool whole = xcb_get_image_data_length(r) >= width * height * 4;
  int bands = 0;
  bool inBand = false;
  for (int line = 0; whole && line < height && bands < 2; ++line) {
    bool ink = false;
    for (int i = 0; i < width && !ink; ++i) {
      const uint8_t* pel = p + 4 * (size_t(line) * width + i);  // 32 bpp, blue first
      ink = (299 * pel[2] + 587 * pel[1] + 114 * pel[0]) / 1000 < 110;
    }
    if (ink && !inBand) ++bands;
    inBand = ink;
  }
  free(r);
  return bands >= 2;
}

// Starts PROGRAM (argv[0], found on PATH) in `cwd` (null: here) with its standard output on
// standard error; `start` is the moment just before the fork. -1 when it cannot fork.
pid_t startProgram(char** argv, const char* cwd, double* start) {
  const pid_t parent = getpid();
  *start = nowMs();
  const pid_t pid = fork();
  if (pid < 0) {
    std::perror("porlen-deskprobe: fork");
    return -1;
  }
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);  // the program never outlives the probe
    if (getppid() != parent) _exit(127);
    dup2(2, 1);
    if (cwd && chdir(cwd) != 0) {
      std::fprintf(stderr, "porlen-deskprobe: cannot enter %s: %s\n", cwd, std::strerror(errno));
      _exit(127);
    }
    execvp(argv[0], argv);
    std::fprintf(stderr, "porlen-deskprobe: cannot run %s: %s\n", argv[0], std::strerror(errno));
    _exit(127);
  }
  return pid;
}

int timeMap(const Match& m, const char* cwd, int timeoutMs, bool painted, char** argv) {
  selectOnRoot(XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
  double start = 0;
  const pid_t pid = startProgram(argv, cwd, &start);
  if (pid < 0) return 2;
  const double deadline = start + timeoutMs;
  double mapped = -1;
  xcb_window_t window = XCB_WINDOW_NONE;
  while (mapped < 0) {
    xcb_generic_event_t* e = nextEvent(std::min(deadline, nowMs() + 50));
    if (e) {
      const double at = nowMs();  // the moment the event was read, before the look-ups
      if ((window = matchingMap(e, m)) != XCB_WINDOW_NONE) mapped = at;
      free(e);
      if (mapped >= 0) break;
    }
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      std::fprintf(stderr, "porlen-deskprobe: %s ended (status 0x%x) before its window was mapped\n", argv[0],
                   unsigned(status));
      return 1;
    }
    if (nowMs() >= deadline || xcb_connection_has_error(c)) {
      std::fprintf(stderr, "porlen-deskprobe: no window of %s was mapped within %d ms\n", argv[0], timeoutMs);
      endChild(pid, XCB_WINDOW_NONE);
      return 1;
    }
  }
  double listed = -1;
  if (painted) {
    while (listed < 0 && nowMs() < deadline && !xcb_connection_has_error(c)) {
      if (showsAList(window))
        listed = nowMs();
      else
        usleep(1000);
    }
    if (listed < 0) {
      std::fprintf(stderr, "porlen-deskprobe: no list was painted within %d ms\n", timeoutMs);
      endChild(pid, window);
      return 1;
    }
  }
  if (painted)
    std::printf("%.2f %.2f\n", mapped - start, listed - start);
  else
    std::printf("%.2f\n", mapped - start);
  std::fflush(stdout);
  endChild(pid, window);
  return 0;
}

// The ICCCM state of a client window: 1 normal, 3 iconic, 0 withdrawn or none.
uint32_t wmState(xcb_window_t w, xcb_atom_t wmStateAtom) {
  xcb_get_property_reply_t* r =
      xcb_get_property_reply(c, xcb_get_property(c, 0, w, wmStateAtom, wmStateAtom, 0, 2), nullptr);
  uint32_t state = 0;
  if (r && xcb_get_property_value_length(r) >= 4) state = *static_cast<const uint32_t*>(xcb_get_property_value(r));
  free(r);
  return state;
}

int timeShown(xcb_window_t window, int timeoutMs, char** argv) {
  const xcb_atom_t wmStateAtom = atom("WM_STATE");
  const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &mask);
  if (wmState(window, wmStateAtom) == 1) {
    std::fprintf(stderr, "porlen-deskprobe: the window is shown already\n");
    return 1;
  }
  double start = 0;
  const pid_t pid = startProgram(argv, nullptr, &start);
  if (pid < 0) return 2;
  const double deadline = start + timeoutMs;
  double shown = -1;
  while (shown < 0 && nowMs() < deadline && !xcb_connection_has_error(c)) {
    xcb_generic_event_t* e = nextEvent(deadline);
    if (!e) continue;
    const double at = nowMs();
    if ((e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
      const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
      if (p->window == window && p->atom == wmStateAtom && wmState(window, wmStateAtom) == 1) shown = at;
    }
    free(e);
  }
  int status = 0;
  if (!exitedWithin(pid, 5000)) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  if (shown < 0) {
    std::fprintf(stderr, "porlen-deskprobe: the window was not shown within %d ms\n", timeoutMs);
    return 1;
  }
  std::printf("%.2f\n", shown - start);
  std::fflush(stdout);
  return 0;
}

int appendClients(uint32_t count) {
  std::vector<uint32_t> ids(count);
  for (uint32_t k = 0; k < count; ++k) ids[k] = 0x7f000000u + k;
  const xcb_atom_t list = atom("_NET_CLIENT_LIST");
  // In pieces, each well under the server's request size limit.
  for (uint32_t done = 0; done < count;) {
    const uint32_t n = std::min<uint32_t>(count - done, 16384);
    xcb_change_property(c, XCB_PROP_MODE_APPEND, root, list, XCB_ATOM_WINDOW, 32, n, ids.data() + done);
    done += n;
  }
  probe::roundTrip(c);  // all applied
  return 0;
}

int usage() {
  std::fprintf(stderr,
               "usage: porlen-deskprobe wm-ready [TIMEOUT_MS]\n"
               "       porlen-deskprobe wait-clients N [TIMEOUT_MS]\n"
               "       porlen-deskprobe wait-map (--name PREFIX | --class NAME) [TIMEOUT_MS]\n"
               "       porlen-deskprobe time-map (--name PREFIX | --class NAME) [--cwd DIR] [--timeout MS]"
               " [--painted] -- PROGRAM [ARGS...]\n"
               "       porlen-deskprobe time-shown WINDOW [--timeout MS] -- PROGRAM [ARGS...]\n"
               "       porlen-deskprobe append-clients N\n");
  return 2;
}

// Reads MATCH at argv[i] (two words); false when it is not there.
bool readMatch(int argc, char** argv, int& i, Match& m) {
  if (i + 1 >= argc) return false;
  const std::string kind = argv[i];
  if (kind == "--name")
    m.namePrefix = argv[i + 1];
  else if (kind == "--class")
    m.className = argv[i + 1];
  else
    return false;
  i += 2;
  return !(m.namePrefix.empty() && m.className.empty());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string command = argv[1];
  probe::XDisplay display;
  if (!probe::openDisplay("porlen-deskprobe", &display)) return 2;
  c = display.c;
  root = display.screen->root;

  int i = 2;
  auto timeoutArg = [&](int fallback) { return i < argc ? std::atoi(argv[i]) : fallback; };
  if (command == "wm-ready") return wmReady(timeoutArg(10000));
  if (command == "wait-clients" && i < argc) {
    const size_t count = size_t(std::strtoul(argv[i++], nullptr, 10));
    return waitClients(count, timeoutArg(10000));
  }
  if (command == "append-clients" && i < argc) return appendClients(uint32_t(std::strtoul(argv[i], nullptr, 10)));
  if (command == "time-shown" && i < argc) {
    const xcb_window_t window = xcb_window_t(std::strtoul(argv[i++], nullptr, 0));
    int timeoutMs = 5000;
    if (i + 1 < argc && std::string(argv[i]) == "--timeout") timeoutMs = std::atoi(argv[i + 1]), i += 2;
    if (window == XCB_WINDOW_NONE || i + 1 >= argc || std::string(argv[i]) != "--") return usage();
    return timeShown(window, timeoutMs, argv + i + 1);
  }
  Match m;
  if (command == "wait-map" && readMatch(argc, argv, i, m)) return waitMap(m, timeoutArg(10000));
  if (command == "time-map" && readMatch(argc, argv, i, m)) {
    const char* cwd = nullptr;
    int timeoutMs = 20000;
    bool painted = false;
    for (; i < argc; ++i) {
      const std::string arg = argv[i];
      if (arg == "--cwd" && i + 1 < argc)
        cwd = argv[++i];
      else if (arg == "--painted")
        painted = true;
      else if (arg == "--timeout" && i + 1 < argc)
        timeoutMs = std::atoi(argv[++i]);
      else if (arg == "--")
        break;
      else
        return usage();
    }
    if (i + 1 >= argc) return usage();
    return timeMap(m, cwd, timeoutMs, painted, argv + i + 1);
  }
  return usage();
}
