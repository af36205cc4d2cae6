// The switch list on a real X server: what one refresh tick costs when nothing changed (time and
// requests to the server; also with the activation count that the most-recently-used order asks
// for on every tick), what it costs right after a title changed, what following an activation
// costs (the one read of _NET_ACTIVE_WINDOW), and what the first one after the display opened
// costs.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "probe.h"
#include "test_client.h"
#include "x11/x11_driver.h"
#include "x_session.h"

namespace {

// One display for the whole run: Xvfb, openbox and a test client with `windows` windows.
struct Desktop {
  xtest::XSession session;
  std::unique_ptr<xtest::TestClient> client;
  std::string error;

  explicit Desktop(int windows) {
    if ((error = session.start(true)).empty()) {
      std::vector<std::string> args;
      for (int i = 0; i < windows; ++i) args.insert(args.end(), {"--window", "window " + std::to_string(i)});
      client = std::make_unique<xtest::TestClient>(args);
      if (!client->ready()) error = "the test client did not start";
    }
    if (error.empty() && !pmx::x11Driver().open()) error = "the driver did not open the display";
    if (!error.empty()) return;
    // Until the driver lists every window.
    xtest::Probe probe;
    probe.waitUntil([&] { return int(probe.clientList().size()) == windows; });
    const int64_t deadline = pmx::x11Driver().nowMs() + 10000;
    while (int(pmx::x11Driver().querySwitchList(nullptr, 0)) < windows && pmx::x11Driver().nowMs() < deadline)
      pmx::x11Driver().wait(deadline);
  }
  ~Desktop() {
    if (error.empty()) pmx::x11Driver().close();
  }
};

void BM_IdleRefreshTick(benchmark::State& state) {
  const int windows = int(state.range(0));
  Desktop desktop(windows);
  if (!desktop.error.empty()) {
    state.SkipWithError(desktop.error.c_str());
    return;
  }
  std::vector<SWENTRY> entries(size_t(windows) + 8);
  const pmx::Driver& driver = pmx::x11Driver();
  driver.querySwitchList(entries.data(), ULONG(entries.size()));
  const uint64_t before = pmx::x11RequestCount();
  const bool mru = state.range(1) != 0;
  for (auto _ : state) {
    // What the program does on a tick: the count, then the entries (and in the most-recently-used
    // order the activation count).
    const ULONG n = driver.querySwitchList(nullptr, 0);
    benchmark::DoNotOptimize(driver.querySwitchList(entries.data(), n));
    if (mru) benchmark::DoNotOptimize(driver.activationSerial());
  }
  state.counters["requests_per_tick"] =
      benchmark::Counter(double(pmx::x11RequestCount() - before) / double(state.iterations()));
  state.counters["entries"] = double(driver.querySwitchList(nullptr, 0));
}
BENCHMARK(BM_IdleRefreshTick)
    ->ArgsProduct({{10, 100, 500, 1000}, {0, 1}})
    ->ArgNames({"windows", "mru"})
    ->Unit(benchmark::kMicrosecond);

// A tick with one window kept on top: a flagged window of another program (raised as the
// program raises flagged entries, with the switch list's query beside it), or the program's own
// frame floating on top. Measured once the window is on top and the driver has read so: the
// requests a tick sends while nothing comes over the window. (With a thousand windows openbox is
// still busy managing them when the measure starts, and keeps the window under others: on_top
// says whether the count was taken with the window on top.)
void BM_TickWithWindowKeptOnTop(benchmark::State& state) {
  const int windows = int(state.range(0));
  const bool ownFrame = state.range(1) != 0;
  Desktop desktop(windows);
  if (!desktop.error.empty()) {
    state.SkipWithError(desktop.error.c_str());
    return;
  }
  const pmx::Driver& driver = pmx::x11Driver();
  std::vector<SWENTRY> entries(size_t(windows) + 8);
  const HWND frame = HWND(0x80000101);
  HWND raised = NULLHANDLE;
  if (ownFrame) {
    pmx::TopLevelInfo info;
    info.frameFlags = FCF_TITLEBAR | FCF_SIZEBORDER;
    if (!driver.createTopLevel(frame, info)) {
      state.SkipWithError("the frame was not created");
      return;
    }
    pmx::Placement at;
    at.fl = SWP_MOVE | SWP_SIZE | SWP_SHOW;
    at.x = 100, at.y = 100, at.cx = 400, at.cy = 300;
    driver.placeTopLevel(frame, at);
    raised = frame;
  } else {
    raised = HWND(desktop.client->windows().front());  // the first one: covered by the others at first
  }
  pmx::Placement onTop;
  onTop.fl = SWP_ZORDER | SWP_SHOW | SWP_RESTORE;
  auto tick = [&] {
    const ULONG n = driver.querySwitchList(nullptr, 0);
    benchmark::DoNotOptimize(driver.querySwitchList(entries.data(), n));
    if (ownFrame)
      driver.placeTopLevel(frame, onTop);
    else
      driver.setForeignWindowPos(raised, onTop);
  };
  // Ticks 300 ms apart as the program's, until one sends nothing or a minute has gone by.
  for (int i = 0; i < 200; ++i) {
    const uint64_t before = pmx::x11RequestCount();
    tick();
    if (pmx::x11RequestCount() == before) break;
    driver.wait(driver.nowMs() + 300);
  }
  const uint64_t before = pmx::x11RequestCount();
  for (auto _ : state) tick();
  state.counters["requests_per_tick"] =
      benchmark::Counter(double(pmx::x11RequestCount() - before) / double(state.iterations()));
  // Whether the window manager did put it on top: the count is 0 only then.
  const xcb_window_t top = ownFrame ? pmx::x11WindowOf(frame) : xcb_window_t(raised);
  xtest::Probe probe;
  const std::vector<xcb_window_t> stack = probe.stackingList();
  state.counters["on_top"] = !stack.empty() && stack.back() == top;
  if (ownFrame) driver.destroyTopLevel(frame);
}
BENCHMARK(BM_TickWithWindowKeptOnTop)
    ->ArgsProduct({{10}, {0, 1}})
    ->ArgNames({"windows", "own_frame"})
    ->Unit(benchmark::kMicrosecond);

// A window activated by the window manager, up to the driver's count having followed it.
void BM_FollowActivation(benchmark::State& state) {
  const int windows = int(state.range(0));
  Desktop desktop(windows);
  if (!desktop.error.empty()) {
    state.SkipWithError(desktop.error.c_str());
    return;
  }
  const pmx::Driver& driver = pmx::x11Driver();
  xtest::Probe probe;
  const std::vector<xcb_window_t> clients = probe.clientList();
  uint64_t requests = 0;
  size_t next = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const ULONG seen = driver.activationSerial();
    const xcb_window_t target = clients[(next += 7) % clients.size()];
    probe.sendToManager(target, "_NET_ACTIVE_WINDOW", {2, 0, 0, 0, 0});
    probe.waitUntil([&] { return probe.activeWindow() == target; });
    state.ResumeTiming();
    const uint64_t before = pmx::x11RequestCount();
    while (driver.activationSerial() == seen) driver.wait(driver.nowMs() + 1000);
    requests += pmx::x11RequestCount() - before;
    if (driver.activationStamp(HWND(target)) != driver.activationSerial()) state.SkipWithError("wrong window stamped");
  }
  state.counters["requests_per_activation"] = benchmark::Counter(double(requests) / double(state.iterations()));
}
BENCHMARK(BM_FollowActivation)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_RefreshAfterTitleChange(benchmark::State& state) {
  const int windows = int(state.range(0));
  Desktop desktop(windows);
  if (!desktop.error.empty()) {
    state.SkipWithError(desktop.error.c_str());
    return;
  }
  const pmx::Driver& driver = pmx::x11Driver();
  std::vector<SWENTRY> entries(size_t(windows) + 8);
  uint64_t requests = 0;
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string title = "renamed " + std::to_string(round++);
    desktop.client->command("title 0 " + title);
    state.ResumeTiming();
    // Ticks until the new title shows: the change's event, then the one property read.
    const uint64_t before = pmx::x11RequestCount();
    for (;;) {
      driver.querySwitchList(entries.data(), ULONG(entries.size()));
      if (title == entries[0].swctl.szSwtitle) break;
      driver.wait(driver.nowMs() + 1000);
    }
    requests += pmx::x11RequestCount() - before;
  }
  state.counters["requests_per_change"] = benchmark::Counter(double(requests) / double(state.iterations()));
}
BENCHMARK(BM_RefreshAfterTitleChange)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// The first switch list after the display opened, as at the program's start: every window's
// properties, pid and icon are read. The requests are sent before the first reply is awaited,
// so the time grows with the windows by far less than a round trip each.
void BM_FirstSwitchList(benchmark::State& state) {
  const int windows = int(state.range(0));
  Desktop desktop(windows);
  if (!desktop.error.empty()) {
    state.SkipWithError(desktop.error.c_str());
    return;
  }
  const pmx::Driver& driver = pmx::x11Driver();
  std::vector<SWENTRY> entries(size_t(windows) + 8);
  uint64_t requests = 0;
  ULONG listed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    driver.close();
    if (!driver.open()) {
      state.SkipWithError("the driver did not open the display again");
      return;
    }
    const uint64_t before = pmx::x11RequestCount();
    state.ResumeTiming();
    listed = driver.querySwitchList(entries.data(), ULONG(entries.size()));
    state.PauseTiming();
    requests += pmx::x11RequestCount() - before;
    state.ResumeTiming();
  }
  state.counters["entries"] = double(listed);
  state.counters["requests"] = benchmark::Counter(double(requests) / double(state.iterations()));
}
BENCHMARK(BM_FirstSwitchList)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
