// The four corners of the screen, watched for the global input feed without following the
// pointer anywhere else.
//
// Each corner holds an input-only window of one pel, kept above every other window, that asks
// for enter and leave events alone. The server then tells us when the pointer reaches or leaves
// a corner pel, for a real mouse and for moves made through XTEST alike; motion elsewhere on the
// screen sends us nothing. The price: a click on the very corner pel lands on our window, not on
// the window beneath it.
#pragma once

#include <xcb/xcb.h>

#include "pm/pm.h"

namespace pmx::x11 {

// Creates and maps the corner windows (on) or destroys them (off).
void cornersWatch(bool on);
// Follows the window tree: notes when another window is created above the corners or restacked
// over them, and moves them when the screen changes size. Never consumes.
void cornersTrackEvent(const xcb_generic_event_t* event);
// After a batch of events: puts the corners back on top, once however many windows went above.
void cornersAfterEvents();
// An enter or leave event of a corner window: true, with the pointer's position in platform
// coordinates (origin bottom-left) in *at; false for every other event.
bool cornersPointerEvent(const xcb_generic_event_t* event, POINTL* at);
// Forgets the windows without a request (the connection is going).
void cornersForget();

}  // namespace pmx::x11
