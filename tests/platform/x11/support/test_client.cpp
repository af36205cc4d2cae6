// Drives porlen-testclient through pipes, with bounded waits.
#include "test_client.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "x_session.h"

namespace xtest {

namespace {

// Copies the client into a fresh directory under /tmp that any user may enter and run it
// from; the path of the copy, or empty.
std::string copyForAnotherUser(std::string* dir) {
  char tmpl[] = "/tmp/porlen-testclient-XXXXXX";
  if (!mkdtemp(tmpl)) return {};
  *dir = tmpl;
  const std::string copy = *dir + "/porlen-testclient";
  // Only the owner may change the directory; the other user may enter it and run the copy.
  if (!testproc::copyFile(PORLEN_TESTCLIENT_PATH, copy, 0755) || chmod(dir->c_str(), 0711) != 0) return {};
  return copy;
}

}  // namespace

TestClient::TestClient(const std::vector<std::string>& args, uid_t runAs) {
  int in[2], out[2];
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
  std::string program = PORLEN_TESTCLIENT_PATH;
  if (runAs != uid_t(-1)) {
    program = copyForAnotherUser(&copyDir_);
    if (program.empty())
      std::fprintf(stderr, "TestClient: cannot copy %s for uid %u\n", PORLEN_TESTCLIENT_PATH, unsigned(runAs));
  }
  pid_ = program.empty() ? -1 : spawn(program, args, in[0], out[1], runAs, runAs != uid_t(-1) ? "/" : nullptr);
  close(in[0]);
  close(out[1]);
  toChild_ = in[1];
  fromChild_ = out[0];
  signal(SIGPIPE, SIG_IGN);
  // The window manager maps the windows one by one: 10 s, and 50 ms more for each window.
  const int windows = int(std::count(args.begin(), args.end(), std::string("--window")));
  ready_ = waitForLine("ready", 10000 + 50 * windows);
}

TestClient::~TestClient() {
  if (toChild_ >= 0) close(toChild_);
  if (fromChild_ >= 0) close(fromChild_);
  if (!exited_) terminate(pid_);
  if (!copyDir_.empty()) {
    unlink((copyDir_ + "/porlen-testclient").c_str());
    rmdir(copyDir_.c_str());
  }
}

void TestClient::noteLine(const std::string& line) {
  unsigned index = 0, id = 0;
  if (std::sscanf(line.c_str(), "window %u 0x%x", &index, &id) == 2) {
    if (windows_.size() <= index) windows_.resize(index + 1);
    windows_[index] = id;
  }
}

bool TestClient::readLine(std::string* line, int timeoutMs) {
  const int64_t deadline = monotonicMs() + timeoutMs;
  for (;;) {
    const size_t nl = buffer_.find('\n');
    if (nl != std::string::npos) {
      *line = buffer_.substr(0, nl);
      buffer_.erase(0, nl + 1);
      noteLine(*line);
      return true;
    }
    const int64_t remaining = deadline - monotonicMs();
    pollfd pfd{fromChild_, POLLIN, 0};
    if (remaining <= 0 || poll(&pfd, 1, int(remaining)) <= 0) return false;
    char chunk[1024];
    const ssize_t n = read(fromChild_, chunk, sizeof chunk);
    if (n <= 0) return false;
    buffer_.append(chunk, size_t(n));
  }
}

bool TestClient::waitForLine(const std::string& wanted, int timeoutMs, std::vector<std::string>* before) {
  const int64_t deadline = monotonicMs() + timeoutMs;
  std::string line;
  while (readLine(&line, int(std::max<int64_t>(0, deadline - monotonicMs())))) {
    if (line == wanted) return true;
    if (before) before->push_back(line);
  }
  return false;
}

bool TestClient::waitForLineStarting(const std::string& prefix, std::string* found, int timeoutMs) {
  const int64_t deadline = monotonicMs() + timeoutMs;
  std::string line;
  while (readLine(&line, int(std::max<int64_t>(0, deadline - monotonicMs())))) {
    if (line.rfind(prefix, 0) == 0) {
      *found = line;
      return true;
    }
  }
  return false;
}

bool TestClient::command(const std::string& line) {
  const std::string text = line + "\n";
  if (write(toChild_, text.data(), text.size()) != ssize_t(text.size())) return false;
  return waitForLine("ok");
}

int TestClient::waitExit(int timeoutMs) {
  const int status = xtest::waitExit(pid_, timeoutMs);
  if (status != -1) exited_ = true;
  return status;
}

bool TestClient::running() const { return !exited_ && kill(pid_, 0) == 0; }

}  // namespace xtest
