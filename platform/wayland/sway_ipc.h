// The processes of windows, from sway's IPC: foreign-toplevel management names no process, but
// sway's tree (GET_TREE) gives each view's pid beside its application id and title. A window
// gets a process only where exactly one view of the tree matches its application id and title,
// and only from a socket whose other end runs as this user.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace pmx::wl {

// A view of sway's tree: its process and what it is matched by (application id, or the X11
// class of an Xwayland window; and title, both made safe as the switch list's are).
struct SwayView {
  pid_t pid = 0;
  std::string appId;
  std::string title;
};

// The views of a GET_TREE answer, depth first (tiled and floating); false for text that is not
// such an answer.
bool parseSwayTree(std::string_view json, std::vector<SwayView>* views);

// The one process of the views that match (appId, title); 0 when none or several match.
pid_t swayViewPid(const std::vector<SwayView>& views, std::string_view appId, std::string_view title);

// Asks sway ($SWAYSOCK, else $I3SOCK) for its tree. False, with the reason in `why`, without a
// socket, when its other end is not this user's, or when the answer is not a tree.
bool swayViews(std::vector<SwayView>* views, std::string* why);

}  // namespace pmx::wl
