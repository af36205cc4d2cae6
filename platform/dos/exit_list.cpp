// DosExitList: routines that run once when the process ends normally.
//
// The first EXLST_ADD registers one atexit handler; at exit it runs the routines in ascending
// order of the order byte (bits 8..15 of the order code), routines of the same order in the order
// they were added, each with TC_EXIT. A routine added twice is kept once. EXLST_EXIT, which a
// routine calls when it is done, is accepted while the list runs; the routine then simply returns.
//
// The tables of this layer are never destroyed, so the routines can still use files, memory and
// named objects: static destructors registered before the handler would otherwise have run first.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "dos_internal.h"

namespace pmx::dos {
namespace {

struct ExitRoutine {
  PFNEXITLIST routine;
  UCHAR order;
};

struct ExitList {
  std::mutex lock;
  std::vector<ExitRoutine> routines;
  bool handlerInstalled = false;
  std::atomic<bool> running{false};
};

ExitList& exitList() {
  static auto* list = new ExitList();
  return *list;
}

void runExitList() {
  auto& list = exitList();
  std::vector<ExitRoutine> routines;
  {
    std::lock_guard guard(list.lock);
    routines.swap(list.routines);
    list.running = true;
  }
  std::stable_sort(routines.begin(), routines.end(),
                   [](const ExitRoutine& a, const ExitRoutine& b) { return a.order < b.order; });
  for (const auto& r : routines) r.routine(TC_EXIT);
}

}  // namespace
}  // namespace pmx::dos

using namespace pmx::dos;

extern "C" APIRET APIENTRY DosExitList(ULONG ordercode, PFNEXITLIST pfn) {
  auto& list = exitList();
  const ULONG action = ordercode & 0xFF;
  if (action == EXLST_EXIT) return list.running ? NO_ERROR : ERROR_INVALID_FUNCTION;
  if ((action != EXLST_ADD && action != EXLST_REMOVE) || !pfn || (ordercode & ~0xFFFFu)) return ERROR_INVALID_PARAMETER;

  std::lock_guard guard(list.lock);
  if (list.running) return ERROR_INVALID_FUNCTION;  // the list is being run: too late to change it
  auto found = std::find_if(list.routines.begin(), list.routines.end(),
                            [pfn](const ExitRoutine& r) { return r.routine == pfn; });
  if (action == EXLST_REMOVE) {
    if (found == list.routines.end()) return ERROR_INVALID_PARAMETER;
    list.routines.erase(found);
    return NO_ERROR;
  }
  const auto order = UCHAR(ordercode >> 8);
  if (found != list.routines.end()) {
    found->order = order;
    return NO_ERROR;
  }
  if (!list.handlerInstalled) {
    if (std::atexit(runExitList) != 0) return ERROR_NOT_ENOUGH_MEMORY;
    list.handlerInstalled = true;
  }
  list.routines.push_back({pfn, order});
  return NO_ERROR;
}
