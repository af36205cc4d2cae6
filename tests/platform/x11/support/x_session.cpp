// A private X display for tests: Xvfb (or Xvnc) with -displayfd and a window manager, with bounded waits.
#include "x_session.h"

#include <cairo.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace xtest {

static const char* serverProgram(XServer server) { return server == XServer::Xvnc ? "Xvnc" : "Xvfb"; }

std::string missingTools(bool windowManager, XServer server, const std::vector<std::string>& manager) {
  if (!onPath(serverProgram(server))) return std::string(serverProgram(server)) + " is not installed";
  if (windowManager && (manager.empty() || !onPath(manager[0].c_str())))
    return (manager.empty() ? std::string("the window manager") : manager[0]) + " is not installed";
  return {};
}

static void watchdogFired(int) {
  static const char message[] = "watchdog: the test hung; ending it\n";
  ssize_t ignored = write(2, message, sizeof message - 1);
  (void)ignored;
  _exit(3);
}

void armWatchdog(int seconds) {
  signal(SIGALRM, watchdogFired);
  alarm(unsigned(seconds));
}

static xcb_atom_t internAtom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
  const xcb_atom_t atom = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
  free(r);
  return atom;
}

bool waitOnConnection(xcb_connection_t* c, int64_t deadline, const std::function<bool()>& condition, int intervalMs) {
  pollfd pfd{xcb_get_file_descriptor(c), POLLIN, 0};
  for (;;) {
    if (condition()) return true;
    bool changed = false;
    while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
      free(e);
      changed = true;
    }
    if (changed) continue;
    const int64_t remaining = deadline - monotonicMs();
    if (remaining <= 0 || xcb_connection_has_error(c)) return false;
    poll(&pfd, 1, int(intervalMs > 0 ? std::min<int64_t>(remaining, intervalMs) : remaining));
  }
}

// Waits (bounded) until the window manager has announced itself: the root names an EWMH check
// window that names itself, and _NET_CLIENT_LIST is there.
static bool waitForAnnouncement(xcb_connection_t* c, xcb_window_t root, int timeoutMs) {
  const xcb_atom_t check = internAtom(c, "_NET_SUPPORTING_WM_CHECK");
  const xcb_atom_t clientList = internAtom(c, "_NET_CLIENT_LIST");
  const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
  auto read = [&](xcb_window_t w, xcb_atom_t property, bool* present) -> xcb_window_t {
    xcb_get_property_reply_t* p =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, XCB_ATOM_WINDOW, 0, 1), nullptr);
    xcb_window_t value = XCB_WINDOW_NONE;
    if (present) *present = p && p->type == XCB_ATOM_WINDOW;
    if (p && p->format == 32 && xcb_get_property_value_length(p) == 4)
      value = *static_cast<xcb_window_t*>(xcb_get_property_value(p));
    free(p);
    return value;
  };
  return waitOnConnection(c, monotonicMs() + timeoutMs, [&] {
    const xcb_window_t w = read(root, check, nullptr);
    bool listed = false;
    read(root, clientList, &listed);
    return w != XCB_WINDOW_NONE && read(w, check, nullptr) == w && listed;
  });
}

// openbox announces itself before it handles requests, and a window mapped in between is never
// managed. So a probe window is mapped until the manager lists it (a fresh one after each
// half second without an answer), then destroyed again.
static bool waitForManagedWindow(xcb_connection_t* c, xcb_window_t root, int timeoutMs) {
  const xcb_atom_t clientList = internAtom(c, "_NET_CLIENT_LIST");
  auto listed = [&](xcb_window_t w) {
    xcb_get_property_reply_t* p =
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, clientList, XCB_ATOM_WINDOW, 0, 4096), nullptr);
    bool found = false;
    if (p && p->format == 32) {
      auto* ids = static_cast<xcb_window_t*>(xcb_get_property_value(p));
      for (int i = 0; i < xcb_get_property_value_length(p) / 4; ++i) found |= ids[i] == w;
    }
    free(p);
    return found;
  };
  const int64_t deadline = monotonicMs() + timeoutMs;
  while (monotonicMs() < deadline) {
    const xcb_window_t probe = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, root, 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_map_window(c, probe);
    xcb_flush(c);
    const int64_t attemptEnd = std::min(deadline, monotonicMs() + 500);
    const bool managed = waitOnConnection(c, attemptEnd, [&] { return listed(probe); });
    xcb_destroy_window(c, probe);
    // Wait until it has left the list again, so tests start from an empty desktop.
    if (managed) return waitOnConnection(c, deadline, [&] { return !listed(probe); });
  }
  return false;
}

static bool waitForWindowManager(xcb_connection_t* c, xcb_window_t root, int timeoutMs) {
  const int64_t deadline = monotonicMs() + timeoutMs;
  return waitForAnnouncement(c, root, timeoutMs) &&
         waitForManagedWindow(c, root, int(std::max<int64_t>(0, deadline - monotonicMs())));
}

std::string XSession::start(bool windowManager, XServer server, const std::vector<std::string>& manager) {
  if (std::string missing = missingTools(windowManager, server, manager); !missing.empty()) return missing;
  int fds[2];
  if (pipe(fds) != 0) return "pipe failed";
  const std::string fd = std::to_string(fds[1]);
  if (server == XServer::Xvnc) {
    // No VNC port and no password: the display is reached through its local socket alone. Its
    // log of every change of the frame buffer goes nowhere.
    const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
    xvfb_ = spawn("Xvnc",
                  {"-displayfd", fd, "-geometry", "1024x768", "-depth", "24", "-SecurityTypes", "None", "-rfbport",
                   "-1", "-nolisten", "tcp", "-noreset"},
                  -1, quiet, uid_t(-1), nullptr, quiet);
    if (quiet >= 0) close(quiet);
  } else {
    xvfb_ = spawn("Xvfb", {"-displayfd", fd, "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"});
  }
  close(fds[1]);
  // The server writes the display number once it accepts connections.
  std::string number;
  pollfd pfd{fds[0], POLLIN, 0};
  const int64_t deadline = monotonicMs() + 20000;
  while (number.find('\n') == std::string::npos) {
    const int64_t remaining = deadline - monotonicMs();
    if (remaining <= 0 || poll(&pfd, 1, int(remaining)) <= 0) break;
    char buffer[32];
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    number.append(buffer, size_t(n));
  }
  close(fds[0]);
  if (number.find('\n') == std::string::npos) {
    stop();
    return std::string(serverProgram(server)) + " did not report a display number";
  }
  display_ = ":" + number.substr(0, number.find('\n'));
  setenv("DISPLAY", display_.c_str(), 1);
  if (!windowManager) return {};

  wm_ = spawn(manager[0], std::vector<std::string>(manager.begin() + 1, manager.end()));
  xcb_connection_t* c = xcb_connect(display_.c_str(), nullptr);
  if (xcb_connection_has_error(c)) {
    xcb_disconnect(c);
    stop();
    return "cannot connect to " + display_;
  }
  const bool ready = waitForWindowManager(c, xcb_setup_roots_iterator(xcb_get_setup(c)).data->root, 20000);
  xcb_disconnect(c);
  if (!ready) {
    stop();
    return manager[0] + " did not announce itself within 20 s";
  }
  return {};
}

void XSession::stop() {
  if (wm_ > 0) terminate(wm_);
  if (xvfb_ > 0) terminate(xvfb_);
  wm_ = xvfb_ = -1;
}

XSession::~XSession() { stop(); }

}  // namespace xtest

namespace xtest {

bool screenshot(const std::string& path) {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    xcb_disconnect(c);
    return false;
  }
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const int w = screen->width_in_pixels, h = screen->height_in_pixels;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  unsigned char* out = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  bool ok = true;
  // In bands, each well under the request size limit.
  for (int y = 0; y < h && ok; y += 64) {
    const int rows = std::min(64, h - y);
    xcb_get_image_reply_t* r = xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, int16_t(y), uint16_t(w), uint16_t(rows), ~0u),
        nullptr);
    ok = r && xcb_get_image_data_length(r) >= w * rows * 4;
    if (ok)
      for (int row = 0; row < rows; ++row)
        memcpy(out + size_t(y + row) * stride, xcb_get_image_data(r) + size_t(row) * w * 4, size_t(w) * 4);
    free(r);
  }
  xcb_disconnect(c);
  cairo_surface_mark_dirty(surface);
  ok = ok && cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}

}  // namespace xtest
