// The call-up trace: off without PORLEN_TRACE_CALLUP, whole lines on the shared monotonic clock
// with it, and a file that cannot be opened said once without harm. The variable is read once
// per process, so each case runs in a child of its own.
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "child_process.h"
#include "dos/call_up_trace.h"

namespace {

using testing_support::ChildProcess;
using testing_support::ParentLink;

class CallUpTraceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/porlen-trace-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { (void)!std::system(("rm -rf '" + dir_ + "'").c_str()); }

  std::string read(const std::string& name) const {
    std::ifstream in(dir_ + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::string dir_;
};

double monotonicSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

int openDescriptors() {
  int count = 0;
  DIR* d = opendir("/proc/self/fd");
  if (!d) return -1;
  while (readdir(d)) ++count;
  closedir(d);
  return count;
}

TEST_F(CallUpTraceTest, WithoutTheVariableNothingIsOpened) {
  for (const char* value : {static_cast<const char*>(nullptr), ""}) {
    ChildProcess child([&](const ParentLink&) {
      if (value)
        setenv("PORLEN_TRACE_CALLUP", value, 1);
      else
        unsetenv("PORLEN_TRACE_CALLUP");
      const int before = openDescriptors();
      pmx::traceCallUp("posted");
      pmx::traceCallUp("raise sent");
      return openDescriptors() == before ? 0 : 1;
    });
    EXPECT_EQ(child.join(), 0) << "PORLEN_TRACE_CALLUP=" << (value ? value : "(unset)");
  }
}

// Two threads write at once: every line whole, in the form the benchmark reads, each thread's
// times in order and all of them between the child's readings of the same clock around them.
TEST_F(CallUpTraceTest, LinesAreWholeAndOnTheMonotonicClock) {
  const std::string path = dir_ + "/trace";
  double bounds[2] = {0, 0};
  int channel[2];
  ASSERT_EQ(pipe(channel), 0);
  ChildProcess child([&](const ParentLink&) {
    setenv("PORLEN_TRACE_CALLUP", path.c_str(), 1);
    const double before = monotonicSeconds();
    std::thread other([] {
      for (int i = 0; i < 300; ++i) pmx::traceCallUp("raise sent");
    });
    for (int i = 0; i < 300; ++i) pmx::traceCallUp("posted");
    other.join();
    const double after[2] = {before, monotonicSeconds()};
    return write(channel[1], after, sizeof after) == sizeof after ? 0 : 1;
  });
  ASSERT_EQ(child.join(), 0);
  ASSERT_EQ(::read(channel[0], bounds, sizeof bounds), ssize_t(sizeof bounds));
  close(channel[0]);
  close(channel[1]);

  std::istringstream lines(read("trace"));
  const std::regex form(R"(^(posted|raise sent) ([0-9]+\.[0-9]{9})$)");
  std::string line;
  int posted = 0, raised = 0;
  double lastPosted = 0, lastRaised = 0;
  while (std::getline(lines, line)) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, form)) << "line: " << line;
    const double at = std::stod(m[2].str());
    EXPECT_GE(at, bounds[0]);
    EXPECT_LE(at, bounds[1]);
    double& last = m[1] == "posted" ? lastPosted : lastRaised;
    EXPECT_GE(at, last) << line;
    last = at;
    ++(m[1] == "posted" ? posted : raised);
  }
  EXPECT_EQ(posted, 300);
  EXPECT_EQ(raised, 300);
}

TEST_F(CallUpTraceTest, AFileThatCannotBeOpenedIsSaidAndNothingElseHappens) {
  const std::string path = dir_ + "/missing/trace";
  const std::string errors = dir_ + "/stderr";
  ChildProcess child([&](const ParentLink&) {
    if (!freopen(errors.c_str(), "w", stderr)) return 2;
    setenv("PORLEN_TRACE_CALLUP", path.c_str(), 1);
    pmx::traceCallUp("posted");
    pmx::traceCallUp("posted");
    std::fflush(stderr);
    return 0;
  });
  ASSERT_EQ(child.join(), 0);
  const std::string said = read("stderr");
  EXPECT_NE(said.find("cannot open the call-up trace file " + path), std::string::npos) << said;
  EXPECT_EQ(said.find("trace file", said.find("trace file") + 1), std::string::npos) << "said once: " << said;
  EXPECT_NE(access((dir_ + "/missing").c_str(), F_OK), 0);
}

}  // namespace
