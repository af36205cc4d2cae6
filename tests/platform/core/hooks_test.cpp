// System hooks fed by the driver's global input.
#include <string>
#include <vector>

#include "core_fixture.h"

namespace pmtest {
namespace {

std::vector<std::string> g_calls;
BOOL g_swallowIn = FALSE;
int g_refreshes = 0;  // WM_NULL of no window: read the settings again

BOOL EXPENTRY inputA(HAB, PQMSG q, ULONG fs) {
  if (q->msg == WM_NULL && q->hwnd == NULLHANDLE) {
    ++g_refreshes;
    return FALSE;
  }
  g_calls.push_back("inputA " + std::to_string(q->msg) + (fs == PM_REMOVE ? " remove" : ""));
  return g_swallowIn;
}
BOOL EXPENTRY inputB(HAB, PQMSG q, ULONG) {
  if (q->msg == WM_NULL) return FALSE;
  g_calls.push_back("inputB " + std::to_string(q->msg));
  return FALSE;
}
BOOL EXPENTRY preAccel(HAB, PQMSG q, ULONG) {
  g_calls.push_back("preAccel " + std::to_string(q->msg) + " sc" + std::to_string(CHAR4FROMMP(q->mp1)));
  return FALSE;
}

PFN asPfn(PFNINPUTHOOK p) { return reinterpret_cast<PFN>(reinterpret_cast<void (*)()>(p)); }

class Hooks : public CoreTest {
 protected:
  // Every test starts with no hook set and nothing recorded, however the tests are run.
  void SetUp() override {
    CoreTest::SetUp();
    g_calls.clear();
    g_swallowIn = FALSE;
    g_refreshes = 0;
  }

  QMSG key(UCHAR scan) {
    QMSG q{};
    q.msg = WM_CHAR;
    q.mp1 = MPFROMSH2CH(KC_SCANCODE, 1, scan);
    return q;
  }
  QMSG button() {
    QMSG q{};
    q.msg = WM_BUTTON1DOWN;
    return q;
  }
};

TEST_F(Hooks, InputHooksThenPreAcceleratorHooksMostRecentFirst) {
  ASSERT_TRUE(WinSetHook(hab, NULLHANDLE, HK_PREACCEL, asPfn(preAccel), 7));
  ASSERT_TRUE(WinSetHook(hab, NULLHANDLE, HK_INPUT, asPfn(inputA), 7));
  ASSERT_TRUE(WinSetHook(hab, NULLHANDLE, HK_INPUT, asPfn(inputB), 7));
  headless::injectGlobalInput(key(30));
  headless::injectGlobalInput(button());
  EXPECT_EQ(g_calls, (std::vector<std::string>{"inputB 122", "inputA 122 remove", "preAccel 122 sc30", "inputB 113",
                                               "inputA 113 remove"}));
}

TEST_F(Hooks, AHookThatSwallowsStopsTheRest) {
  WinSetHook(hab, NULLHANDLE, HK_PREACCEL, asPfn(preAccel), 7);
  WinSetHook(hab, NULLHANDLE, HK_INPUT, asPfn(inputB), 7);
  WinSetHook(hab, NULLHANDLE, HK_INPUT, asPfn(inputA), 7);
  g_swallowIn = TRUE;
  headless::injectGlobalInput(key(30));
  EXPECT_EQ(g_calls, (std::vector<std::string>{"inputA 122 remove"}));
}

TEST_F(Hooks, ReleasingStopsTheFeedWhenTheLastHookGoes) {
  EXPECT_FALSE(WinReleaseHook(hab, NULLHANDLE, HK_INPUT, asPfn(inputA), 7));  // not set
  EXPECT_FALSE(WinSetHook(hab, NULLHANDLE, 5, asPfn(inputA), 7));             // no such hook type
  EXPECT_FALSE(WinSetHook(hab, NULLHANDLE, HK_INPUT, nullptr, 7));
  EXPECT_FALSE(WinSetHook(hab, 0x4444, HK_INPUT, asPfn(inputA), 7));  // no such queue
  headless::injectGlobalInput(key(1));                                // no hook: no feed
  EXPECT_TRUE(g_calls.empty());

  ASSERT_TRUE(WinSetHook(hab, NULLHANDLE, HK_INPUT, asPfn(inputA), 7));
  ASSERT_TRUE(WinSetHook(hab, hmq, HK_PREACCEL, asPfn(preAccel), 7));
  ASSERT_TRUE(WinSetHook(hab, NULLHANDLE, HK_INPUT, asPfn(inputA), 7));  // already set: still one
  headless::injectGlobalInput(key(2));
  EXPECT_EQ(g_calls.size(), 2u);
  EXPECT_FALSE(WinReleaseHook(hab, NULLHANDLE, HK_PREACCEL, asPfn(preAccel), 7));  // set on the queue
  EXPECT_TRUE(WinReleaseHook(hab, hmq, HK_PREACCEL, asPfn(preAccel), 7));
  EXPECT_TRUE(WinReleaseHook(hab, NULLHANDLE, HK_INPUT, asPfn(inputA), 7));
  EXPECT_FALSE(WinReleaseHook(hab, NULLHANDLE, HK_INPUT, asPfn(inputA), 7));
  g_calls.clear();
  headless::injectGlobalInput(key(3));
  EXPECT_TRUE(g_calls.empty());
}

// An input hook is called with WM_NULL when it is set and at each WinRefreshHooks, so that it
// reads its settings and states what it needs; the chord reaches the driver only while a
// pre-accelerator hook is set, and everything goes back to the whole feed with the last hook.
TEST_F(Hooks, InputHooksStateWhatTheyNeedAndTheChordNeedsAPreAcceleratorHook) {
  ASSERT_TRUE(WinSetHook(hab, NULLHANDLE, HK_INPUT, asPfn(inputA), 7));
  EXPECT_EQ(g_refreshes, 1);
  EXPECT_TRUE(WinRefreshHooks(hab));
  EXPECT_EQ(g_refreshes, 2);
  EXPECT_TRUE(g_calls.empty());

  HOOKINTEREST interest{};
  interest.fl = HKI_CHORD;
  interest.cChord = 3;
  interest.aChord[0] = 0x1D;
  interest.aChord[1] = 0x38;
  interest.aChord[2] = 0x19;
  interest.usCorner = 3;
  ASSERT_TRUE(WinSetHookInterest(hab, &interest));
  pmx::GlobalInputInterest seen = headless::globalInputInterest();
  EXPECT_FALSE(seen.allKeys);
  EXPECT_EQ(seen.chordLength, 0);  // no pre-accelerator hook: the chord is nobody's to hold
  EXPECT_EQ(seen.corner, 3);

  ASSERT_TRUE(WinSetHook(hab, NULLHANDLE, HK_PREACCEL, asPfn(preAccel), 7));
  seen = headless::globalInputInterest();
  ASSERT_EQ(seen.chordLength, 3);
  EXPECT_EQ(seen.chord[0], 0x1D);
  EXPECT_EQ(seen.chord[2], 0x19);
  ASSERT_TRUE(WinReleaseHook(hab, NULLHANDLE, HK_PREACCEL, asPfn(preAccel), 7));
  EXPECT_EQ(headless::globalInputInterest().chordLength, 0);

  ASSERT_TRUE(WinReleaseHook(hab, NULLHANDLE, HK_INPUT, asPfn(inputA), 7));
  EXPECT_EQ(headless::globalInputInterest(), pmx::GlobalInputInterest{});
  EXPECT_FALSE(WinSetHookInterest(hab, nullptr));
}

std::vector<POINTL> g_positions;
BOOL EXPENTRY positionHook(HAB, PQMSG q, ULONG) {
  if (q->msg == WM_NULL) return FALSE;
  g_positions.push_back(q->ptl);
  return FALSE;
}

// Keys reach the hooks with the pointer's last position, whatever the driver put in them; they
// never move the pointer the core knows of.
TEST_F(Hooks, KeysCarryThePointersLastPosition) {
  g_positions.clear();
  ASSERT_TRUE(WinSetHook(hab, NULLHANDLE, HK_INPUT, asPfn(positionHook), 7));
  QMSG move{};
  move.msg = WM_MOUSEMOVE;
  move.ptl = {1023, 767};
  QMSG k = key(30);
  k.ptl = {0, 0};
  headless::injectGlobalInput(move);
  headless::injectGlobalInput(k);
  move.ptl = {5, 6};
  headless::injectGlobalInput(move);
  headless::injectGlobalInput(k);
  ASSERT_EQ(g_positions.size(), 4u);
  const POINTL expected[] = {{1023, 767}, {1023, 767}, {5, 6}, {5, 6}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(g_positions[i].x, expected[i].x) << i;
    EXPECT_EQ(g_positions[i].y, expected[i].y) << i;
  }
  EXPECT_TRUE(WinReleaseHook(hab, NULLHANDLE, HK_INPUT, asPfn(positionHook), 7));
}

}  // namespace
}  // namespace pmtest
