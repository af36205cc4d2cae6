// Windows' processes from sway's tree, asked for when the windows' names change.
#include "window_pids.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dos/program_name.h"
#include "foreign_toplevels.h"
#include "own_surfaces.h"
#include "sway_ipc.h"

namespace pmx::wl {
namespace {

using Key = std::pair<std::string, std::string>;  // application id, title

struct State {
  uint64_t generation = ~uint64_t(0);  // the list's generation the pids were found for
  std::vector<Key> keys;               // the listed windows' names the tree was asked for, sorted
  bool asked = false;
  std::vector<SwayView> views;
  std::unordered_map<HWND, pid_t> pids;
  bool saidUnknown = false, saidAlike = false;
};

State& state() {
  static State s;
  return s;
}

void say(bool& said, const std::string& what) {
  if (said) return;
  said = true;
  std::fprintf(stderr, "%s: %s\n", programName().c_str(), what.c_str());
}

bool isOthers(const Toplevel& t) { return t.listed && t.appId != ownAppId(); }

// The listed windows of other clients under their names, sorted.
std::vector<Key> listedKeys() {
  std::vector<Key> keys;
  std::vector<SWENTRY> listed(foreignToplevels().size());
  const ULONG n = foreignToplevels().query(listed.data(), ULONG(listed.size()));
  for (ULONG i = 0; i < n; i++)
    if (const Toplevel* t = foreignToplevels().find(listed[i].swctl.hwnd); t && isOthers(*t))
      keys.emplace_back(t->appId, t->title);
  std::sort(keys.begin(), keys.end());
  return keys;
}

bool askTree(std::vector<SwayView>* views) {
  std::string why;
  if (swayViews(views, &why)) return true;
  say(state().saidUnknown,
      "the compositor does not say which process a window belongs to (" + why + "): Kill is refused");
  return false;
}

void update() {
  State& s = state();
  if (s.generation == foreignToplevels().generation()) return;
  s.generation = foreignToplevels().generation();
  std::vector<Key> keys = listedKeys();
  if (!s.asked || keys != s.keys) {
    s.keys = std::move(keys);
    s.asked = true;
    if (!askTree(&s.views)) s.views.clear();
  }
  s.pids.clear();
  std::vector<SWENTRY> listed(foreignToplevels().size());
  const ULONG n = foreignToplevels().query(listed.data(), ULONG(listed.size()));
  for (ULONG i = 0; i < n; i++) {
    const Toplevel* t = foreignToplevels().find(listed[i].swctl.hwnd);
    if (!t || !isOthers(*t) || s.views.empty()) continue;
    const pid_t pid = swayViewPid(s.views, t->appId, t->title);
    if (pid > 0) {
      s.pids[t->hwnd] = pid;
      continue;
    }
    const auto alike = std::count_if(s.views.begin(), s.views.end(),
                                     [&](const SwayView& v) { return v.appId == t->appId && v.title == t->title; });
    if (alike > 1)
      say(s.saidAlike, "sway shows several windows of \"" + t->appId + "\" titled \"" + t->title +
                           "\": which process each belongs to cannot be told, so Kill is refused for them");
  }
}

}  // namespace

void windowPidsFill(SWENTRY* entries, ULONG count) {
  update();
  for (ULONG i = 0; i < count; i++) {
    const auto found = state().pids.find(entries[i].swctl.hwnd);
    if (found != state().pids.end()) entries[i].swctl.idProcess = PID(found->second);
  }
}

bool windowPidShown(pid_t pid) {
  std::vector<SwayView> views;
  if (pid <= 0 || !askTree(&views)) return false;
  std::vector<SWENTRY> listed(foreignToplevels().size());
  const ULONG n = foreignToplevels().query(listed.data(), ULONG(listed.size()));
  for (ULONG i = 0; i < n; i++) {
    const Toplevel* t = foreignToplevels().find(listed[i].swctl.hwnd);
    if (t && isOthers(*t) && swayViewPid(views, t->appId, t->title) == pid) return true;
  }
  return false;
}

void windowPidsForget() {
  const bool saidUnknown = state().saidUnknown, saidAlike = state().saidAlike;
  state() = State{};
  state().saidUnknown = saidUnknown;
  state().saidAlike = saidAlike;
}

}  // namespace pmx::wl
