// The atoms the X11 driver uses, listed once and interned in one batch when the display opens.
#pragma once

#include <xcb/xcb.h>

// X(name): an atom named exactly `name`, but for _PROGRAM_TIMESTAMP, whose name is made from the
// program's name ("_PORLEN_TIMESTAMP" for "porlen"). Predefined atoms (WM_NAME, STRING, ...)
// come from xcb's XCB_ATOM_* constants and are not listed.
// clang-format off
#define PORLEN_X11_ATOMS(X)          \
  X(UTF8_STRING)                     \
  X(COMPOUND_TEXT)                   \
  X(WM_PROTOCOLS)                    \
  X(WM_DELETE_WINDOW)                \
  X(WM_STATE)                        \
  X(WM_CHANGE_STATE)                 \
  X(_NET_SUPPORTED)                  \
  X(_NET_SUPPORTING_WM_CHECK)        \
  X(_NET_CLIENT_LIST)                \
  X(_NET_ACTIVE_WINDOW)              \
  X(_NET_CURRENT_DESKTOP)            \
  X(_NET_WORKAREA)                   \
  X(_NET_WM_DESKTOP)                 \
  X(_NET_WM_NAME)                    \
  X(_NET_WM_PID)                     \
  X(_NET_WM_ICON)                    \
  X(_NET_WM_STATE)                   \
  X(_NET_WM_STATE_SKIP_TASKBAR)      \
  X(_NET_WM_STATE_MAXIMIZED_VERT)    \
  X(_NET_WM_STATE_MAXIMIZED_HORZ)    \
  X(_NET_WM_STATE_HIDDEN)            \
  X(_NET_WM_STATE_FOCUSED)           \
  X(_NET_CLOSE_WINDOW)               \
  X(_NET_RESTACK_WINDOW)             \
  X(_NET_FRAME_EXTENTS)              \
  X(_NET_REQUEST_FRAME_EXTENTS)      \
  X(_NET_WM_WINDOW_TYPE)             \
  X(_NET_WM_WINDOW_TYPE_NORMAL)      \
  X(_NET_WM_WINDOW_TYPE_DIALOG)      \
  X(_NET_WM_WINDOW_TYPE_POPUP_MENU)  \
  X(_NET_WM_WINDOW_TYPE_DROPDOWN_MENU) \
  X(_NET_WM_USER_TIME)               \
  X(_MOTIF_WM_HINTS)                 \
  X(_PROGRAM_TIMESTAMP)
// clang-format on

namespace pmx::x11 {

struct Atoms {
#define PORLEN_DECLARE_ATOM(name) xcb_atom_t name = XCB_ATOM_NONE;
  PORLEN_X11_ATOMS(PORLEN_DECLARE_ATOM)
#undef PORLEN_DECLARE_ATOM
};

}  // namespace pmx::x11
