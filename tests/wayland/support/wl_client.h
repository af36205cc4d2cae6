// porlen-wlclient driven from a test: its windows, its commands and what it says back.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "sway_session.h"

namespace wltest {

class WlClient {
 public:
  ~WlClient();
  // Starts the client in the session with one window per title, and waits until it says "ready".
  std::string start(const SwaySession& session, const std::vector<std::string>& titles,
                    const std::string& appId = "porlen-wlclient");
  // Sends one command line and waits for its "ok"; false if the client did not answer.
  bool command(const std::string& line);
  // Waits (bounded) for a line the client prints; lines read on the way are kept for later.
  bool waitFor(const std::string& line, int timeoutMs = 5000);
  void stop();

 private:
  bool readLine(std::string* line, int timeoutMs);
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  std::string buffer_;
  std::vector<std::string> seen_;
};

}  // namespace wltest
