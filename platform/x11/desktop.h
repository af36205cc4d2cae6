// The desktop as the switch list sees it: the window manager's client windows, their names,
// processes and states, cached and kept current from events so that asking costs nothing.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pm/pm.h"

namespace pmx::x11 {

// One client window of the desktop, as the switch list knows it while it lives.
struct Client {
  xcb_window_t window = XCB_WINDOW_NONE;
  HSWITCH hswitch = 0;
  uint32_t stale = 0;      // properties to read again (Field bits)
  bool destroyed = false;  // gone, though the window manager may still list it
  // Sequence number of the request that selected its events: an event of an earlier number
  // concerns an earlier window that had the same id.
  uint32_t since = 0;
  bool checkAlive = false;  // whether that selection reached this window is still to be seen
  bool managed = false;     // WM_STATE is set: a window manager manages it
  // The pid of the process whose connection created the window, as the X server knows it;
  // 0 when it cannot tell (the client came over the network, no X Resource extension, or the
  // server's pids are not this machine's).
  PID serverPid = 0;
  PID netPid = 0;  // _NET_WM_PID: whatever the window wrote there
  PID pid = 0;     // the pid shown: the server's, else _NET_WM_PID, else 0
  ULONG session = 0;
  std::string netName;  // _NET_WM_NAME, UTF-8
  std::string wmName;   // WM_NAME, converted to UTF-8
  std::string machine;  // WM_CLIENT_MACHINE
  bool skipTaskbar = false, maximizedVert = false, maximizedHorz = false, hidden = false;
  uint32_t wmState = 0;  // ICCCM state: 0 withdrawn, 1 normal, 3 iconic
  uint32_t desktop = 0xFFFFFFFF;
  // The icon, a shared handle (icons.h), asked when the window is first listed and again when
  // _NET_WM_ICON or WM_HINTS change. Icons are the bulk of what a window's properties weigh (a
  // thousand windows bring megabytes), so they are asked once the program waits, after the list
  // is shown, and taken as their replies come; until then the entry shows the generic icon.
  // The client holds one reference on `icon`.
  bool iconRead = false;
  bool iconWanted = false;  // to be asked when the program next waits
  HPOINTER icon = NULLHANDLE;
  // Handles it had before its properties changed: whoever was given one may still draw it, so
  // the client keeps its reference on them until it goes, as on `icon`.
  std::vector<HPOINTER> oldIcons;

  bool local() const;  // runs on this machine (by WM_CLIENT_MACHINE)
  bool iconic() const { return wmState == 3 || hidden; }
};

enum Field : uint32_t {
  kFieldPid = 1u << 0,
  kFieldNetName = 1u << 1,
  kFieldWmName = 1u << 2,
  kFieldNetState = 1u << 3,
  kFieldWmState = 1u << 4,
  kFieldMachine = 1u << 5,
  kFieldDesktop = 1u << 6,
  kFieldIcon = 1u << 7,       // _NET_WM_ICON, else the WM_HINTS icon
  kFieldServerPid = 1u << 8,  // asked of the X server once per window
  kFieldAll = (1u << 9) - 1,
};

// Starts and ends following the desktop (with the display).
void desktopOpen();
void desktopClose();

// Events that make parts of the cache stale (read again at the next update). Properties of the
// root: the client list, the manager's check window and _NET_SUPPORTED, the current desktop.
void desktopClientListChanged(const xcb_property_notify_event_t& e);
void desktopManagerChanged(const xcb_property_notify_event_t& e);
void desktopCurrentDesktopChanged(const xcb_property_notify_event_t& e);
// A property of a window other than the root: a field of a client, or WM_STATE appearing on a
// watched top-level window.
void desktopWindowPropertyChanged(const xcb_property_notify_event_t& e);
void desktopWindowDestroyed(const xcb_destroy_notify_event_t& e);
// The window tree under the root (without an EWMH manager the list is read from it).
void desktopWindowCreated(const xcb_create_notify_event_t& e);
void desktopWindowMapped(const xcb_map_notify_event_t& e);
void desktopWindowUnmapped(const xcb_unmap_notify_event_t& e);
void desktopWindowReparented(const xcb_reparent_notify_event_t& e);
// The root's size (RandR): marks the screen resized for the report after the batch.
void desktopRootConfigured(const xcb_configure_notify_event_t& e);

// Reads what changed since the last call. Makes no request when nothing did.
void desktopUpdate();
// The program is about to sleep: the icons that came are taken and the wanted ones asked; after
// the list shrank to a fraction of thousands, the cache gives its memory back (by then the
// program has let go of the entries that went, too).
void desktopIdle();
// Reads the icon of a window now when it is wanted or asked (its reply is waited for).
void desktopReadIconNow(xcb_window_t window);

// The switch list: takes the events already read (wait() reads the socket whenever it has
// data), brings the cache up to date, copies up to `max` entries and returns how many there are.
ULONG desktopQuerySwitchList(SWENTRY* out, ULONG max);

// Listed clients only: live, managed (WM_STATE) and not the window manager's check window.
Client* clientByWindow(xcb_window_t window);
Client* clientBySwitch(HSWITCH hswitch);
// The listed clients in switch-list order.
std::vector<Client*> liveClients();

// The window manager: whether an EWMH manager runs, and what it supports.
bool ewmhManager();
bool managerSupports(xcb_atom_t atom);
// _NET_CURRENT_DESKTOP, or 0xFFFFFFFF when unknown.
uint32_t currentDesktop();

// The core's own top-level windows are listed under their HWND with the title the core set
// (nothing to read back); those that belong in the switch list (ownListedWindows) are listed
// from their creation, as the platform promises, before (or without) the window manager listing
// them in _NET_CLIENT_LIST; once it does, they take their place in its order.
// An own top-level window was created, retitled or destroyed: the answer is rebuilt at the next
// query. A destroyed one leaves the list at once, before the window manager notices.
void desktopOwnWindowsChanged();
void desktopOwnWindowDestroyed(xcb_window_t window);

}  // namespace pmx::x11
