// A test tool that takes commands on stdin and answers on stdout (porlen-wlclient,
// porlen-wlinput), driven from a test: its commands and what it says back.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "sway_session.h"

namespace wltest {

class WlClient {
 public:
  ~WlClient();
  // Starts porlen-wlclient in the session with one window per title, and waits until it says
  // "ready".
  std::string start(const SwaySession& session, const std::vector<std::string>& titles,
                    const std::string& appId = "porlen-wlclient");
  // Starts any such tool in the session, and waits until it says "ready".
  std::string startTool(const SwaySession& session, const std::string& program, const std::vector<std::string>& args);
  // Sends one command line and waits for its "ok"; false if the client did not answer.
  bool command(const std::string& line);
  // Waits (bounded) for a line the client prints; lines read on the way are kept for later.
  bool waitFor(const std::string& line, int timeoutMs = 5000);
  // Drops the lines read and kept so far: a later waitFor sees only what comes after.
  void forget();
  // The lines read and kept so far, one a line: for the messages of failed checks.
  std::string transcript() const;
  void stop();
  // The tool's process (-1 when not started), e.g. to see whether a signal ended it.
  pid_t pid() const { return pid_; }

 private:
  bool readLine(std::string* line, int timeoutMs);
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  std::string buffer_;
  std::vector<std::string> seen_;
};

}  // namespace wltest
