// Windows' processes from sway's tree, asked for when windows whose process is not known yet
// come or are renamed.
#include "window_pids.h"

#include <malloc.h>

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

struct State {
  uint64_t generation = ~uint64_t(0);  // the list's generation the processes were found for
  WindowProcesses processes;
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

// The listed windows of other clients.
std::vector<NamedWindow> othersListed() {
  std::vector<NamedWindow> others;
  std::vector<SWENTRY> listed(foreignToplevels().size());
  const ULONG n = foreignToplevels().query(listed.data(), ULONG(listed.size()));
  for (ULONG i = 0; i < n; i++)
    if (const Toplevel* t = foreignToplevels().find(listed[i].swctl.hwnd); t && isOthers(*t))
      others.push_back({t->hwnd, t->appId, t->title});
  return others;
}

bool askTree(std::vector<SwayView>* views) {
  std::string why;
  const bool answered = swayViews(views, &why);
  // The answer and its parse (megabytes with hundreds of windows) are freed by now; the heap
  // gives that memory back instead of keeping it for the program's life.
  malloc_trim(0);
  if (answered) return true;
  say(state().saidUnknown,
      "the compositor does not say which process a window belongs to (" + why + "): Kill is refused");
  return false;
}

void update() {
  State& s = state();
  if (s.generation == foreignToplevels().generation()) return;
  s.generation = foreignToplevels().generation();
  std::vector<NamedWindow> alike;
  s.processes.update(othersListed(), askTree, &alike);
  if (!alike.empty())
    say(s.saidAlike, "sway shows several windows of \"" + alike[0].appId + "\" titled \"" + alike[0].title +
                         "\": which process each belongs to cannot be told, so Kill is refused for them");
}

}  // namespace

void WindowProcesses::update(const std::vector<NamedWindow>& listed, const AskTree& askTree,
                             std::vector<NamedWindow>* alike) {
  // Windows no longer listed take their processes with them.
  std::unordered_map<HWND, pid_t> kept;
  std::vector<const NamedWindow*> unknown;
  for (const NamedWindow& w : listed) {
    if (const auto found = pids_.find(w.hwnd); found != pids_.end())
      kept.insert(*found);
    else
      unknown.push_back(&w);
  }
  pids_ = std::move(kept);
  if (unknown.empty()) return;
  Names names;
  for (const NamedWindow* w : unknown) names.emplace_back(w->appId, w->title);
  std::sort(names.begin(), names.end());
  if (!asked_ || names != askedFor_) {
    askedFor_ = std::move(names);
    asked_ = true;
    if (!askTree(&views_)) views_.clear();
  }
  for (const NamedWindow* w : unknown) {
    if (const pid_t pid = swayViewPid(views_, w->appId, w->title); pid > 0) {
      pids_[w->hwnd] = pid;
      continue;
    }
    const auto matching = std::count_if(views_.begin(), views_.end(),
                                        [&](const SwayView& v) { return v.appId == w->appId && v.title == w->title; });
    if (matching > 1 && alike) alike->push_back(*w);
  }
}

pid_t WindowProcesses::pidOf(HWND hwnd) const {
  const auto found = pids_.find(hwnd);
  return found == pids_.end() ? 0 : found->second;
}

void windowPidsFill(SWENTRY* entries, ULONG count) {
  update();
  for (ULONG i = 0; i < count; i++)
    if (const pid_t pid = state().processes.pidOf(entries[i].swctl.hwnd); pid > 0)
      entries[i].swctl.idProcess = PID(pid);
}

bool windowPidShown(pid_t pid) {
  std::vector<SwayView> views;
  if (pid <= 0 || !askTree(&views)) return false;
  for (const NamedWindow& w : othersListed())
    if (swayViewPid(views, w.appId, w.title) == pid) return true;
  return false;
}

void windowPidsForget() {
  const bool saidUnknown = state().saidUnknown, saidAlike = state().saidAlike;
  state() = State{};
  state().saidUnknown = saidUnknown;
  state().saidAlike = saidAlike;
}

}  // namespace pmx::wl
