// The switch list of a wlroots compositor's windows.
#include "toplevel_list.h"

#include <algorithm>
#include <cstring>

#include "display/titles.h"

namespace pmx::wl {

namespace {

// Names below bit 31 are windows that are not ours; our own have bit 31 set.
constexpr ULONG kLastForeignName = 0x7fffffffu;

std::string clean(std::string_view utf8) { return pmx::text::utf8Title(utf8); }

}  // namespace

HWND ToplevelList::add() {
  Toplevel t;
  t.hwnd = HWND(nextWindow_);
  if (nextWindow_ < kLastForeignName) nextWindow_++;
  t.hswitch = HSWITCH(nextSwitch_++);
  windows_.push_back(std::move(t));
  return windows_.back().hwnd;
}

Toplevel* ToplevelList::at(HWND hwnd) {
  auto it = std::find_if(windows_.begin(), windows_.end(), [hwnd](const Toplevel& t) { return t.hwnd == hwnd; });
  return it == windows_.end() ? nullptr : &*it;
}

const Toplevel* ToplevelList::find(HWND hwnd) const { return const_cast<ToplevelList*>(this)->at(hwnd); }

void ToplevelList::title(HWND hwnd, std::string_view utf8) {
  if (Toplevel* t = at(hwnd)) {
    t->pendingTitle = clean(utf8);
    t->titlePending = true;
  }
}

void ToplevelList::appId(HWND hwnd, std::string_view utf8) {
  if (Toplevel* t = at(hwnd)) {
    t->pendingAppId = clean(utf8);
    t->appIdPending = true;
  }
}

void ToplevelList::state(HWND hwnd, const uint32_t* values, size_t count) {
  Toplevel* t = at(hwnd);
  if (!t) return;
  uint32_t bits = 0;
  for (size_t i = 0; i < count; i++)
    if (values[i] < 4) bits |= 1u << values[i];
  t->pendingState = bits;
  t->statePending = true;
}

void ToplevelList::done(HWND hwnd) {
  Toplevel* t = at(hwnd);
  if (!t) return;
  bool changed = !t->listed;
  if (t->titlePending && t->pendingTitle != t->title) t->title = std::move(t->pendingTitle), changed = true;
  if (t->appIdPending && t->pendingAppId != t->appId) t->appId = std::move(t->pendingAppId), changed = true;
  if (t->statePending && t->pendingState != t->state) t->state = t->pendingState, changed = true;
  t->titlePending = t->appIdPending = t->statePending = false;
  t->pendingTitle.clear();
  t->pendingAppId.clear();
  t->listed = true;
  if (changed) generation_++;
}

void ToplevelList::closed(HWND hwnd) {
  auto it = std::find_if(windows_.begin(), windows_.end(), [hwnd](const Toplevel& t) { return t.hwnd == hwnd; });
  if (it == windows_.end()) return;
  if (it->listed) generation_++;
  windows_.erase(it);
}

ULONG ToplevelList::query(SWENTRY* out, ULONG max) const {
  ULONG n = 0;
  for (const Toplevel& t : windows_) {
    if (!t.listed) continue;
    if (n < max && out) {
      SWENTRY& e = out[n];
      memset(&e, 0, sizeof e);
      e.hswitch = t.hswitch;
      e.swctl.hwnd = t.hwnd;
      // The protocol names no process: unknown (0), which no kill accepts.
      e.swctl.uchVisibility = SWL_VISIBLE;
      e.swctl.fbJump = SWL_JUMPABLE;
      e.swctl.bProgType = PROG_PM;
      pmx::text::copyTitle(e.swctl.szSwtitle, sizeof e.swctl.szSwtitle, t.title);
    }
    n++;
  }
  return n;
}

}  // namespace pmx::wl
