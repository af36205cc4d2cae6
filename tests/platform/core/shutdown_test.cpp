// The signals that ask the program to end, in a child process of their own: the first one is
// taken from the loop; a later one within the grace is taken by the close the first one started;
// a later one after the grace ends the process by that signal, but not inside a stretch marked as
// one that must complete (the writing of a file), only as it is left.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>

#include "child_process.h"
#include "driver.h"
#include "headless/headless.h"
#include "pm/pm.h"

namespace {

using testing_support::ChildProcess;
using testing_support::ParentLink;

struct SignalCase {
  const char* name;
  int graceMs;
  int enterMustComplete;  // stretches entered before the signals
  int exitMustComplete;   // and left after them
  // What the parent sees: the child's end (its exit code, or 128 + the signal), and whether it
  // was still alive right after the two signals.
  int end;
  bool aliveAfterSignals;
};

class SecondSignal : public testing::TestWithParam<SignalCase> {};

TEST_P(SecondSignal, EndsTheProcessOnlyAfterTheGraceAndOutsideAStretchThatMustComplete) {
  const SignalCase c = GetParam();
  ChildProcess child([c](const ParentLink& parent) {
    headless::install();
    const HAB hab = WinInitialize(0);
    if (!hab) return 2;
    pmx::setShutdownGraceMs(c.graceMs);
    ULONG nesting = 0;
    for (int i = 0; i < c.enterMustComplete; ++i) DosEnterMustComplete(&nesting);
    raise(SIGHUP);
    if (!pmx::shutdownRequested()) return 3;  // the first one is the loop's to take
    raise(SIGTERM);
    parent.send('a');
    for (int i = 0; i < c.exitMustComplete; ++i) DosExitMustComplete(&nesting);
    WinTerminate(hab);
    return 0;
  });
  EXPECT_EQ(child.receive() == 'a', c.aliveAfterSignals);
  EXPECT_EQ(child.join(), c.end);
}

INSTANTIATE_TEST_SUITE_P(Cases, SecondSignal,
                         testing::Values(SignalCase{"WithinTheGraceTakenByTheClose", 60000, 0, 0, 0, true},
                                         SignalCase{"AfterTheGraceEndsAtOnce", 0, 0, 0, 128 + SIGTERM, false},
                                         SignalCase{"InsideAStretchEndsAsItIsLeft", 0, 1, 1, 128 + SIGTERM, true},
                                         SignalCase{"NestedStretchesEndAsTheOutermostIsLeft", 0, 2, 2, 128 + SIGTERM,
                                                    true},
                                         SignalCase{"AStretchStillOpenKeepsItAlive", 0, 2, 1, 0, true}),
                         [](const testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

TEST(MustComplete, LeavingAStretchThatWasNotEnteredFails) {
  ULONG nesting = 99;
  EXPECT_NE(DosExitMustComplete(&nesting), NO_ERROR);
  EXPECT_EQ(DosEnterMustComplete(&nesting), NO_ERROR);
  EXPECT_EQ(nesting, 1u);
  EXPECT_EQ(DosExitMustComplete(&nesting), NO_ERROR);
  EXPECT_EQ(nesting, 0u);
}

}  // namespace
