// The state of each window of a control class, found by its handle. Kept beside the windows
// rather than in their window words, so that a program's own use of the words cannot reach it
// and a stale handle simply finds nothing.
#pragma once

#include <memory>
#include <unordered_map>

#include "pm/types.h"
#include "pm/win.h"

namespace pmx::controls {

template <typename State> class InstanceTable {
 public:
  State* find(HWND hwnd) const {
    auto it = states_.find(hwnd);
    return it == states_.end() ? nullptr : it->second.get();
  }
  // The window's state, made from its style on first use should a message arrive before
  // WM_CREATE.
  State& of(HWND hwnd) {
    if (State* state = find(hwnd)) return *state;
    return create(hwnd, WinQueryWindowULong(hwnd, QWL_STYLE));
  }
  template <typename... Args> State& create(HWND hwnd, Args&&... args) {
    auto& slot = states_[hwnd];
    slot = std::make_unique<State>(std::forward<Args>(args)...);
    return *slot;
  }
  // Hands the state over to the caller, who lets it go when it is done with it.
  std::unique_ptr<State> take(HWND hwnd) {
    auto it = states_.find(hwnd);
    if (it == states_.end()) return nullptr;
    std::unique_ptr<State> state = std::move(it->second);
    states_.erase(it);
    return state;
  }

 private:
  std::unordered_map<HWND, std::unique_ptr<State>> states_;
};

}  // namespace pmx::controls
