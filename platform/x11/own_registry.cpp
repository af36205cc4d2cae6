// The records of the core's top-level windows, by HWND and by X id, and their creation order.
#include "own_registry.h"

#include <algorithm>
#include <map>

namespace pmx::x11 {
namespace {

std::map<HWND, std::unique_ptr<OwnWindow>> gByHwnd;
std::map<xcb_window_t, HWND> gByX;
std::vector<xcb_window_t> gCreationOrder;  // every own window, oldest first

}  // namespace

OwnWindow* ownByHwnd(HWND hwnd) {
  auto it = gByHwnd.find(hwnd);
  return it == gByHwnd.end() ? nullptr : it->second.get();
}

OwnWindow* ownByX(xcb_window_t window) {
  auto it = gByX.find(window);
  return it == gByX.end() ? nullptr : ownByHwnd(it->second);
}

std::vector<xcb_window_t> ownListedWindows() {
  std::vector<xcb_window_t> listed;
  for (xcb_window_t window : gCreationOrder)
    if (const OwnWindow* w = ownByX(window); w && w->info.inSwitchList) listed.push_back(window);
  return listed;
}

std::vector<HWND> ownAllWindows() {
  std::vector<HWND> all;
  for (const auto& [hwnd, w] : gByHwnd) all.push_back(hwnd);
  return all;
}

OwnWindow& ownRegister(std::unique_ptr<OwnWindow> window) {
  OwnWindow& w = *window;
  gByX[w.window] = w.hwnd;
  gCreationOrder.push_back(w.window);
  gByHwnd[w.hwnd] = std::move(window);
  return w;
}

void ownForget(HWND hwnd) {
  auto it = gByHwnd.find(hwnd);
  if (it == gByHwnd.end()) return;
  const xcb_window_t window = it->second->window;
  gByX.erase(window);
  gCreationOrder.erase(std::remove(gCreationOrder.begin(), gCreationOrder.end(), window), gCreationOrder.end());
  gByHwnd.erase(it);
}

}  // namespace pmx::x11
