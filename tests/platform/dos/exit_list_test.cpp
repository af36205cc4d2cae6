// The exit list, run in a child process that then ends normally (or not).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "child_process.h"
#include "pm/dos.h"

namespace {

using testing_support::ChildProcess;
using testing_support::ParentLink;

// Routines report to the parent through this link: their letter, then the termination code.
const ParentLink* reportTo = nullptr;
void report(char letter, ULONG code) {
  reportTo->send(letter);
  reportTo->send(char('0' + code));
}
void APIENTRY routineA(ULONG code) { report('A', code); }
void APIENTRY routineB(ULONG code) { report('B', code); }
void APIENTRY routineC(ULONG code) {
  report('C', code);
  reportTo->send(DosExitList(EXLST_EXIT, nullptr) == NO_ERROR ? '+' : '-');
}
void APIENTRY routineD(ULONG code) { report('D', code); }

std::string collect(ChildProcess& child) {
  std::string got;
  for (char c; (c = child.receive(5000)) != 0;) got += c;
  return got;
}

TEST(ExitListTest, RoutinesRunOnceAtNormalExitInOrder) {
  ChildProcess child([](const ParentLink& link) -> int {
    reportTo = &link;
    if (DosExitList(EXLST_ADD | 0x8000, routineB) != NO_ERROR) return 1;  // order 0x80: late
    if (DosExitList(EXLST_ADD, routineA) != NO_ERROR) return 2;
    if (DosExitList(EXLST_ADD, routineC) != NO_ERROR) return 3;
    if (DosExitList(EXLST_ADD, routineA) != NO_ERROR) return 4;  // once is enough
    if (DosExitList(EXLST_ADD, routineD) != NO_ERROR) return 5;
    if (DosExitList(EXLST_REMOVE, routineD) != NO_ERROR) return 6;
    std::exit(7);
  });
  EXPECT_EQ(collect(child), "A0C0+B0");
  EXPECT_EQ(child.join(), 7);
}

TEST(ExitListTest, NothingRunsWhenTheProcessDoesNotExitNormally) {
  ChildProcess child([](const ParentLink& link) -> int {
    reportTo = &link;
    DosExitList(EXLST_ADD, routineA);
    _exit(3);
  });
  EXPECT_EQ(collect(child), "");
  EXPECT_EQ(child.join(), 3);
}

TEST(ExitListTest, BadRequestsAreRefused) {
  EXPECT_EQ(DosExitList(EXLST_REMOVE, routineD), ERROR_INVALID_PARAMETER) << "never added";
  EXPECT_EQ(DosExitList(EXLST_EXIT, nullptr), ERROR_INVALID_FUNCTION) << "not while exiting";
  EXPECT_EQ(DosExitList(EXLST_ADD, nullptr), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosExitList(7, routineA), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosExitList(EXLST_ADD | 0x10000, routineA), ERROR_INVALID_PARAMETER);
}

}  // namespace
