// What the desktop benchmark's X helpers share (x_display.h).
#include "x_display.h"

#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace probe {

bool openDisplay(const char* program, XDisplay* out) {
  int screenNumber = 0;
  out->c = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(out->c)) {
    std::fprintf(stderr, "%s: cannot open the display\n", program);
    return false;
  }
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(out->c));
  for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&it);
  out->screen = it.data;
  return true;
}

double nowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

void roundTrip(xcb_connection_t* c) { free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); }

xcb_generic_event_t* nextEvent(xcb_connection_t* c, double deadlineMs) {
  for (;;) {
    if (xcb_generic_event_t* e = xcb_poll_for_event(c)) return e;
    if (xcb_connection_has_error(c)) return nullptr;
    const double remaining = deadlineMs - nowMs();
    if (remaining <= 0) return nullptr;
    pollfd pfd{xcb_get_file_descriptor(c), POLLIN, 0};
    poll(&pfd, 1, int(remaining) + 1);
  }
}

xcb_atom_t internAtom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
  const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
  free(r);
  return a;
}

std::string readString(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type, uint32_t longs) {
  xcb_get_property_reply_t* r = xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, longs), nullptr);
  std::string value;
  if (r && r->format == 8)
    value.assign(static_cast<const char*>(xcb_get_property_value(r)), size_t(xcb_get_property_value_length(r)));
  free(r);
  return value;
}

std::vector<xcb_window_t> readWindows(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property) {
  xcb_get_property_reply_t* r =
      xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, XCB_ATOM_WINDOW, 0, 65536), nullptr);
  std::vector<xcb_window_t> ids;
  if (r && r->format == 32) {
    const auto* p = static_cast<const xcb_window_t*>(xcb_get_property_value(r));
    ids.assign(p, p + xcb_get_property_value_length(r) / 4);
  }
  free(r);
  return ids;
}

bool classNames(const std::string& wmClass, const std::string& name) {
  for (size_t start = 0; start < wmClass.size();) {
    const size_t end = std::min(wmClass.find('\0', start), wmClass.size());
    if (wmClass.compare(start, end - start, name) == 0) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace probe
