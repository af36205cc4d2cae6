// Foreign-toplevel management: events into the ToplevelList, commands out to the handles.
#include "foreign_toplevels.h"

#include <wayland-client-protocol.h>

#include <unordered_map>

#include "protocols/wlr_protocols.h"

namespace pmx::wl {

namespace {

struct State {
  zwlr_foreign_toplevel_manager_v1* manager = nullptr;
  ToplevelList list;
  std::unordered_map<HWND, zwlr_foreign_toplevel_handle_v1*> handles;
};

State& state() {
  static State s;
  return s;
}

// A handle's events carry its window's name as their user data.
HWND nameOf(void* data) { return HWND(reinterpret_cast<uintptr_t>(data)); }

void onTitle(void* data, zwlr_foreign_toplevel_handle_v1*, const char* title) {
  state().list.title(nameOf(data), title ? title : "");
}
void onAppId(void* data, zwlr_foreign_toplevel_handle_v1*, const char* appId) {
  state().list.appId(nameOf(data), appId ? appId : "");
}
void onOutputEnter(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
void onOutputLeave(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
void onState(void* data, zwlr_foreign_toplevel_handle_v1*, wl_array* values) {
  state().list.state(nameOf(data), static_cast<const uint32_t*>(values->data), values->size / sizeof(uint32_t));
}
void onDone(void* data, zwlr_foreign_toplevel_handle_v1*) { state().list.done(nameOf(data)); }
void onClosed(void* data, zwlr_foreign_toplevel_handle_v1* handle) {
  const HWND hwnd = nameOf(data);
  state().list.closed(hwnd);
  state().handles.erase(hwnd);
  wlr::destroy(handle);
}
void onParent(void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {}

const zwlr_foreign_toplevel_handle_v1_listener handleListener = {onTitle, onAppId, onOutputEnter, onOutputLeave,
                                                                 onState, onDone,  onClosed,      onParent};

void onToplevel(void*, zwlr_foreign_toplevel_manager_v1*, zwlr_foreign_toplevel_handle_v1* handle) {
  const HWND hwnd = state().list.add();
  state().handles[hwnd] = handle;
  wlr::addListener(handle, &handleListener, reinterpret_cast<void*>(uintptr_t(hwnd)));
}
void onFinished(void*, zwlr_foreign_toplevel_manager_v1* manager) {
  wlr::destroy(manager);
  if (state().manager == manager) state().manager = nullptr;
}

const zwlr_foreign_toplevel_manager_v1_listener managerListener = {onToplevel, onFinished};

zwlr_foreign_toplevel_handle_v1* handleOf(HWND hwnd) {
  auto it = state().handles.find(hwnd);
  return it != state().handles.end() && state().list.find(hwnd) && state().list.find(hwnd)->listed ? it->second
                                                                                                   : nullptr;
}

}  // namespace

void foreignToplevelsBind(wl_registry* registry, uint32_t name, uint32_t version) {
  if (state().manager) return;
  const uint32_t v = version < kForeignToplevelVersion ? version : kForeignToplevelVersion;
  state().manager = static_cast<zwlr_foreign_toplevel_manager_v1*>(
      wl_registry_bind(registry, name, &zwlr_foreign_toplevel_manager_v1_interface, v));
  wlr::addListener(state().manager, &managerListener, nullptr);
}

bool foreignToplevelsBound() { return state().manager != nullptr; }

void foreignToplevelsClose() {
  State& s = state();
  for (auto& [hwnd, handle] : s.handles) wlr::destroy(handle);
  if (s.manager) wlr::destroy(s.manager);
  s = State{};
}

const ToplevelList& foreignToplevels() { return state().list; }

bool foreignActivate(HWND hwnd, wl_seat* seat) {
  zwlr_foreign_toplevel_handle_v1* h = handleOf(hwnd);
  if (!h || !seat) return false;
  if (state().list.find(hwnd)->state & kToplevelMinimized) wlr::unsetMinimized(h);
  wlr::activate(h, seat);
  return true;
}

bool foreignMinimize(HWND hwnd) {
  zwlr_foreign_toplevel_handle_v1* h = handleOf(hwnd);
  if (h) wlr::setMinimized(h);
  return h != nullptr;
}

bool foreignMaximize(HWND hwnd) {
  zwlr_foreign_toplevel_handle_v1* h = handleOf(hwnd);
  if (h) wlr::setMaximized(h);
  return h != nullptr;
}

bool foreignRestore(HWND hwnd) {
  zwlr_foreign_toplevel_handle_v1* h = handleOf(hwnd);
  if (!h) return false;
  const uint32_t st = state().list.find(hwnd)->state;
  if (st & kToplevelMinimized) wlr::unsetMinimized(h);
  if (st & kToplevelMaximized) wlr::unsetMaximized(h);
  return true;
}

bool foreignClose(HWND hwnd) {
  zwlr_foreign_toplevel_handle_v1* h = handleOf(hwnd);
  if (h) wlr::close(h);
  return h != nullptr;
}

}  // namespace pmx::wl
