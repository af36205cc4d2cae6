// porlen-callupprobe: presses keys or moves the pointer through XTEST and times how long a
// switcher takes to come forward, for bench/desktop/callup.
//
//   porlen-callupprobe porlen-key WINDOW TRACE KEYCODE...
//       Presses the keys in order (each one held), times from the last key-down until the
//       client WINDOW is viewable with nothing that draws stacked above its frame, then releases
//       the keys in reverse order.
//   porlen-callupprobe porlen-pointer WINDOW TRACE X Y
//       Puts the pointer in the middle of the screen, then moves it to X,Y and times the same;
//       the pointer goes back to the middle afterwards.
//       Both print six figures in milliseconds: input -> "posted", "posted" -> "raise sent",
//       "raise sent" -> shown, input -> shown, and the first split in two: input -> "input read",
//       "input read" -> "posted". Each step is the first such line that the program appends to
//       TRACE (its PORLEN_TRACE_CALLUP file) after the input; "nan" where a line did not come.
//   porlen-callupprobe popup CLASS KEYCODE...
//       Presses the keys in order, times from the last key-down until a window whose WM_CLASS
//       holds CLASS is mapped on the root (an override-redirect pop-up, or a frame holding it),
//       then releases the keys in reverse order. Prints one figure in milliseconds.
//   porlen-callupprobe type KEYCODE RATE SECONDS [HOLD_MS]
//       Presses and releases the key RATE times a second (on a fixed schedule, not a delay after
//       each key) for SECONDS, into whatever window has the focus; prints the keys per second
//       it managed. The release follows the press at once, or HOLD_MS later (a person holds a
//       key for some tens of milliseconds; HOLD_MS less than the period).
//
// Every time is read from CLOCK_MONOTONIC, the clock of the trace lines. An event is timed when
// it is read, before the look-ups that decide whether it is the one awaited. Exit status: 0
// done, 1 timed out (5 s), 2 bad arguments, no display or no XTEST.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "x_display.h"

namespace {

xcb_connection_t* c;
xcb_screen_t* screen;
constexpr double kTimeoutMs = 5000;

using probe::nowMs;

void roundTrip() { probe::roundTrip(c); }

xcb_generic_event_t* nextEvent(double deadlineMs) { return probe::nextEvent(c, deadlineMs); }

void fakeKey(uint8_t type, xcb_keycode_t key) {
  xcb_test_fake_input(c, type, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
}

void fakeMotion(int x, int y) {
  xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, screen->root, int16_t(x), int16_t(y), 0);
}

// Holds every key but the last, then presses the last; returns the moment the last press left.
double pressChord(const std::vector<xcb_keycode_t>& keys) {
  for (size_t i = 0; i + 1 < keys.size(); ++i) fakeKey(XCB_KEY_PRESS, keys[i]);
  roundTrip();  // the modifiers are down before the timed key
  fakeKey(XCB_KEY_PRESS, keys.back());
  const double at = nowMs();
  xcb_flush(c);
  return at;
}

void releaseChord(const std::vector<xcb_keycode_t>& keys) {
  for (size_t i = keys.size(); i-- > 0;) fakeKey(XCB_KEY_RELEASE, keys[i]);
  roundTrip();
}

// The child of the root that holds `w` (its frame), or `w` itself when it is a child of the root.
xcb_window_t topLevelOf(xcb_window_t w) {
  for (;;) {
    xcb_query_tree_reply_t* t = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
    if (!t) return XCB_WINDOW_NONE;
    const xcb_window_t parent = t->parent;
    free(t);
    if (parent == screen->root || parent == XCB_WINDOW_NONE) return w;
    w = parent;
  }
}

struct Box {
  int x0, y0, x1, y1;  // x1, y1 past the edge, border included
};

Box boxOf(const xcb_get_geometry_reply_t* g) {
  const int outer = 2 * g->border_width;
  return {g->x, g->y, g->x + g->width + outer, g->y + g->height + outer};
}

bool overlap(const Box& a, const Box& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

// Whether `w` is viewable and no viewable window that draws (input-only ones do not) over its
// frame is stacked above the frame. Windows off the frame (the window manager's 1-pel check
// window off the screen) do not count.
bool shownOnTop(xcb_window_t w) {
  xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
  const bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
  free(a);
  if (!viewable) return false;
  const xcb_window_t frame = topLevelOf(w);
  xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, frame), nullptr);
  if (!g) return false;
  const Box frameBox = boxOf(g);
  free(g);
  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, screen->root), nullptr);
  if (!tree) return false;
  const xcb_window_t* children = xcb_query_tree_children(tree);  // bottom to top
  const int count = xcb_query_tree_children_length(tree);
  int at = count;
  while (at > 0 && children[at - 1] != frame) --at;
  struct Above {
    xcb_get_window_attributes_cookie_t attributes;
    xcb_get_geometry_cookie_t geometry;
  };
  std::vector<Above> above;
  for (int i = at; i < count; ++i)
    above.push_back({xcb_get_window_attributes(c, children[i]), xcb_get_geometry(c, children[i])});
  free(tree);
  bool covered = at == 0;  // not a child of the root at all: not shown
  for (const Above& cookies : above) {
    xcb_get_window_attributes_reply_t* r = xcb_get_window_attributes_reply(c, cookies.attributes, nullptr);
    xcb_get_geometry_reply_t* box = xcb_get_geometry_reply(c, cookies.geometry, nullptr);
    covered |= r && box && r->map_state == XCB_MAP_STATE_VIEWABLE && r->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT &&
               overlap(boxOf(box), frameBox);
    free(r);
    free(box);
  }
  return !covered;
}

// The trace file's length now, where the lines of this try will start.
off_t traceEnd(const char* path) {
  struct stat st {};
  return stat(path, &st) == 0 ? st.st_size : 0;
}

// The time of the first line STEP after `from` in the trace file, in ms; NAN when there is none.
double traceTime(const char* path, off_t from, const char* step) {
  FILE* f = std::fopen(path, "r");
  if (!f) return NAN;
  std::fseek(f, long(from), SEEK_SET);
  char line[128];
  const size_t stepLength = std::strlen(step);
  double found = NAN;
  while (std::isnan(found) && std::fgets(line, sizeof line, f)) {
    if (std::strncmp(line, step, stepLength) == 0 && line[stepLength] == ' ')
      found = std::strtod(line + stepLength + 1, nullptr) * 1e3;
  }
  std::fclose(f);
  return found;
}

// Times `input` (which returns the moment it sent its input) until `window` is shown on top, and
// prints the four figures. `after` undoes the input.
template <typename Input, typename After>
int timePorlen(xcb_window_t window, const char* trace, Input input, After after) {
  const uint32_t rootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &rootMask);
  const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &mask);
  roundTrip();
  if (shownOnTop(window)) {
    std::fprintf(stderr, "porlen-callupprobe: the window is shown on top already\n");
    return 1;
  }
  const off_t from = traceEnd(trace);
  const double start = input();
  const double deadline = start + kTimeoutMs;
  double shown = NAN;
  while (std::isnan(shown)) {
    xcb_generic_event_t* e = nextEvent(deadline);
    if (!e) break;
    const double at = nowMs();
    free(e);
    // Whatever came in the same batch is looked at once, with the first event's time.
    while ((e = xcb_poll_for_event(c))) free(e);
    if (shownOnTop(window)) shown = at;
  }
  after();
  if (std::isnan(shown)) {
    std::fprintf(stderr, "porlen-callupprobe: the window was not shown within %.0f ms\n", kTimeoutMs);
    return 1;
  }
  // The trace lines were written before the requests reached the server; a moment for the file.
  double read = NAN, posted = NAN, raised = NAN;
  for (int i = 0; i < 100 && (std::isnan(read) || std::isnan(posted) || std::isnan(raised)); ++i) {
    if (i > 0) usleep(1000);
    read = traceTime(trace, from, "input read");
    posted = traceTime(trace, from, "posted");
    raised = traceTime(trace, from, "raise sent");
  }
  std::printf("%.3f %.3f %.3f %.3f %.3f %.3f\n", posted - start, raised - posted, shown - raised, shown - start,
              read - start, posted - read);
  return 0;
}

// WM_CLASS of `w` holds `name` as its instance or its class.
bool hasClass(xcb_window_t w, const std::string& name) {
  return probe::classNames(probe::readString(c, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 256), name);
}

// `w` or a child of it (a frame's client) has the class.
bool holdsClass(xcb_window_t w, const std::string& name) {
  if (hasClass(w, name)) return true;
  xcb_query_tree_reply_t* t = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
  bool found = false;
  if (t) {
    const xcb_window_t* children = xcb_query_tree_children(t);
    for (int i = 0; i < xcb_query_tree_children_length(t) && !found; ++i) found = holdsClass(children[i], name);
    free(t);
  }
  return found;
}

int timePopup(const std::string& className, const std::vector<xcb_keycode_t>& keys) {
  const uint32_t rootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &rootMask);
  roundTrip();
  const double start = pressChord(keys);
  const double deadline = start + kTimeoutMs;
  double mapped = NAN;
  while (std::isnan(mapped)) {
    xcb_generic_event_t* e = nextEvent(deadline);
    if (!e) break;
    const double at = nowMs();
    if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY) {
      const auto* m = reinterpret_cast<const xcb_map_notify_event_t*>(e);
      if (m->event == screen->root && holdsClass(m->window, className)) mapped = at;
    }
    free(e);
  }
  releaseChord(keys);
  if (std::isnan(mapped)) {
    std::fprintf(stderr, "porlen-callupprobe: no window of class %s was mapped within %.0f ms\n", className.c_str(),
                 kTimeoutMs);
    return 1;
  }
  std::printf("%.3f\n", mapped - start);
  return 0;
}

int typeKeys(xcb_keycode_t key, double rate, double seconds, double holdMs) {
  const double start = nowMs(), period = 1e3 / rate;
  long typed = 0;
  for (double due = start; due < start + seconds * 1e3; due += period) {
    const double wait = due - nowMs();
    if (wait > 0) usleep(useconds_t(wait * 1e3));
    fakeKey(XCB_KEY_PRESS, key);
    if (holdMs > 0) {
      xcb_flush(c);
      const double held = due + holdMs - nowMs();
      if (held > 0) usleep(useconds_t(held * 1e3));
    }
    fakeKey(XCB_KEY_RELEASE, key);
    xcb_flush(c);
    ++typed;
  }
  roundTrip();
  std::printf("%.1f\n", double(typed) / ((nowMs() - start) / 1e3));
  return 0;
}

std::vector<xcb_keycode_t> keycodes(int argc, char** argv, int from) {
  std::vector<xcb_keycode_t> keys;
  for (int i = from; i < argc; ++i) {
    const long k = std::strtol(argv[i], nullptr, 10);
    if (k < 8 || k > 255) return {};
    keys.push_back(xcb_keycode_t(k));
  }
  return keys;
}

int usage() {
  std::fprintf(stderr,
               "usage: porlen-callupprobe porlen-key WINDOW TRACE KEYCODE...\n"
               "       porlen-callupprobe porlen-pointer WINDOW TRACE X Y\n"
               "       porlen-callupprobe popup CLASS KEYCODE...\n"
               "       porlen-callupprobe type KEYCODE RATE SECONDS [HOLD_MS]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  const std::string command = argv[1];
  probe::XDisplay display;
  if (!probe::openDisplay("porlen-callupprobe", &display)) return 2;
  c = display.c;
  screen = display.screen;
  if (!xcb_get_extension_data(c, &xcb_test_id)->present) {
    std::fprintf(stderr, "porlen-callupprobe: the display has no XTEST\n");
    return 2;
  }

  if (command == "popup") {
    const std::vector<xcb_keycode_t> keys = keycodes(argc, argv, 3);
    return keys.empty() ? usage() : timePopup(argv[2], keys);
  }
  if (command == "type" && (argc == 5 || argc == 6)) {
    const std::vector<xcb_keycode_t> keys = keycodes(3, argv, 2);
    const double rate = std::atof(argv[3]), seconds = std::atof(argv[4]);
    const double holdMs = argc == 6 ? std::atof(argv[5]) : 0;
    if (keys.empty() || !(rate > 0) || !(seconds > 0) || holdMs < 0 || holdMs >= 1e3 / rate) return usage();
    return typeKeys(keys[0], rate, seconds, holdMs);
  }
  if (argc < 5) return usage();
  const xcb_window_t window = xcb_window_t(std::strtoul(argv[2], nullptr, 0));
  const char* trace = argv[3];
  if (window == XCB_WINDOW_NONE) return usage();
  if (command == "porlen-key") {
    const std::vector<xcb_keycode_t> keys = keycodes(argc, argv, 4);
    if (keys.empty()) return usage();
    return timePorlen(
        window, trace, [&] { return pressChord(keys); }, [&] { releaseChord(keys); });
  }
  if (command == "porlen-pointer" && argc == 6) {
    const int x = std::atoi(argv[4]), y = std::atoi(argv[5]);
    const int midX = screen->width_in_pixels / 2, midY = screen->height_in_pixels / 2;
    fakeMotion(midX, midY);
    roundTrip();
    return timePorlen(
        window, trace,
        [&] {
          fakeMotion(x, y);
          const double at = nowMs();
          xcb_flush(c);
          return at;
        },
        [&] {
          fakeMotion(midX, midY);
          roundTrip();
        });
  }
  return usage();
}
