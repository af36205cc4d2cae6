// Client side of the wlroots protocols that Debian ships no XML for: foreign-toplevel-management
// (unstable v1, version 3), layer-shell (unstable v1, version 4) and, for the tests' input,
// virtual-pointer (unstable v1, version 2) and virtual-keyboard (unstable v1, version 1). Interface tables, request
// wrappers and listener records, written from the protocols' published signatures in the shape
// wayland-scanner gives the protocols that are packaged, so the rest of the driver uses both
// alike. Opcodes are the requests' and events' places in each interface, counted from 0.
#pragma once

#include <wayland-client-core.h>

#include <cstdint>

struct wl_seat;
struct wl_surface;
struct wl_output;
struct wl_array;
struct xdg_popup;

extern "C" {
extern const struct wl_interface wl_seat_interface;
extern const struct wl_interface wl_surface_interface;
extern const struct wl_interface wl_output_interface;
extern const struct wl_interface xdg_popup_interface;
}

// ---- foreign-toplevel-management ----------------------------------------------------------------

struct zwlr_foreign_toplevel_manager_v1;
struct zwlr_foreign_toplevel_handle_v1;

extern const struct wl_interface zwlr_foreign_toplevel_manager_v1_interface;
extern const struct wl_interface zwlr_foreign_toplevel_handle_v1_interface;

enum zwlr_foreign_toplevel_handle_v1_state : uint32_t {
  ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_MAXIMIZED = 0,
  ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_MINIMIZED = 1,
  ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED = 2,
  ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_FULLSCREEN = 3,  // since version 2
};

struct zwlr_foreign_toplevel_manager_v1_listener {
  void (*toplevel)(void* data, zwlr_foreign_toplevel_manager_v1* manager, zwlr_foreign_toplevel_handle_v1* toplevel);
  void (*finished)(void* data, zwlr_foreign_toplevel_manager_v1* manager);
};

struct zwlr_foreign_toplevel_handle_v1_listener {
  void (*title)(void* data, zwlr_foreign_toplevel_handle_v1* handle, const char* title);
  void (*app_id)(void* data, zwlr_foreign_toplevel_handle_v1* handle, const char* app_id);
  void (*output_enter)(void* data, zwlr_foreign_toplevel_handle_v1* handle, wl_output* output);
  void (*output_leave)(void* data, zwlr_foreign_toplevel_handle_v1* handle, wl_output* output);
  void (*state)(void* data, zwlr_foreign_toplevel_handle_v1* handle, wl_array* state);
  void (*done)(void* data, zwlr_foreign_toplevel_handle_v1* handle);
  void (*closed)(void* data, zwlr_foreign_toplevel_handle_v1* handle);
  void (*parent)(void* data, zwlr_foreign_toplevel_handle_v1* handle, zwlr_foreign_toplevel_handle_v1* parent);  // v3
};

namespace wlr {

inline int addListener(zwlr_foreign_toplevel_manager_v1* m, const zwlr_foreign_toplevel_manager_v1_listener* l,
                       void* data) {
  return wl_proxy_add_listener(reinterpret_cast<wl_proxy*>(m), (void (**)(void))l, data);
}
inline int addListener(zwlr_foreign_toplevel_handle_v1* h, const zwlr_foreign_toplevel_handle_v1_listener* l,
                       void* data) {
  return wl_proxy_add_listener(reinterpret_cast<wl_proxy*>(h), (void (**)(void))l, data);
}

// Manager requests.
void stop(zwlr_foreign_toplevel_manager_v1* m);     // the compositor answers with `finished`
void destroy(zwlr_foreign_toplevel_manager_v1* m);  // client side only: after `finished`

// Handle requests.
void setMaximized(zwlr_foreign_toplevel_handle_v1* h);
void unsetMaximized(zwlr_foreign_toplevel_handle_v1* h);
void setMinimized(zwlr_foreign_toplevel_handle_v1* h);
void unsetMinimized(zwlr_foreign_toplevel_handle_v1* h);
void activate(zwlr_foreign_toplevel_handle_v1* h, wl_seat* seat);
void close(zwlr_foreign_toplevel_handle_v1* h);
void setRectangle(zwlr_foreign_toplevel_handle_v1* h, wl_surface* surface, int32_t x, int32_t y, int32_t w,
                  int32_t hgt);
void destroy(zwlr_foreign_toplevel_handle_v1* h);

}  // namespace wlr

// ---- layer-shell --------------------------------------------------------------------------------

struct zwlr_layer_shell_v1;
struct zwlr_layer_surface_v1;

extern const struct wl_interface zwlr_layer_shell_v1_interface;
extern const struct wl_interface zwlr_layer_surface_v1_interface;

enum zwlr_layer_shell_v1_layer : uint32_t {
  ZWLR_LAYER_SHELL_V1_LAYER_BACKGROUND = 0,
  ZWLR_LAYER_SHELL_V1_LAYER_BOTTOM = 1,
  ZWLR_LAYER_SHELL_V1_LAYER_TOP = 2,
  ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY = 3,
};

enum zwlr_layer_surface_v1_anchor : uint32_t {
  ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP = 1,
  ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM = 2,
  ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT = 4,
  ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT = 8,
};

struct zwlr_layer_surface_v1_listener {
  void (*configure)(void* data, zwlr_layer_surface_v1* surface, uint32_t serial, uint32_t width, uint32_t height);
  void (*closed)(void* data, zwlr_layer_surface_v1* surface);
};

namespace wlr {

inline int addListener(zwlr_layer_surface_v1* s, const zwlr_layer_surface_v1_listener* l, void* data) {
  return wl_proxy_add_listener(reinterpret_cast<wl_proxy*>(s), (void (**)(void))l, data);
}

// Shell requests. A null output lets the compositor choose.
zwlr_layer_surface_v1* getLayerSurface(zwlr_layer_shell_v1* shell, wl_surface* surface, wl_output* output,
                                       uint32_t layer, const char* nameSpace);
void destroy(zwlr_layer_shell_v1* shell);  // a request since version 3, client side before

// Layer surface requests.
void setSize(zwlr_layer_surface_v1* s, uint32_t width, uint32_t height);
void setAnchor(zwlr_layer_surface_v1* s, uint32_t anchor);
void setExclusiveZone(zwlr_layer_surface_v1* s, int32_t zone);
void setMargin(zwlr_layer_surface_v1* s, int32_t top, int32_t right, int32_t bottom, int32_t left);
void setKeyboardInteractivity(zwlr_layer_surface_v1* s, uint32_t mode);
void ackConfigure(zwlr_layer_surface_v1* s, uint32_t serial);
void destroy(zwlr_layer_surface_v1* s);

}  // namespace wlr

// ---- virtual-pointer (the tests' input) --------------------------------------------------------

struct zwlr_virtual_pointer_manager_v1;
struct zwlr_virtual_pointer_v1;

extern const struct wl_interface zwlr_virtual_pointer_manager_v1_interface;
extern const struct wl_interface zwlr_virtual_pointer_v1_interface;

namespace wlr {

// A pointer of the seat (null: the compositor's default seat).
zwlr_virtual_pointer_v1* createVirtualPointer(zwlr_virtual_pointer_manager_v1* manager, wl_seat* seat);
void destroy(zwlr_virtual_pointer_manager_v1* manager);
// To (x, y) of a box of xExtent by yExtent that the compositor maps onto its outputs.
void motionAbsolute(zwlr_virtual_pointer_v1* p, uint32_t time, uint32_t x, uint32_t y, uint32_t xExtent,
                    uint32_t yExtent);
void button(zwlr_virtual_pointer_v1* p, uint32_t time, uint32_t button, uint32_t state);  // state 1 pressed
void frame(zwlr_virtual_pointer_v1* p);
// A turn of the wheel: `value` in the axis's units with `discrete` notches (axis 0 vertical,
// positive down), from a wheel (axis_source 0), in one frame with what follows.
void axisSource(zwlr_virtual_pointer_v1* p, uint32_t source);
void axisDiscrete(zwlr_virtual_pointer_v1* p, uint32_t time, uint32_t axis, wl_fixed_t value, int32_t discrete);
void destroy(zwlr_virtual_pointer_v1* p);

}  // namespace wlr

// ---- virtual-keyboard (the tests' input) -------------------------------------------------------

struct zwp_virtual_keyboard_manager_v1;
struct zwp_virtual_keyboard_v1;

extern const struct wl_interface zwp_virtual_keyboard_manager_v1_interface;
extern const struct wl_interface zwp_virtual_keyboard_v1_interface;

namespace wlr {

zwp_virtual_keyboard_v1* createVirtualKeyboard(zwp_virtual_keyboard_manager_v1* manager, wl_seat* seat);
void keymap(zwp_virtual_keyboard_v1* k, uint32_t format, int32_t fd, uint32_t size);
void key(zwp_virtual_keyboard_v1* k, uint32_t time, uint32_t key, uint32_t state);  // kernel code; 1 pressed
void modifiers(zwp_virtual_keyboard_v1* k, uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group);
void destroy(zwp_virtual_keyboard_v1* k);

}  // namespace wlr
