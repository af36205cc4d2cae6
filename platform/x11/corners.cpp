// Input-only corner windows: created for the watched corners, kept on top, moved with the
// screen, stepped aside while the pointer is on their pel, and their crossings.
#include "corners.h"

#include <array>

#include "connection.h"
#include "dos/call_up_trace.h"

namespace pmx::x11 {
namespace {

struct Corner {
  xcb_window_t window = XCB_WINDOW_NONE;
  bool aside = false;  // unmapped while the pointer is on its pel
  // Raw motion follows the pointer only once it has rested on the pel a while: selecting it
  // makes the server walk every window of the screen, which at a thousand windows takes longer
  // than the call-up that the entry sets off, and would hold up the requests of the call-up and
  // of the window manager behind it. Until then the looks alone tell when the pointer leaves.
  bool followMotion = false;
  int64_t asideSinceMs = 0;
};

// How long the pointer rests on a pel before raw motion follows it.
constexpr int64_t kRestBeforeMotionMs = 100;

std::array<Corner, 4> gCorners{};  // top left, top right, bottom right, bottom left
bool gRaisePending = false;        // something went above the corners since the last batch

Corner* cornerOf(xcb_window_t w) {
  if (w == XCB_WINDOW_NONE) return nullptr;
  for (Corner& c : gCorners)
    if (c.window == w) return &c;
  return nullptr;
}

// The corner pel of corner index i, in X coordinates.
std::pair<int, int> cornerPosition(size_t i) {
  const Display& d = display();
  const int right = d.screenWidth > 0 ? d.screenWidth - 1 : 0;
  const int bottom = d.screenHeight > 0 ? d.screenHeight - 1 : 0;
  static constexpr bool kRight[] = {false, true, true, false};
  static constexpr bool kBottom[] = {false, false, true, true};
  return {kRight[i] ? right : 0, kBottom[i] ? bottom : 0};
}

void raise(const Corner& c) {
  const uint32_t above = XCB_STACK_MODE_ABOVE;
  request(xcb_configure_window, display().c, c.window, uint16_t(XCB_CONFIG_WINDOW_STACK_MODE),
          static_cast<const void*>(&above));
}

void create(size_t i) {
  Display& d = display();
  Corner& c = gCorners[i];
  const auto [x, y] = cornerPosition(i);
  // Enter alone: the pointer leaves the pel while the window stands aside (cornersPointerMoved),
  // and the leave that stepping aside itself causes could arrive after the window is back.
  const uint32_t values[] = {1, XCB_EVENT_MASK_ENTER_WINDOW};
  c.window = xcb_generate_id(d.c);
  c.aside = false;
  request(xcb_create_window, d.c, uint8_t(XCB_COPY_FROM_PARENT), c.window, d.root, int16_t(x), int16_t(y), uint16_t(1),
          uint16_t(1), uint16_t(0), uint16_t(XCB_WINDOW_CLASS_INPUT_ONLY), xcb_visualid_t(XCB_COPY_FROM_PARENT),
          uint32_t(XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK), static_cast<const void*>(values));
  request(xcb_map_window, d.c, c.window);
}

void destroy(Corner& c) {
  request(xcb_destroy_window, display().c, c.window);
  c = Corner{};
}

POINTL toPlatform(int x, int y) { return POINTL{x, display().screenHeight - 1 - y}; }

}  // namespace

void cornersWatch(int corner) {
  if (!connected()) return;
  for (size_t i = 0; i < gCorners.size(); ++i) {
    const bool wanted = corner < 0 || corner == int(i) + 1;
    if (wanted && gCorners[i].window == XCB_WINDOW_NONE) create(i);
    if (!wanted && gCorners[i].window != XCB_WINDOW_NONE) destroy(gCorners[i]);
  }
  gRaisePending = false;
  xcb_flush(display().c);
}

void cornersWindowCreated(const xcb_create_notify_event_t& e) {
  // A new child of the root starts above every sibling, ours included.
  if (e.parent == display().root && !cornerOf(e.window)) gRaisePending = true;
}

void cornersWindowConfigured(const xcb_configure_notify_event_t& e) {
  const Display& d = display();
  if (e.window == d.root) {
    cornersScreenResized();
  } else if (e.event == d.root && !e.override_redirect && !cornerOf(e.window) && cornerOf(e.above_sibling)) {
    // Restacked right above one of ours: over the corners. A window that places itself
    // (override-redirect) is left there: one that keeps itself on top as ours do (another
    // program's corners) would answer our raise with its own, and the two would restack each
    // other as fast as the server allows.
    gRaisePending = true;
  }
}

void cornersScreenResized() {
  if (!connected()) return;
  Display& d = display();
  for (size_t i = 0; i < gCorners.size(); ++i) {
    if (gCorners[i].window == XCB_WINDOW_NONE) continue;
    const auto [x, y] = cornerPosition(i);
    const uint32_t xy[] = {uint32_t(x), uint32_t(y)};
    request(xcb_configure_window, d.c, gCorners[i].window, uint16_t(XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y),
            static_cast<const void*>(xy));
  }
  xcb_flush(d.c);
}

void cornersAfterEvents() {
  if (!gRaisePending) return;
  gRaisePending = false;
  for (const Corner& c : gCorners)
    if (c.window != XCB_WINDOW_NONE && !c.aside) raise(c);
}

bool cornersCrossing(const xcb_enter_notify_event_t& e, bool* report, POINTL* at) {
  Corner* c = cornerOf(e.event);
  if (!c) return false;
  *report = false;
  // Crossings of grabs, and an enter that comes while the window stands aside, say nothing new.
  if ((e.response_type & 0x7f) != XCB_ENTER_NOTIFY || c->aside || e.mode != XCB_NOTIFY_MODE_NORMAL) return true;
  pmx::traceCallUp("input read");
  Display& d = display();
  d.lastUserTime = e.time;  // the user moved there
  // Step aside, so that a press on the pel reaches the window beneath.
  c->aside = true;
  c->followMotion = false;
  c->asideSinceMs = monotonicMs();
  request(xcb_unmap_window, d.c, c->window);
  xcb_flush(d.c);
  *report = true;
  *at = toPlatform(e.root_x, e.root_y);
  return true;
}

bool cornersAside() {
  for (const Corner& c : gCorners)
    if (c.aside) return true;
  return false;
}

bool cornersNeedMotion() {
  for (const Corner& c : gCorners)
    if (c.aside && c.followMotion) return true;
  return false;
}

bool cornersPointerMoved(POINTL* at) {
  if (!cornersAside() || !connected()) return false;
  Display& d = display();
  xcb_query_pointer_reply_t* reply = xcb_query_pointer_reply(d.c, request(xcb_query_pointer, d.c, d.root), nullptr);
  if (!reply) return false;
  const int x = reply->root_x, y = reply->root_y;
  free(reply);
  bool left = false;
  for (size_t i = 0; i < gCorners.size(); ++i) {
    Corner& c = gCorners[i];
    if (!c.aside) continue;
    if (cornerPosition(i) == std::pair<int, int>{x, y}) {
      if (monotonicMs() - c.asideSinceMs >= kRestBeforeMotionMs) c.followMotion = true;
      continue;
    }
    // Back on top before it is mapped: a pointer that returns meanwhile enters it again.
    c.aside = false;
    c.followMotion = false;
    raise(c);
    request(xcb_map_window, d.c, c.window);
    left = true;
  }
  if (!left) return false;
  xcb_flush(d.c);
  *at = toPlatform(x, y);
  return true;
}

bool isCornerWindow(xcb_window_t window) { return cornerOf(window) != nullptr; }

void cornersForget() {
  gCorners = {};
  gRaisePending = false;
}

}  // namespace pmx::x11
