// The root's children in stacking order, followed from structure events; the frame of a client.
#include "stacking.h"

#include <cstdint>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "connection.h"
#include "corners.h"

namespace pmx::x11 {
namespace {

struct Node {
  xcb_window_t window = XCB_WINDOW_NONE;
  int x = 0, y = 0, width = 0, height = 0;  // outer, borders included
  bool sized = true;                        // false: size not known, taken to be on the screen
  bool mapped = false;
  bool inputOnly = false;  // draws nothing, so it is above nothing that shows
};

struct StackingState {
  bool loaded = false;
  uint32_t since = 0;                                      // sequence number of the QueryTree the order was read with
  std::vector<Node> order;                                 // bottom to top
  std::unordered_map<xcb_window_t, xcb_window_t> frameOf;  // client -> child of the root
  uint64_t requests = 0;                                   // our requests that may change the order, counted
  xcb_window_t raised = XCB_WINDOW_NONE;                   // the window last raised, and the count then
  uint64_t raisedAt = 0;
};

StackingState gState;

// Whether an event numbered `sequence` was sent after the request numbered `since` was handled
// (events sent before it are already in what the request answered).
bool notBefore(uint32_t sequence, uint32_t since) { return int32_t(sequence - since) >= 0; }

// The full sequence number xcb stores after an event's 32 bytes.
uint32_t sequenceOf(const void* event) { return static_cast<const xcb_generic_event_t*>(event)->full_sequence; }

bool follows(uint32_t sequence, xcb_window_t parent) {
  return gState.loaded && parent == display().root && notBefore(sequence, gState.since);
}

int indexOf(xcb_window_t window) {
  const std::vector<Node>& order = gState.order;
  for (size_t i = 0; i < order.size(); ++i)
    if (order[i].window == window) return int(i);
  return -1;
}

// Something happened that the order cannot follow (a window it does not know): read it again
// when next asked.
void forget() {
  gState.loaded = false;
  gState.order.clear();
}

void setGeometry(Node& n, int x, int y, int width, int height, int border) {
  n.x = x;
  n.y = y;
  n.width = width + 2 * border;
  n.height = height + 2 * border;
  n.sized = true;
}

bool load() {
  Display& d = display();
  StackingState& s = gState;
  s.order.clear();
  const xcb_query_tree_cookie_t cookie = request(xcb_query_tree, d.c, d.root);
  s.since = cookie.sequence;
  xcb_generic_error_t* error = nullptr;
  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(d.c, cookie, &error);
  if (error) handleError(error);
  free(error);
  if (!tree) return false;
  const xcb_window_t* children = xcb_query_tree_children(tree);
  const int count = xcb_query_tree_children_length(tree);
  // Every question is asked before the first answer is awaited: one round trip for them all.
  std::vector<xcb_get_geometry_cookie_t> geometries;
  std::vector<xcb_get_window_attributes_cookie_t> attributes;
  for (int i = 0; i < count; ++i) {
    geometries.push_back(requestOn(children[i], xcb_get_geometry, d.c, children[i]));
    attributes.push_back(requestOn(children[i], xcb_get_window_attributes, d.c, children[i]));
  }
  for (int i = 0; i < count; ++i) {
    xcb_generic_error_t* geometryError = nullptr;
    xcb_generic_error_t* attributesError = nullptr;
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(d.c, geometries[size_t(i)], &geometryError);
    xcb_get_window_attributes_reply_t* a =
        xcb_get_window_attributes_reply(d.c, attributes[size_t(i)], &attributesError);
    if (geometryError) handleError(geometryError, children[i]);
    if (attributesError) handleError(attributesError, children[i]);
    if (g && a) {  // a window gone meanwhile is left out: its DestroyNotify comes after the query
      Node n;
      n.window = children[i];
      setGeometry(n, g->x, g->y, g->width, g->height, g->border_width);
      n.mapped = a->map_state != XCB_MAP_STATE_UNMAPPED;
      n.inputOnly = a->_class == XCB_WINDOW_CLASS_INPUT_ONLY;
      s.order.push_back(n);
    }
    free(g);
    free(a);
    free(geometryError);
    free(attributesError);
  }
  free(tree);
  s.loaded = true;
  return true;
}

// The child of the root that holds `window` (itself when it is one), or none.
xcb_window_t frameOf(xcb_window_t window) {
  if (indexOf(window) >= 0) return window;
  StackingState& s = gState;
  if (auto it = s.frameOf.find(window); it != s.frameOf.end() && indexOf(it->second) >= 0) return it->second;
  Display& d = display();
  xcb_window_t current = window;
  for (int depth = 0; depth < 16; ++depth) {
    xcb_generic_error_t* error = nullptr;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(d.c, requestOn(current, xcb_query_tree, d.c, current), &error);
    if (error) handleError(error, current);
    free(error);
    if (!tree) return XCB_WINDOW_NONE;
    const xcb_window_t parent = tree->parent;
    free(tree);
    if (parent == d.root) {
      s.frameOf[window] = current;
      return current;
    }
    if (parent == XCB_WINDOW_NONE) return XCB_WINDOW_NONE;
    current = parent;
  }
  return XCB_WINDOW_NONE;
}

// Whether a window shows any pel on the screen (a manager's helper windows sit off it).
bool onScreen(const Node& n) {
  const Display& d = display();
  if (!n.sized) return true;
  return n.x < d.screenWidth && n.x + n.width > 0 && n.y < d.screenHeight && n.y + n.height > 0;
}

}  // namespace

void stackingReset() { gState = StackingState{}; }

void stackingWillChange() { ++gState.requests; }

void stackingRaised(xcb_window_t window) {
  gState.raised = window;
  gState.raisedAt = ++gState.requests;
}

void stackingCreated(const xcb_create_notify_event_t& e) {
  if (!follows(sequenceOf(&e), e.parent)) return;
  // A new child of the root starts above all its siblings, unmapped.
  Node n;
  n.window = e.window;
  setGeometry(n, e.x, e.y, e.width, e.height, e.border_width);
  if (const int i = indexOf(e.window); i >= 0) gState.order.erase(gState.order.begin() + i);
  gState.order.push_back(n);
}

void stackingDestroyed(const xcb_destroy_notify_event_t& e) {
  gState.frameOf.erase(e.window);
  if (!follows(sequenceOf(&e), e.event)) return;
  if (const int i = indexOf(e.window); i >= 0) gState.order.erase(gState.order.begin() + i);
}

void stackingMapped(const xcb_map_notify_event_t& e) {
  if (!follows(sequenceOf(&e), e.event)) return;
  const int i = indexOf(e.window);
  if (i < 0) return forget();
  gState.order[size_t(i)].mapped = true;
}

void stackingUnmapped(const xcb_unmap_notify_event_t& e) {
  if (!follows(sequenceOf(&e), e.event)) return;
  const int i = indexOf(e.window);
  if (i < 0) return forget();
  gState.order[size_t(i)].mapped = false;
}

void stackingConfigured(const xcb_configure_notify_event_t& e) {
  if (e.window == display().root || !follows(sequenceOf(&e), e.event)) return;
  std::vector<Node>& order = gState.order;
  const int i = indexOf(e.window);
  if (i < 0) return forget();
  Node n = order[size_t(i)];
  setGeometry(n, e.x, e.y, e.width, e.height, e.border_width);
  order.erase(order.begin() + i);
  // Right above its sibling below, or at the bottom when it has none.
  size_t at = 0;
  if (e.above_sibling != XCB_WINDOW_NONE) {
    const int below = indexOf(e.above_sibling);
    if (below < 0) return forget();
    at = size_t(below) + 1;
  }
  order.insert(order.begin() + long(at), n);
}

void stackingCirculated(const xcb_circulate_notify_event_t& e) {
  if (!follows(sequenceOf(&e), e.event)) return;
  std::vector<Node>& order = gState.order;
  const int i = indexOf(e.window);
  if (i < 0) return forget();
  const Node n = order[size_t(i)];
  order.erase(order.begin() + i);
  if (e.place == XCB_PLACE_ON_TOP)
    order.push_back(n);
  else
    order.insert(order.begin(), n);
}

void stackingGravity(const xcb_gravity_notify_event_t& e) {
  if (!follows(sequenceOf(&e), e.event)) return;
  const int i = indexOf(e.window);
  if (i < 0) return forget();
  gState.order[size_t(i)].x = e.x;
  gState.order[size_t(i)].y = e.y;
}

void stackingReparented(const xcb_reparent_notify_event_t& e) {
  // A client taken into a frame, or out of one: its frame is asked again.
  gState.frameOf.erase(e.window);
  if (!follows(sequenceOf(&e), e.event)) return;
  std::vector<Node>& order = gState.order;
  if (const int i = indexOf(e.window); i >= 0) order.erase(order.begin() + i);
  if (e.parent != display().root) return;
  // Back on the root (a manager let it go), on top of its new siblings. The event does not tell
  // the size: until a ConfigureNotify does, it counts as on the screen once mapped (a mapped
  // window is unmapped and mapped again around the reparent).
  Node n;
  n.window = e.window;
  n.x = e.x;
  n.y = e.y;
  n.sized = false;
  order.push_back(n);
}

bool stackingOnTop(xcb_window_t window) {
  if (!connected() || window == XCB_WINDOW_NONE) return false;
  // A request of ours the manager may not have acted on yet: the order may be out of date.
  if (gState.requests != 0 && !(gState.raised == window && gState.raisedAt == gState.requests)) return false;
  if (!gState.loaded && !load()) return false;
  const int i = indexOf(frameOf(window));
  if (i < 0) return false;
  const std::vector<Node>& order = gState.order;
  if (!order[size_t(i)].mapped) return false;
  for (size_t j = size_t(i) + 1; j < order.size(); ++j) {
    const Node& above = order[j];
    if (above.mapped && !above.inputOnly && !isCornerWindow(above.window) && onScreen(above)) return false;
  }
  return true;
}

}  // namespace pmx::x11
