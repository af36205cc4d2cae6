// The monitors of the screen (RandR 1.5 monitors) and the desktops of the switch list's windows.
#include "monitors.h"

#include <xcb/randr.h>

#include <cstdlib>

#include "connection.h"
#include "desktop.h"
#include "own_registry.h"

namespace pmx::x11 {

// Asked of the server each time: only a call-up that follows the pointer wants them.
ULONG queryMonitors(RECTL* out, ULONG max) {
  Display& d = display();
  const RECTL whole{0, 0, d.screenWidth, d.screenHeight};
  ULONG count = 0;
  const xcb_query_extension_reply_t* randr = connected() ? xcb_get_extension_data(d.c, &xcb_randr_id) : nullptr;
  if (randr && randr->present) {
    xcb_generic_error_t* error = nullptr;
    xcb_randr_get_monitors_reply_t* reply =
        xcb_randr_get_monitors_reply(d.c, request(xcb_randr_get_monitors, d.c, d.root, uint8_t(1)), &error);
    if (reply) {
      for (auto it = xcb_randr_get_monitors_monitors_iterator(reply); it.rem > 0; xcb_randr_monitor_info_next(&it)) {
        const xcb_randr_monitor_info_t* m = it.data;
        if (m->width == 0 || m->height == 0) continue;
        // The platform counts y upwards from the bottom row.
        if (out && count < max)
          out[count] = RECTL{m->x, d.screenHeight - (m->y + m->height), m->x + m->width, d.screenHeight - m->y};
        ++count;
      }
    }
    if (error) handleError(error);
    free(reply);
    free(error);
  }
  if (count > 0) return count;
  if (out && max > 0) *out = whole;
  return 1;
}

ULONG windowDesktop(HWND hwnd) {
  if (!connected()) return DESKTOP_UNKNOWN;
  const OwnWindow* own = ownByHwnd(hwnd);
  const Client* c = clientByWindow(own ? own->window : xcb_window_t(hwnd));
  // A window without _NET_WM_DESKTOP reads 0xFFFFFFFF, as one on every desktop.
  return c && !c->destroyed ? ULONG(c->desktop) : DESKTOP_UNKNOWN;
}

ULONG currentDesktopShown() {
  if (!connected()) return DESKTOP_UNKNOWN;
  const uint32_t desktop = currentDesktop();
  return desktop == 0xFFFFFFFF ? DESKTOP_UNKNOWN : ULONG(desktop);
}

}  // namespace pmx::x11
