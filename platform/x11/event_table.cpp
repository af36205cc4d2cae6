// Who reacts to what: one row per X event type, one per property for PropertyNotify.
//
// Each event is handled in two steps (connection.h): the cache handlers run as soon as it is
// read, the report handlers from wait() only. Handlers take the typed event and, where the
// event concerns one of the core's windows, that window's record, looked up here once per step
// (a window may be destroyed between the two). A handler marked `mine` runs only for our own
// windows; `all` runs for every window.
//
// Order matters where one handler reads what another wrote: the handlers of a row run left to
// right, the cache ones before any report one; the desktop cache takes the root's new size
// before the corners move to it; our window's record is marked gone (DestroyNotify) before the
// report turns that into a close request.
#include "event_table.h"

#include "active_window.h"
#include "corners.h"
#include "desktop.h"
#include "focus_handover.h"
#include "input.h"
#include "keyboard.h"
#include "own_windows.h"
#include "painting.h"
#include "stacking.h"

namespace pmx::x11 {
namespace {

using Handler = void (*)(const xcb_generic_event_t& event, OwnWindow* own);
using OwnOf = xcb_window_t (*)(const xcb_generic_event_t& event);

template <class F> struct EventOf;
template <class E> struct EventOf<void (*)(const E&)> { using type = E; };
template <class E> struct EventOf<void (*)(OwnWindow&, const E&)> { using type = E; };
template <auto Fn> using EventOfFn = typename EventOf<decltype(Fn)>::type;

template <class E> const E& as(const xcb_generic_event_t& event) { return reinterpret_cast<const E&>(event); }

// A handler for every window the event may concern.
template <auto Fn> void all(const xcb_generic_event_t& event, OwnWindow*) { Fn(as<EventOfFn<Fn>>(event)); }

// A handler for our own windows only.
template <auto Fn> void mine(const xcb_generic_event_t& event, OwnWindow* own) {
  if (own) Fn(*own, as<EventOfFn<Fn>>(event));
}

// Which window of the event is looked up among ours: the one the event names in `Field`; for
// structure events, the window itself only as reported to itself (the root hears of our windows'
// changes too, and those are not ours to act on twice).
template <class E, xcb_window_t E::*Field> xcb_window_t named(const xcb_generic_event_t& event) {
  return as<E>(event).*Field;
}
template <class E> xcb_window_t itself(const xcb_generic_event_t& event) {
  const E& e = as<E>(event);
  return e.event == e.window ? e.window : xcb_window_t(XCB_WINDOW_NONE);
}

// ---- PropertyNotify, by property -----------------------------------------------------------

// An atom the driver interned (Atoms) or a predefined one (XCB_ATOM_*).
struct AtomName {
  constexpr AtomName(xcb_atom_t Atoms::*interned) : interned(interned) {}
  constexpr AtomName(xcb_atom_enum_t predefined) : predefined(predefined) {}
  xcb_atom_t Atoms::*interned = nullptr;
  xcb_atom_t predefined = XCB_ATOM_NONE;
  xcb_atom_t of(const Atoms& atoms) const { return interned ? atoms.*interned : predefined; }
};

enum class On { Root, Window };  // the root, or any other window

struct PropertyRow {
  AtomName atom;
  On on;
  Handler cache;
};

// Rows of one property run in this order. A property changed on our own window reaches both the
// desktop cache (which lists it when the manager does) and our window's record.
// clang-format off
constexpr PropertyRow kProperties[] = {
    // property                         on          cache handler
    {&Atoms::_NET_CLIENT_LIST,          On::Root,   all<desktopClientListChanged>},
    {&Atoms::_NET_SUPPORTING_WM_CHECK,  On::Root,   all<desktopManagerChanged>},
    {&Atoms::_NET_SUPPORTED,            On::Root,   all<desktopManagerChanged>},
    {&Atoms::_NET_CURRENT_DESKTOP,      On::Root,   all<desktopCurrentDesktopChanged>},
    {&Atoms::_NET_ACTIVE_WINDOW,        On::Root,   all<focusHandOverActiveChanged>},
    {&Atoms::_NET_ACTIVE_WINDOW,        On::Root,   all<activeWindowChanged>},
    {&Atoms::_NET_WM_PID,               On::Window, all<desktopWindowPropertyChanged>},
    {&Atoms::_NET_WM_NAME,              On::Window, all<desktopWindowPropertyChanged>},
    {XCB_ATOM_WM_NAME,                  On::Window, all<desktopWindowPropertyChanged>},
    {XCB_ATOM_WM_CLIENT_MACHINE,        On::Window, all<desktopWindowPropertyChanged>},
    {&Atoms::_NET_WM_DESKTOP,           On::Window, all<desktopWindowPropertyChanged>},
    {&Atoms::_NET_WM_ICON,              On::Window, all<desktopWindowPropertyChanged>},
    {XCB_ATOM_WM_HINTS,                 On::Window, all<desktopWindowPropertyChanged>},
    {&Atoms::_NET_WM_STATE,             On::Window, all<desktopWindowPropertyChanged>},
    {&Atoms::_NET_WM_STATE,             On::Window, mine<ownStateChanged>},
    {&Atoms::WM_STATE,                  On::Window, all<desktopWindowPropertyChanged>},
    {&Atoms::WM_STATE,                  On::Window, mine<ownStateChanged>},
    {&Atoms::WM_STATE,                  On::Window, all<focusHandOverStateChanged>},
    {&Atoms::_NET_FRAME_EXTENTS,        On::Window, mine<ownFrameExtentsChanged>},
};
// clang-format on

void propertyChanged(const xcb_generic_event_t& event, OwnWindow* own) {
  const auto& e = as<xcb_property_notify_event_t>(event);
  const Display& d = display();
  const On on = e.window == d.root ? On::Root : On::Window;
  for (const PropertyRow& row : kProperties)
    if (row.on == on && row.atom.of(d.atoms) == e.atom) row.cache(event, own);
}

// ---- Every event type ------------------------------------------------------------------------

struct EventRow {
  uint8_t type;
  OwnOf ownOf;        // the window looked up among ours, or null: none of ours is concerned
  Handler cache[4];   // at once, in order
  Handler report[2];  // from wait(), in order
};

// The stacking order of the root's children (stacking.h) comes first in every structure row, so
// that what a later handler does sees the order as the server has it.
// clang-format off
constexpr EventRow kEvents[] = {
    // event                  our window            cache (at once)                                                               report (from wait())
    {XCB_PROPERTY_NOTIFY,     named<xcb_property_notify_event_t, &xcb_property_notify_event_t::window>,
                                                    {propertyChanged},                                                            {}},
    {XCB_CONFIGURE_NOTIFY,    itself<xcb_configure_notify_event_t>,
                                                    {all<stackingConfigured>, all<desktopRootConfigured>, all<cornersWindowConfigured>, mine<ownConfigured>}, {}},
    {XCB_CREATE_NOTIFY,       nullptr,              {all<stackingCreated>, all<desktopWindowCreated>, all<cornersWindowCreated>},  {}},
    {XCB_MAP_NOTIFY,          itself<xcb_map_notify_event_t>,
                                                    {all<stackingMapped>, all<desktopWindowMapped>, mine<ownMapped>},             {}},
    {XCB_UNMAP_NOTIFY,        itself<xcb_unmap_notify_event_t>,
                                                    {all<stackingUnmapped>, all<desktopWindowUnmapped>, mine<ownUnmapped>},       {}},
    {XCB_REPARENT_NOTIFY,     nullptr,              {all<stackingReparented>, all<desktopWindowReparented>},                      {}},
    {XCB_CIRCULATE_NOTIFY,    nullptr,              {all<stackingCirculated>},                                                    {}},
    {XCB_GRAVITY_NOTIFY,      nullptr,              {all<stackingGravity>},                                                       {}},
    {XCB_DESTROY_NOTIFY,      itself<xcb_destroy_notify_event_t>,
                                                    {all<stackingDestroyed>, all<desktopWindowDestroyed>, mine<ownDestroyedByOther>, all<focusHandOverWindowDestroyed>},
                                                                                                                                  {mine<ownReportDestroyed>}},
    {XCB_FOCUS_IN,            named<xcb_focus_in_event_t, &xcb_focus_in_event_t::event>,
                                                    {mine<ownFocusChanged>},                                                      {mine<ownReportFocus>}},
    {XCB_FOCUS_OUT,           named<xcb_focus_out_event_t, &xcb_focus_out_event_t::event>,
                                                    {mine<ownFocusChanged>},                                                      {mine<ownReportFocus>}},
    {XCB_CLIENT_MESSAGE,      named<xcb_client_message_event_t, &xcb_client_message_event_t::window>,
                                                    {},                                                                           {mine<ownReportClientMessage>}},
    {XCB_EXPOSE,              named<xcb_expose_event_t, &xcb_expose_event_t::window>,
                                                    {},                                                                           {mine<paintExposed>}},
    {XCB_BUTTON_PRESS,        named<xcb_button_press_event_t, &xcb_button_press_event_t::event>,
                                                    {},                                                                           {mine<inputButton>}},
    {XCB_BUTTON_RELEASE,      named<xcb_button_release_event_t, &xcb_button_release_event_t::event>,
                                                    {},                                                                           {mine<inputButton>}},
    {XCB_MOTION_NOTIFY,       named<xcb_motion_notify_event_t, &xcb_motion_notify_event_t::event>,
                                                    {},                                                                           {mine<inputMotion>}},
    // The hot key's grabbed key comes on the root, our windows' keys on them: never both.
    {XCB_KEY_PRESS,           named<xcb_key_press_event_t, &xcb_key_press_event_t::event>,
                                                    {},                                                                           {all<globalInputRootKey>, mine<inputKey>}},
    {XCB_KEY_RELEASE,         named<xcb_key_release_event_t, &xcb_key_release_event_t::event>,
                                                    {},                                                                           {all<globalInputRootKey>, mine<inputKey>}},
    {XCB_ENTER_NOTIFY,        nullptr,              {},                                                                           {all<globalInputCrossing>}},
    {XCB_LEAVE_NOTIFY,        nullptr,              {},                                                                           {all<globalInputCrossing>}},
    {XCB_GE_GENERIC,          nullptr,              {},                                                                           {all<globalInputRawEvent>}},
};
// clang-format on
// XKB's events have a type the server gives at open (keyboardEventType): reported to
// keyboardEvent, before anything else, as they change how keys read.

const EventRow* rowOf(uint8_t type) {
  for (const EventRow& row : kEvents)
    if (row.type == type) return &row;
  return nullptr;
}

OwnWindow* ownOf(const EventRow& row, const xcb_generic_event_t& event) {
  return row.ownOf ? ownByX(row.ownOf(event)) : nullptr;
}

void cache(const xcb_generic_event_t& event) {
  const EventRow* row = rowOf(event.response_type & 0x7f);
  if (!row) return;
  OwnWindow* own = ownOf(*row, event);
  for (Handler h : row->cache)
    if (h) h(event, own);
}

void report(const xcb_generic_event_t& event) {
  const uint8_t type = event.response_type & 0x7f;
  if (const uint8_t xkb = keyboardEventType(); xkb != 0 && type == xkb) {
    keyboardEvent(event);
    return;
  }
  const EventRow* row = rowOf(type);
  if (!row) return;
  OwnWindow* own = ownOf(*row, event);
  for (Handler h : row->report)
    if (h) h(event, own);
}

// After each batch of reports: what was only marked while the events came.
void afterBatch() {
  // The screen changed size (RandR): our windows' places are reported again first (the core
  // counts from the bottom edge, which moved), then the core tells the program, which tells its
  // hooks.
  if (display().screenResized) ownScreenResized();
  ownReportChanges();
  cornersAfterEvents();
  activeWindowAfterEvents();
  if (display().screenResized) {
    display().screenResized = false;
    pmx::deliverScreenSizeChanged();
  }
}

}  // namespace

const EventSink& eventTable() {
  static const EventSink sink{cache, report, afterBatch};
  return sink;
}

}  // namespace pmx::x11
