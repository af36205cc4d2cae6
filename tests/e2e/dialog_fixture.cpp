// Opening and working the option dialogs on the desktop.
#include "dialog_fixture.h"

#include <poll.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <set>

#include "desktop_tools.h"

namespace e2e {

void DialogFixture::startOnDesktop() {
  ASSERT_NO_FATAL_FAILURE(startProgram());
  ASSERT_NO_FATAL_FAILURE(keepFrameAbove());
  ASSERT_TRUE(probe_->waitUntil([&] { return title() == expectedTitle(); })) << title();
  ASSERT_TRUE(pollUntil([&] { return painted(readPixels(frame_, 0, 0, 64, 64)); }, 5000)) << "the frame is not painted";
}

// Viewable children of the root: the frames of the window manager and the pop-up menus of the
// program (which it maps without the window manager).
static size_t viewableTopLevels(xcb_connection_t* c, xcb_window_t root) {
  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
  if (!tree) return 0;
  size_t viewable = 0;
  const xcb_window_t* children = xcb_query_tree_children(tree);
  for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
    xcb_get_window_attributes_reply_t* a =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr);
    if (a && a->map_state == XCB_MAP_STATE_VIEWABLE) ++viewable;
    free(a);
  }
  free(tree);
  return viewable;
}

// The child of the root that holds `window` (the window manager's frame around it).
static xcb_window_t rootChildOf(xcb_connection_t* c, xcb_window_t window) {
  for (;;) {
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr);
    if (!tree) return XCB_WINDOW_NONE;
    const xcb_window_t parent = tree->parent, root = tree->root;
    free(tree);
    if (parent == root || parent == XCB_WINDOW_NONE) return window;
    window = parent;
  }
}

// The topmost child of the root under a point of the screen.
static xcb_window_t topLevelAt(xcb_connection_t* c, xcb_window_t root, int x, int y) {
  xcb_translate_coordinates_reply_t* r =
      xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, root, root, int16_t(x), int16_t(y)), nullptr);
  const xcb_window_t child = r ? r->child : xcb_window_t(XCB_WINDOW_NONE);
  free(r);
  return child;
}

bool DialogFixture::pointOnTheList(int* x, int* y) {
  int fx, fy, width, height;
  if (!probe_->geometry(frame_, &fx, &fy, &width, &height)) return false;
  const xcb_window_t frame = rootChildOf(probe_->connection(), frame_);
  // Points of the list from its middle outwards, left of the split bar and right of it, below the
  // column titles: the first that no other window covers. Each press is a few pels beside the
  // last one, so that two quick ones are never taken for a double click (which opens no menu).
  const int shift = 8 * (++presses_ % 2);
  for (int across : {50, 90, 20, 70, 10}) {
    for (int down : {50, 80, 30, 90}) {
      const int px = fx + width * across / 100 + shift, py = fy + height * down / 100;
      if (topLevelAt(probe_->connection(), probe_->root(), px, py) == frame) {
        *x = px;
        *y = py;
        return true;
      }
    }
  }
  return false;
}

bool DialogFixture::popUpMenu() {
  int x, y;
  if (!pointOnTheList(&x, &y)) return false;
  const size_t before = viewableTopLevels(probe_->connection(), probe_->root());
  if (!run({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "3"})) return false;
  // The menu is up when a window more is viewable.
  return pollUntil([&] { return viewableTopLevels(probe_->connection(), probe_->root()) > before; }, 5000);
}

static std::vector<std::string> menuKeyCommand(const std::vector<std::string>& menuKeys) {
  std::vector<std::string> command = {"xdotool", "key", "--delay", "80"};
  command.insert(command.end(), menuKeys.begin(), menuKeys.end());
  return command;
}

bool DialogFixture::openFromMenu(const std::vector<std::string>& menuKeys) {
  return popUpMenu() && run(menuKeyCommand(menuKeys));
}

// The window in the tree of `top` (itself included) whose WM_NAME is `name`, or NONE.
static xcb_window_t namedInTree(xcb_connection_t* c, xcb_window_t top, const std::string& name) {
  xcb_get_property_reply_t* p =
      xcb_get_property_reply(c, xcb_get_property(c, 0, top, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 256), nullptr);
  const bool match = p && std::string(static_cast<const char*>(xcb_get_property_value(p)),
                                      size_t(xcb_get_property_value_length(p))) == name;
  free(p);
  if (match) return top;
  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, top), nullptr);
  xcb_window_t found = XCB_WINDOW_NONE;
  for (int i = 0; tree && i < xcb_query_tree_children_length(tree) && found == XCB_WINDOW_NONE; ++i)
    found = namedInTree(c, xcb_query_tree_children(tree)[i], name);
  free(tree);
  return found;
}

bool DialogFixture::openAndCloseAtTheMap(const std::vector<std::string>& menuKeys, const std::string& dialogTitle) {
  // A connection of its own, which hears every map on the root, so that the request follows the
  // map at once.
  xtest::Probe maps;
  if (!maps.ok()) return false;
  xcb_connection_t* c = maps.connection();
  bool sent = false;
  if (popUpMenu()) {
    const std::vector<std::string> command = menuKeyCommand(menuKeys);
    const pid_t keys = xtest::spawn(command[0], std::vector<std::string>(command.begin() + 1, command.end()));
    const int64_t deadline = xtest::monotonicMs() + 5000;
    pollfd pfd{xcb_get_file_descriptor(c), POLLIN, 0};
    while (!sent && xtest::monotonicMs() < deadline) {
      xcb_generic_event_t* e = xcb_poll_for_event(c);
      if (!e) {
        poll(&pfd, 1, 20);
        continue;
      }
      if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY) {
        const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(e);
        const xcb_window_t dialog =
            map->event == maps.root() ? namedInTree(c, map->window, dialogTitle) : xcb_window_t(XCB_WINDOW_NONE);
        if (dialog != XCB_WINDOW_NONE) {
          maps.sendDeleteWindow(dialog);
          sent = true;
        }
      }
      free(e);
    }
    xtest::waitExit(keys, 20000);
  }
  return sent;
}

xcb_window_t DialogFixture::openDialog(const std::vector<std::string>& menuKeys, const std::string& dialogTitle,
                                       const DialogPlaces& places, USHORT paintedId) {
  if (!openFromMenu(menuKeys)) return XCB_WINDOW_NONE;
  std::vector<std::string> ids;
  if (!pollUntil([&] { return (ids = windowsNamed(dialogTitle)).size() == 1; }, 5000)) return XCB_WINDOW_NONE;
  const xcb_window_t dialog = xcb_window_t(std::strtoul(ids[0].c_str(), nullptr, 10));
  probe_->watch(dialog);
  const bool ready = pollUntil(
      [&] { return probe_->inputFocus() == dialog && painted(controlPixels(dialog, places, paintedId)); }, 5000);
  return ready ? dialog : xcb_window_t(XCB_WINDOW_NONE);
}

bool DialogFixture::dialogClosed(const std::string& dialogTitle, int timeoutMs) {
  return pollUntil([&] { return windowsNamed(dialogTitle).empty(); }, timeoutMs);
}

bool DialogFixture::moveTo(xcb_window_t window, Point at) {
  int x, y, width, height;
  if (!probe_->geometry(window, &x, &y, &width, &height)) return false;
  if (at.x < 0 || at.y < 0 || at.x >= width || at.y >= height) return false;
  return run({"xdotool", "mousemove", std::to_string(x + at.x), std::to_string(y + at.y)});
}

bool DialogFixture::keys(const std::vector<std::string>& names) {
  std::vector<std::string> command = {"xdotool", "key", "--delay", "60"};
  command.insert(command.end(), names.begin(), names.end());
  return run(command);
}

std::vector<uint32_t> DialogFixture::controlPixels(xcb_window_t dialog, const DialogPlaces& places, USHORT id) {
  const pmx::controls::Box b = places.box(id);
  if (b.empty()) return {};
  return readPixels(dialog, int(b.x), int(b.y), int(b.cx), int(b.cy));
}

bool DialogFixture::painted(const std::vector<uint32_t>& pixels) {
  return std::set<uint32_t>(pixels.begin(), pixels.end()).size() > 1;
}

std::string DialogFixture::closeProgram() {
  if (!run({"wmctrl", "-i", "-c", std::to_string(frame_)})) return {};
  const int status = waitProgramExit(10000);
  // A close through the window manager ends the program with status 1, as every normal end does.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << describeStatus(status);
  if (!WIFEXITED(status)) return {};
  return fileBytes(settingsPath());
}

}  // namespace e2e
