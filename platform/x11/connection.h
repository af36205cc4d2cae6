// The X11 driver's connection: the display state, counted requests, the X error policy and the
// event queue that every part of the driver reads from.
#pragma once

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "atoms.h"
#include "dos/clock.h"  // monotonicMs, for time-outs

namespace pmx::x11 {

struct Display {
  xcb_connection_t* c = nullptr;
  xcb_screen_t* screen = nullptr;
  xcb_window_t root = XCB_WINDOW_NONE;
  xcb_window_t helper = XCB_WINDOW_NONE;  // our own unmapped window, for server timestamps
  Atoms atoms;
  std::string hostname;  // this machine, as clients write it into WM_CLIENT_MACHINE
  int screenWidth = 0, screenHeight = 0;
  bool screenResized = false;                       // the root changed size since the last batch of events was reported
  xcb_timestamp_t lastUserTime = XCB_CURRENT_TIME;  // time of our last input event
  bool lost = false;                                // the connection broke; every call fails quietly from then on
};

// The display between open and close; `c` is null when closed.
Display& display();
bool connected();

// What is done with each event read. Each event is read once and handled in two steps: at once,
// wherever it is read, by `cache`, which only updates the driver's caches; and later, from wait()
// alone, by `report`, which reports to the core. So the core is never called back from inside
// another driver call (a switch-list query, an operation on a window). `afterBatch` runs after
// each batch of reports. The driver hands in its event table (event_table.h).
struct EventSink {
  void (*cache)(const xcb_generic_event_t& event) = nullptr;
  void (*report)(const xcb_generic_event_t& event) = nullptr;
  void (*afterBatch)() = nullptr;
};

bool openDisplay(const EventSink& sink);
void closeDisplay();

// ---- Requests. Every request the driver makes goes through one of these, so that the count
// shows exactly how many the driver sent.
void countRequest();
uint64_t requestCount();

template <class Fn, class... Args> auto request(Fn fn, Args... args) {
  countRequest();
  return fn(args...);
}

// Remembers that the request with this sequence number acts on a window of another client, so
// that an error it causes because that window vanished is expected.
void noteForeignRequest(unsigned int sequence, xcb_window_t target);
// Whether an id was handed out by this connection (xcb_generate_id: windows, pixmaps, ...). Ids
// are not handed out again before the id space is used up, so a window of ours that is not one
// of our live windows any more is one we destroyed.
bool ourResource(uint32_t id);

template <class Fn, class... Args> auto requestOn(xcb_window_t target, Fn fn, Args... args) {
  auto cookie = request(fn, args...);
  noteForeignRequest(cookie.sequence, target);
  return cookie;
}

// A client message to the window manager about `window`, sent to the root as EWMH and ICCCM
// ask. A message about another client's window counts as a request on that window.
void sendToManager(xcb_window_t window, xcb_atom_t type, std::array<uint32_t, 5> data);

// ---- The X error policy. Errors about windows of other clients that vanished (BadWindow,
// BadDrawable, BadMatch) are a normal race and ignored; anything else is logged with the
// request and the error code. Nothing exits.
void handleError(const xcb_generic_error_t* error, xcb_window_t target = XCB_WINDOW_NONE);
uint64_t expectedErrorCount();
uint64_t loggedErrorCount();

// Tells whether an X window is one of ours (the helper window, the core's top-level windows).
bool isOwnXWindow(xcb_window_t window);

// ---- Events, handed to the EventSink given at open.
// The full 32-bit sequence number of an event read by xcb, which keeps it after the event's 32
// bytes (xcb_generic_event_t::full_sequence): the typed event structs stop short of it.
template <class E> uint32_t fullSequence(const E& event) {
  return reinterpret_cast<const xcb_generic_event_t&>(event).full_sequence;
}
// Reads what the server has sent, without blocking; true if anything came.
bool pumpEvents();
// Takes only the events already read from the socket (by replies or an earlier read): no
// system call. For the idle path, where wait() reads whenever the socket has data.
bool pumpQueuedEvents();
// How many events have been read since the display opened: what was read from the server
// stays true until this changes (the pointer position, for one).
uint64_t eventsRead();
// Waits until an event arrives or `timeoutMs` passes (-1: no limit), then reports every event
// read so far.
void waitForEvents(int timeoutMs);
// Reads events until one satisfies `wanted` (which is handled as usual too) or `timeoutMs`
// passes; false on a time-out. For the few requests that must see their answer event.
bool waitForEvent(const std::function<bool(const xcb_generic_event_t*)>& wanted, int timeoutMs);
// A server timestamp for requests that want one: the time of our last input event or, without
// one, the server's time now.
xcb_timestamp_t serverTime();
// The server's time now: the time of a property change on our helper window (one round trip).
xcb_timestamp_t currentServerTime();

// Checks the connection and notes a break, which wait() reports to the core once
// (pmx::deliverDisplayLost); true while it is usable.
bool checkConnection();

}  // namespace pmx::x11
