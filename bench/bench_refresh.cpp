// One refresh tick of the program (WM_TIMER of the refresh timer) with 10, 100 and 999 switch
// entries, the program's own included: steady, with nothing changed between ticks, and with
// churn, three windows replaced and three retitled between ticks. The program runs on the
// headless platform; only the tick itself is timed, on the program's own thread.
#include <benchmark/benchmark.h>

#include <chrono>
#include <deque>
#include <memory>
#include <string>

#include "app/app_state.h"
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

// Registered smallest list first, so that the one program's list only grows from run to run.
BENCHMARK(BM_RefreshTickSteady)->Arg(10)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefreshTickChurn)->Arg(10)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefreshTickSteady)->Arg(100)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefreshTickChurn)->Arg(100)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefreshTickSteady)->Arg(999)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefreshTickChurn)->Arg(999)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
