// Interface tables and requests of foreign-toplevel-management v3, layer-shell v4 and
// virtual-pointer v2 and virtual-keyboard v1.
// Signatures: a leading digit is the version that brought the message; "?" lets the next
// argument be null; n new object, o object, s string, a array, u/i 32-bit integers.
#include "wlr_protocols.h"

namespace {

// Argument interfaces, one slot per argument of each message, null for plain values.
const wl_interface* toplevelEventTypes[] = {&zwlr_foreign_toplevel_handle_v1_interface};
const wl_interface* seatType[] = {&wl_seat_interface};
const wl_interface* rectangleTypes[] = {&wl_surface_interface, nullptr, nullptr, nullptr, nullptr};
const wl_interface* outputType[] = {&wl_output_interface};
const wl_interface* parentType[] = {&zwlr_foreign_toplevel_handle_v1_interface};
const wl_interface* noTypes[] = {nullptr, nullptr, nullptr, nullptr, nullptr};

const wl_message managerRequests[] = {
    {"stop", "", noTypes},
};
const wl_message managerEvents[] = {
    {"toplevel", "n", toplevelEventTypes},
    {"finished", "", noTypes},
};

const wl_message handleRequests[] = {
    {"set_maximized", "", noTypes},
    {"unset_maximized", "", noTypes},
    {"set_minimized", "", noTypes},
    {"unset_minimized", "", noTypes},
    {"activate", "o", seatType},
    {"close", "", noTypes},
    {"set_rectangle", "oiiii", rectangleTypes},
    {"destroy", "", noTypes},
    {"set_fullscreen", "2?o", outputType},
    {"unset_fullscreen", "2", noTypes},
};
const wl_message handleEvents[] = {
    {"title", "s", noTypes},           {"app_id", "s", noTypes},      {"output_enter", "o", outputType},
    {"output_leave", "o", outputType}, {"state", "a", noTypes},       {"done", "", noTypes},
    {"closed", "", noTypes},           {"parent", "3?o", parentType},
};

const wl_interface* layerSurfaceTypes[] = {&zwlr_layer_surface_v1_interface, &wl_surface_interface,
                                           &wl_output_interface, nullptr, nullptr};
const wl_interface* popupType[] = {&xdg_popup_interface};

const wl_message shellRequests[] = {
    {"get_layer_surface", "no?ous", layerSurfaceTypes},
    {"destroy", "3", noTypes},
};

const wl_message layerSurfaceRequests[] = {
    {"set_size", "uu", noTypes},
    {"set_anchor", "u", noTypes},
    {"set_exclusive_zone", "i", noTypes},
    {"set_margin", "iiii", noTypes},
    {"set_keyboard_interactivity", "u", noTypes},
    {"get_popup", "o", popupType},
    {"ack_configure", "u", noTypes},
    {"destroy", "", noTypes},
    {"set_layer", "2u", noTypes},
};
const wl_message layerSurfaceEvents[] = {
    {"configure", "uuu", noTypes},
    {"closed", "", noTypes},
};

const wl_interface* createPointerTypes[] = {&wl_seat_interface, &zwlr_virtual_pointer_v1_interface};
const wl_interface* createPointerWithOutputTypes[] = {&wl_seat_interface, &wl_output_interface,
                                                      &zwlr_virtual_pointer_v1_interface};

const wl_message pointerManagerRequests[] = {
    {"create_virtual_pointer", "?on", createPointerTypes},
    {"destroy", "", noTypes},
    {"create_virtual_pointer_with_output", "2?o?on", createPointerWithOutputTypes},
};

const wl_message virtualPointerRequests[] = {
    {"motion", "uff", noTypes},   {"motion_absolute", "uuuuu", noTypes},
    {"button", "uuu", noTypes},   {"axis", "uuf", noTypes},
    {"frame", "", noTypes},       {"axis_source", "u", noTypes},
    {"axis_stop", "uu", noTypes}, {"axis_discrete", "uufi", noTypes},
    {"destroy", "", noTypes},
};

const wl_interface* createKeyboardTypes[] = {&wl_seat_interface, &zwp_virtual_keyboard_v1_interface};

const wl_message keyboardManagerRequests[] = {
    {"create_virtual_keyboard", "on", createKeyboardTypes},
};

const wl_message virtualKeyboardRequests[] = {
    {"keymap", "uhu", noTypes},
    {"key", "uuu", noTypes},
    {"modifiers", "uuuu", noTypes},
    {"destroy", "", noTypes},
};

template <size_t N> constexpr int count(const wl_message (&)[N]) { return int(N); }

// Opcodes, by place in the tables above.
enum : uint32_t { kStop = 0 };
enum : uint32_t {
  kSetMaximized = 0,
  kUnsetMaximized,
  kSetMinimized,
  kUnsetMinimized,
  kActivate,
  kClose,
  kSetRectangle,
  kDestroyHandle
};
enum : uint32_t { kGetLayerSurface = 0, kDestroyShell };
enum : uint32_t {
  kSetSize = 0,
  kSetAnchor,
  kSetExclusiveZone,
  kSetMargin,
  kSetKeyboardInteractivity,
  kGetPopup,
  kAckConfigure,
  kDestroyLayerSurface
};

enum : uint32_t { kCreateVirtualPointer = 0, kDestroyPointerManager };
enum : uint32_t {
  kMotion = 0,
  kMotionAbsolute,
  kButton,
  kAxis,
  kFrame,
  kAxisSource,
  kAxisStop,
  kAxisDiscrete,
  kDestroyPointer
};

enum : uint32_t { kCreateVirtualKeyboard = 0 };
enum : uint32_t { kKeymap = 0, kKey, kModifiers, kDestroyKeyboard };

wl_proxy* proxy(void* p) { return static_cast<wl_proxy*>(p); }
uint32_t version(void* p) { return wl_proxy_get_version(proxy(p)); }

void send(void* p, uint32_t opcode) { wl_proxy_marshal_flags(proxy(p), opcode, nullptr, version(p), 0); }
void sendDestroy(void* p, uint32_t opcode) {
  wl_proxy_marshal_flags(proxy(p), opcode, nullptr, version(p), WL_MARSHAL_FLAG_DESTROY);
}

}  // namespace

extern const wl_interface zwlr_foreign_toplevel_manager_v1_interface = {"zwlr_foreign_toplevel_manager_v1",
                                                                        3,
                                                                        count(managerRequests),
                                                                        managerRequests,
                                                                        count(managerEvents),
                                                                        managerEvents};
extern const wl_interface zwlr_foreign_toplevel_handle_v1_interface = {
    "zwlr_foreign_toplevel_handle_v1", 3, count(handleRequests), handleRequests, count(handleEvents), handleEvents};
extern const wl_interface zwlr_layer_shell_v1_interface = {"zwlr_layer_shell_v1", 4, count(shellRequests),
                                                           shellRequests,         0, nullptr};
extern const wl_interface zwlr_layer_surface_v1_interface = {"zwlr_layer_surface_v1",     4,
                                                             count(layerSurfaceRequests), layerSurfaceRequests,
                                                             count(layerSurfaceEvents),   layerSurfaceEvents};

extern const wl_interface zwlr_virtual_pointer_manager_v1_interface = {
    "zwlr_virtual_pointer_manager_v1", 2, count(pointerManagerRequests), pointerManagerRequests, 0, nullptr};
extern const wl_interface zwlr_virtual_pointer_v1_interface = {
    "zwlr_virtual_pointer_v1", 2, count(virtualPointerRequests), virtualPointerRequests, 0, nullptr};

extern const wl_interface zwp_virtual_keyboard_manager_v1_interface = {
    "zwp_virtual_keyboard_manager_v1", 1, count(keyboardManagerRequests), keyboardManagerRequests, 0, nullptr};
extern const wl_interface zwp_virtual_keyboard_v1_interface = {
    "zwp_virtual_keyboard_v1", 1, count(virtualKeyboardRequests), virtualKeyboardRequests, 0, nullptr};

namespace wlr {

void stop(zwlr_foreign_toplevel_manager_v1* m) { send(m, kStop); }
void destroy(zwlr_foreign_toplevel_manager_v1* m) { wl_proxy_destroy(proxy(m)); }

void setMaximized(zwlr_foreign_toplevel_handle_v1* h) { send(h, kSetMaximized); }
void unsetMaximized(zwlr_foreign_toplevel_handle_v1* h) { send(h, kUnsetMaximized); }
void setMinimized(zwlr_foreign_toplevel_handle_v1* h) { send(h, kSetMinimized); }
void unsetMinimized(zwlr_foreign_toplevel_handle_v1* h) { send(h, kUnsetMinimized); }
void activate(zwlr_foreign_toplevel_handle_v1* h, wl_seat* seat) {
  wl_proxy_marshal_flags(proxy(h), kActivate, nullptr, version(h), 0, seat);
}
void close(zwlr_foreign_toplevel_handle_v1* h) { send(h, kClose); }
void setRectangle(zwlr_foreign_toplevel_handle_v1* h, wl_surface* surface, int32_t x, int32_t y, int32_t w,
                  int32_t hgt) {
  wl_proxy_marshal_flags(proxy(h), kSetRectangle, nullptr, version(h), 0, surface, x, y, w, hgt);
}
void destroy(zwlr_foreign_toplevel_handle_v1* h) { sendDestroy(h, kDestroyHandle); }

zwlr_layer_surface_v1* getLayerSurface(zwlr_layer_shell_v1* shell, wl_surface* surface, wl_output* output,
                                       uint32_t layer, const char* nameSpace) {
  return reinterpret_cast<zwlr_layer_surface_v1*>(
      wl_proxy_marshal_flags(proxy(shell), kGetLayerSurface, &zwlr_layer_surface_v1_interface, version(shell), 0,
                             nullptr, surface, output, layer, nameSpace));
}
void destroy(zwlr_layer_shell_v1* shell) {
  if (version(shell) >= 3)
    sendDestroy(shell, kDestroyShell);
  else
    wl_proxy_destroy(proxy(shell));
}

void setSize(zwlr_layer_surface_v1* s, uint32_t width, uint32_t height) {
  wl_proxy_marshal_flags(proxy(s), kSetSize, nullptr, version(s), 0, width, height);
}
void setAnchor(zwlr_layer_surface_v1* s, uint32_t anchor) {
  wl_proxy_marshal_flags(proxy(s), kSetAnchor, nullptr, version(s), 0, anchor);
}
void setExclusiveZone(zwlr_layer_surface_v1* s, int32_t zone) {
  wl_proxy_marshal_flags(proxy(s), kSetExclusiveZone, nullptr, version(s), 0, zone);
}
void setMargin(zwlr_layer_surface_v1* s, int32_t top, int32_t right, int32_t bottom, int32_t left) {
  wl_proxy_marshal_flags(proxy(s), kSetMargin, nullptr, version(s), 0, top, right, bottom, left);
}
void setKeyboardInteractivity(zwlr_layer_surface_v1* s, uint32_t mode) {
  wl_proxy_marshal_flags(proxy(s), kSetKeyboardInteractivity, nullptr, version(s), 0, mode);
}
void ackConfigure(zwlr_layer_surface_v1* s, uint32_t serial) {
  wl_proxy_marshal_flags(proxy(s), kAckConfigure, nullptr, version(s), 0, serial);
}
void destroy(zwlr_layer_surface_v1* s) { sendDestroy(s, kDestroyLayerSurface); }

zwlr_virtual_pointer_v1* createVirtualPointer(zwlr_virtual_pointer_manager_v1* manager, wl_seat* seat) {
  return reinterpret_cast<zwlr_virtual_pointer_v1*>(wl_proxy_marshal_flags(
      proxy(manager), kCreateVirtualPointer, &zwlr_virtual_pointer_v1_interface, version(manager), 0, seat, nullptr));
}
void destroy(zwlr_virtual_pointer_manager_v1* manager) { sendDestroy(manager, kDestroyPointerManager); }
void motionAbsolute(zwlr_virtual_pointer_v1* p, uint32_t time, uint32_t x, uint32_t y, uint32_t xExtent,
                    uint32_t yExtent) {
  wl_proxy_marshal_flags(proxy(p), kMotionAbsolute, nullptr, version(p), 0, time, x, y, xExtent, yExtent);
}
void button(zwlr_virtual_pointer_v1* p, uint32_t time, uint32_t button, uint32_t state) {
  wl_proxy_marshal_flags(proxy(p), kButton, nullptr, version(p), 0, time, button, state);
}
void frame(zwlr_virtual_pointer_v1* p) { send(p, kFrame); }
void axisSource(zwlr_virtual_pointer_v1* p, uint32_t source) {
  wl_proxy_marshal_flags(proxy(p), kAxisSource, nullptr, version(p), 0, source);
}
void axisDiscrete(zwlr_virtual_pointer_v1* p, uint32_t time, uint32_t axis, wl_fixed_t value, int32_t discrete) {
  wl_proxy_marshal_flags(proxy(p), kAxisDiscrete, nullptr, version(p), 0, time, axis, value, discrete);
}
void destroy(zwlr_virtual_pointer_v1* p) { sendDestroy(p, kDestroyPointer); }

zwp_virtual_keyboard_v1* createVirtualKeyboard(zwp_virtual_keyboard_manager_v1* manager, wl_seat* seat) {
  return reinterpret_cast<zwp_virtual_keyboard_v1*>(wl_proxy_marshal_flags(
      proxy(manager), kCreateVirtualKeyboard, &zwp_virtual_keyboard_v1_interface, version(manager), 0, seat, nullptr));
}
void keymap(zwp_virtual_keyboard_v1* k, uint32_t format, int32_t fd, uint32_t size) {
  wl_proxy_marshal_flags(proxy(k), kKeymap, nullptr, version(k), 0, format, fd, size);
}
void key(zwp_virtual_keyboard_v1* k, uint32_t time, uint32_t key, uint32_t state) {
  wl_proxy_marshal_flags(proxy(k), kKey, nullptr, version(k), 0, time, key, state);
}
void modifiers(zwp_virtual_keyboard_v1* k, uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group) {
  wl_proxy_marshal_flags(proxy(k), kModifiers, nullptr, version(k), 0, depressed, latched, locked, group);
}
void destroy(zwp_virtual_keyboard_v1* k) { sendDestroy(k, kDestroyKeyboard); }

}  // namespace wlr
