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
#include <cstring>
#include <string>
#include <vector>

namespace {

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
  const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
  free(r);
  return a;
}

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
  int screenNumber = 0;
  xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "porlen-idlepoller: cannot open the display\n");
    return 2;
  }
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
  for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&it);
  const xcb_window_t root = it.data->root;
  const xcb_atom_t clientList = atom(c, "_NET_CLIENT_LIST");
  const xcb_atom_t properties[] = {atom(c, "_NET_WM_NAME"), atom(c, "_NET_WM_PID"), atom(c, "_NET_WM_STATE"),
                                   XCB_ATOM_WM_CLASS};
  constexpr size_t perWindow = sizeof properties / sizeof properties[0];

  std::vector<std::string> titles;
  bool reported = false;
  timespec next{};
  clock_gettime(CLOCK_MONOTONIC, &next);
  while (!xcb_connection_has_error(c)) {
    size_t requests = 1;
    xcb_get_property_reply_t* list =
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, clientList, XCB_ATOM_WINDOW, 0, 65536), nullptr);
    std::vector<xcb_window_t> windows;
    if (list && list->format == 32) {
      const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(list));
      windows.assign(ids, ids + xcb_get_property_value_length(list) / 4);
    }
    free(list);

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
