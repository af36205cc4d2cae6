// The corners of the screen, watched for the global input feed without following the pointer
// anywhere else.
//
// A watched corner holds an input-only window of one pel, kept above every other window, that
// asks for enter events alone. The server then tells us when the pointer reaches the
// corner pel, for a real mouse and for moves made through XTEST alike; motion elsewhere on the
// screen sends us nothing. Once the pointer is there, the window steps aside (it is unmapped),
// so that a press on the corner pel reaches the window beneath it; while it is away, raw motion
// events of the pointer say when to look where the pointer went, and the window comes back as
// soon as the pointer has left the pel. So the program wakes only while the pointer moves inside
// the corner pel's reach, never while it moves elsewhere; and while it rests on the pel the
// driver looks for it every 50 ms, since a warped pointer makes no motion event at all. Raw
// motion is asked for only once the pointer has rested there a tenth of a second, so that the
// call-up the entry sets off is not queued behind it.
#pragma once

#include <xcb/xcb.h>

#include "pm/pm.h"

namespace pmx::x11 {

// Watches one corner (1 top left, 2 top right, 3 bottom right, 4 bottom left), all four (-1) or
// none (0): creates, maps and destroys the windows to match.
void cornersWatch(int corner);
// Follows the window tree: notes when another window is created above the corners or restacked
// over them, and moves them when the screen changes size (after the desktop cache has taken the
// root's new size).
void cornersWindowCreated(const xcb_create_notify_event_t& e);
void cornersWindowConfigured(const xcb_configure_notify_event_t& e);
// The screen changed size: the corner windows move to the new corners.
void cornersScreenResized();
// After a batch of events: puts the corners back on top, once however many windows went above.
void cornersAfterEvents();
// An enter or leave event (one layout for both): true for a corner window, and *report says
// whether the pointer's position in platform coordinates (origin bottom-left) in *at is news for
// the feed; false for every other window.
bool cornersCrossing(const xcb_enter_notify_event_t& e, bool* report, POINTL* at);
// True while a corner window has stepped aside: the pointer is looked for until it leaves.
bool cornersAside();
// True once a look has found the pointer resting on the pel of a corner that stands aside for
// a tenth of a second: from then on raw pointer motion says at once when it leaves. Not
// before: the selection costs the server a walk of the whole window tree, which must not hold
// up the call-up that the entry set off.
bool cornersNeedMotion();
// A look at the pointer while a corner window stands aside (after raw motion, or on the
// driver's timer): true, with the pointer's position in *at, when the pointer has left the
// corner pel (the window is back).
bool cornersPointerMoved(POINTL* at);
// Whether `window` is one of the corner windows (input-only: they cover nothing on the screen).
bool isCornerWindow(xcb_window_t window);
// Forgets the windows without a request (the connection is going).
void cornersForget();

}  // namespace pmx::x11
