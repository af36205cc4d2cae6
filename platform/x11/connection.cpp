// The X11 driver's connection: opening the display, counted requests, the X error policy and
// the event queue.
#include "connection.h"

#include "driver.h"
#include "own_registry.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "dos/program_name.h"

namespace pmx::x11 {
namespace {

Display gDisplay;
uint64_t gRequests = 0;
uint64_t gExpectedErrors = 0;
uint64_t gLoggedErrors = 0;

// The last requests aimed at windows of other clients, by sequence number. Errors come back
// within a few hundred requests at most, so a small ring is enough.
struct ForeignRequest {
  unsigned int sequence = 0;
  xcb_window_t target = XCB_WINDOW_NONE;
};
std::array<ForeignRequest, 512> gForeignRequests;
size_t gForeignNext = 0;

EventSink gSink;
std::deque<xcb_generic_event_t*> gLateQueue;  // read and cached, not yet reported
bool gLostReported = false;
uint64_t gEventsRead = 0;
std::string gLostMessage;

const char* errorName(uint8_t code) {
  static const char* const names[] = {"Success",   "BadRequest", "BadValue",         "BadWindow", "BadPixmap",
                                      "BadAtom",   "BadCursor",  "BadFont",          "BadMatch",  "BadDrawable",
                                      "BadAccess", "BadAlloc",   "BadColormap",      "BadGC",     "BadIDChoice",
                                      "BadName",   "BadLength",  "BadImplementation"};
  return code < std::size(names) ? names[code] : "extension error";
}

const char* requestName(uint8_t major) {
  switch (major) {
    case XCB_CREATE_WINDOW: return "CreateWindow";
    case XCB_CHANGE_WINDOW_ATTRIBUTES: return "ChangeWindowAttributes";
    case XCB_GET_WINDOW_ATTRIBUTES: return "GetWindowAttributes";
    case XCB_DESTROY_WINDOW: return "DestroyWindow";
    case XCB_MAP_WINDOW: return "MapWindow";
    case XCB_UNMAP_WINDOW: return "UnmapWindow";
    case XCB_CONFIGURE_WINDOW: return "ConfigureWindow";
    case XCB_GET_GEOMETRY: return "GetGeometry";
    case XCB_QUERY_TREE: return "QueryTree";
    case XCB_INTERN_ATOM: return "InternAtom";
    case XCB_CHANGE_PROPERTY: return "ChangeProperty";
    case XCB_DELETE_PROPERTY: return "DeleteProperty";
    case XCB_GET_PROPERTY: return "GetProperty";
    case XCB_SEND_EVENT: return "SendEvent";
    case XCB_QUERY_POINTER: return "QueryPointer";
    case XCB_SET_INPUT_FOCUS: return "SetInputFocus";
    case XCB_GET_INPUT_FOCUS: return "GetInputFocus";
    case XCB_CREATE_PIXMAP: return "CreatePixmap";
    case XCB_FREE_PIXMAP: return "FreePixmap";
    case XCB_CREATE_GC: return "CreateGC";
    case XCB_FREE_GC: return "FreeGC";
    case XCB_COPY_AREA: return "CopyArea";
    case XCB_PUT_IMAGE: return "PutImage";
    default: return major >= 128 ? "extension request" : "core request";
  }
}

xcb_window_t foreignTargetOf(unsigned int sequence) {
  for (const ForeignRequest& r : gForeignRequests)
    if (r.target != XCB_WINDOW_NONE && r.sequence == sequence) return r.target;
  return XCB_WINDOW_NONE;
}

bool internAtoms(xcb_connection_t* c, Atoms& atoms) {
  std::string names[] = {
#define PORLEN_ATOM_NAME(name) #name,
      PORLEN_X11_ATOMS(PORLEN_ATOM_NAME)
#undef PORLEN_ATOM_NAME
  };
  for (std::string& name : names) {
    if (name != "_PROGRAM_TIMESTAMP") continue;
    name = "_";
    for (char ch : programName()) name += ch == '-' ? '_' : char(std::toupper(static_cast<unsigned char>(ch)));
    name += "_TIMESTAMP";
  }
  xcb_atom_t* slots[] = {
#define PORLEN_ATOM_SLOT(name) &atoms.name,
      PORLEN_X11_ATOMS(PORLEN_ATOM_SLOT)
#undef PORLEN_ATOM_SLOT
  };
  constexpr size_t count = std::size(names);
  std::array<xcb_intern_atom_cookie_t, count> cookies;
  for (size_t i = 0; i < count; ++i)
    cookies[i] = request(xcb_intern_atom, c, uint8_t(0), uint16_t(names[i].size()), names[i].c_str());
  bool ok = true;
  for (size_t i = 0; i < count; ++i) {
    xcb_generic_error_t* error = nullptr;
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookies[i], &error);
    if (reply)
      *slots[i] = reply->atom;
    else
      ok = false;
    if (error) handleError(error);
    free(reply);
    free(error);
  }
  return ok;
}

}  // namespace

Display& display() { return gDisplay; }
bool connected() { return gDisplay.c != nullptr && !gDisplay.lost; }

void countRequest() { ++gRequests; }
uint64_t requestCount() { return gRequests; }

bool ourResource(uint32_t id) {
  if (!gDisplay.c || id == 0) return false;
  const xcb_setup_t* setup = xcb_get_setup(gDisplay.c);
  return (id & ~setup->resource_id_mask) == setup->resource_id_base;
}

void noteForeignRequest(unsigned int sequence, xcb_window_t target) {
  if (ourResource(target)) return;
  gForeignRequests[gForeignNext] = {sequence, target};
  gForeignNext = (gForeignNext + 1) % gForeignRequests.size();
}

void handleError(const xcb_generic_error_t* error, xcb_window_t target) {
  if (!error) return;
  const uint8_t code = error->error_code;
  if (target == XCB_WINDOW_NONE) target = foreignTargetOf(error->full_sequence);
  // Windows of other programs vanish behind our back, and so does a top-level window of the
  // core's that another client destroyed (it is still ours until its DestroyNotify is handled:
  // requests sent before then meet a window that is gone). Any other error about a resource of ours is a fault of
  // ours and is logged.
  bool aboutForeignWindow = false;
  if (code == XCB_WINDOW || code == XCB_DRAWABLE) {
    aboutForeignWindow = !ourResource(error->resource_id) || ownByX(error->resource_id) != nullptr;
  } else if (code == XCB_MATCH) {
    aboutForeignWindow = target != XCB_WINDOW_NONE && !ourResource(target);
  }
  if (aboutForeignWindow) {
    ++gExpectedErrors;
    return;
  }
  ++gLoggedErrors;
  std::fprintf(stderr, "%s: X error %s (code %u) from %s (major %u, minor %u), resource 0x%x\n",
               pmx::programName().c_str(), errorName(code), unsigned(code), requestName(error->major_code),
               unsigned(error->major_code), unsigned(error->minor_code), unsigned(error->resource_id));
}

uint64_t expectedErrorCount() { return gExpectedErrors; }
uint64_t loggedErrorCount() { return gLoggedErrors; }

void sendToManager(xcb_window_t window, xcb_atom_t type, std::array<uint32_t, 5> data) {
  Display& d = display();
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = type;
  std::copy(data.begin(), data.end(), event.data.data32);
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  const auto* bytes = reinterpret_cast<const char*>(&event);
  if (isOwnXWindow(window) || window == d.root) {
    request(xcb_send_event, d.c, uint8_t(0), d.root, mask, bytes);
  } else {
    requestOn(window, xcb_send_event, d.c, uint8_t(0), d.root, mask, bytes);
  }
}

bool isOwnXWindow(xcb_window_t window) {
  if (window == XCB_WINDOW_NONE) return false;
  if (window == gDisplay.helper) return true;
  return ownByX(window) != nullptr;
}

bool checkConnection() {
  if (!gDisplay.c) return false;
  if (gDisplay.lost) return false;
  const int error = xcb_connection_has_error(gDisplay.c);
  if (error == 0) return true;
  gDisplay.lost = true;
  char message[160];
  std::snprintf(message, sizeof message, "lost the connection to the X display %s (xcb error %d)",
                std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "", error);
  gLostMessage = message;
  return false;
}

// Takes one event that was read: errors are judged here; others update the caches at once and
// wait to be reported.
static void take(xcb_generic_event_t* event) {
  ++gEventsRead;
  if ((event->response_type & 0x7f) == 0) {
    handleError(reinterpret_cast<xcb_generic_error_t*>(event));
    free(event);
    return;
  }
  if (gSink.cache) gSink.cache(*event);
  gLateQueue.push_back(event);
}

uint64_t eventsRead() { return gEventsRead; }

bool pumpEvents() {
  if (!gDisplay.c || gDisplay.lost) return false;
  bool any = false;
  while (xcb_generic_event_t* event = xcb_poll_for_event(gDisplay.c)) {
    take(event);
    any = true;
  }
  checkConnection();
  return any;
}

bool pumpQueuedEvents() {
  if (!gDisplay.c || gDisplay.lost) return false;
  bool any = false;
  while (xcb_generic_event_t* event = xcb_poll_for_queued_event(gDisplay.c)) {
    take(event);
    any = true;
  }
  checkConnection();
  return any;
}

static void deliverLate() {
  while (!gLateQueue.empty()) {
    xcb_generic_event_t* event = gLateQueue.front();
    gLateQueue.pop_front();
    if (gSink.report) gSink.report(*event);
    free(event);
  }
  if (gSink.afterBatch) gSink.afterBatch();
  if (gDisplay.lost && !gLostReported) {
    gLostReported = true;
    pmx::deliverDisplayLost(gLostMessage.c_str());
  }
}

void waitForEvents(int timeoutMs) {
  if (!gDisplay.c) return;
  xcb_flush(gDisplay.c);
  // Events that replies brought in are queued already; anything else is still in the socket,
  // which poll() watches. So a wake-up is one poll, and reads only when it says there is data.
  pumpQueuedEvents();
  if (!gLateQueue.empty() || gDisplay.lost) {
    deliverLate();
    return;
  }
  if (pmx::wakePending()) return;  // the core acts on a caught signal or a watched post first
  // The display, and the core's pipe that a caught SIGTERM, SIGHUP or SIGINT writes to.
  pollfd pfds[2] = {{xcb_get_file_descriptor(gDisplay.c), POLLIN, 0}, {pmx::shutdownWakeFd(), POLLIN, 0}};
  const nfds_t count = pfds[1].fd >= 0 ? 2 : 1;
  const int64_t deadline = timeoutMs < 0 ? -1 : monotonicMs() + timeoutMs;
  int n = 0;
  for (;;) {
    const int remaining = deadline < 0 ? -1 : int(std::max<int64_t>(0, deadline - monotonicMs()));
    n = poll(pfds, count, remaining);
    if (n >= 0 || errno != EINTR) break;
    if (pmx::wakePending()) break;
  }
  if (n != 0) pumpEvents();  // data, a hang-up or an error: the read tells which
  deliverLate();
}

bool waitForEvent(const std::function<bool(const xcb_generic_event_t*)>& wanted, int timeoutMs) {
  if (!connected()) return false;
  xcb_flush(gDisplay.c);
  const int64_t deadline = monotonicMs() + timeoutMs;
  pollfd pfd{xcb_get_file_descriptor(gDisplay.c), POLLIN, 0};
  for (;;) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(gDisplay.c)) {
      const bool found = (event->response_type & 0x7f) != 0 && wanted(event);
      take(event);
      if (found) return true;
    }
    if (!checkConnection()) return false;
    const int64_t remaining = deadline - monotonicMs();
    if (remaining <= 0) return false;
    poll(&pfd, 1, int(remaining));
  }
}

xcb_timestamp_t serverTime() {
  if (gDisplay.lastUserTime != XCB_CURRENT_TIME) return gDisplay.lastUserTime;
  return currentServerTime();
}

xcb_timestamp_t currentServerTime() {
  Display& d = gDisplay;
  if (!connected()) return XCB_CURRENT_TIME;
  // A zero-length append changes nothing but makes the server send PropertyNotify with its time.
  request(xcb_change_property, d.c, uint8_t(XCB_PROP_MODE_APPEND), d.helper, d.atoms._PROGRAM_TIMESTAMP,
          xcb_atom_t(XCB_ATOM_STRING), uint8_t(8), uint32_t(0), static_cast<const void*>(""));
  xcb_timestamp_t time = XCB_CURRENT_TIME;
  waitForEvent(
      [&](const xcb_generic_event_t* event) {
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
        auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (notify->window != d.helper || notify->atom != d.atoms._PROGRAM_TIMESTAMP) return false;
        time = notify->time;
        return true;
      },
      2000);
  return time;
}

bool openDisplay(const EventSink& sink) {
  if (gDisplay.c) return !gDisplay.lost;
  gSink = sink;
  int screenNumber = 0;
  xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
  if (!c || xcb_connection_has_error(c)) {
    const char* name = std::getenv("DISPLAY");
    std::fprintf(stderr, "%s: cannot open display %s\n", pmx::programName().c_str(),
                 name && *name ? name : "(DISPLAY is not set)");
    if (c) xcb_disconnect(c);
    return false;
  }
  Display d;
  d.c = c;
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
  for (int i = 0; i < screenNumber && it.rem; ++i) xcb_screen_next(&it);
  d.screen = it.data;
  d.root = d.screen->root;
  d.screenWidth = d.screen->width_in_pixels;
  d.screenHeight = d.screen->height_in_pixels;
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) == 0) d.hostname = host;
  gDisplay = d;
  if (!internAtoms(c, gDisplay.atoms)) {
    std::fprintf(stderr, "%s: cannot open display: the X server did not answer\n", pmx::programName().c_str());
    xcb_disconnect(c);
    gDisplay = Display{};
    return false;
  }
  // The helper: an input-only window that nobody sees, whose property changes give timestamps.
  gDisplay.helper = xcb_generate_id(c);
  const uint32_t helperValues[] = {1, XCB_EVENT_MASK_PROPERTY_CHANGE};
  request(xcb_create_window, c, uint8_t(XCB_COPY_FROM_PARENT), gDisplay.helper, gDisplay.root, int16_t(-1), int16_t(-1),
          uint16_t(1), uint16_t(1), uint16_t(0), uint16_t(XCB_WINDOW_CLASS_INPUT_ONLY),
          xcb_visualid_t(XCB_COPY_FROM_PARENT), uint32_t(XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK),
          static_cast<const void*>(helperValues));
  // No pointer motion: the pointer is asked for when it is needed, so motion need not wake us.
  const uint32_t rootMask =
      XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  request(xcb_change_window_attributes, c, gDisplay.root, uint32_t(XCB_CW_EVENT_MASK),
          static_cast<const void*>(&rootMask));
  xcb_flush(c);
  return true;
}

void closeDisplay() {
  if (!gDisplay.c) return;
  for (xcb_generic_event_t* event : gLateQueue) free(event);
  gLateQueue.clear();
  gLostReported = false;
  xcb_disconnect(gDisplay.c);
  gDisplay = Display{};
  gForeignRequests = {};
  gSink = EventSink{};
}

}  // namespace pmx::x11
