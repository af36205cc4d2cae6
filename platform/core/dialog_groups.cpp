// Groups of dialog items: a WS_GROUP control starts a group that runs to the next one.
#include "core/dialog_groups.h"

namespace pmx::core {

std::vector<HWND> groupOf(HWND hwnd) {
  HWND first = hwnd;
  while (!(WinQueryWindowULong(first, QWL_STYLE) & WS_GROUP)) {
    HWND prev = WinQueryWindow(first, QW_PREV);
    if (!prev) break;
    first = prev;
  }
  std::vector<HWND> group{first};
  for (HWND h = WinQueryWindow(first, QW_NEXT); h && !(WinQueryWindowULong(h, QWL_STYLE) & WS_GROUP);
       h = WinQueryWindow(h, QW_NEXT))
    group.push_back(h);
  return group;
}

}  // namespace pmx::core
