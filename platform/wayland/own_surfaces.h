// The core's top-level windows as Wayland surfaces: frames, dialogs and message boxes as
// xdg toplevels (server-side decorations where the compositor offers them), pop-up menus as
// xdg popups of the window the user last used, which grab the pointer and keyboard. Painting
// goes into shared-memory buffers: the newest one's pels are copied into a free one, the area
// is repainted, and only that area is reported as damage.
#pragma once

#include <cairo.h>
#include <wayland-client.h>

#include <string>
#include <string_view>
#include <vector>

#include "driver.h"

namespace pmx::wl {

struct OwnSurface;

OwnSurface* ownBySurface(wl_surface* surface);
HWND ownHwnd(const OwnSurface& s);
// A point of the surface (origin top-left, y down) in the window's platform coordinates (origin
// bottom-left of the window with its decoration, y up), as input is delivered.
POINTL ownPointInWindow(const OwnSurface& s, double surfaceX, double surfaceY);
// The scale the surface paints at (1 on a scale-1 output).
int32_t ownScale(const OwnSurface& s);

bool ownCreate(HWND hwnd, const TopLevelInfo& info);
void ownDestroy(HWND hwnd);
void ownPlace(HWND hwnd, const Placement& p);
void ownSetTitle(HWND hwnd, std::string_view utf8);
void ownActivate(HWND hwnd);
bool ownGrabPointer(HWND hwnd);
// The decoration counted around a toplevel (none around a pop-up menu): the driver's frame extents.
void ownFrameExtents(HWND hwnd, LONG* left, LONG* right, LONG* top, LONG* bottom);
cairo_t* ownBeginPaint(HWND hwnd, int x, int y, int cx, int cy);
void ownEndPaint(HWND hwnd, cairo_t* cr);
bool ownShownSize(HWND hwnd, int* cx, int* cy);
// When buffers that no surface shows may be freed (a while after their surface's last paint),
// or -1 while there are none; ownFreeSpareBuffers frees those whose time has come.
int64_t ownSpareBuffersDueMs();
void ownFreeSpareBuffers(int64_t nowMs);
// How many buffers a window holds, shown or not.
size_t ownBuffersHeld(HWND hwnd);

// The own windows that belong in the switch list (FCF_TASKLIST), oldest first, with titles.
struct ListedOwn {
  HWND hwnd;
  std::string title;
};
std::vector<ListedOwn> ownListed();
// The compositor lists our toplevels as windows of our application: its names for them are
// paired with ours in the order both were made (one Porlen runs per display, so every window
// of our application is ours). The compositor's name of an own window, or 0 while unpaired.
HWND ownListName(HWND hwnd);
// The own window the compositor lists under `listed`, or 0.
HWND ownByListName(HWND listed);
// The application id our toplevels carry: the compositor's list shows them under it.
const char* ownAppId();

// An output's scale changed: surfaces paint at their outputs' largest scale, and a change
// repaints them whole.
void ownOutputsChanged();
// An output went away: no surface is on it any more. Called before it is destroyed.
void ownOutputGone(wl_output* output);

// Input reached a surface: the pop-up menus of later presses belong to its window.
void ownNoteInput(OwnSurface* s);
void ownCloseAll();

}  // namespace pmx::wl
