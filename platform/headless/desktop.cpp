// The simulated desktop: switch entries, foreign windows, processes, z-order and the record of
// everything the program did to them.
#include <algorithm>
#include <mutex>

#include "headless/headless_state.h"

namespace headless {

using detail::state;

HWND Desktop::openWindow(const std::string& title, PID pid, ULONG visibility, ULONG progType) {
  detail::State& s = detail::state();
  HWND hwnd = s.nextForeign;
  s.nextForeign += 0x10;
  ForeignWindow w;
  w.hwnd = hwnd;
  w.pid = pid;
  s.foreign[hwnd] = w;
  s.zOrder.insert(s.zOrder.begin(), hwnd);
  if (!s.processes.count(pid)) s.processes[pid] = "";
  Entry e;
  e.hwnd = hwnd;
  e.pid = pid;
  e.visibility = visibility;
  e.progType = progType;
  e.title = title;
  addEntry(e);
  return hwnd;
}

HSWITCH Desktop::addEntry(Entry entry, bool assignHandle) {
  detail::State& s = detail::state();
  if (assignHandle) entry.hswitch = s.nextSwitch++;
  s.entries.push_back(entry);
  return entry.hswitch;
}

void Desktop::removeEntry(HSWITCH hswitch) {
  auto& entries = detail::state().entries;
  entries.erase(
      std::remove_if(entries.begin(), entries.end(), [hswitch](const Entry& e) { return e.hswitch == hswitch; }),
      entries.end());
}

void Desktop::closeWindow(HWND hwnd) {
  detail::State& s = detail::state();
  if (!s.foreign.erase(hwnd)) return;
  s.entries.erase(std::remove_if(s.entries.begin(), s.entries.end(), [hwnd](const Entry& e) { return e.hwnd == hwnd; }),
                  s.entries.end());
  s.zOrder.erase(std::remove(s.zOrder.begin(), s.zOrder.end(), hwnd), s.zOrder.end());
}

void Desktop::setTitle(HWND hwnd, const std::string& title) {
  for (Entry& e : detail::state().entries)
    if (e.hwnd == hwnd) e.title = title;
}

Entry* Desktop::entry(HSWITCH hswitch) {
  for (Entry& e : detail::state().entries)
    if (e.hswitch == hswitch) return &e;
  return nullptr;
}

std::vector<Entry>& Desktop::entries() { return detail::state().entries; }

ForeignWindow* Desktop::window(HWND hwnd) {
  auto& f = detail::state().foreign;
  auto it = f.find(hwnd);
  return it == f.end() ? nullptr : &it->second;
}

const std::vector<HWND>& Desktop::zOrder() const { return detail::state().zOrder; }

HWND Desktop::topWindow() const {
  const auto& z = detail::state().zOrder;
  return z.empty() ? NULLHANDLE : z.front();
}

const std::vector<Call>& Desktop::calls() const { return detail::state().calls; }

void Desktop::clearCalls() { detail::state().calls.clear(); }

unsigned long Desktop::switchListQueries() const { return detail::state().switchListQueries; }

void Desktop::setActiveWindowPublished(bool published) { detail::state().activeWindowPublished = published; }

void Desktop::addProcess(PID pid, const std::string& host) { detail::state().processes[pid] = host; }

bool resetDesktop() {
  detail::State& s = detail::state();
  {
    std::lock_guard lock(s.mutex);
    if (s.started && !s.ended) return false;
  }
  for (const auto& [hwnd, window] : s.foreign) {
    s.zOrder.erase(std::remove(s.zOrder.begin(), s.zOrder.end(), hwnd), s.zOrder.end());
  }
  const detail::State fresh;  // the values a new process starts with
  s.foreign.clear();
  s.entries.clear();
  s.calls.clear();
  s.processes.clear();
  s.nextForeign = fresh.nextForeign;
  s.nextSwitch = fresh.nextSwitch;
  s.boxes.clear();
  s.scriptedAnswers.clear();
  s.screenCx = fresh.screenCx;
  s.screenCy = fresh.screenCy;
  s.workArea = fresh.workArea;
  s.pointer = fresh.pointer;
  s.monitors.clear();
  s.currentDesktop = fresh.currentDesktop;
  s.windowDesktops.clear();
  s.pointerHeldElsewhere = fresh.pointerHeldElsewhere;
  s.activeWindowPublished = fresh.activeWindowPublished;
  s.activationSerial = fresh.activationSerial;
  s.activationStamps.clear();
  return true;
}

Desktop& desktop() {
  static Desktop d;
  return d;
}

}  // namespace headless
