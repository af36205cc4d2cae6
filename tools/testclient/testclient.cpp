// porlen-testclient: opens titled top-level windows and changes them on command, for tests of
// the X11 driver and of the program on a real display.
//
//   porlen-testclient [--machine HOST] [--pid N | --no-pid] [--icon] [--hint-icon bitmap|pixmap]
//                     [--no-net-name] [--window TITLE [--skip-taskbar]]...
//
// --window opens one window (indices from 0 in order); --skip-taskbar asks the window manager
// to leave the window before it out of task lists. --machine writes HOST into
// WM_CLIENT_MACHINE instead of this machine's name; --pid writes N into _NET_WM_PID instead of
// the client's own pid, --no-pid leaves _NET_WM_PID out; --icon gives every window a _NET_WM_ICON
// of two images (16 x 16 red, 48 x 48 blue); --hint-icon names a 16 x 16 icon pixmap and mask in
// every window's WM_HINTS: "bitmap" a depth-1 pixmap, top half set (black), bottom half clear
// (white); "pixmap" one of the screen's depth, all green; the mask is set in the left half only.
// --no-net-name leaves out _NET_WM_NAME, so the title is only in WM_NAME (Latin-1).
//
// Prints "window <i> 0x<id>" per window and "ready" once all are mapped. Commands on stdin,
// one a line, each answered by "ok" once the server has carried it out:
//   title <i> <text>   open <title>   close <i>   icon <i> (the --icon picture)   quit
// WM_DELETE_WINDOW closes that window ("closed <i>"); a pointer button pressed in a window prints
// "press <i> <button> <n>", n counting every press the client was given; a key pressed in a window
// prints "key <i> <keycode>"; SIGTERM ends the client
// with status 0.
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Options {
  std::string machine;
  uint32_t pid = 0;
  bool noPid = false;
  bool icon = false;
  std::string hintIcon;  // "", "bitmap" or "pixmap"
  bool netName = true;
};

struct Window {
  xcb_window_t id = XCB_WINDOW_NONE;
  bool mapped = false;
  bool open = false;
};

xcb_connection_t* c;
xcb_screen_t* screen;
Options options;
std::vector<Window> windows;
bool announcedReady = false;

xcb_atom_t atom(const char* name) {
  xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
  xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
  free(r);
  return a;
}

xcb_atom_t UTF8_STRING, WM_PROTOCOLS, WM_DELETE_WINDOW, NET_WM_NAME, NET_WM_PID, NET_WM_STATE,
    NET_WM_STATE_SKIP_TASKBAR, NET_WM_ICON;

// Latin-1 for WM_NAME: characters outside it become '?'.
std::string toLatin1(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto b = uint8_t(utf8[i]);
    uint32_t cp = b;
    size_t len = 1;
    if ((b & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
      cp = ((b & 0x1F) << 6) | (uint8_t(utf8[i + 1]) & 0x3F);
      len = 2;
    } else if ((b & 0xF0) == 0xE0) {
      cp = 0xFFFF, len = 3;
    } else if ((b & 0xF8) == 0xF0) {
      cp = 0xFFFF, len = 4;
    }
    out += cp < 0x100 ? char(cp) : '?';
    i += len;
  }
  return out;
}

void setTitle(xcb_window_t w, const std::string& title) {
  if (options.netName)
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, NET_WM_NAME, UTF8_STRING, 8, uint32_t(title.size()), title.data());
  const std::string latin1 = toLatin1(title);
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, uint32_t(latin1.size()),
                      latin1.data());
}

std::vector<uint32_t> iconData() {
  std::vector<uint32_t> data;
  auto image = [&](uint32_t size, uint32_t argb) {
    data.push_back(size);
    data.push_back(size);
    data.insert(data.end(), size_t(size) * size, argb);
  };
  image(16, 0xFFFF0000);
  image(48, 0xFF0000FF);
  return data;
}

void setIcon(xcb_window_t w) {
  const std::vector<uint32_t> icon = iconData();
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, NET_WM_ICON, XCB_ATOM_CARDINAL, 32, uint32_t(icon.size()),
                      icon.data());
}

// The WM_HINTS icon pixmaps, made once and shared by every window.
xcb_pixmap_t hintPixmap = XCB_PIXMAP_NONE, hintMask = XCB_PIXMAP_NONE;

void fill(xcb_drawable_t drawable, uint32_t colour, xcb_rectangle_t rect) {
  const xcb_gcontext_t gc = xcb_generate_id(c);
  xcb_create_gc(c, gc, drawable, XCB_GC_FOREGROUND, &colour);
  xcb_poly_fill_rectangle(c, drawable, gc, 1, &rect);
  xcb_free_gc(c, gc);
}

void makeHintIcon() {
  const uint8_t depth = options.hintIcon == "bitmap" ? 1 : screen->root_depth;
  hintPixmap = xcb_generate_id(c);
  xcb_create_pixmap(c, depth, hintPixmap, screen->root, 16, 16);
  if (depth == 1) {
    fill(hintPixmap, 0, {0, 0, 16, 16});
    fill(hintPixmap, 1, {0, 0, 16, 8});
  } else {
    fill(hintPixmap, 0x00FF00, {0, 0, 16, 16});  // green on a TrueColor screen
  }
  hintMask = xcb_generate_id(c);
  xcb_create_pixmap(c, 1, hintMask, screen->root, 16, 16);
  fill(hintMask, 0, {0, 0, 16, 16});
  fill(hintMask, 1, {0, 0, 8, 16});
}

int openWindow(const std::string& title, bool skipTaskbar) {
  const xcb_window_t w = xcb_generate_id(c);
  const uint32_t values[] = {screen->white_pixel, XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE |
                                                      XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_KEY_PRESS};
  const int index = int(windows.size());
  // Staggered, and back to the top-left corner every 20 windows, so that any number fit.
  xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, int16_t(40 + 30 * (index % 20)),
                    int16_t(40 + 30 * (index % 20)), 240, 120, 1, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                    XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
  setTitle(w, title);
  static const char wmClass[] = "porlen-testclient\0PorlenTestclient";
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, sizeof wmClass, wmClass);
  const uint32_t pid = options.pid ? options.pid : uint32_t(getpid());
  if (!options.noPid) xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, NET_WM_PID, XCB_ATOM_CARDINAL, 32, 1, &pid);
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, 8,
                      uint32_t(options.machine.size()), options.machine.data());
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, WM_PROTOCOLS, XCB_ATOM_ATOM, 32, 1, &WM_DELETE_WINDOW);
  if (skipTaskbar)
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, NET_WM_STATE, XCB_ATOM_ATOM, 32, 1, &NET_WM_STATE_SKIP_TASKBAR);
  if (options.icon) setIcon(w);
  if (hintPixmap != XCB_PIXMAP_NONE) {
    // flags (IconPixmapHint | IconMaskHint), input, initial state, icon pixmap, icon window,
    // icon x, icon y, icon mask, window group
    const uint32_t hints[9] = {(1u << 2) | (1u << 5), 0, 0, hintPixmap, 0, 0, 0, hintMask, 0};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, hints);
  }
  xcb_map_window(c, w);
  windows.push_back({w, false, true});
  return index;
}

void sync() { free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); }

void say(const char* format, ...) __attribute__((format(printf, 1, 2)));
void say(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vprintf(format, args);
  va_end(args);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void closeWindow(int index) {
  if (index < 0 || index >= int(windows.size()) || !windows[index].open) return;
  xcb_destroy_window(c, windows[index].id);
  windows[index].open = false;
}

void checkReady() {
  if (announcedReady) return;
  for (const Window& w : windows)
    if (w.open && !w.mapped) return;
  announcedReady = true;
  for (size_t i = 0; i < windows.size(); ++i) say("window %zu 0x%x", i, windows[i].id);
  say("ready");
}

void handleEvent(xcb_generic_event_t* event) {
  switch (event->response_type & 0x7f) {
    case XCB_MAP_NOTIFY: {
      auto* e = reinterpret_cast<xcb_map_notify_event_t*>(event);
      for (Window& w : windows)
        if (w.id == e->window) w.mapped = true;
      checkReady();
      break;
    }
    case XCB_BUTTON_PRESS: {
      auto* e = reinterpret_cast<xcb_button_press_event_t*>(event);
      static unsigned presses = 0;
      ++presses;
      for (size_t i = 0; i < windows.size(); ++i)
        if (windows[i].id == e->event) say("press %zu %u %u", i, unsigned(e->detail), presses);
      break;
    }
    case XCB_KEY_PRESS: {
      auto* e = reinterpret_cast<xcb_key_press_event_t*>(event);
      for (size_t i = 0; i < windows.size(); ++i)
        if (windows[i].id == e->event) say("key %zu %u", i, unsigned(e->detail));
      break;
    }
    case XCB_CLIENT_MESSAGE: {
      auto* e = reinterpret_cast<xcb_client_message_event_t*>(event);
      if (e->type == WM_PROTOCOLS && e->data.data32[0] == WM_DELETE_WINDOW) {
        for (size_t i = 0; i < windows.size(); ++i)
          if (windows[i].id == e->window && windows[i].open) {
            closeWindow(int(i));
            xcb_flush(c);
            say("closed %zu", i);
          }
      }
      break;
    }
    default: break;
  }
}

// Returns false for "quit".
bool handleCommand(const std::string& line) {
  if (line == "quit") return false;
  if (line.rfind("title ", 0) == 0) {
    char* end = nullptr;
    const long index = std::strtol(line.c_str() + 6, &end, 10);
    if (index >= 0 && index < long(windows.size()) && *end == ' ')
      setTitle(windows[size_t(index)].id, std::string(end + 1));
  } else if (line.rfind("open ", 0) == 0) {
    const int index = openWindow(line.substr(5), false);
    sync();
    say("window %d 0x%x", index, windows[size_t(index)].id);
  } else if (line.rfind("close ", 0) == 0) {
    closeWindow(std::atoi(line.c_str() + 6));
  } else if (line.rfind("icon ", 0) == 0) {
    const int index = std::atoi(line.c_str() + 5);
    if (index >= 0 && index < int(windows.size())) setIcon(windows[size_t(index)].id);
  }
  sync();
  say("ok");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  options.machine = host;
  struct Pending {
    std::string title;
    bool skipTaskbar = false;
  };
  std::vector<Pending> initial;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--machine" && i + 1 < argc)
      options.machine = argv[++i];
    else if (arg == "--pid" && i + 1 < argc)
      options.pid = uint32_t(std::strtoul(argv[++i], nullptr, 10));
    else if (arg == "--no-pid")
      options.noPid = true;
    else if (arg == "--icon")
      options.icon = true;
    else if (arg == "--hint-icon" && i + 1 < argc &&
             (std::string(argv[i + 1]) == "bitmap" || std::string(argv[i + 1]) == "pixmap"))
      options.hintIcon = argv[++i];
    else if (arg == "--no-net-name")
      options.netName = false;
    else if (arg == "--window" && i + 1 < argc)
      initial.push_back({argv[++i]});
    else if (arg == "--skip-taskbar" && !initial.empty())
      initial.back().skipTaskbar = true;
    else {
      std::fprintf(stderr, "porlen-testclient: unknown argument %s\n", arg.c_str());
      return 2;
    }
  }

  sigset_t mask;
  sigemptyset(&mask);
  sigaddset(&mask, SIGTERM);
  sigprocmask(SIG_BLOCK, &mask, nullptr);
  const int sigfd = signalfd(-1, &mask, SFD_CLOEXEC);

  int screenNumber = 0;
  c = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "porlen-testclient: cannot open display\n");
    return 1;
  }
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
  for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&it);
  screen = it.data;
  UTF8_STRING = atom("UTF8_STRING");
  WM_PROTOCOLS = atom("WM_PROTOCOLS");
  WM_DELETE_WINDOW = atom("WM_DELETE_WINDOW");
  NET_WM_NAME = atom("_NET_WM_NAME");
  NET_WM_PID = atom("_NET_WM_PID");
  NET_WM_STATE = atom("_NET_WM_STATE");
  NET_WM_STATE_SKIP_TASKBAR = atom("_NET_WM_STATE_SKIP_TASKBAR");
  NET_WM_ICON = atom("_NET_WM_ICON");

  if (!options.hintIcon.empty()) makeHintIcon();
  for (const Pending& p : initial) openWindow(p.title, p.skipTaskbar);
  xcb_flush(c);
  checkReady();

  std::string input;
  bool stdinOpen = true;
  for (;;) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
      handleEvent(event);
      free(event);
    }
    if (xcb_connection_has_error(c)) {
      std::fprintf(stderr, "porlen-testclient: lost the display\n");
      return 1;
    }
    xcb_flush(c);
    pollfd fds[3] = {{xcb_get_file_descriptor(c), POLLIN, 0}, {sigfd, POLLIN, 0}, {stdinOpen ? 0 : -1, POLLIN, 0}};
    if (poll(fds, 3, -1) < 0) continue;
    if (fds[1].revents & POLLIN) {
      say("sigterm");
      xcb_disconnect(c);
      return 0;
    }
    if (fds[2].revents & (POLLIN | POLLHUP)) {
      char buffer[4096];
      const ssize_t n = read(0, buffer, sizeof buffer);
      if (n <= 0) {
        stdinOpen = false;
        continue;
      }
      input.append(buffer, size_t(n));
      for (size_t nl; (nl = input.find('\n')) != std::string::npos;) {
        const std::string line = input.substr(0, nl);
        input.erase(0, nl + 1);
        if (!handleCommand(line)) {
          xcb_disconnect(c);
          return 0;
        }
      }
    }
  }
}
