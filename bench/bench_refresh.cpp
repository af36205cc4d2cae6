// One refresh tick of the program (WM_TIMER of the refresh timer) with 10, 100, 999 and 1000
// switch entries, the program's own included: steady, with nothing changed between ticks, and
// with churn, three windows replaced and three retitled between ticks; the same in the
// most-recently-used order, steady and with one window activated before each tick. And a key
// typed into the list (a character, then Backspace) up to the list repainted. The program runs
// on the headless platform; only the tick or the key is timed, on the program's own thread.
#include <benchmark/benchmark.h>

#include <chrono>
#include <deque>
#include <memory>
#include <string>

#include "base/app_state.h"
#include "extras/extras.h"
#include "porlen_harness.h"

using namespace porlen_test;

namespace {

// One program for the whole run; each benchmark resizes its switch list.
struct Session {
  ScratchDirectory scratch;
  Porlen porlen;
  std::deque<HWND> windows;
  int opened = 0;
};

Session& session() {
  static std::unique_ptr<Session> s;
  if (!s) {
    s = std::make_unique<Session>();
    s->porlen.start();
    s->porlen.tick();
  }
  return *s;
}

void resizeSwitchList(Session& s, size_t entries) {
  while (s.windows.size() + 1 > entries) {
    headless::desktop().closeWindow(s.windows.front());
    s.windows.pop_front();
    if (s.windows.size() % 50 == 0) s.porlen.tick();  // shrink in steps the program keeps up with
  }
  while (s.windows.size() + 1 < entries) {
    s.windows.push_back(headless::desktop().openWindow("Session window " + std::to_string(s.opened), 5000 + s.opened));
    s.opened++;
  }
  s.porlen.tick(2);
}

void churn(Session& s, int round) {
  for (int i = 0; i < 3; i++) {
    headless::desktop().closeWindow(s.windows[size_t(i * 7) % s.windows.size()]);
    s.windows.erase(s.windows.begin() + long(size_t(i * 7) % s.windows.size()));
    s.windows.push_back(headless::desktop().openWindow("New window " + std::to_string(s.opened), 5000 + s.opened));
    s.opened++;
  }
  for (int i = 0; i < 3; i++) {
    HWND w = s.windows[(size_t(round) * 13 + size_t(i) * 31) % s.windows.size()];
    headless::desktop().setTitle(w, "Retitled " + std::to_string(round) + "." + std::to_string(i));
  }
}

void refreshTick(benchmark::State& state, bool withChurn) {
  Session& s = session();
  resizeSwitchList(s, size_t(state.range(0)));
  int round = 0;
  for (auto _ : state) {
    if (withChurn) churn(s, round++);
    double seconds = 0;
    s.porlen.onProgram([&seconds]() {
      auto start = std::chrono::steady_clock::now();
      WinSendMsg(hwndClient, WM_TIMER, MPFROMSHORT(refreshTimerId), MPVOID);
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    });
    state.SetIterationTime(seconds);
  }
  state.counters["records"] = double(s.porlen.records().size());
}

void BM_RefreshTickSteady(benchmark::State& state) { refreshTick(state, false); }
void BM_RefreshTickChurn(benchmark::State& state) { refreshTick(state, true); }

// The most-recently-used order: an idle tick, and a tick after one window was activated (the
// upkeep: one walk, the activated record moved to the front).
void mruTick(benchmark::State& state, bool activate) {
  Session& s = session();
  resizeSwitchList(s, size_t(state.range(0)));
  extras.order = LIST_ORDER_MRU;
  s.porlen.tick();
  size_t next = 0;
  for (auto _ : state) {
    if (activate) headless::userActivate(s.windows[(next += 7) % s.windows.size()]);
    double seconds = 0;
    s.porlen.onProgram([&seconds]() {
      auto start = std::chrono::steady_clock::now();
      WinSendMsg(hwndClient, WM_TIMER, MPFROMSHORT(refreshTimerId), MPVOID);
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    });
    state.SetIterationTime(seconds);
  }
  extras.order = LIST_ORDER_SWITCHLIST;
  s.porlen.tick();
}

void BM_MruTickSteady(benchmark::State& state) { mruTick(state, false); }
void BM_MruTickActivation(benchmark::State& state) { mruTick(state, true); }

// A key typed into the list, from the WM_CHAR to the frame repainted: a digit that narrows the
// list ("Session window 12" and the like), then Backspace that widens it again.
void BM_TypedKeyToRepaint(benchmark::State& state) {
  Session& s = session();
  resizeSwitchList(s, size_t(state.range(0)));
  s.porlen.onProgram([] { WinSetFocus(HWND_DESKTOP, hwndContainer); });
  bool typed = false;
  for (auto _ : state) {
    const USHORT flags = typed ? KC_VIRTUALKEY | KC_CHAR : KC_CHAR;
    const MPARAM mp2 = typed ? MPFROM2SHORT('\b', VK_BACKSPACE) : MPFROM2SHORT('1', 0);
    double seconds = 0;
    s.porlen.onProgram([&]() {
      auto start = std::chrono::steady_clock::now();
      WinSendMsg(hwndContainer, WM_CHAR, MPFROMSH2CH(flags, 1, 0), mp2);
      WinUpdateWindow(hwndFrame);
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    });
    state.SetIterationTime(seconds);
    typed = !typed;
  }
  if (typed)
    s.porlen.onProgram([] {
      WinSendMsg(hwndContainer, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY | KC_CHAR, 1, 0), MPFROM2SHORT('\b', VK_BACKSPACE));
    });
  state.counters["records"] = double(s.porlen.records().size());
}

// Registered smallest list first, so that the one program's list only grows from run to run.
BENCHMARK(BM_RefreshTickSteady)->Arg(10)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefreshTickChurn)->Arg(10)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefreshTickSteady)->Arg(100)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefreshTickChurn)->Arg(100)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefreshTickSteady)->Arg(999)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefreshTickChurn)->Arg(999)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefreshTickSteady)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefreshTickChurn)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MruTickSteady)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MruTickActivation)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypedKeyToRepaint)->Arg(100)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypedKeyToRepaint)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
