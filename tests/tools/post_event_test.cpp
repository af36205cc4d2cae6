// The pm-post-event tool posts a named event semaphore from a process of its own.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "pm/dos.h"

#ifndef POST_EVENT_PATH
#error "POST_EVENT_PATH names the built tool"
#endif

namespace {

struct ToolRun {
  int status;
  std::string stderrText;
};

// Runs the tool with `args` (no shell in between: names hold backslashes).
ToolRun runTool(const std::vector<std::string>& args) {
  int errPipe[2];
  if (pipe(errPipe) != 0) return {-1, "pipe"};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(errPipe[1], 2);
    close(errPipe[0]);
    std::vector<char*> argv{const_cast<char*>(POST_EVENT_PATH)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(POST_EVENT_PATH, argv.data());
    _exit(127);
  }
  close(errPipe[1]);
  ToolRun run{-1, ""};
  char buffer[256];
  for (ssize_t n; (n = read(errPipe[0], buffer, sizeof buffer)) > 0;) run.stderrText.append(buffer, size_t(n));
  close(errPipe[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

TEST(PostEventToolTest, PostsTheNamedSemaphore) {
  const std::string name = "\\SEM32\\PRLNTEST\\T" + std::to_string(getpid()) + "\\SHOW";
  HEV hev = 0;
  ASSERT_EQ(DosCreateEventSem(name.c_str(), &hev, DC_SEM_SHARED, FALSE), NO_ERROR);
  for (ULONG expected : {1u, 2u}) {
    const ToolRun run = runTool({name});
    EXPECT_EQ(run.status, 0) << run.stderrText;
    ULONG count = 0;
    EXPECT_EQ(DosQueryEventSem(hev, &count), NO_ERROR);
    EXPECT_EQ(count, expected);
  }
  EXPECT_EQ(DosCloseEventSem(hev), NO_ERROR);
}

TEST(PostEventToolTest, FailsWithAMessage) {
  const std::string missing = "\\SEM32\\PRLNTEST\\T" + std::to_string(getpid()) + "\\MISSING";
  struct {
    std::vector<std::string> args;
    int status;
    const char* says;
  } cases[] = {{{missing}, 1, "cannot open event semaphore"},
               {{"NOT-A-SEMAPHORE-NAME"}, 1, "NOT-A-SEMAPHORE-NAME"},
               {{}, 2, "usage"},
               {{missing, "extra"}, 2, "usage"}};
  for (const auto& c : cases) {
    const ToolRun run = runTool(c.args);
    EXPECT_EQ(run.status, c.status) << c.says;
    EXPECT_NE(run.stderrText.find(c.says), std::string::npos) << run.stderrText;
  }
}

}  // namespace
