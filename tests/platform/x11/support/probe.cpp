// The test's own X connection: reads properties and waits for changes, with bounded waits.
#include "probe.h"

#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "x_session.h"

namespace xtest {

Probe::Probe() {
  c_ = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c_)) return;
  root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
  watch(root_);
}

Probe::~Probe() {
  if (marker_ != XCB_WINDOW_NONE && ok()) xcb_destroy_window(c_, marker_);
  xcb_disconnect(c_);
}

bool Probe::ok() const { return c_ && !xcb_connection_has_error(c_); }

xcb_atom_t Probe::atom(const char* name) {
  xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, uint16_t(strlen(name)), name), nullptr);
  const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
  free(r);
  return a;
}

std::vector<uint32_t> Probe::longs(xcb_window_t window, const char* property) {
  xcb_get_property_reply_t* r = xcb_get_property_reply(
      c_, xcb_get_property(c_, 0, window, atom(property), XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 16), nullptr);
  std::vector<uint32_t> out;
  if (r && r->format == 32) {
    auto* p = static_cast<uint32_t*>(xcb_get_property_value(r));
    out.assign(p, p + xcb_get_property_value_length(r) / 4);
  }
  free(r);
  return out;
}

std::string Probe::bytes(xcb_window_t window, const char* property) {
  xcb_get_property_reply_t* r = xcb_get_property_reply(
      c_, xcb_get_property(c_, 0, window, atom(property), XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 16), nullptr);
  std::string out;
  if (r && r->format == 8)
    out.assign(static_cast<char*>(xcb_get_property_value(r)), size_t(xcb_get_property_value_length(r)));
  free(r);
  return out;
}

void Probe::setLongs(xcb_window_t window, const char* property, xcb_atom_t type, std::vector<uint32_t> values) {
  xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window, atom(property), type, 32, uint32_t(values.size()),
                      values.data());
  xcb_flush(c_);
}

void Probe::setString(xcb_window_t window, const char* property, const char* type, const std::string& value) {
  xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window, atom(property), atom(type), 8, uint32_t(value.size()),
                      value.data());
  xcb_flush(c_);
}

uint32_t Probe::wmState(xcb_window_t window) {
  const std::vector<uint32_t> v = longs(window, "WM_STATE");
  return v.empty() ? 0 : v[0];
}

bool Probe::hasState(xcb_window_t window, const char* stateAtom) {
  const std::vector<uint32_t> v = longs(window, "_NET_WM_STATE");
  return std::find(v.begin(), v.end(), atom(stateAtom)) != v.end();
}

xcb_window_t Probe::activeWindow() {
  const std::vector<uint32_t> v = longs(root_, "_NET_ACTIVE_WINDOW");
  return v.empty() ? xcb_window_t(XCB_WINDOW_NONE) : v[0];
}

std::vector<xcb_window_t> Probe::clientList() {
  const std::vector<uint32_t> v = longs(root_, "_NET_CLIENT_LIST");
  return {v.begin(), v.end()};
}

std::vector<xcb_window_t> Probe::stackingList() {
  const std::vector<uint32_t> v = longs(root_, "_NET_CLIENT_LIST_STACKING");
  return {v.begin(), v.end()};
}

uint32_t Probe::currentDesktop() {
  const std::vector<uint32_t> v = longs(root_, "_NET_CURRENT_DESKTOP");
  return v.empty() ? 0xFFFFFFFF : v[0];
}

xcb_window_t Probe::inputFocus() {
  xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr);
  const xcb_window_t w = r ? r->focus : xcb_window_t(XCB_WINDOW_NONE);
  free(r);
  return w;
}

bool Probe::geometry(xcb_window_t window, int* x, int* y, int* width, int* height) {
  xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, window), nullptr);
  xcb_translate_coordinates_reply_t* t =
      xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, window, root_, 0, 0), nullptr);
  const bool ok = g && t;
  if (ok) {
    *x = t->dst_x;
    *y = t->dst_y;
    *width = g->width;
    *height = g->height;
  }
  free(g);
  free(t);
  return ok;
}

bool Probe::viewable(xcb_window_t window) {
  xcb_get_window_attributes_reply_t* a =
      xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, window), nullptr);
  const bool shown = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
  free(a);
  return shown;
}

bool Probe::canGrabPointer() {
  xcb_grab_pointer_reply_t* r =
      xcb_grab_pointer_reply(c_,
                             xcb_grab_pointer(c_, 0, root_, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                                              XCB_WINDOW_NONE, XCB_CURSOR_NONE, XCB_CURRENT_TIME),
                             nullptr);
  const bool grabbed = r && r->status == XCB_GRAB_STATUS_SUCCESS;
  free(r);
  if (grabbed) {
    xcb_ungrab_pointer(c_, XCB_CURRENT_TIME);
    free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));  // carried out
  }
  return grabbed;
}

xcb_window_t Probe::windowAt(int x, int y) {
  xcb_window_t at = root_;
  for (;;) {
    xcb_translate_coordinates_reply_t* t =
        xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, root_, at, int16_t(x), int16_t(y)), nullptr);
    const xcb_window_t child = t ? t->child : xcb_window_t(XCB_WINDOW_NONE);
    free(t);
    if (child == XCB_WINDOW_NONE) return at;
    at = child;
  }
}

uint32_t Probe::pixel(xcb_window_t window, int x, int y) {
  xcb_get_image_reply_t* r = xcb_get_image_reply(
      c_, xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, int16_t(x), int16_t(y), 1, 1, ~0u), nullptr);
  uint32_t value = 0xFF000000;
  if (r && xcb_get_image_data_length(r) >= 4) {
    const uint8_t* p = xcb_get_image_data(r);
    value = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;  // 32 bpp, LSB first
  }
  free(r);
  return value;
}

void Probe::sendDeleteWindow(xcb_window_t window) {
  xcb_client_message_event_t e{};
  e.response_type = XCB_CLIENT_MESSAGE;
  e.format = 32;
  e.window = window;
  e.type = atom("WM_PROTOCOLS");
  e.data.data32[0] = atom("WM_DELETE_WINDOW");
  e.data.data32[1] = XCB_CURRENT_TIME;
  xcb_send_event(c_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
  free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
}

void Probe::sendToManager(xcb_window_t window, const char* type, std::array<uint32_t, 5> data) {
  xcb_client_message_event_t e{};
  e.response_type = XCB_CLIENT_MESSAGE;
  e.format = 32;
  e.window = window;
  e.type = atom(type);
  std::copy(data.begin(), data.end(), e.data.data32);
  xcb_send_event(c_, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&e));
  xcb_flush(c_);
}

xcb_window_t Probe::createWindow(bool map) {
  const xcb_window_t w = xcb_generate_id(c_);
  const uint32_t values[] = {1};  // override-redirect: no window manager takes it
  xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, root_, 10, 10, 50, 50, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, values);
  if (map) xcb_map_window(c_, w);
  free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));  // done on return
  return w;
}

bool Probe::syncWithWindowManager(int timeoutMs) {
  // A window the manager does not manage (never mapped), asking for the extents its frame would
  // have: the manager answers with a property, after everything it was sent before. The window
  // is made once, at the first call, and kept, so that later calls create no window (which would
  // be news to every client that follows the root's children).
  const xcb_atom_t extents = atom("_NET_FRAME_EXTENTS");
  if (marker_ == XCB_WINDOW_NONE) {
    marker_ = xcb_generate_id(c_);
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;  // the answer wakes waitUntil
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, marker_, root_, 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
  } else {
    xcb_delete_property(c_, marker_, extents);
  }
  // Sent to the manager alone (the client that redirects the root's children), so that no other
  // client that follows the root hears of it.
  xcb_client_message_event_t e{};
  e.response_type = XCB_CLIENT_MESSAGE;
  e.format = 32;
  e.window = marker_;
  e.type = atom("_NET_REQUEST_FRAME_EXTENTS");
  xcb_send_event(c_, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT, reinterpret_cast<const char*>(&e));
  xcb_flush(c_);
  return waitUntil([&] { return longs(marker_, "_NET_FRAME_EXTENTS").size() == 4; }, timeoutMs);
}

void Probe::destroyWindow(xcb_window_t window) {
  xcb_destroy_window(c_, window);
  free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
}

void Probe::warpPointer(int x, int y) {
  xcb_warp_pointer(c_, XCB_WINDOW_NONE, root_, 0, 0, 0, 0, int16_t(x), int16_t(y));
  free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
}

void Probe::watch(xcb_window_t window) {
  const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY |
                        (window == root_ ? uint32_t(XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY) : 0u);
  xcb_change_window_attributes(c_, window, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(c_);
}

bool Probe::waitUntil(const std::function<bool()>& condition, int timeoutMs, int intervalMs) {
  return waitOnConnection(c_, monotonicMs() + timeoutMs, condition, intervalMs);
}

}  // namespace xtest
