// Input-only corner windows: created, kept on top, moved with the screen, and their crossings.
#include "corners.h"

#include <array>

#include "connection.h"

namespace pmx::x11 {
namespace {

std::array<xcb_window_t, 4> gCorners{};
bool gWatching = false;
bool gRaisePending = false;  // something went above the corners since the last batch

bool isCorner(xcb_window_t w) {
  if (!gWatching || w == XCB_WINDOW_NONE) return false;
  for (xcb_window_t c : gCorners)
    if (c == w) return true;
  return false;
}

// Top left, top right, bottom right, bottom left, in X coordinates.
std::array<std::pair<int, int>, 4> cornerPositions() {
  const Display& d = display();
  const int right = d.screenWidth > 0 ? d.screenWidth - 1 : 0;
  const int bottom = d.screenHeight > 0 ? d.screenHeight - 1 : 0;
  return {{{0, 0}, {right, 0}, {right, bottom}, {0, bottom}}};
}

void raiseCorners() {
  Display& d = display();
  const uint32_t above = XCB_STACK_MODE_ABOVE;
  for (xcb_window_t w : gCorners)
    request(xcb_configure_window, d.c, w, uint16_t(XCB_CONFIG_WINDOW_STACK_MODE), static_cast<const void*>(&above));
}

void placeCorners() {
  Display& d = display();
  const auto places = cornerPositions();
  for (size_t i = 0; i < gCorners.size(); ++i) {
    const uint32_t xy[] = {uint32_t(places[i].first), uint32_t(places[i].second)};
    request(xcb_configure_window, d.c, gCorners[i], uint16_t(XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y),
            static_cast<const void*>(xy));
  }
}

}  // namespace

void cornersWatch(bool on) {
  if (!connected() || on == gWatching) return;
  Display& d = display();
  if (on) {
    const auto places = cornerPositions();
    const uint32_t values[] = {1, XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW};
    for (size_t i = 0; i < gCorners.size(); ++i) {
      gCorners[i] = xcb_generate_id(d.c);
      request(xcb_create_window, d.c, uint8_t(XCB_COPY_FROM_PARENT), gCorners[i], d.root, int16_t(places[i].first),
              int16_t(places[i].second), uint16_t(1), uint16_t(1), uint16_t(0), uint16_t(XCB_WINDOW_CLASS_INPUT_ONLY),
              xcb_visualid_t(XCB_COPY_FROM_PARENT), uint32_t(XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK),
              static_cast<const void*>(values));
      request(xcb_map_window, d.c, gCorners[i]);
    }
  } else {
    gRaisePending = false;
    for (xcb_window_t& w : gCorners) {
      request(xcb_destroy_window, d.c, w);
      w = XCB_WINDOW_NONE;
    }
  }
  gWatching = on;
  xcb_flush(d.c);
}

void cornersTrackEvent(const xcb_generic_event_t* event) {
  if (!gWatching) return;
  const Display& d = display();
  switch (event->response_type & 0x7f) {
    case XCB_CREATE_NOTIFY: {
      // A new child of the root starts above every sibling, ours included.
      auto* e = reinterpret_cast<const xcb_create_notify_event_t*>(event);
      if (e->parent == d.root && !isCorner(e->window)) gRaisePending = true;
      return;
    }
    case XCB_CONFIGURE_NOTIFY: {
      auto* e = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
      if (e->window == d.root) {
        placeCorners();
      } else if (e->event == d.root && !e->override_redirect && !isCorner(e->window) &&
                 isCorner(e->above_sibling)) {
        // Restacked right above one of ours: over the corners. A window that places itself
        // (override-redirect) is left there: one that keeps itself on top as ours do (another
        // program's corners) would answer our raise with its own, and the two would restack each
        // other as fast as the server allows.
        gRaisePending = true;
      }
      return;
    }
    default:
      return;
  }
}

void cornersAfterEvents() {
  if (!gRaisePending || !gWatching) return;
  gRaisePending = false;
  raiseCorners();
}

bool cornersPointerEvent(const xcb_generic_event_t* event, POINTL* at) {
  const uint8_t type = event->response_type & 0x7f;
  if (type != XCB_ENTER_NOTIFY && type != XCB_LEAVE_NOTIFY) return false;
  // Enter and leave events share one layout.
  auto* e = reinterpret_cast<const xcb_enter_notify_event_t*>(event);
  if (!isCorner(e->event)) return false;
  Display& d = display();
  if (type == XCB_ENTER_NOTIFY) d.lastUserTime = e->time;  // the user moved there
  at->x = e->root_x;
  at->y = d.screenHeight - 1 - e->root_y;
  return true;
}

void cornersForget() {
  gCorners = {};
  gWatching = false;
  gRaisePending = false;
}

}  // namespace pmx::x11
