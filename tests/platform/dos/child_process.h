// Runs part of a test in a forked child process, with a two-way byte channel to step the two
// processes through a scenario. Every read has a deadline, so a hung child fails the test
// instead of hanging it.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace testing_support {

// The child's end of the channel.
class ParentLink {
 public:
  ParentLink(int in, int out) : in_(in), out_(out) {}
  void send(char c) const { (void)!write(out_, &c, 1); }
  // Waits for the parent's next byte; 0 when the parent went away.
  char receive() const {
    char c = 0;
    return read(in_, &c, 1) == 1 ? c : 0;
  }

 private:
  int in_, out_;
};

class ChildProcess {
 public:
  // Forks; the child runs `body` and exits with what it returns (never returning into the test).
  explicit ChildProcess(const std::function<int(const ParentLink&)>& body) {
    int toChild[2], toParent[2];
    if (pipe(toChild) != 0 || pipe(toParent) != 0) std::abort();
    std::fflush(nullptr);
    pid_ = fork();
    if (pid_ < 0) std::abort();
    if (pid_ == 0) {
      close(toChild[1]);
      close(toParent[0]);
      const int code = body(ParentLink(toChild[0], toParent[1]));
      _exit(code);
    }
    close(toChild[0]);
    close(toParent[1]);
    out_ = toChild[1];
    in_ = toParent[0];
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() {
    if (!joined_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(in_);
    close(out_);
  }

  pid_t pid() const { return pid_; }
  void send(char c) const { (void)!write(out_, &c, 1); }

  // The child's next byte, or 0 after `timeoutMs` or when the child closed its end.
  char receive(int timeoutMs = 10000) const {
    pollfd p{in_, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) != 1) return 0;
    char c = 0;
    return read(in_, &c, 1) == 1 ? c : 0;
  }

  // Waits for the child; its exit code, or 128 + the signal that ended it.
  int join() {
    int status = 0;
    waitpid(pid_, &status, 0);
    joined_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  // Ends the child at once, as a crash would, and reaps it.
  void killHard() {
    kill(pid_, SIGKILL);
    join();
  }

 private:
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  bool joined_ = false;
};

}  // namespace testing_support
