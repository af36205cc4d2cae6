// An X connection of the test's own, to see what really happened on the display.
#pragma once

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace xtest {

class Probe {
 public:
  Probe();  // connects to $DISPLAY
  ~Probe();
  Probe(const Probe&) = delete;
  Probe& operator=(const Probe&) = delete;

  bool ok() const;
  xcb_connection_t* connection() const { return c_; }
  xcb_window_t root() const { return root_; }
  xcb_atom_t atom(const char* name);

  std::vector<uint32_t> longs(xcb_window_t window, const char* property);
  std::string bytes(xcb_window_t window, const char* property);
  void setLongs(xcb_window_t window, const char* property, xcb_atom_t type, std::vector<uint32_t> values);
  void setString(xcb_window_t window, const char* property, const char* type, const std::string& value);

  uint32_t wmState(xcb_window_t window);                      // ICCCM: 1 normal, 3 iconic, 0 none
  bool hasState(xcb_window_t window, const char* stateAtom);  // in _NET_WM_STATE
  xcb_window_t activeWindow();
  std::vector<xcb_window_t> clientList();
  std::vector<xcb_window_t> stackingList();  // bottom to top
  uint32_t currentDesktop();
  xcb_window_t inputFocus();
  // A window's position on the screen (top-left origin) and size; false if it is gone.
  bool geometry(xcb_window_t window, int* x, int* y, int* width, int* height);
  // Whether a window is mapped and all its ancestors too.
  bool viewable(xcb_window_t window);
  // Whether this client could grab the pointer now (the grab is let go at once): false while
  // another client holds it.
  bool canGrabPointer();
  // The deepest mapped window at a point of the screen: the one a click there reaches (the
  // root when nothing else is there).
  xcb_window_t windowAt(int x, int y);
  // One pel of a window as 0xRRGGBB, or 0xFF000000 when it cannot be read.
  uint32_t pixel(xcb_window_t window, int x, int y);

  // What a frame's close button does: WM_DELETE_WINDOW to the window. Waits for the server to
  // have it (a round trip), so that the request is not lost if this connection goes at once.
  void sendDeleteWindow(xcb_window_t window);
  // A client message to the window manager (to the root), as a pager sends it.
  void sendToManager(xcb_window_t window, const char* type, std::array<uint32_t, 5> data);
  xcb_window_t createWindow(bool map);
  // Returns once the window manager has handled everything sent to it before (the answer to a
  // request of this connection, which it handles in order); false if it never answers. The first
  // call makes a window of this connection, kept until the probe goes.
  bool syncWithWindowManager(int timeoutMs = 10000);
  void destroyWindow(xcb_window_t window);
  void warpPointer(int x, int y);

  // Also wakes waitUntil on property and focus changes of `window`.
  void watch(xcb_window_t window);
  // Re-checks `condition` after every event on this connection, and at the latest every
  // `intervalMs` when that is positive (for what no event announces), at most `timeoutMs` long.
  bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 10000, int intervalMs = 0);

 private:
  xcb_connection_t* c_ = nullptr;
  xcb_window_t root_ = XCB_WINDOW_NONE;
  xcb_window_t marker_ = XCB_WINDOW_NONE;  // asked about by syncWithWindowManager
};

}  // namespace xtest
