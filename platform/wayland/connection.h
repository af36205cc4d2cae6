// The connection to a Wayland compositor: the globals the driver uses, and waiting for events.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <vector>

struct xdg_wm_base;
struct zxdg_decoration_manager_v1;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;
struct zwlr_layer_shell_v1;

namespace pmx::wl {

struct Output {
  wl_output* output = nullptr;
  zxdg_output_v1* xdgOutput = nullptr;  // its logical size, where the compositor says it
  uint32_t name = 0;
  int32_t width = 0, height = 0;  // the current mode, in pels
  int32_t scale = 1;
  int32_t logicalWidth = 0, logicalHeight = 0;  // in logical pels; 0 while unknown
};

struct Display {
  wl_display* display = nullptr;
  wl_registry* registry = nullptr;
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  wl_seat* seat = nullptr;
  xdg_wm_base* wmBase = nullptr;
  zxdg_decoration_manager_v1* decorations = nullptr;  // null: the compositor draws none for us
  zxdg_output_manager_v1* outputManager = nullptr;    // null: logical sizes from mode and scale
  zwlr_layer_shell_v1* layerShell = nullptr;
  std::vector<Output> outputs;
  uint32_t lastSerial = 0;  // of the latest input event: what grabs and activations quote
  bool lost = false;
};

Display& display();
// Connects to $WAYLAND_DISPLAY and binds the globals. False, with the reason in `why`, when
// there is no compositor or it lacks what the driver needs (xdg-shell, shared memory, and
// foreign-toplevel management).
bool openDisplay(const char** why);
void closeDisplay();
bool connected();
// Sends what is queued, then waits for events until one arrives, the process is asked to end,
// or `timeoutMs` passes (-1: no limit), and dispatches them.
void waitForEvents(int timeoutMs);
void flush();

// The screen: the first output's logical size (its mode over its scale where the compositor
// does not say it; 1024 x 768 before one is known). A change is delivered to the core.
int32_t screenWidth();
int32_t screenHeight();

}  // namespace pmx::wl
