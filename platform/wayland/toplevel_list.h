// The windows of other clients as a wlroots compositor describes them (foreign-toplevel
// management), kept as the desktop's switch list. The compositor sends a handle's title,
// application id and state in any order and applies them at `done`; a handle is listed from
// its first `done` until `closed`. No protocol object appears here: the Wayland glue feeds the
// events in, so the rules are tested without a compositor.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pm/pm.h"

namespace pmx::wl {

// Bits of Toplevel::state, one per protocol state value.
enum ToplevelState : uint32_t {
  kToplevelMaximized = 1u << 0,
  kToplevelMinimized = 1u << 1,
  kToplevelActivated = 1u << 2,
  kToplevelFullscreen = 1u << 3,
};

// The first name given to a window of another client.
inline constexpr ULONG kFirstForeignName = 0x10000;

struct Toplevel {
  HWND hwnd = NULLHANDLE;  // our name for the window: below bit 31, never reused in a run
  HSWITCH hswitch = NULLHANDLE;
  std::string title;    // valid UTF-8, controls made spaces
  std::string appId;    // the same
  uint32_t state = 0;   // ToplevelState bits
  bool listed = false;  // its first `done` has come
  // What the compositor has sent since the last `done`.
  std::string pendingTitle, pendingAppId;
  uint32_t pendingState = 0;
  bool titlePending = false, appIdPending = false, statePending = false;
};

class ToplevelList {
 public:
  // A new handle: the name its window goes by.
  HWND add();
  void title(HWND hwnd, std::string_view utf8);
  void appId(HWND hwnd, std::string_view utf8);
  // The protocol's state array: values as the protocol numbers them; unknown ones are ignored.
  void state(HWND hwnd, const uint32_t* values, size_t count);
  void done(HWND hwnd);
  // The window is gone: it leaves the list and its name is never given again.
  void closed(HWND hwnd);

  // The listed windows in the order the compositor announced them; returns how many there are
  // and copies at most `max`.
  ULONG query(SWENTRY* out, ULONG max) const;
  const Toplevel* find(HWND hwnd) const;
  // Grows whenever what query() gives changes: callers compare it instead of the entries.
  uint64_t generation() const { return generation_; }
  size_t size() const { return windows_.size(); }

 private:
  Toplevel* at(HWND hwnd);
  std::vector<Toplevel> windows_;  // in the order the handles came
  // Small handles are the platform's special ones (HWND_DESKTOP, HWND_TOP, ...): names start
  // well above them.
  ULONG nextWindow_ = kFirstForeignName;
  ULONG nextSwitch_ = 1;
  uint64_t generation_ = 0;
};

}  // namespace pmx::wl
