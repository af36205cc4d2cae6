// porlen-wlclient driven from a test.
#include "wl_client.h"

#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>

namespace wltest {

WlClient::~WlClient() { stop(); }

std::string WlClient::start(const SwaySession& session, const std::vector<std::string>& titles,
                            const std::string& appId) {
  std::vector<std::string> args = {"--app-id", appId};
  for (const std::string& t : titles) args.insert(args.end(), {"--window", t});
  return startTool(session, PORLEN_WLCLIENT_PATH, args);
}

std::string WlClient::startTool(const SwaySession& session, const std::string& program,
                                const std::vector<std::string>& args) {
  int toChild[2], fromChild[2];
  if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0) return "pipe failed";
  pid_ = session.spawnClient(program, args, toChild[0], fromChild[1]);
  close(toChild[0]);
  close(fromChild[1]);
  in_ = toChild[1];
  out_ = fromChild[0];
  return waitFor("ready", 10000) ? "" : program + " did not get ready";
}

bool WlClient::readLine(std::string* line, int timeoutMs) {
  const int64_t deadline = monotonicMs() + timeoutMs;
  for (;;) {
    const size_t end = buffer_.find('\n');
    if (end != std::string::npos) {
      *line = buffer_.substr(0, end);
      buffer_.erase(0, end + 1);
      return true;
    }
    const int64_t left = deadline - monotonicMs();
    if (left <= 0 || out_ < 0) return false;
    pollfd pfd{out_, POLLIN, 0};
    if (poll(&pfd, 1, int(left)) <= 0) return false;
    char chunk[4096];
    const ssize_t n = read(out_, chunk, sizeof chunk);
    if (n <= 0) return false;
    buffer_.append(chunk, size_t(n));
  }
}

bool WlClient::waitFor(const std::string& wanted, int timeoutMs) {
  auto kept = std::find(seen_.begin(), seen_.end(), wanted);
  if (kept != seen_.end()) {
    seen_.erase(kept);
    return true;
  }
  const int64_t deadline = monotonicMs() + timeoutMs;
  std::string line;
  while (readLine(&line, int(std::max<int64_t>(0, deadline - monotonicMs())))) {
    if (line == wanted) return true;
    seen_.push_back(line);
  }
  return false;
}

std::string WlClient::transcript() const {
  std::string out;
  for (const std::string& line : seen_) out += line + "\n";
  return out;
}

void WlClient::forget() {
  std::string line;
  while (readLine(&line, 0)) {
  }
  seen_.clear();
}

bool WlClient::command(const std::string& line) {
  const std::string text = line + "\n";
  if (in_ < 0 || write(in_, text.data(), text.size()) != ssize_t(text.size())) return false;
  return waitFor("ok");
}

void WlClient::stop() {
  if (in_ >= 0) close(in_);
  in_ = -1;
  if (pid_ > 0) terminate(pid_);
  pid_ = -1;
  if (out_ >= 0) close(out_);
  out_ = -1;
}

}  // namespace wltest
