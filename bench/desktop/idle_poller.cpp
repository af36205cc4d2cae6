// porlen-idlepoller: the simplest window-list poller, the peer of Porlen's idle figures. Every
// PERIOD_MS (300 by default, Porlen's refresh period) it reads _NET_CLIENT_LIST and, for every
// window listed, _NET_WM_NAME, _NET_WM_PID, _NET_WM_STATE and WM_CLASS (requests pipelined, then
// the replies), and keeps the titles it read. It runs until killed.
//
//   porlen-idlepoller [PERIOD_MS]
//
// After its first tick it prints "requests per tick N" (N = 1 + 4 x windows), then, after every
// tick on which a title changed, "changed"; stdout is flushed each time.
#include <time.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "x_display.h"

namespace {

std::string valueOf(xcb_get_property_reply_t* r) {
  std::string value;
  if (r) value.assign(static_cast<const char*>(xcb_get_property_value(r)), size_t(xcb_get_property_value_length(r)));
  free(r);
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  const long periodMs = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 300;
  if (periodMs <= 0) {
    std::fprintf(stderr, "usage: porlen-idlepoller [PERIOD_MS]\n");
    return 2;
  }
  probe::XDisplay display;
  if (!probe::openDisplay("porlen-idlepoller", &display)) return 2;
  xcb_connection_t* c = display.c;
  const xcb_window_t root = display.screen->root;
  using probe::internAtom;
  const xcb_atom_t clientList = internAtom(c, "_NET_CLIENT_LIST");
  const xcb_atom_t properties[] = {internAtom(c, "_NET_WM_NAME"), internAtom(c, "_NET_WM_PID"),
                                   internAtom(c, "_NET_WM_STATE"), XCB_ATOM_WM_CLASS};
  constexpr size_t perWindow = sizeof properties / sizeof properties[0];

  std::vector<std::string> titles;
  bool reported = false;
  timespec next{};
  clock_gettime(CLOCK_MONOTONIC, &next);
  while (!xcb_connection_has_error(c)) {
    size_t requests = 1;
    const std::vector<xcb_window_t> windows = probe::readWindows(c, root, clientList);

    std::vector<xcb_get_property_cookie_t> cookies;
    for (xcb_window_t w : windows)
      for (xcb_atom_t property : properties)
        cookies.push_back(xcb_get_property(c, 0, w, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024));
    requests += cookies.size();
    std::vector<std::string> read(windows.size());
    for (size_t i = 0; i < cookies.size(); ++i) {
      std::string value = valueOf(xcb_get_property_reply(c, cookies[i], nullptr));
      if (i % perWindow == 0) read[i / perWindow] = std::move(value);  // the title
    }
    if (!reported) {
      std::printf("requests per tick %zu\n", requests);
      reported = true;
    } else if (read != titles) {
      std::printf("changed\n");
    }
    std::fflush(stdout);
    titles = std::move(read);

    next.tv_nsec += periodMs % 1000 * 1000000;
    next.tv_sec += periodMs / 1000 + next.tv_nsec / 1000000000;
    next.tv_nsec %= 1000000000;
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
  }
  std::fprintf(stderr, "porlen-idlepoller: lost the display\n");
  return 1;
}
