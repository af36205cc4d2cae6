// Ending processes: a catchable signal for the process that the X server says made a listed
// window, when it is this user's and not ours; a refusal without any signal for everything else,
// whatever pid a window writes into _NET_WM_PID and whatever id anyone adds to the root's list.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "desktop_fixture.h"

namespace {

// Whether a process still runs and no SIGTERM waits for it: a signal sent is pending (or the
// process is ending) from the moment kill returns, so this needs no waiting.
bool untouched(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  if (!status) return false;
  const unsigned long long term = 1ull << (SIGTERM - 1);
  std::string line;
  bool running = false, pending = false;
  while (std::getline(status, line)) {
    std::istringstream in(line);
    std::string key, value;
    in >> key >> value;
    if (key == "State:") running = value != "Z" && value != "X";
    if (key == "SigPnd:" || key == "ShdPnd:") pending |= (std::stoull(value, nullptr, 16) & term) != 0;
  }
  return running && !pending;
}

}  // namespace

TEST_F(DesktopTest, KillEndsExactlyTheProcessOfTheWindow) {
  xtest::TestClient client({"--window", "victim"});
  xtest::TestClient bystander({"--window", "bystander"});
  ASSERT_TRUE(client.ready() && bystander.ready());
  xtest::Probe probe;
  ASSERT_TRUE(probe.waitUntil([&] { return probe.clientList().size() == 2; }));
  ASSERT_TRUE(waitForClientList(probe));

  EXPECT_EQ(driver().killProcess(PID(client.pid())), ULONG(NO_ERROR));
  EXPECT_TRUE(client.waitForLine("sigterm")) << "the client caught SIGTERM";
  const int status = client.waitExit(10000);
  ASSERT_NE(status, -1);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(untouched(bystander.pid()));
  // Gone now: its window leaves, and a second kill is refused.
  EXPECT_TRUE(waitForList([](const std::vector<SWENTRY>& l) { return l.size() == 1; }));
  EXPECT_EQ(driver().killProcess(PID(client.pid())), ULONG(ERROR_INVALID_PROCID));
}

TEST_F(DesktopTest, KillRefusesWithoutSignalling) {
  // Processes of this user with no window of their own.
  const pid_t windowless = xtest::spawn("sleep", {"300"});
  const pid_t unnamed = xtest::spawn("sleep", {"300"});
  const pid_t gone = xtest::spawn("true", {});
  ASSERT_NE(xtest::waitExit(gone, 10000), -1);
  // Windows whose _NET_WM_PID names a process other than their own: another process of this
  // user, this very process, init, and one that has ended.
  xtest::TestClient namesSleeper({"--pid", std::to_string(windowless), "--window", "sleeper"});
  xtest::TestClient namesUs({"--pid", std::to_string(getpid()), "--window", "us"});
  xtest::TestClient namesInit({"--pid", "1", "--window", "init's"});
  xtest::TestClient stalePid({"--pid", std::to_string(gone), "--window", "stale"});
  std::vector<xtest::TestClient*> clients{&namesSleeper, &namesUs, &namesInit, &stalePid};
  // As root, a real window of a process of another user: a client run as nobody.
  const bool root = getuid() == 0;
  std::unique_ptr<xtest::TestClient> foreignUser;
  if (root) {
    foreignUser = std::make_unique<xtest::TestClient>(std::vector<std::string>{"--window", "nobody's"}, uid_t(65534));
    clients.push_back(foreignUser.get());
  }
  for (const xtest::TestClient* c : clients) ASSERT_TRUE(c->ready());
  xtest::Probe probe;
  ASSERT_TRUE(probe.waitUntil([&] { return probe.clientList().size() == clients.size(); }));
  ASSERT_TRUE(waitForClientList(probe));

  // The window manager's own check window, added to the root's list by someone else with the
  // manager's pid and this machine's name on it: no window the manager manages.
  const pid_t manager = session_.windowManagerPid();
  const std::vector<uint32_t> check = probe.longs(probe.root(), "_NET_SUPPORTING_WM_CHECK");
  ASSERT_EQ(check.size(), 1u);
  const xcb_window_t checkWindow = check[0];
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  probe.setLongs(checkWindow, "_NET_WM_PID", XCB_ATOM_CARDINAL, {uint32_t(manager)});
  probe.setString(checkWindow, "WM_CLIENT_MACHINE", "STRING", host);
  std::vector<uint32_t> list = probe.longs(probe.root(), "_NET_CLIENT_LIST");
  list.push_back(checkWindow);
  probe.setLongs(probe.root(), "_NET_CLIENT_LIST", XCB_ATOM_WINDOW, list);
  ASSERT_TRUE(probe.waitUntil([&] { return probe.clientList().size() == clients.size() + 1; }));

  struct Case {
    const char* what;
    PID pid;
    APIRET expected;
  };
  std::vector<Case> cases{
      {"pid 0", 0, ERROR_INVALID_PROCID},
      {"a negative pid", PID(-5), ERROR_INVALID_PROCID},
      {"pid -1 (every process)", PID(-1), ERROR_INVALID_PROCID},
      {"the lowest negative pid", PID(0x80000000u), ERROR_INVALID_PROCID},
      {"a process without a window", PID(unnamed), ERROR_INVALID_PROCID},
      {"a process a window names as its own", PID(windowless), ERROR_INVALID_PROCID},
      {"this process, named by a window", PID(getpid()), ERROR_INVALID_PROCID},
      {"init, named by a window", PID(1), ERROR_INVALID_PROCID},
      {"a process that has ended, named by a window", PID(gone), ERROR_INVALID_PROCID},
      {"the window manager, through its check window", PID(manager), ERROR_INVALID_PROCID},
  };
  if (root) cases.push_back({"a process of another user", PID(foreignUser->pid()), ERROR_ACCESS_DENIED});
  const auto checkRefusals = [&](const char* when) {
    SCOPED_TRACE(when);
    for (const Case& c : cases) EXPECT_EQ(driver().killProcess(c.pid), ULONG(c.expected)) << c.what;
    // Nobody was signalled: each still runs with no SIGTERM pending (this process too, or it
    // would not be here to check).
    EXPECT_TRUE(untouched(windowless));
    EXPECT_TRUE(untouched(unnamed));
    EXPECT_TRUE(untouched(manager));
    for (xtest::TestClient* c : clients) EXPECT_TRUE(untouched(c->pid()));
  };
  checkRefusals("the check window without WM_STATE");
  EXPECT_EQ(entryOf(switchList(), checkWindow), nullptr) << "not managed: not listed";

  // Nor does a WM_STATE that someone else writes on it make it a window of the desktop.
  probe.setLongs(checkWindow, "WM_STATE", probe.atom("WM_STATE"), {1, 0});
  list = probe.longs(probe.root(), "_NET_CLIENT_LIST");
  probe.setLongs(probe.root(), "_NET_CLIENT_LIST", XCB_ATOM_WINDOW, list);  // read again
  checkRefusals("the check window with a forged WM_STATE");
  EXPECT_EQ(entryOf(switchList(), checkWindow), nullptr);

  xtest::terminate(windowless);
  xtest::terminate(unnamed);
}

// The pid of an entry is the one the X server gives for the window's connection, whatever the
// window wrote; a window that writes none still has one.
TEST_F(DesktopTest, AnEntrysPidIsTheProcessThatMadeTheWindow) {
  const pid_t sleeper = xtest::spawn("sleep", {"300"});
  xtest::TestClient liar({"--pid", std::to_string(sleeper), "--window", "liar"});
  xtest::TestClient namesUs({"--pid", std::to_string(getpid()), "--window", "names us"});
  xtest::TestClient silent({"--no-pid", "--window", "no pid"});
  // It names another host, yet the server knows its process here.
  xtest::TestClient elsewhere({"--machine", "elsewhere.example", "--window", "elsewhere"});
  std::vector<xtest::TestClient*> clients{&liar, &namesUs, &silent, &elsewhere};
  for (const xtest::TestClient* c : clients) ASSERT_TRUE(c->ready());
  xtest::Probe probe;
  ASSERT_TRUE(probe.waitUntil([&] { return probe.clientList().size() == clients.size(); }));
  ASSERT_TRUE(waitForClientList(probe));

  const std::vector<SWENTRY> entries = switchList();
  for (const xtest::TestClient* c : clients) {
    const SWENTRY* e = entryOf(entries, c->windows()[0]);
    ASSERT_NE(e, nullptr);
    SCOPED_TRACE(e->swctl.szSwtitle);
    EXPECT_EQ(e->swctl.idProcess, PID(c->pid()));
    EXPECT_EQ(e->swctl.idSession, ULONG(getsid(c->pid())));
  }

  // Kill on the liar's entry ends the liar, not the process it named.
  EXPECT_EQ(driver().killProcess(entryOf(entries, liar.windows()[0])->swctl.idProcess), ULONG(NO_ERROR));
  EXPECT_TRUE(liar.waitForLine("sigterm"));
  EXPECT_TRUE(untouched(sleeper));
  EXPECT_TRUE(untouched(namesUs.pid()));
  xtest::terminate(sleeper);
}
