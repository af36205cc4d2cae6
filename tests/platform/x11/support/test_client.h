// Drives porlen-testclient: starts it with windows, sends commands, reads its answers.
#pragma once

#include <sys/types.h>
#include <xcb/xcb.h>

#include <string>
#include <vector>

namespace xtest {

class TestClient {
 public:
  // Starts the client with these arguments and waits (bounded) for "ready". `runAs` starts it
  // as another user (root only), from a copy in a directory of its own that the user can
  // reach: the build tree may sit in a home that nobody else can enter.
  explicit TestClient(const std::vector<std::string>& args, uid_t runAs = uid_t(-1));
  ~TestClient();
  TestClient(const TestClient&) = delete;
  TestClient& operator=(const TestClient&) = delete;

  bool ready() const { return ready_; }
  pid_t pid() const { return pid_; }
  const std::vector<xcb_window_t>& windows() const { return windows_; }

  // Sends a command and waits for its "ok"; false on a time-out.
  bool command(const std::string& line);
  // Waits for a line of output equal to `line`; false on a time-out. The lines read before it
  // are added to `before` when given.
  bool waitForLine(const std::string& line, int timeoutMs = 10000, std::vector<std::string>* before = nullptr);
  // Waits for a line that starts with `prefix` and gives it in *found; false on a time-out.
  bool waitForLineStarting(const std::string& prefix, std::string* found, int timeoutMs = 10000);
  // Waits for the process to end; its wait status, or -1 if it still runs.
  int waitExit(int timeoutMs);
  bool running() const;

 private:
  bool readLine(std::string* line, int timeoutMs);
  void noteLine(const std::string& line);

  pid_t pid_ = -1;
  int toChild_ = -1, fromChild_ = -1;
  std::string copyDir_;  // the copy run as another user, removed with the client
  std::string buffer_;
  std::vector<xcb_window_t> windows_;
  bool ready_ = false;
  bool exited_ = false;
};

}  // namespace xtest
