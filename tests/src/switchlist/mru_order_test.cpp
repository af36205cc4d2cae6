// The most-recently-used order: the window active last first, the program's own record last,
// records moved in place (never taken out and put back), new windows, the way back to the
// switch-list order, and a desktop that does not say which window is active.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/app_state.h"
#include "extras/extras.h"
#include "porlen_harness.h"
#include "switchlist/session_record.h"

using namespace porlen_test;
using headless::desktop;

namespace {

using Titles = std::vector<std::string>;

class MruOrder : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* title : {"A", "B", "C", "D"}) windows[title] = desktop().openWindow(title, 2000);
    extras.order = LIST_ORDER_MRU;
  }
  // The titles in item order, the program's own record as "own".
  Titles order() {
    Titles out;
    for (const RecordSeen& r : porlen.records()) out.push_back(r.window == hwndFrame ? "own" : r.title);
    return out;
  }
  // The address of each window's record: the same record, not a new one, after a move.
  std::map<HWND, SessionRecord*> recordAddresses() {
    std::map<HWND, SessionRecord*> out;
    porlen.onProgram([&] {
      for (SessionRecord* r = firstSessionRecord(hwndContainer); r; r = nextSessionRecord(hwndContainer, r))
        out[r->window] = r;
    });
    return out;
  }
  ScratchDirectory scratch;
  Porlen porlen;
  std::map<std::string, HWND> windows;
};

// Each activation brings its window to the front at the next tick, the others keep their
// relative order, and the program's own record stays last; the records are the same ones.
TEST_F(MruOrder, TheWindowActiveLastComesFirstAndOwnWindowsLast) {
  porlen.start();
  EXPECT_EQ(order(), (Titles{"A", "B", "C", "D", "own"}));  // nothing seen active yet
  const std::map<HWND, SessionRecord*> before = recordAddresses();
  struct Step {
    const char* activated;
    Titles order;
  };
  const Step steps[] = {
      {"C", {"C", "A", "B", "D", "own"}},
      {"A", {"A", "C", "B", "D", "own"}},
      {"D", {"D", "A", "C", "B", "own"}},
      {"D", {"D", "A", "C", "B", "own"}},
  };
  for (const Step& s : steps) {
    headless::userActivate(windows[s.activated]);
    porlen.tick();
    EXPECT_EQ(order(), s.order) << "after " << s.activated;
  }
  EXPECT_EQ(recordAddresses(), before);
  // Activations between two ticks come in the order they were made.
  headless::userActivate(windows["B"]);
  headless::userActivate(windows["C"]);
  porlen.tick();
  EXPECT_EQ(order(), (Titles{"C", "B", "D", "A", "own"}));
  // The program's own frame made active stays last.
  headless::userFocus(hwndFrame, true);
  porlen.tick();
  EXPECT_EQ(order(), (Titles{"C", "B", "D", "A", "own"}));
}

// A new window lands before the program's own record; activated, it comes first; a window
// that goes takes its record with it and leaves the order of the rest.
TEST_F(MruOrder, NewWindowsComeBeforeTheOwnRecordAndFirstOnceActive) {
  porlen.start();
  headless::userActivate(windows["B"]);
  porlen.tick();
  HWND e = desktop().openWindow("E", 2000);
  porlen.tick();
  EXPECT_EQ(order(), (Titles{"B", "A", "C", "D", "E", "own"}));
  HWND f = desktop().openWindow("F", 2000);
  headless::userActivate(f);
  desktop().closeWindow(windows["A"]);
  porlen.tick();
  EXPECT_EQ(order(), (Titles{"F", "B", "C", "D", "E", "own"}));
  headless::userActivate(e);
  porlen.tick();
  EXPECT_EQ(order(), (Titles{"E", "F", "B", "C", "D", "own"}));
}

// Switching to a window from the list is an activation like any other.
TEST_F(MruOrder, ASwitchFromTheListCountsAsAnActivation) {
  porlen.start();
  porlen.onProgram([&] { WinSwitchToProgram(WinQuerySwitchHandle(windows["D"], 0)); });
  porlen.tick();
  EXPECT_EQ(order().front(), "D");
}

// Started in the order the window manager left: the active window first. Switched back to the
// switch-list order, the records stand as the switch list does again.
TEST_F(MruOrder, StartsFromTheActiveWindowAndGoesBackToTheSwitchListOrder) {
  headless::userActivate(windows["C"]);  // before the program runs: the desktop's own state
  porlen.start();
  EXPECT_EQ(order(), (Titles{"C", "A", "B", "D", "own"}));
  headless::userActivate(windows["B"]);
  porlen.tick();
  EXPECT_EQ(order(), (Titles{"B", "C", "A", "D", "own"}));
  extras.order = LIST_ORDER_SWITCHLIST;
  porlen.tick();
  EXPECT_EQ(order(), (Titles{"A", "B", "C", "D", "own"}));
  headless::userActivate(windows["D"]);
  porlen.tick();
  EXPECT_EQ(order(), (Titles{"A", "B", "C", "D", "own"}));
  extras.order = LIST_ORDER_MRU;  // the activations made meanwhile count
  porlen.tick();
  EXPECT_EQ(order(), (Titles{"D", "B", "C", "A", "own"}));
}

// Without a published active window the list keeps the switch-list order and says why once.
TEST_F(MruOrder, WithoutAnActiveWindowTheSwitchListOrderStaysAndStderrSaysSo) {
  desktop().setActiveWindowPublished(false);
  testing::internal::CaptureStderr();
  porlen.start();
  headless::userActivate(windows["C"]);
  porlen.tick(3);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(order(), (Titles{"A", "B", "C", "D", "own"}));
  EXPECT_NE(said.find("does not say which window is active"), std::string::npos) << said;
  EXPECT_EQ(said.find("does not say"), said.rfind("does not say"));  // once, not at every tick
}

// The default is the switch-list order, whatever is activated.
TEST_F(MruOrder, TheDefaultKeepsTheSwitchListOrder) {
  extras.order = LIST_ORDER_SWITCHLIST;
  porlen.start();
  headless::userActivate(windows["D"]);
  porlen.tick();
  EXPECT_EQ(order(), (Titles{"A", "B", "C", "D", "own"}));
}

}  // namespace
