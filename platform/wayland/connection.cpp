// The connection to a Wayland compositor.
#include "connection.h"

#include <errno.h>
#include <poll.h>

#include <cstdio>
#include <cstring>

#include "corners.h"
#include "dos/program_name.h"
#include "driver.h"
#include "foreign_toplevels.h"
#include "own_surfaces.h"
#include "protocols/wlr_protocols.h"
#include "seat.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace pmx::wl {
namespace {

Display gDisplay;
// The screen's size as the core last heard it, told again when an output's change alters it.
int32_t gToldWidth = 0, gToldHeight = 0;
bool gOpen = false;  // past openDisplay's round trips: changes from here on are delivered

void checkScreenSize() {
  const int32_t width = screenWidth(), height = screenHeight();
  if (width == gToldWidth && height == gToldHeight) return;
  gToldWidth = width, gToldHeight = height;
  if (gOpen) pmx::deliverScreenSizeChanged();
}

Output* outputNamed(void* data) {
  for (Output& o : gDisplay.outputs)
    if (o.name == uint32_t(uintptr_t(data))) return &o;
  return nullptr;
}

void onPing(void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); }
const xdg_wm_base_listener wmBaseListener = {onPing};

void onGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*, int32_t) {}
void onMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
  if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
  for (Output& o : gDisplay.outputs)
    if (o.name == uint32_t(uintptr_t(data))) o.width = width, o.height = height;
}
// An output's description is whole at `done` (its xdg-output's too, from version 3): our
// surfaces follow its scale from there, and the screen's size may have changed.
void onOutputDone(void*, wl_output*) {
  ownOutputsChanged();
  checkScreenSize();
}
void onScale(void* data, wl_output*, int32_t factor) {
  for (Output& o : gDisplay.outputs)
    if (o.name == uint32_t(uintptr_t(data))) o.scale = factor;
}
// Named members: the listener grows with the protocol, and later versions' events never come.
const wl_output_listener outputListener = {.geometry = onGeometry,
                                           .mode = onMode,
                                           .done = onOutputDone,
                                           .scale = onScale,
                                           .name = nullptr,
                                           .description = nullptr};

// An output's size in logical pels, which at a fractional scale is not its mode over the whole
// scale the output announces.
void onLogicalPosition(void*, zxdg_output_v1*, int32_t, int32_t) {}
void onLogicalSize(void* data, zxdg_output_v1*, int32_t width, int32_t height) {
  if (Output* o = outputNamed(data)) o->logicalWidth = width, o->logicalHeight = height;
}
// Before version 3 the xdg-output's own `done` ends its description.
void onXdgOutputDone(void*, zxdg_output_v1*) { checkScreenSize(); }
void onXdgOutputName(void*, zxdg_output_v1*, const char*) {}
void onXdgOutputDescription(void*, zxdg_output_v1*, const char*) {}
const zxdg_output_v1_listener xdgOutputListener = {.logical_position = onLogicalPosition,
                                                   .logical_size = onLogicalSize,
                                                   .done = onXdgOutputDone,
                                                   .name = onXdgOutputName,
                                                   .description = onXdgOutputDescription};

void watchLogicalSize(Output& o) {
  if (!gDisplay.outputManager || o.xdgOutput) return;
  o.xdgOutput = zxdg_output_manager_v1_get_xdg_output(gDisplay.outputManager, o.output);
  zxdg_output_v1_add_listener(o.xdgOutput, &xdgOutputListener, reinterpret_cast<void*>(uintptr_t(o.name)));
}

template <typename T>
T* bind(wl_registry* registry, uint32_t name, const wl_interface* interface, uint32_t offered, uint32_t wanted) {
  return static_cast<T*>(wl_registry_bind(registry, name, interface, offered < wanted ? offered : wanted));
}

void onGlobal(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
  Display& d = gDisplay;
  if (strcmp(interface, wl_compositor_interface.name) == 0) {
    d.compositor = bind<wl_compositor>(registry, name, &wl_compositor_interface, version, 4);
  } else if (strcmp(interface, wl_shm_interface.name) == 0) {
    d.shm = bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
  } else if (strcmp(interface, wl_seat_interface.name) == 0 && !d.seat) {
    d.seat = bind<wl_seat>(registry, name, &wl_seat_interface, version, 5);
    seatAttach(d.seat);
  } else if (strcmp(interface, xdg_wm_base_interface.name) == 0) {
    d.wmBase = bind<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, 2);
    xdg_wm_base_add_listener(d.wmBase, &wmBaseListener, nullptr);
  } else if (strcmp(interface, zxdg_decoration_manager_v1_interface.name) == 0) {
    d.decorations = bind<zxdg_decoration_manager_v1>(registry, name, &zxdg_decoration_manager_v1_interface, version, 1);
  } else if (strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0) {
    d.layerShell = bind<zwlr_layer_shell_v1>(registry, name, &zwlr_layer_shell_v1_interface, version, 4);
  } else if (strcmp(interface, zwlr_foreign_toplevel_manager_v1_interface.name) == 0) {
    foreignToplevelsBind(registry, name, version);
  } else if (strcmp(interface, wl_output_interface.name) == 0) {
    Output o;
    o.name = name;
    o.output = bind<wl_output>(registry, name, &wl_output_interface, version, 2);
    wl_output_add_listener(o.output, &outputListener, reinterpret_cast<void*>(uintptr_t(name)));
    watchLogicalSize(o);
    d.outputs.push_back(o);
  } else if (strcmp(interface, zxdg_output_manager_v1_interface.name) == 0 && !d.outputManager) {
    d.outputManager = bind<zxdg_output_manager_v1>(registry, name, &zxdg_output_manager_v1_interface, version, 3);
    for (Output& o : d.outputs) watchLogicalSize(o);
  }
}

void onGlobalRemove(void*, wl_registry*, uint32_t name) {
  auto& outs = gDisplay.outputs;
  for (auto it = outs.begin(); it != outs.end(); ++it)
    if (it->name == name) {
      ownOutputGone(it->output);
      if (it->xdgOutput) zxdg_output_v1_destroy(it->xdgOutput);
      wl_output_destroy(it->output);
      outs.erase(it);
      checkScreenSize();
      break;
    }
}
const wl_registry_listener registryListener = {onGlobal, onGlobalRemove};

void lose(const char* why) {
  if (gDisplay.lost) return;
  gDisplay.lost = true;
  pmx::deliverDisplayLost(why);
}

}  // namespace

Display& display() { return gDisplay; }
bool connected() { return gDisplay.display && !gDisplay.lost; }

bool openDisplay(const char** why) {
  Display& d = gDisplay;
  d = Display{};
  d.display = wl_display_connect(nullptr);
  if (!d.display) {
    *why = "cannot connect to the Wayland display";
    return false;
  }
  d.registry = wl_display_get_registry(d.display);
  wl_registry_add_listener(d.registry, &registryListener, nullptr);
  // The globals, then what binding them told us (outputs' modes, the seat's devices, the
  // windows that exist).
  if (wl_display_roundtrip(d.display) < 0 || wl_display_roundtrip(d.display) < 0) {
    *why = "the Wayland display went away at once";
    closeDisplay();
    return false;
  }
  *why = !d.compositor || !d.shm ? "the compositor offers no surfaces or shared memory"
         : !d.wmBase             ? "the compositor offers no xdg-shell"
         : !foreignToplevelsBound()
             ? "the compositor does not list its windows to clients (no wlr foreign-toplevel management)"
             : nullptr;
  if (*why) {
    closeDisplay();
    return false;
  }
  // The outputs' logical sizes come in answer to the requests the round trips' events made.
  if (d.outputManager && wl_display_roundtrip(d.display) < 0) {
    *why = "the Wayland display went away at once";
    closeDisplay();
    return false;
  }
  gToldWidth = screenWidth(), gToldHeight = screenHeight();
  gOpen = true;
  return true;
}

void closeDisplay() {
  Display& d = gDisplay;
  if (!d.display) return;
  cornersWatch(false);
  cornersForget();
  foreignToplevelsClose();
  seatDetach();
  gOpen = false;
  for (Output& o : d.outputs) {
    if (o.xdgOutput) zxdg_output_v1_destroy(o.xdgOutput);
    wl_output_destroy(o.output);
  }
  if (d.outputManager) zxdg_output_manager_v1_destroy(d.outputManager);
  if (d.layerShell) wlr::destroy(d.layerShell);
  if (d.decorations) zxdg_decoration_manager_v1_destroy(d.decorations);
  if (d.wmBase) xdg_wm_base_destroy(d.wmBase);
  if (d.shm) wl_shm_destroy(d.shm);
  if (d.compositor) wl_compositor_destroy(d.compositor);
  if (d.registry) wl_registry_destroy(d.registry);
  wl_display_flush(d.display);
  wl_display_disconnect(d.display);
  d = Display{};
}

void flush() {
  if (connected() && wl_display_flush(gDisplay.display) < 0 && errno != EAGAIN) lose("the Wayland display went away");
}

void waitForEvents(int timeoutMs) {
  if (!connected()) return;
  wl_display* dpy = gDisplay.display;
  while (wl_display_prepare_read(dpy) != 0) {
    if (wl_display_dispatch_pending(dpy) < 0) return lose("the Wayland display went away");
    timeoutMs = 0;  // events were waiting: hand them over before blocking
  }
  flush();
  pollfd fds[2] = {{wl_display_get_fd(dpy), POLLIN, 0}, {pmx::shutdownWakeFd(), POLLIN, 0}};
  const int n = poll(fds, fds[1].fd >= 0 ? 2 : 1, timeoutMs);
  if (n > 0 && (fds[0].revents & (POLLIN | POLLERR | POLLHUP))) {
    if (wl_display_read_events(dpy) < 0) return lose("the Wayland display went away");
  } else {
    wl_display_cancel_read(dpy);
  }
  if (wl_display_dispatch_pending(dpy) < 0) lose("the Wayland display went away");
  flush();
}

int32_t screenWidth() {
  for (const Output& o : gDisplay.outputs) {
    if (o.logicalWidth > 0) return o.logicalWidth;
    if (o.width > 0) return o.width / (o.scale > 0 ? o.scale : 1);
  }
  return 1024;
}

int32_t screenHeight() {
  for (const Output& o : gDisplay.outputs) {
    if (o.logicalHeight > 0) return o.logicalHeight;
    if (o.height > 0) return o.height / (o.scale > 0 ? o.scale : 1);
  }
  return 768;
}

}  // namespace pmx::wl
