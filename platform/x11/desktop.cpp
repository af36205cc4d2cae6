// The desktop's client windows, cached from _NET_CLIENT_LIST (or, without an EWMH window
// manager, from the mapped top-level windows with WM_STATE) and kept current from events.
#include "desktop.h"

#include <malloc.h>
#include <unistd.h>
#include <xcb/xcbext.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <iterator>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "client_pids.h"
#include "connection.h"
#include "display/own_entry.h"
#include "hint_icon.h"
#include "icons.h"
#include "own_registry.h"
#include "properties.h"
#include "text.h"

namespace pmx::x11 {

bool Client::local() const { return !machine.empty() && machine == display().hostname; }

namespace {

// An icon asked of the server: WM_HINTS first, so that its reply is in when that of
// _NET_WM_ICON is. The switch handle tells the client it was asked for from a later window
// that has the same id.
struct IconRead {
  xcb_window_t window;
  HSWITCH hswitch;
  xcb_get_property_cookie_t hints;
  xcb_get_property_cookie_t netWmIcon;
};

struct DesktopState {
  std::unordered_map<xcb_window_t, Client> clients;
  std::vector<xcb_window_t> order;  // switch-list order
  HSWITCH nextSwitch = 1;

  bool managerStale = true;
  bool listStale = true;
  bool desktopStale = true;
  bool entriesStale = true;
  bool ewmh = false;
  xcb_window_t checkWindow = XCB_WINDOW_NONE;  // the manager's _NET_SUPPORTING_WM_CHECK window
  std::vector<xcb_atom_t> supported;
  uint32_t currentDesktop = 0xFFFFFFFF;
  // Without an EWMH manager: top-level windows we watch for WM_STATE appearing.
  std::unordered_set<xcb_window_t> watchedTopLevels;

  std::vector<SWENTRY> entries;  // the answer, rebuilt when anything in it changed
  // Switch handles of our own listed windows, given at first sight and kept for their life, so
  // an entry keeps its handle when the window manager starts listing the window.
  std::unordered_map<xcb_window_t, HSWITCH> ownHandles;

  // The most clients listed since the cache last gave memory back, and whether it should at the
  // next update (by then the program has let go of the entries that went, too).
  size_t peakClients = 0;
  bool trimPending = false;

  // Icons to ask when the program next waits, and icons asked whose replies are still to be
  // taken, oldest first.
  std::vector<xcb_window_t> iconsWanted;
  std::deque<IconRead> iconsAsked;
  HPOINTER genericIcon = NULLHANDLE;  // what an entry shows until its window's icon is read
};

DesktopState gState;

void wantIcon(Client& c);
void askWantedIcons();
void takeAskedIcons(xcb_window_t until);

// Whether an event numbered `sequence` came after the request numbered `since` (sequence
// numbers wrap).
bool notBefore(uint32_t sequence, uint32_t since) { return int32_t(sequence - since) >= 0; }

// The icon handles made for a client go with it; a handle still held somewhere then fails as
// any stale handle does.
void releaseIcons(Client& c) {
  if (c.icon != NULLHANDLE) releaseIcon(c.icon);
  for (HPOINTER old : c.oldIcons) releaseIcon(old);
  c.icon = NULLHANDLE;
  c.oldIcons.clear();
}

void releaseAllIcons() {
  for (auto& [window, c] : gState.clients) releaseIcons(c);
  if (gState.genericIcon != NULLHANDLE) releaseIcon(gState.genericIcon);
  gState.genericIcon = NULLHANDLE;
}

const std::vector<uint32_t>& genericPixels() {
  static const std::vector<uint32_t> generic = genericProgramIcon();
  return generic;
}

HPOINTER placeholderIcon() {
  if (gState.genericIcon == NULLHANDLE) gState.genericIcon = acquireIcon(genericPixels());
  return gState.genericIcon;
}

// A client is listed while it lives, a window manager manages it (WM_STATE) and it is not the
// manager's own check window (which anyone may add to the root's list).
bool listed(const Client& c) { return !c.destroyed && c.managed && c.window != gState.checkWindow; }

HSWITCH newSwitchHandle() {
  HSWITCH h = gState.nextSwitch++;
  if (gState.nextSwitch == 0) gState.nextSwitch = 1;
  return h;
}

constexpr uint32_t kEventsOfClients = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;

uint32_t fieldOfAtom(xcb_atom_t atom) {
  const Atoms& a = display().atoms;
  if (atom == a._NET_WM_PID) return kFieldPid;
  if (atom == a._NET_WM_NAME) return kFieldNetName;
  if (atom == XCB_ATOM_WM_NAME) return kFieldWmName;
  if (atom == a._NET_WM_STATE) return kFieldNetState;
  if (atom == a.WM_STATE) return kFieldWmState;
  if (atom == XCB_ATOM_WM_CLIENT_MACHINE) return kFieldMachine;
  if (atom == a._NET_WM_DESKTOP) return kFieldDesktop;
  if (atom == a._NET_WM_ICON || atom == XCB_ATOM_WM_HINTS) return kFieldIcon;
  return 0;
}

// ---- The window manager ---------------------------------------------------------------------

void readManager() {
  Display& d = display();
  DesktopState& s = gState;
  s.managerStale = false;
  const bool wasEwmh = s.ewmh;
  s.ewmh = false;
  s.supported.clear();
  uint32_t check = XCB_WINDOW_NONE;
  PropertyReply root = takeProperty(askProperty(d.root, d.atoms._NET_SUPPORTING_WM_CHECK, 1), d.root);
  if (propertyLong(root.get(), &check) && check != XCB_WINDOW_NONE) {
    // The check window must name itself, or the root's property is left over from a manager
    // that has gone.
    auto selfCookie = askProperty(check, d.atoms._NET_SUPPORTING_WM_CHECK, 1);
    auto supportedCookie = askProperty(d.root, d.atoms._NET_SUPPORTED, 4096);
    PropertyReply self = takeProperty(selfCookie, check);
    PropertyReply supported = takeProperty(supportedCookie, d.root);
    uint32_t selfValue = XCB_WINDOW_NONE;
    if (propertyLong(self.get(), &selfValue) && selfValue == check) {
      s.ewmh = true;
      s.supported = propertyLongs(supported.get());
      if (check != s.checkWindow) {
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;  // to learn when it goes
        requestOn(check, xcb_change_window_attributes, d.c, check, uint32_t(XCB_CW_EVENT_MASK),
                  static_cast<const void*>(&mask));
      }
      s.checkWindow = check;
    }
  }
  if (!s.ewmh) s.checkWindow = XCB_WINDOW_NONE;
  if (s.ewmh != wasEwmh) s.listStale = true;
}

// ---- The list of clients --------------------------------------------------------------------

std::vector<xcb_window_t> readEwmhClientList() {
  Display& d = display();
  PropertyReply list = takeProperty(askProperty(d.root, d.atoms._NET_CLIENT_LIST, 1u << 16), d.root);
  std::vector<uint32_t> ids = propertyLongs(list.get());
  return {ids.begin(), ids.end()};
}

std::vector<xcb_window_t> children(xcb_query_tree_cookie_t cookie, xcb_window_t window) {
  xcb_generic_error_t* error = nullptr;
  xcb_query_tree_reply_t* reply = xcb_query_tree_reply(display().c, cookie, &error);
  std::vector<xcb_window_t> out;
  if (reply) {
    const xcb_window_t* first = xcb_query_tree_children(reply);
    out.assign(first, first + xcb_query_tree_children_length(reply));
  }
  if (error) handleError(error, window);
  free(reply);
  free(error);
  return out;
}

// Without an EWMH manager: the mapped top-level windows that carry WM_STATE, or whose child
// does (a reparenting manager puts the client inside a frame), bottom to top.
std::vector<xcb_window_t> readTopLevelClients() {
  Display& d = display();
  DesktopState& s = gState;
  std::vector<xcb_window_t> tops = children(request(xcb_query_tree, d.c, d.root), d.root);
  struct Probe {
    xcb_get_window_attributes_cookie_t attributes;
    xcb_get_property_cookie_t wmState;
  };
  std::vector<Probe> probes;
  probes.reserve(tops.size());
  for (xcb_window_t top : tops)
    probes.push_back({requestOn(top, xcb_get_window_attributes, d.c, top), askProperty(top, d.atoms.WM_STATE, 2)});
  std::vector<xcb_window_t> out;
  std::vector<xcb_window_t> framed;  // mapped tops without WM_STATE: look one level down
  for (size_t i = 0; i < tops.size(); ++i) {
    xcb_generic_error_t* error = nullptr;
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(d.c, probes[i].attributes, &error);
    if (error) handleError(error, tops[i]);
    free(error);
    PropertyReply wmState = takeProperty(probes[i].wmState, tops[i]);
    const bool mapped = attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED && !attributes->override_redirect;
    free(attributes);
    if (!mapped) continue;
    if (wmState)
      out.push_back(tops[i]);
    else
      framed.push_back(tops[i]);
  }
  std::vector<xcb_window_t> newlyWatched;
  for (xcb_window_t frame : framed) {
    std::vector<xcb_window_t> inner = children(request(xcb_query_tree, d.c, frame), frame);
    std::vector<xcb_get_property_cookie_t> cookies;
    for (xcb_window_t w : inner) cookies.push_back(askProperty(w, d.atoms.WM_STATE, 2));
    bool found = false;
    for (size_t i = 0; i < inner.size(); ++i) {
      PropertyReply wmState = takeProperty(cookies[i], inner[i]);
      if (wmState && !found) {
        out.push_back(inner[i]);
        found = true;
      }
    }
    if (!found && !s.watchedTopLevels.count(frame) && !isOwnXWindow(frame)) {
      // WM_STATE may be set later without any change of the window tree.
      s.watchedTopLevels.insert(frame);
      const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
      requestOn(frame, xcb_change_window_attributes, d.c, frame, uint32_t(XCB_CW_EVENT_MASK),
                static_cast<const void*>(&mask));
      newlyWatched.push_back(frame);
    }
  }
  // WM_STATE may have come between the first look and the watch: look once more, now that any
  // later change is reported.
  std::vector<xcb_get_property_cookie_t> again;
  for (xcb_window_t w : newlyWatched) again.push_back(askProperty(w, d.atoms.WM_STATE, 2));
  for (size_t i = 0; i < newlyWatched.size(); ++i)
    if (takeProperty(again[i], newlyWatched[i])) s.listStale = true;
  return out;
}

void readClientList() {
  Display& d = display();
  DesktopState& s = gState;
  s.listStale = false;
  std::vector<xcb_window_t> list = s.ewmh ? readEwmhClientList() : readTopLevelClients();
  // Keep each window once, in its first place. A window of ours that is no own window any more
  // is one we destroyed, which the manager lists until it has seen it go: it is not taken for
  // another program's window, and nothing is asked about it.
  std::unordered_set<xcb_window_t> seen;
  std::vector<xcb_window_t> order;
  for (xcb_window_t w : list) {
    if (w == XCB_WINDOW_NONE || (ourResource(w) && !isOwnXWindow(w))) continue;
    if (seen.insert(w).second) order.push_back(w);
  }
  for (auto it = s.clients.begin(); it != s.clients.end();) {
    if (!seen.count(it->first)) {
      releaseIcons(it->second);
      it = s.clients.erase(it);
    } else {
      ++it;
    }
  }
  for (xcb_window_t w : order) {
    auto it = s.clients.find(w);
    if (it != s.clients.end()) {
      if (!it->second.destroyed) continue;
      // The id of a destroyed window is listed again: it is a new window with that id (or the
      // manager has not yet seen the old one go, which the check below tells).
      releaseIcons(it->second);
      s.clients.erase(it);
    }
    Client& c = s.clients[w];
    c.window = w;
    c.hswitch = newSwitchHandle();
    c.stale = kFieldAll;
    // Follow its properties from now on; the reads below come after this in the server's order,
    // so no change between the two is missed.
    if (!isOwnXWindow(w)) {
      c.since = requestOn(w, xcb_change_window_attributes, d.c, w, uint32_t(XCB_CW_EVENT_MASK),
                          static_cast<const void*>(&kEventsOfClients))
                    .sequence;
      c.checkAlive = true;
    }
  }
  s.order = std::move(order);
  s.entriesStale = true;
  s.peakClients = std::max(s.peakClients, s.clients.size());
  if (s.peakClients > 1024 && s.clients.size() * 4 < s.peakClients) s.trimPending = true;
}

}  // namespace

// After a list of thousands has shrunk to a fraction (a storm of windows, or ids someone
// appended to the client list, come and gone), the cache's tables shrink to what they hold and
// the freed heap goes back to the system, so memory follows the windows there are.
void desktopIdle() {
  DesktopState& s = gState;
  if (connected()) {
    takeAskedIcons(XCB_WINDOW_NONE);
    askWantedIcons();
  }
  if (!s.trimPending) return;
  s.trimPending = false;
  s.peakClients = s.clients.size();
  s.clients.rehash(0);
  s.entries.shrink_to_fit();
  s.ownHandles.rehash(0);
  s.watchedTopLevels.rehash(0);
  malloc_trim(0);
}

namespace {

// ---- Properties of clients ------------------------------------------------------------------

struct PendingRead {
  xcb_window_t window;
  uint32_t field;
  xcb_get_property_cookie_t cookie;
};

void applyProperty(Client& c, uint32_t field, const xcb_get_property_reply_t* reply) {
  const Atoms& a = display().atoms;
  switch (field) {
    case kFieldPid: {
      uint32_t pid = 0;
      c.netPid = propertyLong(reply, &pid) && pid <= 0x7FFFFFFFu ? PID(pid) : 0;
      break;
    }
    case kFieldNetName:
      c.netName =
          reply && reply->type == a.UTF8_STRING ? nameToUtf8(NameEncoding::Utf8, propertyBytes(reply)) : std::string();
      break;
    case kFieldWmName: {
      NameEncoding encoding = NameEncoding::Latin1;  // STRING, and the best guess for others
      if (reply && reply->type == a.UTF8_STRING)
        encoding = NameEncoding::Utf8;
      else if (reply && reply->type == a.COMPOUND_TEXT)
        encoding = NameEncoding::CompoundText;
      c.wmName = nameToUtf8(encoding, propertyBytes(reply));
      break;
    }
    case kFieldNetState: {
      c.skipTaskbar = c.maximizedVert = c.maximizedHorz = c.hidden = false;
      for (uint32_t atom : propertyLongs(reply)) {
        if (atom == a._NET_WM_STATE_SKIP_TASKBAR)
          c.skipTaskbar = true;
        else if (atom == a._NET_WM_STATE_MAXIMIZED_VERT)
          c.maximizedVert = true;
        else if (atom == a._NET_WM_STATE_MAXIMIZED_HORZ)
          c.maximizedHorz = true;
        else if (atom == a._NET_WM_STATE_HIDDEN)
          c.hidden = true;
      }
      break;
    }
    case kFieldWmState: {
      uint32_t state = 0;
      c.managed = reply && reply->type == a.WM_STATE;
      c.wmState = c.managed && propertyLong(reply, &state) ? state : 0;
      break;
    }
    case kFieldMachine: {
      std::string_view bytes = propertyBytes(reply);
      c.machine.assign(bytes.substr(0, bytes.find('\0')));
      break;
    }
    case kFieldDesktop: {
      uint32_t desktop = 0xFFFFFFFF;
      c.desktop = propertyLong(reply, &desktop) ? desktop : 0xFFFFFFFF;
      break;
    }
  }
}

// The picture of a window: _NET_WM_ICON, else the WM_HINTS icon, else the generic one; the
// client takes a handle for it, keeping the one it had (someone may still draw it).
void takeIcon(Client& c, const xcb_get_property_reply_t* netWmIcon, const xcb_get_property_reply_t* hints) {
  const std::vector<uint32_t> data = propertyLongs(netWmIcon);
  std::vector<uint32_t> pixels = iconFromNetWmIcon(data.data(), data.size());
  if (pixels.empty()) pixels = iconFromWmHints(hints);
  if (pixels.empty()) pixels = genericPixels();
  const HPOINTER icon = acquireIcon(pixels);
  if (icon == c.icon) {
    releaseIcon(icon);  // the picture did not change: one reference is enough
  } else {
    if (c.icon != NULLHANDLE) c.oldIcons.push_back(c.icon);
    c.icon = icon;
  }
  c.iconRead = true;
}

// Reads every stale field of every client at once: all requests are sent before the first
// reply is awaited, so a thousand new windows cost about one round trip, not thousands.
void readStaleClients() {
  Display& d = display();
  DesktopState& s = gState;
  // What was asked about one client, in the order it was sent. Replies are taken in that order
  // too: XCB keeps replies that came before they were asked for in a list, so taking them out of
  // order would cost a search of the list each.
  struct Pending {
    xcb_window_t window;
    bool checkAlive;
    xcb_get_window_attributes_cookie_t attributes;
    bool askedPid;
    ClientPidQuery pid;
    int reads;
    PendingRead read[8];
  };
  std::vector<Pending> pending;
  for (xcb_window_t w : s.order) {
    Client& c = s.clients[w];
    if (!c.stale || c.destroyed) continue;
    Pending p{};
    p.window = w;
    p.checkAlive = c.checkAlive;
    if (c.checkAlive) p.attributes = requestOn(w, xcb_get_window_attributes, d.c, w);
    p.askedPid = c.stale & kFieldServerPid;
    if (p.askedPid) p.pid = askClientPid(w);
    struct {
      uint32_t field;
      xcb_atom_t atom;
      uint32_t length;
    } const wanted[] = {
        {kFieldPid, d.atoms._NET_WM_PID, 1},         {kFieldNetName, d.atoms._NET_WM_NAME, 256},
        {kFieldWmName, XCB_ATOM_WM_NAME, 256},       {kFieldNetState, d.atoms._NET_WM_STATE, 64},
        {kFieldWmState, d.atoms.WM_STATE, 2},        {kFieldMachine, XCB_ATOM_WM_CLIENT_MACHINE, 64},
        {kFieldDesktop, d.atoms._NET_WM_DESKTOP, 1},
    };
    static_assert(std::size(wanted) <= std::size(Pending{}.read));
    for (const auto& f : wanted) {
      if (!(c.stale & f.field)) continue;
      p.read[p.reads++] = {w, f.field, askProperty(w, f.atom, f.length)};
    }
    if (c.stale & kFieldIcon) wantIcon(c);
    c.stale = 0;
    pending.push_back(p);
  }
  if (pending.empty()) return;
  for (const Pending& p : pending) {
    bool gone = false;
    if (p.checkAlive) {
      xcb_generic_error_t* error = nullptr;
      std::unique_ptr<xcb_get_window_attributes_reply_t, FreeReply> reply(
          xcb_get_window_attributes_reply(d.c, p.attributes, &error));
      if (error) {
        handleError(error, p.window);
        free(error);
      }
      // Gone before our selection reached it (the manager still lists a destroyed window), or
      // gone and its id taken again in between: either way this record watches nothing. A later
      // change of the manager's list brings the window back as a new one.
      gone = !reply || (reply->your_event_mask & kEventsOfClients) != kEventsOfClients;
    }
    const PID serverPid = p.askedPid ? takeClientPid(p.pid, p.window) : 0;
    PropertyReply replies[std::size(Pending{}.read)];
    for (int i = 0; i < p.reads; ++i) replies[i] = takeProperty(p.read[i].cookie, p.window);
    auto it = s.clients.find(p.window);
    if (it == s.clients.end()) continue;
    Client& c = it->second;
    if (p.checkAlive) {
      c.checkAlive = false;
      if (gone) c.destroyed = true;
    }
    if (c.destroyed) continue;
    if (p.askedPid) c.serverPid = serverPid;
    for (int i = 0; i < p.reads; ++i) applyProperty(c, p.read[i].field, replies[i].get());
  }
  // The pid shown: the server's where it knows it; else what the window says, which is only
  // shown, never acted on.
  for (const Pending& p : pending) {
    auto it = s.clients.find(p.window);
    if (it == s.clients.end()) continue;
    Client& c = it->second;
    c.pid = c.serverPid ? c.serverPid : c.netPid;
    const pid_t sid = c.pid > 0 && (c.serverPid || c.local()) ? getsid(pid_t(c.pid)) : -1;
    c.session = sid > 0 ? ULONG(sid) : 0;
  }
  s.entriesStale = true;
}

void wantIcon(Client& c) {
  if (c.iconWanted) return;
  c.iconWanted = true;
  gState.iconsWanted.push_back(c.window);
}

// Asks the icons wanted, after everything else the program asked: replies come in the order
// they were asked, so no other reply waits behind a thousand icons.
void askWantedIcons() {
  Display& d = display();
  DesktopState& s = gState;
  for (xcb_window_t w : s.iconsWanted) {
    auto it = s.clients.find(w);
    if (it == s.clients.end() || !it->second.iconWanted) continue;  // gone, or asked already
    Client& c = it->second;
    c.iconWanted = false;
    if (c.destroyed) continue;
    // Large enough for a few sizes up to 256 x 256; a bigger property is cut and its last
    // images ignored.
    s.iconsAsked.push_back(
        {w, c.hswitch, askProperty(w, XCB_ATOM_WM_HINTS, 9), askProperty(w, d.atoms._NET_WM_ICON, 1u << 18)});
  }
  s.iconsWanted.clear();
}

// Takes the icons asked, oldest first: with `until` one of them, all up to that one, waiting
// for their replies; otherwise only those whose replies have come, so that nothing waits. A
// reply goes to the client it was asked for, unless that client has gone (its id may have been
// listed again since, for another window).
void takeAskedIcons(xcb_window_t until) {
  Display& d = display();
  DesktopState& s = gState;
  const bool wait = until != XCB_WINDOW_NONE && std::any_of(s.iconsAsked.begin(), s.iconsAsked.end(),
                                                            [&](const IconRead& r) { return r.window == until; });
  while (!s.iconsAsked.empty()) {
    const IconRead r = s.iconsAsked.front();
    PropertyReply icon;
    if (wait) {
      icon = takeProperty(r.netWmIcon, r.window);
    } else {
      void* reply = nullptr;
      xcb_generic_error_t* error = nullptr;
      if (!xcb_poll_for_reply(d.c, r.netWmIcon.sequence, &reply, &error)) break;
      icon = adoptProperty(static_cast<xcb_get_property_reply_t*>(reply), error, r.window);
    }
    PropertyReply hints = takeProperty(r.hints, r.window);  // asked first, so here already
    s.iconsAsked.pop_front();
    auto it = s.clients.find(r.window);
    if (it != s.clients.end() && it->second.hswitch == r.hswitch && !it->second.destroyed) {
      takeIcon(it->second, icon.get(), hints.get());
      s.entriesStale = true;
    }
    if (wait && r.window == until) break;
  }
}

HSWITCH ownSwitchHandle(xcb_window_t window) {
  HSWITCH& h = gState.ownHandles[window];
  if (h == 0) h = newSwitchHandle();
  return h;
}

// The entry of one of our own windows that the window manager does not list (yet).
SWENTRY ownEntry(const OwnWindow& own) {
  return text::ownSwitchEntry(ownSwitchHandle(own.window), own.hwnd, own.title);
}

void buildEntries() {
  DesktopState& s = gState;
  s.entriesStale = false;
  s.entries.clear();
  std::unordered_set<xcb_window_t> listedOwn;
  for (xcb_window_t w : s.order) {
    const Client& c = s.clients[w];
    if (!listed(c)) continue;
    const OwnWindow* own = ownByX(w);
    if (own && !own->info.inSwitchList) continue;
    if (own) listedOwn.insert(w);
    SWENTRY e{};
    e.hswitch = own ? ownSwitchHandle(w) : c.hswitch;
    e.swctl.hwnd = own ? own->hwnd : HWND(w);
    // Our own windows answer WM_QUERYICON themselves.
    e.swctl.hwndIcon = own ? NULLHANDLE : c.icon != NULLHANDLE ? c.icon : placeholderIcon();
    e.swctl.hprog = NULLHANDLE;
    e.swctl.idProcess = c.pid;
    e.swctl.idSession = c.session;
    e.swctl.uchVisibility = c.skipTaskbar ? SWL_INVISIBLE : SWL_VISIBLE;
    e.swctl.fbJump = SWL_JUMPABLE;
    e.swctl.bProgType = PROG_PM;
    copyTitle(e.swctl.szSwtitle, sizeof e.swctl.szSwtitle, own ? own->title : c.netName.empty() ? c.wmName : c.netName);
    s.entries.push_back(e);
  }
  // Our own windows the window manager does not list: hidden ones, or ones it has not taken yet.
  const std::vector<xcb_window_t> ownWindows = ownListedWindows();
  for (xcb_window_t w : ownWindows)
    if (!listedOwn.count(w)) s.entries.push_back(ownEntry(*ownByX(w)));
  for (auto it = s.ownHandles.begin(); it != s.ownHandles.end();) {
    if (std::find(ownWindows.begin(), ownWindows.end(), it->first) == ownWindows.end())
      it = s.ownHandles.erase(it);
    else
      ++it;
  }
}

}  // namespace

void desktopOpen() {
  releaseAllIcons();
  gState = DesktopState{};
  forgetServerPids();
}

void desktopClose() {
  // Replies still to come are of no use any more; xcb drops them as they arrive.
  if (display().c)
    for (const IconRead& r : gState.iconsAsked) {
      xcb_discard_reply(display().c, r.hints.sequence);
      xcb_discard_reply(display().c, r.netWmIcon.sequence);
    }
  releaseAllIcons();
  gState = DesktopState{};
  forgetServerPids();
}

void desktopOwnWindowsChanged() { gState.entriesStale = true; }

void desktopOwnWindowDestroyed(xcb_window_t window) {
  auto it = gState.clients.find(window);
  if (it != gState.clients.end()) it->second.destroyed = true;
  gState.entriesStale = true;
}

void desktopClientListChanged(const xcb_property_notify_event_t&) { gState.listStale = true; }

void desktopManagerChanged(const xcb_property_notify_event_t&) { gState.managerStale = true; }

void desktopCurrentDesktopChanged(const xcb_property_notify_event_t&) { gState.desktopStale = true; }

void desktopWindowPropertyChanged(const xcb_property_notify_event_t& e) {
  DesktopState& s = gState;
  auto it = s.clients.find(e.window);
  if (it != s.clients.end()) {
    const uint32_t field = fieldOfAtom(e.atom);
    if (isOwnXWindow(e.window) && (field == kFieldNetName || field == kFieldWmName))
      s.entriesStale = true;  // our own title: known without asking
    else
      it->second.stale |= field;
    return;
  }
  if (s.watchedTopLevels.count(e.window) && e.atom == display().atoms.WM_STATE) s.listStale = true;
}

void desktopWindowDestroyed(const xcb_destroy_notify_event_t& e) {
  DesktopState& s = gState;
  if (e.window == s.checkWindow) s.managerStale = true;
  s.watchedTopLevels.erase(e.window);
  auto it = s.clients.find(e.window);
  // A DestroyNotify from before we selected the events of this window is that of an earlier
  // window with the same id.
  if (it != s.clients.end() && !it->second.destroyed &&
      (it->second.since == 0 || notBefore(fullSequence(e), it->second.since))) {
    it->second.destroyed = true;
    s.entriesStale = true;
  }
  if (!s.ewmh && e.event == display().root) s.listStale = true;
}

namespace {

// The window tree under the root changed. Only the list without an EWMH manager depends on it.
void treeChanged(xcb_window_t parent) {
  if (!gState.ewmh && parent == display().root) gState.listStale = true;
}

}  // namespace

void desktopWindowCreated(const xcb_create_notify_event_t& e) { treeChanged(e.parent); }
void desktopWindowMapped(const xcb_map_notify_event_t& e) { treeChanged(e.event); }
void desktopWindowUnmapped(const xcb_unmap_notify_event_t& e) { treeChanged(e.event); }
void desktopWindowReparented(const xcb_reparent_notify_event_t& e) { treeChanged(e.event); }

void desktopRootConfigured(const xcb_configure_notify_event_t& e) {
  Display& d = display();
  if (e.window != d.root) return;
  if (e.width != d.screenWidth || e.height != d.screenHeight) d.screenResized = true;
  d.screenWidth = e.width;
  d.screenHeight = e.height;
}

void desktopUpdate() {
  if (!connected()) return;
  DesktopState& s = gState;
  takeAskedIcons(XCB_WINDOW_NONE);
  if (s.managerStale) readManager();
  if (s.listStale) readClientList();
  readStaleClients();
  if (s.entriesStale) buildEntries();
  // Event selections made above must reach the server before we next sleep.
  xcb_flush(display().c);
}

ULONG desktopQuerySwitchList(SWENTRY* out, ULONG max) {
  // wait() reads the socket as soon as it has data, so what the server sent before the last
  // wake-up is known; taking what replies queued since costs no system call on an idle tick.
  pumpQueuedEvents();
  desktopUpdate();
  const std::vector<SWENTRY>& entries = gState.entries;
  if (out) std::copy_n(entries.begin(), std::min<size_t>(max, entries.size()), out);
  return ULONG(entries.size());
}

void desktopReadIconNow(xcb_window_t window) {
  if (!connected()) return;
  askWantedIcons();
  takeAskedIcons(window);
}

Client* clientByWindow(xcb_window_t window) {
  auto it = gState.clients.find(window);
  return it == gState.clients.end() || !listed(it->second) ? nullptr : &it->second;
}

Client* clientBySwitch(HSWITCH hswitch) {
  if (hswitch == 0) return nullptr;
  for (auto& [window, client] : gState.clients)
    if (client.hswitch == hswitch && listed(client)) return &client;
  return nullptr;
}

std::vector<Client*> liveClients() {
  std::vector<Client*> out;
  for (xcb_window_t w : gState.order)
    if (Client* c = clientByWindow(w)) out.push_back(c);
  return out;
}

bool ewmhManager() { return gState.ewmh; }

bool managerSupports(xcb_atom_t atom) {
  return std::find(gState.supported.begin(), gState.supported.end(), atom) != gState.supported.end();
}

uint32_t currentDesktop() {
  DesktopState& s = gState;
  if (s.desktopStale && connected()) {
    Display& d = display();
    PropertyReply reply = takeProperty(askProperty(d.root, d.atoms._NET_CURRENT_DESKTOP, 1), d.root);
    uint32_t value = 0xFFFFFFFF;
    s.currentDesktop = propertyLong(reply.get(), &value) ? value : 0xFFFFFFFF;
    s.desktopStale = false;
  }
  return s.currentDesktop;
}

}  // namespace pmx::x11
