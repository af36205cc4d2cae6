// The core's top-level windows as X windows, and what the display does to them.
#include "own_windows.h"

#include <unistd.h>
#include <cctype>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "connection.h"
#include "desktop.h"
#include "dos/call_up_trace.h"
#include "dos/program_name.h"
#include "focus_handover.h"
#include "frame_hints.h"
#include "properties.h"
#include "stacking.h"

namespace pmx::x11 {
namespace {

// Focus changes of one batch of events, reported together (see reportFocus).
std::vector<HWND> gFocusOut;
HWND gFocusIn = NULLHANDLE;
HWND gXFocus = NULLHANDLE;  // the own window with the input focus now
// The managed own window that last had the input focus: the one a pop-up menu took it from.
HWND gManagedFocus = NULLHANDLE;
// Set while a pop-up menu that had the input focus has just been hidden: the window it took the
// focus from, to which the focus goes straight back if it is asked for before the program waits
// for events again.
HWND gFocusToReturn = NULLHANDLE;

constexpr uint32_t kSourcePager = 2;
constexpr uint32_t kNormalState = 1, kIconicState = 3;

void changeProperty(xcb_window_t w, xcb_atom_t property, xcb_atom_t type, uint8_t format, uint32_t count,
                    const void* data) {
  request(xcb_change_property, display().c, uint8_t(XCB_PROP_MODE_REPLACE), w, property, type, format, count, data);
}

std::string toLatin1(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto b = uint8_t(utf8[i]);
    if (b < 0x80) {
      out += char(b);
      ++i;
    } else if ((b & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
      const uint32_t cp = ((b & 0x1F) << 6) | (uint8_t(utf8[i + 1]) & 0x3F);
      out += cp < 0x100 ? char(cp) : '?';
      i += 2;
    } else {
      out += '?';
      ++i;
      while (i < utf8.size() && (uint8_t(utf8[i]) & 0xC0) == 0x80) ++i;
    }
  }
  return out;
}

// The X window of the top-level window that owns `owner` (which may be a child window).
xcb_window_t topLevelXOf(HWND owner) {
  for (HWND h = owner; h && h != HWND_DESKTOP && h != HWND_OBJECT; h = WinQueryWindow(h, QW_PARENT))
    if (OwnWindow* w = ownByHwnd(h)) return w->window;
  return XCB_WINDOW_NONE;
}

// What the manager is asked for, from what the core knows of the window (frame_hints.h).
FrameHints hintsOf(const OwnWindow& w, bool maximized = false) {
  return frameHints(FrameShape{w.info.kind, w.info.frameFlags, w.info.inSwitchList, w.outerX, w.outerY, w.clientW,
                               w.clientH, maximized});
}

void setNormalHints(const OwnWindow& w) {
  const FrameHints hints = hintsOf(w);
  changeProperty(w.window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, uint32_t(hints.normal.size()),
                 hints.normal.data());
}

// Dialogs and message boxes only: other top-level windows keep the manager's choice.
void setDecorationHints(const OwnWindow& w) {
  const FrameHints hints = hintsOf(w);
  if (!hints.hasMotif) return;
  const xcb_atom_t type = display().atoms._MOTIF_WM_HINTS;
  changeProperty(w.window, type, type, 32, uint32_t(hints.motif.size()), hints.motif.data());
}

xcb_atom_t atomOf(WindowType type) {
  const Atoms& a = display().atoms;
  switch (type) {
    case WindowType::Dialog: return a._NET_WM_WINDOW_TYPE_DIALOG;
    case WindowType::PopupMenu: return a._NET_WM_WINDOW_TYPE_POPUP_MENU;
    case WindowType::Normal: break;
  }
  return a._NET_WM_WINDOW_TYPE_NORMAL;
}

xcb_atom_t atomOf(NetState state) {
  const Atoms& a = display().atoms;
  switch (state) {
    case NetState::SkipTaskbar: return a._NET_WM_STATE_SKIP_TASKBAR;
    case NetState::MaximizedVert: return a._NET_WM_STATE_MAXIMIZED_VERT;
    case NetState::MaximizedHorz: return a._NET_WM_STATE_MAXIMIZED_HORZ;
  }
  return XCB_ATOM_NONE;
}

void setWmHints(const OwnWindow& w, uint32_t initialState) {
  enum : uint32_t { InputHint = 1, StateHint = 2 };
  const uint32_t hints[9] = {InputHint | StateHint, 1, initialState, 0, 0, 0, 0, 0, 0};
  changeProperty(w.window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, hints);
}

void setNetState(const OwnWindow& w, bool maximized) {
  std::vector<uint32_t> state;
  for (NetState s : hintsOf(w, maximized).states) state.push_back(atomOf(s));
  changeProperty(w.window, display().atoms._NET_WM_STATE, XCB_ATOM_ATOM, 32, uint32_t(state.size()), state.data());
}

void readFrameExtents(OwnWindow& w) {
  Display& d = display();
  PropertyReply reply = takeProperty(askProperty(w.window, d.atoms._NET_FRAME_EXTENTS, 4), w.window);
  const std::vector<uint32_t> v = propertyLongs(reply.get());
  if (v.size() == 4) {
    w.left = LONG(v[0]);
    w.right = LONG(v[1]);
    w.top = LONG(v[2]);
    w.bottom = LONG(v[3]);
  }
}

// Asks the manager for the decoration it will add, so that the first layout of the frame's
// client already fits. openbox answers at once; the wait is bounded for those that do not.
void requestFrameExtents(OwnWindow& w) {
  Display& d = display();
  desktopUpdate();
  if (!w.managed || !ewmhManager() || !managerSupports(d.atoms._NET_REQUEST_FRAME_EXTENTS)) return;
  sendToManager(w.window, d.atoms._NET_REQUEST_FRAME_EXTENTS, {0, 0, 0, 0, 0});
  const xcb_window_t window = w.window;
  // The extents are read when the event is handled (ownFrameExtentsChanged); without an answer
  // they stay 0.
  waitForEvent(
      [&](const xcb_generic_event_t* event) {
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
        auto* e = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        return e->window == window && e->atom == d.atoms._NET_FRAME_EXTENTS;
      },
      1000);
}

void readNetState(OwnWindow& w) {
  Display& d = display();
  auto stateCookie = askProperty(w.window, d.atoms._NET_WM_STATE, 64);
  auto wmStateCookie = askProperty(w.window, d.atoms.WM_STATE, 2);
  PropertyReply state = takeProperty(stateCookie, w.window);
  PropertyReply wmState = takeProperty(wmStateCookie, w.window);
  w.maximizedVert = w.maximizedHorz = w.hidden = false;
  for (uint32_t atom : propertyLongs(state.get())) {
    if (atom == d.atoms._NET_WM_STATE_MAXIMIZED_VERT)
      w.maximizedVert = true;
    else if (atom == d.atoms._NET_WM_STATE_MAXIMIZED_HORZ)
      w.maximizedHorz = true;
    else if (atom == d.atoms._NET_WM_STATE_HIDDEN)
      w.hidden = true;
  }
  uint32_t value = 0;
  w.wmState = propertyLong(wmState.get(), &value) ? value : 0;
}

bool iconic(const OwnWindow& w) { return w.wmState == kIconicState || w.hidden; }

// Grabs (a manager's key bindings) and moves inside the window are not focus changes.
bool realFocusChange(const xcb_focus_in_event_t* e) {
  return e->mode != XCB_NOTIFY_MODE_GRAB && e->mode != XCB_NOTIFY_MODE_UNGRAB &&
         e->detail != XCB_NOTIFY_DETAIL_INFERIOR && e->detail != XCB_NOTIFY_DETAIL_POINTER &&
         e->detail != XCB_NOTIFY_DETAIL_POINTER_ROOT && e->detail != XCB_NOTIFY_DETAIL_NONE;
}

void configure(OwnWindow& w, uint16_t mask, std::vector<uint32_t> values) {
  request(xcb_configure_window, display().c, w.window, mask, static_cast<const void*>(values.data()));
}

void mapWindow(OwnWindow& w) { request(xcb_map_window, display().c, w.window); }

void withdraw(OwnWindow& w) {
  Display& d = display();
  request(xcb_unmap_window, d.c, w.window);
  if (!w.managed) return;
  // ICCCM: a client withdraws a window by unmapping it and telling the manager.
  xcb_unmap_notify_event_t event{};
  event.response_type = XCB_UNMAP_NOTIFY;
  event.event = d.root;
  event.window = w.window;
  request(xcb_send_event, d.c, uint8_t(0), d.root,
          uint32_t(XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY),
          reinterpret_cast<const char*>(&event));
}

// What the core should know of a window now: its outer rectangle (platform coordinates) and
// its state. Reads what went stale first.
void report(HWND hwnd) {
  OwnWindow* w = ownByHwnd(hwnd);
  if (!w || !w->reportDue) return;
  w->reportDue = false;
  if (w->gone) return;  // the core keeps the last place it heard of
  Display& d = display();
  if (w->geometryStale) {
    w->geometryStale = false;
    xcb_generic_error_t* error = nullptr;
    xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
        d.c, request(xcb_translate_coordinates, d.c, w->window, d.root, int16_t(0), int16_t(0)), &error);
    if (at) {
      w->outerX = at->dst_x - w->left;
      w->outerY = at->dst_y - w->top;
    }
    free(at);
    if (error) handleError(error, w->window);
    free(error);
  }
  ShowState state;
  if (iconic(*w))
    state = ShowState::Minimized;
  else if (!w->mapped && !w->wantVisible)
    state = ShowState::Hidden;
  else if (w->maximizedVert && w->maximizedHorz)
    state = ShowState::Maximized;
  else
    state = ShowState::Normal;
  if (!w->mapped && w->wantVisible && state != ShowState::Minimized) return;  // still on its way
  const LONG cx = w->clientW + w->left + w->right;
  const LONG cy = w->clientH + w->top + w->bottom;
  const LONG x = w->outerX;
  const LONG y = d.screenHeight - (w->outerY + cy);
  if (w->reported && x == w->lastX && y == w->lastY && cx == w->lastCx && cy == w->lastCy && state == w->lastState)
    return;
  w->reported = true;
  w->lastX = x, w->lastY = y, w->lastCx = cx, w->lastCy = cy, w->lastState = state;
  pmx::deliverConfigure(hwnd, x, y, cx, cy, state);
}

}  // namespace

bool ownCreate(HWND hwnd, const TopLevelInfo& info) {
  if (!connected() || ownByHwnd(hwnd)) return false;
  Display& d = display();
  auto own = std::make_unique<OwnWindow>();
  OwnWindow& w = *own;
  w.hwnd = hwnd;
  w.info = info;
  w.managed = info.kind != TopLevelKind::Menu;
  w.window = xcb_generate_id(d.c);
  const uint32_t events = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE |
                          XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
                          XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION;
  // No background: the server leaves what the window showed until the core paints it again, so
  // nothing flickers.
  const uint32_t values[] = {XCB_BACK_PIXMAP_NONE, XCB_GRAVITY_NORTH_WEST, w.managed ? 0u : 1u, events};
  request(xcb_create_window, d.c, uint8_t(XCB_COPY_FROM_PARENT), w.window, d.root, int16_t(0), int16_t(0), uint16_t(1),
          uint16_t(1), uint16_t(0), uint16_t(XCB_WINDOW_CLASS_INPUT_OUTPUT), d.screen->root_visual,
          uint32_t(XCB_CW_BACK_PIXMAP | XCB_CW_BIT_GRAVITY | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK),
          static_cast<const void*>(values));
  const xcb_window_t window = w.window;
  ownRegister(std::move(own));
  desktopOwnWindowsChanged();

  const Atoms& a = d.atoms;
  // WM_CLASS: the program's name as the instance, capitalised as the class.
  std::string wmClass = programName();
  wmClass += '\0';
  wmClass += programName();
  wmClass[wmClass.size() - programName().size()] =
      char(std::toupper(static_cast<unsigned char>(wmClass[wmClass.size() - programName().size()])));
  wmClass += '\0';
  changeProperty(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, uint32_t(wmClass.size()), wmClass.data());
  const uint32_t pid = uint32_t(getpid());
  changeProperty(window, a._NET_WM_PID, XCB_ATOM_CARDINAL, 32, 1, &pid);
  changeProperty(window, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, 8, uint32_t(d.hostname.size()),
                 d.hostname.data());
  changeProperty(window, a.WM_PROTOCOLS, XCB_ATOM_ATOM, 32, 1, &a.WM_DELETE_WINDOW);
  const xcb_atom_t type = atomOf(hintsOf(w).type);
  changeProperty(window, a._NET_WM_WINDOW_TYPE, XCB_ATOM_ATOM, 32, 1, &type);
  if (info.kind == TopLevelKind::Dialog || info.kind == TopLevelKind::MessageBox) {
    const xcb_window_t owner = topLevelXOf(info.owner);
    if (owner != XCB_WINDOW_NONE) changeProperty(window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &owner);
  }
  OwnWindow& created = *ownByHwnd(hwnd);
  setWmHints(created, kNormalState);
  setNormalHints(created);
  setDecorationHints(created);
  setNetState(created, false);
  requestFrameExtents(created);
  xcb_flush(d.c);
  return true;
}

void ownDestroy(HWND hwnd) {
  OwnWindow* found = ownByHwnd(hwnd);
  if (!found) return;
  OwnWindow& w = *found;
  if (connected() && !w.gone) {
    request(xcb_destroy_window, display().c, w.window);
    xcb_flush(display().c);
  }
  desktopOwnWindowDestroyed(w.window);
  gFocusOut.erase(std::remove(gFocusOut.begin(), gFocusOut.end(), hwnd), gFocusOut.end());
  if (gFocusIn == hwnd) gFocusIn = NULLHANDLE;
  if (gXFocus == hwnd) gXFocus = NULLHANDLE;
  if (gManagedFocus == hwnd) gManagedFocus = NULLHANDLE;
  if (gFocusToReturn == hwnd) gFocusToReturn = NULLHANDLE;
  ownForget(hwnd);
}

void ownPlace(HWND hwnd, const Placement& p) {
  if (!connected()) return;
  pumpEvents();  // act on the window's present state
  OwnWindow* w = ownByHwnd(hwnd);
  if (!w || w->gone) return;
  Display& d = display();
  const Atoms& a = d.atoms;
  const uint64_t sentBefore = requestCount();
  if (p.fl & (SWP_SIZE | SWP_MOVE)) {
    // The platform gives the outer rectangle, bottom-left origin; X wants the top-left corner
    // (of the frame, by north-west gravity) and the size inside the decoration.
    w->clientW = std::max<LONG>(1, p.cx - w->left - w->right);
    w->clientH = std::max<LONG>(1, p.cy - w->top - w->bottom);
    w->outerX = p.x;
    w->outerY = d.screenHeight - (p.y + p.cy);
    const int x = w->managed ? w->outerX : w->outerX + w->left;
    const int y = w->managed ? w->outerY : w->outerY + w->top;
    configure(*w, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
              {uint32_t(x), uint32_t(y), uint32_t(w->clientW), uint32_t(w->clientH)});
    // A dialog keeps its size from the first placement on, so its hints carry it before the map.
    if (w->managed || w->info.kind == TopLevelKind::Dialog) setNormalHints(*w);
  }
  // An icon that the manager holds for us is a shown window: showing it again changes nothing,
  // as only a restore brings it back (mapping it would). One we withdrew ourselves is mapped.
  const bool shownAsIcon = iconic(*w) && w->wantVisible;
  if (p.fl & SWP_HIDE) {
    w->wantVisible = false;
    if (gXFocus == hwnd && !w->managed) {
      // A pop-up menu with the keyboard gives it back to the window it took it from before it
      // goes. Unmapped with the keyboard, it would leave the focus to fall back to the root, and
      // the manager answers that by focusing the window it counts as active (ours), at a time of
      // its own and whenever it gets to it: after whatever the menu's command focused next (the
      // entry's window), which then loses the focus again.
      const OwnWindow* back = ownByHwnd(gManagedFocus);
      if (back && !back->gone && back->mapped && !iconic(*back))
        request(xcb_set_input_focus, d.c, uint8_t(XCB_INPUT_FOCUS_PARENT), back->window, serverTime());
    }
    withdraw(*w);
    // Unmapped, and without the keyboard, from now on rather than from when the server says so:
    // a show that follows at once must map the window again and ask for the focus again.
    w->mapped = false;
    if (gXFocus == hwnd && !w->managed) gFocusToReturn = gManagedFocus;
    if (gXFocus == hwnd) gXFocus = NULLHANDLE;
    if (gManagedFocus == hwnd) gManagedFocus = NULLHANDLE;
  }
  if (p.fl & SWP_SHOW) w->wantVisible = true;
  if (p.fl & SWP_MINIMIZE) {
    if (w->mapped && !iconic(*w)) {
      // With the focus here, the manager will give it to a window of its choice.
      if (gXFocus == hwnd && w->managed && ewmhManager()) focusHandOverBegin(w->window);
      sendToManager(w->window, a.WM_CHANGE_STATE, {kIconicState, 0, 0, 0, 0});
    } else if (!w->mapped && w->managed) {
      setWmHints(*w, kIconicState);  // mapped below or later: it starts as an icon
    }
  } else if (p.fl & SWP_MAXIMIZE) {
    if (w->mapped || iconic(*w))
      sendToManager(w->window, a._NET_WM_STATE,
                    {1, a._NET_WM_STATE_MAXIMIZED_VERT, a._NET_WM_STATE_MAXIMIZED_HORZ, 1, 0});
    else
      setNetState(*w, true);
    if (iconic(*w)) mapWindow(*w);
  } else if (p.fl & SWP_RESTORE) {
    if (w->maximizedVert || w->maximizedHorz)
      sendToManager(w->window, a._NET_WM_STATE,
                    {0, a._NET_WM_STATE_MAXIMIZED_VERT, a._NET_WM_STATE_MAXIMIZED_HORZ, 1, 0});
    if (!w->mapped) {
      setNetState(*w, false);
      setWmHints(*w, kNormalState);
    }
    if (iconic(*w)) mapWindow(*w);  // ICCCM: mapping an iconic window restores it
  }
  if ((p.fl & SWP_SHOW) && !(p.fl & SWP_HIDE) && !w->mapped && !shownAsIcon) mapWindow(*w);
  // Whatever went out above (a map, a withdrawal, a state change, a move) may change what shows
  // on top once the manager has acted on it.
  if (requestCount() != sentBefore) stackingWillChange();
  if (p.fl & SWP_ZORDER) {
    const bool top = p.insertBehind != HWND_BOTTOM;
    // A frame that floats on top is raised on every tick: while it is shown above every other
    // window, and nothing of ours since its last raise may have changed that, the raise would
    // change nothing and is left out.
    const bool onTop =
        top && w->mapped && !iconic(*w) && !(p.fl & (SWP_MINIMIZE | SWP_MAXIMIZE)) && stackingOnTop(w->window);
    if (!onTop) {
      configure(*w, XCB_CONFIG_WINDOW_STACK_MODE,
                {top ? uint32_t(XCB_STACK_MODE_ABOVE) : uint32_t(XCB_STACK_MODE_BELOW)});
      if (top) {
        stackingRaised(w->window);
        // For the call-up benchmark (PORLEN_TRACE_CALLUP): the moment a raise goes to the server.
        pmx::traceCallUp("raise sent");
      } else {
        stackingWillChange();
      }
    }
  }
  xcb_flush(d.c);
}

void ownSetTitle(HWND hwnd, std::string_view utf8) {
  OwnWindow* w = ownByHwnd(hwnd);
  if (!w || w->gone || !connected()) return;
  if (w->titleSet && w->title == utf8) return;  // a title rewritten unchanged costs nothing
  w->title.assign(utf8);
  w->titleSet = true;
  desktopOwnWindowsChanged();  // the switch list shows our own titles as the core set them
  const Atoms& a = display().atoms;
  changeProperty(w->window, a._NET_WM_NAME, a.UTF8_STRING, 8, uint32_t(utf8.size()), utf8.data());
  const std::string latin1 = toLatin1(utf8);
  changeProperty(w->window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, uint32_t(latin1.size()), latin1.data());
  xcb_flush(display().c);
}

void ownSetIcon(HWND hwnd, HPOINTER icon) {
  OwnWindow* w = ownByHwnd(hwnd);
  if (!w || w->gone || !connected()) return;
  const Atoms& a = display().atoms;
  ULONG cx = 0, cy = 0;
  const ULONG* argb = nullptr;
  if (!icon || !pmx::iconPixels(icon, &cx, &cy, &argb) || !argb) {
    request(xcb_delete_property, display().c, w->window, a._NET_WM_ICON);
    return;
  }
  // _NET_WM_ICON holds straight (not premultiplied) ARGB.
  std::vector<uint32_t> data{cx, cy};
  data.reserve(2 + size_t(cx) * cy);
  for (size_t i = 0; i < size_t(cx) * cy; ++i) {
    const uint32_t p = argb[i], alpha = p >> 24;
    if (alpha == 0 || alpha == 255) {
      data.push_back(alpha ? p : 0);
      continue;
    }
    auto un = [alpha](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + alpha / 2) / alpha); };
    data.push_back((alpha << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF));
  }
  changeProperty(w->window, a._NET_WM_ICON, XCB_ATOM_CARDINAL, 32, uint32_t(data.size()), data.data());
  xcb_flush(display().c);
}

void ownActivate(HWND hwnd) {
  OwnWindow* w = ownByHwnd(hwnd);
  if (!w || w->gone || !connected()) return;
  Display& d = display();
  pumpEvents();
  if (gXFocus == hwnd) {
    // Already has the keyboard: raise it only. Asking the manager again would race with a
    // pop-up menu that takes the focus right after (the manager would hand it back here).
    configure(*w, XCB_CONFIG_WINDOW_STACK_MODE, {uint32_t(XCB_STACK_MODE_ABOVE)});
    stackingRaised(w->window);
    xcb_flush(d.c);
    return;
  }
  stackingWillChange();  // what follows has the manager raise the window, later
  const xcb_timestamp_t time = serverTime();
  const bool returned = gFocusToReturn == hwnd && gXFocus == NULLHANDLE && w->mapped;
  gFocusToReturn = NULLHANDLE;
  if (returned) {
    // A pop-up menu of ours has just ended and gives back the keyboard it took from this window,
    // which the manager still counts as active: the focus goes back at once, in the order of our
    // requests. Asking the manager would be answered later, after whatever the menu's command
    // focused next (another program's window), and would take that focus away again.
    request(xcb_set_input_focus, d.c, uint8_t(XCB_INPUT_FOCUS_PARENT), w->window, time);
    xcb_flush(d.c);
    return;
  }
  if (w->managed && ewmhManager()) {
    // As a task switcher the program brings its own window forward on the user's request (the
    // hot key): asked as a pager, which managers do not hold back.
    sendToManager(w->window, d.atoms._NET_ACTIVE_WINDOW, {kSourcePager, time, 0, 0, 0});
  } else {
    configure(*w, XCB_CONFIG_WINDOW_STACK_MODE, {uint32_t(XCB_STACK_MODE_ABOVE)});
    request(xcb_set_input_focus, d.c, uint8_t(XCB_INPUT_FOCUS_PARENT), w->window, time);
  }
  xcb_flush(d.c);
}

void ownFrameExtents(HWND hwnd, LONG* left, LONG* right, LONG* top, LONG* bottom) {
  OwnWindow* w = ownByHwnd(hwnd);
  if (left) *left = w ? w->left : 0;
  if (right) *right = w ? w->right : 0;
  if (top) *top = w ? w->top : 0;
  if (bottom) *bottom = w ? w->bottom : 0;
}

// ---- Events. The event table (event_table.cpp) hands each handler the own window the event
// is about; structure events come only as reported to the window itself.

void ownConfigured(OwnWindow& w, const xcb_configure_notify_event_t& e) {
  w.clientW = e.width;
  w.clientH = e.height;
  w.geometryStale = w.reportDue = true;
}

void ownMapped(OwnWindow& w, const xcb_map_notify_event_t&) {
  w.mapped = true;
  w.geometryStale = w.reportDue = true;
}

void ownUnmapped(OwnWindow& w, const xcb_unmap_notify_event_t&) {
  w.mapped = false;
  w.reportDue = true;
}

void ownDestroyedByOther(OwnWindow& w, const xcb_destroy_notify_event_t&) {
  // Not ours to destroy (ownDestroy forgets the window first): another client did it.
  w.gone = true;
  w.mapped = false;
}

void ownFrameExtentsChanged(OwnWindow& w, const xcb_property_notify_event_t&) {
  const LONG oldLeft = w.left, oldTop = w.top;
  readFrameExtents(w);
  // The client stays where it is; the frame around it changed.
  w.outerX += oldLeft - w.left;
  w.outerY += oldTop - w.top;
  w.reportDue = true;
}

void ownStateChanged(OwnWindow& w, const xcb_property_notify_event_t&) {
  readNetState(w);
  w.reportDue = true;
}

void ownFocusChanged(OwnWindow& w, const xcb_focus_in_event_t& e) {
  if (!realFocusChange(&e)) return;
  if ((e.response_type & 0x7f) == XCB_FOCUS_IN) {
    gFocusToReturn = NULLHANDLE;
    gXFocus = w.hwnd;
    if (w.managed) gManagedFocus = w.hwnd;
  } else if (gXFocus == w.hwnd) {
    gXFocus = NULLHANDLE;
  }
}

void ownReportClientMessage(OwnWindow& w, const xcb_client_message_event_t& e) {
  const Atoms& a = display().atoms;
  if (e.type == a.WM_PROTOCOLS && e.format == 32 && e.data.data32[0] == a.WM_DELETE_WINDOW)
    pmx::deliverCloseRequest(w.hwnd);
}

void ownReportDestroyed(OwnWindow& w, const xcb_destroy_notify_event_t&) {
  // Destroyed by another client: to the program this is a close, as the user's, so it keeps its
  // settings from the last place the window had.
  if (w.gone) pmx::deliverCloseRequest(w.hwnd);
}

void ownReportFocus(OwnWindow& w, const xcb_focus_in_event_t& e) {
  if (!realFocusChange(&e)) return;
  if ((e.response_type & 0x7f) == XCB_FOCUS_IN) {
    gFocusIn = w.hwnd;
    gFocusOut.erase(std::remove(gFocusOut.begin(), gFocusOut.end(), w.hwnd), gFocusOut.end());
  } else {
    if (gFocusIn == w.hwnd) gFocusIn = NULLHANDLE;
    gFocusOut.push_back(w.hwnd);
  }
}

void ownReportChanges() {
  // Focus: a pop-up menu of ours taking the keyboard does not deactivate the window it belongs
  // to; the menu ends itself when the focus goes anywhere else.
  const OwnWindow* in = ownByHwnd(gFocusIn);
  const bool toOwnMenu = in && in->info.kind == TopLevelKind::Menu;
  std::vector<HWND> out = std::move(gFocusOut);
  gFocusOut.clear();
  const HWND focused = gFocusIn;
  gFocusIn = NULLHANDLE;
  for (HWND h : out) {
    const OwnWindow* w = ownByHwnd(h);
    if (w && !(toOwnMenu && w->info.kind != TopLevelKind::Menu)) pmx::deliverFocus(h, false);
  }
  if (focused && ownByHwnd(focused)) pmx::deliverFocus(focused, true);

  std::vector<HWND> due;
  for (HWND hwnd : ownAllWindows())
    if (ownByHwnd(hwnd)->reportDue) due.push_back(hwnd);
  for (HWND h : due) report(h);  // each report may destroy windows: looked up again inside
  if (connected()) xcb_flush(display().c);
}

void ownScreenResized() {
  for (HWND hwnd : ownAllWindows()) ownByHwnd(hwnd)->reportDue = true;
}

HWND ownFocusedWindow() { return gXFocus; }

void ownForgetFocusToReturn() { gFocusToReturn = NULLHANDLE; }

void ownCloseAll() {
  for (HWND h : ownAllWindows()) ownDestroy(h);
  gFocusOut.clear();
  gFocusIn = gXFocus = gManagedFocus = gFocusToReturn = NULLHANDLE;
}

}  // namespace pmx::x11
