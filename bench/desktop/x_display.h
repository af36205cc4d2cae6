// What the desktop benchmark's X helpers share: the display and its screen, the monotonic clock
// their figures are read from, waiting for the next event up to a deadline, atoms, string
// properties and WM_CLASS names.
#pragma once

#include <xcb/xcb.h>

#include <string>
#include <vector>

namespace probe {

struct XDisplay {
  xcb_connection_t* c = nullptr;
  xcb_screen_t* screen = nullptr;  // the default screen of $DISPLAY
};

// Connects to $DISPLAY and finds its screen. When it cannot, says so on standard error in the
// name of `program` and returns false.
bool openDisplay(const char* program, XDisplay* out);

// CLOCK_MONOTONIC in milliseconds: the clock of the program's trace lines too.
double nowMs();

// Returns once the server has carried out everything sent before.
void roundTrip(xcb_connection_t* c);

// Waits for the next event until `deadlineMs` (nowMs); null when the time is up or the display
// is gone. The caller frees the event.
xcb_generic_event_t* nextEvent(xcb_connection_t* c, double deadlineMs);

// XCB_ATOM_NONE when the server does not answer.
xcb_atom_t internAtom(xcb_connection_t* c, const char* name);

// An 8-bit property of up to `longs` 32-bit units as bytes; empty when it is missing or of
// another format or type.
std::string readString(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property,
                       xcb_atom_t type = XCB_GET_PROPERTY_TYPE_ANY, uint32_t longs = 1024);

// A list of windows (a WINDOW property such as _NET_CLIENT_LIST); empty when it is missing.
std::vector<xcb_window_t> readWindows(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property);

// Whether a WM_CLASS value (the instance, then the class, each ended by a NUL) names `name` as
// either of them.
bool classNames(const std::string& wmClass, const std::string& name);

}  // namespace probe
