// porlen-wlclient: opens titled xdg-shell toplevels on a Wayland compositor and changes them on
// command, for tests of the Wayland driver.
//
//   porlen-wlclient [--app-id ID] [--window TITLE]...
//
// --window opens one window (indices from 0 in order), each with the application id given
// before it (default "porlen-wlclient"). Prints "window <i>" per window and "ready" once every
// window has been configured and shown. Commands on stdin, one a line, each answered by "ok"
// once the compositor has seen it (a round trip):
//   title <i> <text>   appid <i> <id>   open <title>   close <i>   quit
// The compositor's close request destroys that window and prints "closed <i>". End of input
// ends the client with status 0. "activated <i>" and "deactivated <i>" say when the
// compositor makes a window the active one or stops it being so.
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "xdg-shell-client-protocol.h"

namespace {

struct Window {
  int index = 0;
  wl_surface* surface = nullptr;
  xdg_surface* xsurface = nullptr;
  xdg_toplevel* toplevel = nullptr;
  wl_buffer* buffer = nullptr;
  bool shown = false;
  bool open = false;
  bool activated = false;
};

wl_display* display;
wl_compositor* compositor;
wl_shm* shm;
xdg_wm_base* wmBase;
std::vector<Window*> windows;
bool announcedReady = false;

// A buffer of one colour, 160 x 100: what a window shows needs no more for the tests.
wl_buffer* makeBuffer(int index) {
  const int width = 160, height = 100, stride = width * 4, size = stride * height;
  int fd = memfd_create("porlen-wlclient", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, size) != 0) {
    perror("porlen-wlclient: memfd");
    exit(1);
  }
  auto* pixels = static_cast<uint32_t*>(mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
  const uint32_t colour = 0xff000000u | uint32_t(0x203040 + index * 0x101010);
  for (int i = 0; i < width * height; i++) pixels[i] = colour;
  munmap(pixels, size);
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, size);
  wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
  wl_shm_pool_destroy(pool);
  close(fd);
  return buffer;
}

void maybeReady() {
  if (announcedReady) return;
  for (Window* w : windows)
    if (w->open && !w->shown) return;
  announcedReady = true;  // before the round trip, which dispatches more configures
  wl_display_roundtrip(display);
  printf("ready\n");
  fflush(stdout);
}

void onConfigure(void* data, xdg_surface* xsurface, uint32_t serial) {
  auto* w = static_cast<Window*>(data);
  xdg_surface_ack_configure(xsurface, serial);
  if (!w->buffer) w->buffer = makeBuffer(w->index);
  wl_surface_attach(w->surface, w->buffer, 0, 0);
  wl_surface_damage(w->surface, 0, 0, 160, 100);
  wl_surface_commit(w->surface);
  w->shown = true;
  maybeReady();
}
const xdg_surface_listener surfaceListener = {onConfigure};

void destroyWindow(Window* w) {
  if (!w->open) return;
  xdg_toplevel_destroy(w->toplevel);
  xdg_surface_destroy(w->xsurface);
  wl_surface_destroy(w->surface);
  if (w->buffer) wl_buffer_destroy(w->buffer);
  w->open = false;
}

// Says when the compositor makes a window the active one, or stops it being so.
void onToplevelConfigure(void* data, xdg_toplevel*, int32_t, int32_t, wl_array* states) {
  auto* w = static_cast<Window*>(data);
  bool activated = false;
  const auto* values = static_cast<const uint32_t*>(states->data);
  for (size_t i = 0; i < states->size / sizeof(uint32_t); i++)
    if (values[i] == XDG_TOPLEVEL_STATE_ACTIVATED) activated = true;
  if (activated != w->activated) {
    w->activated = activated;
    printf("%s %d\n", activated ? "activated" : "deactivated", w->index);
    fflush(stdout);
  }
}
void onToplevelClose(void* data, xdg_toplevel*) {
  auto* w = static_cast<Window*>(data);
  destroyWindow(w);
  wl_display_flush(display);
  printf("closed %d\n", w->index);
  fflush(stdout);
}
void onConfigureBounds(void*, xdg_toplevel*, int32_t, int32_t) {}
void onCapabilities(void*, xdg_toplevel*, wl_array*) {}
const xdg_toplevel_listener toplevelListener = {onToplevelConfigure, onToplevelClose, onConfigureBounds,
                                                onCapabilities};

void onPing(void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); }
const xdg_wm_base_listener wmBaseListener = {onPing};

void onGlobal(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
  if (strcmp(interface, wl_compositor_interface.name) == 0)
    compositor = static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
  else if (strcmp(interface, wl_shm_interface.name) == 0)
    shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  else if (strcmp(interface, xdg_wm_base_interface.name) == 0) {
    wmBase =
        static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, version < 2 ? version : 2));
    xdg_wm_base_add_listener(wmBase, &wmBaseListener, nullptr);
  }
}
void onGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener registryListener = {onGlobal, onGlobalRemove};

void openWindow(const std::string& title, const std::string& appId) {
  auto* w = new Window;
  w->index = int(windows.size());
  w->surface = wl_compositor_create_surface(compositor);
  w->xsurface = xdg_wm_base_get_xdg_surface(wmBase, w->surface);
  xdg_surface_add_listener(w->xsurface, &surfaceListener, w);
  w->toplevel = xdg_surface_get_toplevel(w->xsurface);
  xdg_toplevel_add_listener(w->toplevel, &toplevelListener, w);
  xdg_toplevel_set_title(w->toplevel, title.c_str());
  xdg_toplevel_set_app_id(w->toplevel, appId.c_str());
  wl_surface_commit(w->surface);
  w->open = true;
  windows.push_back(w);
  printf("window %d\n", w->index);
  fflush(stdout);
}

Window* windowAt(const char* text) {
  const long i = strtol(text, nullptr, 10);
  return i >= 0 && i < long(windows.size()) && windows[size_t(i)]->open ? windows[size_t(i)] : nullptr;
}

// One command line; false for quit.
bool command(char* line) {
  line[strcspn(line, "\n")] = 0;
  char* rest = strchr(line, ' ');
  if (rest) *rest++ = 0;
  const std::string verb = line;
  if (verb == "quit") return false;
  if (verb == "open" && rest)
    openWindow(rest, "porlen-wlclient");
  else if ((verb == "title" || verb == "appid" || verb == "close") && rest) {
    char* text = strchr(rest, ' ');
    if (text) *text++ = 0;
    Window* w = windowAt(rest);
    if (w && verb == "close")
      destroyWindow(w);
    else if (w && verb == "title" && text)
      xdg_toplevel_set_title(w->toplevel, text);
    else if (w && verb == "appid" && text)
      xdg_toplevel_set_app_id(w->toplevel, text);
    if (w && verb != "close") wl_surface_commit(w->surface);
  }
  wl_display_roundtrip(display);
  printf("ok\n");
  fflush(stdout);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  display = wl_display_connect(nullptr);
  if (!display) {
    fprintf(stderr, "porlen-wlclient: cannot connect to the Wayland display\n");
    return 2;
  }
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &registryListener, nullptr);
  wl_display_roundtrip(display);
  if (!compositor || !shm || !wmBase) {
    fprintf(stderr, "porlen-wlclient: the compositor lacks wl_compositor, wl_shm or xdg_wm_base\n");
    return 2;
  }
  std::string appId = "porlen-wlclient";
  for (int i = 1; i + 1 < argc; i += 2) {
    if (strcmp(argv[i], "--app-id") == 0)
      appId = argv[i + 1];
    else if (strcmp(argv[i], "--window") == 0)
      openWindow(argv[i + 1], appId);
  }
  wl_display_flush(display);
  if (windows.empty()) maybeReady();

  std::string input;  // what stdin gave that has no line end yet
  for (bool running = true; running;) {
    while (wl_display_prepare_read(display) != 0) wl_display_dispatch_pending(display);
    wl_display_flush(display);
    pollfd fds[2] = {{wl_display_get_fd(display), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      wl_display_cancel_read(display);
      continue;
    }
    if (fds[0].revents & POLLIN)
      wl_display_read_events(display);
    else
      wl_display_cancel_read(display);
    if (wl_display_dispatch_pending(display) < 0) return 1;
    if (fds[1].revents & (POLLIN | POLLHUP)) {
      char chunk[4096];
      const ssize_t n = read(STDIN_FILENO, chunk, sizeof chunk);
      if (n <= 0) break;
      input.append(chunk, size_t(n));
      for (size_t end; running && (end = input.find('\n')) != std::string::npos;) {
        std::string line = input.substr(0, end);
        input.erase(0, end + 1);
        running = command(line.data());
      }
    }
  }
  wl_display_disconnect(display);
  return 0;
}
