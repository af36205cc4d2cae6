// Ending processes: a catchable signal for this user's processes on this machine that show a
// window, and a refusal without any signal for everything else.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "desktop_fixture.h"

TEST_F(DesktopTest, KillSendsATerminationSignalTheProcessCanCatch) {
  xtest::TestClient client({"--window", "victim"});
  ASSERT_TRUE(client.ready());
  xtest::Probe probe;
  ASSERT_TRUE(probe.waitUntil([&] { return probe.clientList().size() == 1; }));
  ASSERT_TRUE(waitForClientList(probe));

  EXPECT_EQ(driver().killProcess(PID(client.pid())), ULONG(NO_ERROR));
  EXPECT_TRUE(client.waitForLine("sigterm")) << "the client caught SIGTERM";
  const int status = client.waitExit(10000);
  ASSERT_NE(status, -1);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Gone now: its window leaves, and a second kill is refused.
  EXPECT_TRUE(waitForList([](const std::vector<SWENTRY>& l) { return l.empty(); }));
  EXPECT_EQ(driver().killProcess(PID(client.pid())), ULONG(ERROR_INVALID_PROCID));
}

TEST_F(DesktopTest, KillRefusesWithoutSignalling) {
  // Processes of this user with no window of their own, and windows whose pid is not to be
  // trusted here.
  const pid_t windowless = xtest::spawn("sleep", {"300"});
  const pid_t unnamed = xtest::spawn("sleep", {"300"});
  const pid_t gone = xtest::spawn("true", {});
  ASSERT_NE(xtest::waitExit(gone, 10000), -1);
  xtest::TestClient remote({"--machine", "elsewhere.example", "--window", "remote"});
  xtest::TestClient stalePid({"--pid", std::to_string(gone), "--window", "stale"});
  // Windows whose _NET_WM_PID names a process other than their own: another process of this
  // user, this very process, and init.
  xtest::TestClient namesSleeper({"--pid", std::to_string(windowless), "--window", "sleeper"});
  xtest::TestClient namesUs({"--pid", std::to_string(getpid()), "--window", "us"});
  xtest::TestClient namesInit({"--pid", "1", "--window", "init's"});
  std::vector<xtest::TestClient*> clients{&remote, &stalePid, &namesSleeper, &namesUs, &namesInit};
  // As root, a real window of a process of another user: a client run as nobody.
  const bool root = getuid() == 0;
  std::unique_ptr<xtest::TestClient> foreignUser;
  if (root) {
    foreignUser = std::make_unique<xtest::TestClient>(
        std::vector<std::string>{"--window", "nobody's"}, uid_t(65534));
    clients.push_back(foreignUser.get());
  }
  for (const xtest::TestClient* c : clients) ASSERT_TRUE(c->ready());
  xtest::Probe probe;
  ASSERT_TRUE(probe.waitUntil([&] { return probe.clientList().size() == clients.size(); }));
  ASSERT_TRUE(waitForClientList(probe));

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
      {"a window of another host", PID(remote.pid()), ERROR_INVALID_PROCID},
      {"a window naming a process that has ended", PID(gone), ERROR_INVALID_PROCID},
      {"a window naming another process of this user", PID(windowless), ERROR_INVALID_PROCID},
      {"a window naming the caller's own process", PID(getpid()), ERROR_INVALID_PROCID},
      {"a window naming init", PID(1), ERROR_INVALID_PROCID},
      // The liars' own processes named no window as theirs.
      {"a client whose windows name another pid", PID(namesUs.pid()), ERROR_INVALID_PROCID},
  };
  if (root) cases.push_back({"a process of another user", PID(foreignUser->pid()), ERROR_ACCESS_DENIED});
  for (const Case& c : cases) EXPECT_EQ(driver().killProcess(c.pid), ULONG(c.expected)) << c.what;

  // Nobody was signalled: each still runs and answers (this test process too, or it would not
  // be here to check).
  EXPECT_EQ(xtest::waitExit(windowless, 0), -1);
  EXPECT_EQ(xtest::waitExit(unnamed, 0), -1);
  for (xtest::TestClient* c : clients) EXPECT_TRUE(c->command("title 0 still here"));
  xtest::terminate(windowless);
  xtest::terminate(unnamed);
}
