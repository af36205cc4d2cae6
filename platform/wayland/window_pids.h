// The processes of other clients' windows, for the switch list's entries and for Kill. Only
// sway says them (sway_ipc.h); elsewhere every entry's process stays unknown (0) and Kill is
// refused. A window's process, once found, is kept for the window's life (a renamed window costs
// no request); the tree is asked for only when the application ids or titles of the listed
// windows without a known process have changed since its last answer, so an idle list costs no
// request, and once more when Kill is chosen, to check that the process is still the one shown.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "pm/pm.h"
#include "sway_ipc.h"

namespace pmx::wl {

// A listed window of another client, by the names sway's views are matched with.
struct NamedWindow {
  HWND hwnd = NULLHANDLE;
  std::string appId, title;
};

// The processes of the listed windows. A window's process, once one view alone matched it, is
// kept while the window is listed (a window never moves to another process); `askTree` is
// called only when the names of the windows without a process differ from those it was last
// called for.
class WindowProcesses {
 public:
  using AskTree = std::function<bool(std::vector<SwayView>* views)>;
  // Finds the processes of `listed`; the windows that several views match (none can be told
  // apart) are added to `alike`.
  void update(const std::vector<NamedWindow>& listed, const AskTree& askTree, std::vector<NamedWindow>* alike);
  // The window's process, or 0 when it is not known.
  pid_t pidOf(HWND hwnd) const;

 private:
  using Names = std::vector<std::pair<std::string, std::string>>;  // application id, title; sorted
  Names askedFor_;
  bool asked_ = false;
  std::vector<SwayView> views_;
  std::unordered_map<HWND, pid_t> pids_;
};

// Sets swctl.idProcess of the entries of other clients' windows: the one process of sway's views
// that match the window's application id and title, else 0. Says once on stderr why processes
// are unknown (no sway, or windows alike).
void windowPidsFill(SWENTRY* entries, ULONG count);
// A fresh tree still gives `pid` as the process of a listed window of another client.
bool windowPidShown(pid_t pid);
// Forgets the tree (the connection is closing).
void windowPidsForget();

}  // namespace pmx::wl
