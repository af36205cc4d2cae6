// The queue: send against post, the fetch order, WM_QUIT, filters, and messages for windows
// that went away.
#include "core_fixture.h"

namespace pmtest {
namespace {

using W = Via;

class Queue : public CoreTest {};

// A posted message's handler sends one message and posts another: the sent one runs inside
// the handler, the posted one after it, in the order posted.
TEST_F(Queue, SentMessagesRunAtOncePostedOnesInOrderAfterward) {
  HWND a = make(HWND_OBJECT, "a", 1);
  HWND b = make(HWND_OBJECT, "b", 2);
  log().react(1, WM_USER, [&](HWND, MPARAM, MPARAM) {
    WinPostMsg(b, WM_USER + 2, MPVOID, MPVOID);
    WinSendMsg(b, WM_USER + 1, MPVOID, MPVOID);
    return MRESULT(nullptr);
  });
  log().clear();
  ASSERT_TRUE(WinPostMsg(a, WM_USER, MPVOID, MPVOID));
  ASSERT_TRUE(WinPostMsg(b, WM_USER + 3, MPVOID, MPVOID));
  EXPECT_TRUE(log().records().empty());  // nothing runs before the loop fetches it
  pump(hab);
  EXPECT_TRUE(sequenceIs({{"a", WM_USER, W::Posted},
                          {"b", WM_USER + 1, W::Sent},
                          {"b", WM_USER + 3, W::Posted},
                          {"b", WM_USER + 2, W::Posted}}));
}

TEST_F(Queue, SendReturnsTheProcedureResultAndPostCarriesParameters) {
  HWND a = make(HWND_OBJECT, "a", 1);
  log().react(1, WM_USER, [](HWND, MPARAM mp1, MPARAM mp2) { return MRFROMLONG(LONGFROMMP(mp1) + LONGFROMMP(mp2)); });
  EXPECT_EQ(LONGFROMMR(WinSendMsg(a, WM_USER, MPFROMLONG(40), MPFROMLONG(2))), 42u);
  WinPostMsg(a, WM_USER + 5, MPFROMLONG(7), MPFROM2SHORT(1, 2));
  QMSG q;
  ASSERT_TRUE(WinGetMsg(hab, &q, NULLHANDLE, 0, 0));
  EXPECT_EQ(q.hwnd, a);
  EXPECT_EQ(q.msg, ULONG(WM_USER + 5));
  EXPECT_EQ(LONGFROMMP(q.mp1), 7u);
  EXPECT_EQ(SHORT2FROMMP(q.mp2), 2);
  EXPECT_EQ(q.time, ULONG(headless::now()));
}

TEST_F(Queue, PostedMessagesComeBeforeDueTimers) {
  HWND a = make(HWND_OBJECT, "a", 1);
  ASSERT_EQ(WinStartTimer(hab, a, 5, 100), 5u);
  headless::jumpClock(100);
  WinPostMsg(a, WM_USER, MPVOID, MPVOID);
  QMSG q;
  ASSERT_TRUE(WinGetMsg(hab, &q, NULLHANDLE, 0, 0));
  EXPECT_EQ(q.msg, ULONG(WM_USER));
  ASSERT_TRUE(WinGetMsg(hab, &q, NULLHANDLE, 0, 0));
  EXPECT_EQ(q.msg, ULONG(WM_TIMER));
  EXPECT_EQ(SHORT1FROMMP(q.mp1), 5);
  EXPECT_EQ(q.hwnd, a);
}

// Posted messages and timer ticks carry where the pointer was at the last input, without asking
// the display: on X11 each question would be a round trip, every 300 ms tick.
TEST_F(Queue, QueuedMessagesCarryTheLastInputsPointerWithoutAskingTheDisplay) {
  static int pointerQueries = 0;
  const pmx::Driver* headlessDriver = &pmx::driver();
  pmx::Driver counting = *headlessDriver;
  counting.pointerPos = [] {
    ++pointerQueries;
    return POINTL{900, 700};
  };
  pmx::setDriver(&counting);
  HWND client;
  HWND frame = makeFrame(&client);
  WinSetWindowPos(frame, HWND_TOP, 100, 50, 300, 200, SWP_MOVE | SWP_SIZE | SWP_SHOW);
  HWND a = make(HWND_OBJECT, "a", 1);
  WinStartTimer(hab, a, 5, 100);
  headless::jumpClock(100);
  WinPostMsg(a, WM_USER, MPVOID, MPVOID);
  QMSG q;
  ASSERT_TRUE(WinGetMsg(hab, &q, NULLHANDLE, 0, 0));
  EXPECT_EQ(q.msg, ULONG(WM_USER));
  ASSERT_TRUE(WinGetMsg(hab, &q, NULLHANDLE, 0, 0));
  EXPECT_EQ(q.msg, ULONG(WM_TIMER));

  pmx::deliverMouse(frame, pmx::MouseAction::Move, 0, 20, 30, 0);
  QMSG move{};
  while (WinPeekMsg(hab, &move, NULLHANDLE, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE) == FALSE &&
         WinGetMsg(hab, &q, NULLHANDLE, 0, 0)) {
  }
  EXPECT_EQ(move.msg, ULONG(WM_MOUSEMOVE));
  EXPECT_EQ(move.ptl.x, 120) << "the frame's left edge plus the pointer's place in it";
  EXPECT_EQ(move.ptl.y, 80);
  WinPostMsg(a, WM_USER, MPVOID, MPVOID);
  ASSERT_TRUE(WinGetMsg(hab, &q, NULLHANDLE, WM_USER, WM_USER));
  EXPECT_EQ(q.ptl.x, 120);
  EXPECT_EQ(q.ptl.y, 80);
  EXPECT_EQ(pointerQueries, 0);

  POINTL asked;
  WinQueryPointerPos(HWND_DESKTOP, &asked);
  EXPECT_EQ(asked.x, 900) << "an explicit query still asks the display";
  EXPECT_EQ(pointerQueries, 1);
  WinStopTimer(hab, a, 5);
  pmx::setDriver(headlessDriver);
}

TEST_F(Queue, GetMsgWaitsOnTheDriverUntilTheNextTimer) {
  HWND a = make(HWND_OBJECT, "a", 1);
  const int64_t start = headless::now();
  WinStartTimer(hab, a, 1, 250);
  WinStartTimer(hab, a, 2, 100);
  QMSG q;
  ASSERT_TRUE(WinGetMsg(hab, &q, NULLHANDLE, 0, 0));  // the headless clock jumps to the deadline
  EXPECT_EQ(SHORT1FROMMP(q.mp1), 2);
  EXPECT_EQ(headless::now(), start + 100);
  ASSERT_TRUE(WinGetMsg(hab, &q, NULLHANDLE, 0, 0));
  EXPECT_EQ(SHORT1FROMMP(q.mp1), 2);
  EXPECT_EQ(headless::now(), start + 200);
  ASSERT_TRUE(WinGetMsg(hab, &q, NULLHANDLE, 0, 0));
  EXPECT_EQ(SHORT1FROMMP(q.mp1), 1);
  EXPECT_EQ(headless::now(), start + 250);
}

TEST_F(Queue, QuitEndsGetMsgAndPeekLeavesMessagesWhenAsked) {
  HWND a = make(HWND_OBJECT, "a", 1);
  WinPostMsg(a, WM_USER, MPVOID, MPVOID);
  WinPostMsg(NULLHANDLE, WM_QUIT, MPFROMLONG(3), MPVOID);
  QMSG q;
  ASSERT_TRUE(WinPeekMsg(hab, &q, NULLHANDLE, 0, 0, PM_NOREMOVE));
  ASSERT_TRUE(WinPeekMsg(hab, &q, NULLHANDLE, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(q.msg, ULONG(WM_USER));  // still the first
  ASSERT_TRUE(WinGetMsg(hab, &q, NULLHANDLE, 0, 0));
  EXPECT_EQ(q.msg, ULONG(WM_USER));
  EXPECT_FALSE(WinGetMsg(hab, &q, NULLHANDLE, 0, 0));
  EXPECT_EQ(q.msg, ULONG(WM_QUIT));
  EXPECT_EQ(LONGFROMMP(q.mp1), 3u);
  EXPECT_FALSE(WinPeekMsg(hab, &q, NULLHANDLE, 0, 0, PM_REMOVE));
  EXPECT_EQ(WinDispatchMsg(hab, nullptr), nullptr);
}

TEST_F(Queue, FiltersPickByWindowTreeAndMessageRange) {
  HWND a = make(HWND_OBJECT, "a", 1);
  HWND child = make(a, "child", 2);
  HWND b = make(HWND_OBJECT, "b", 3);
  WinPostMsg(b, WM_USER, MPVOID, MPVOID);
  WinPostMsg(child, WM_USER + 1, MPVOID, MPVOID);
  WinPostMsg(a, WM_USER + 9, MPVOID, MPVOID);
  QMSG q;
  ASSERT_TRUE(WinPeekMsg(hab, &q, a, 0, 0, PM_REMOVE));
  EXPECT_EQ(q.hwnd, child);
  ASSERT_TRUE(WinPeekMsg(hab, &q, NULLHANDLE, WM_USER + 5, WM_USER + 10, PM_REMOVE));
  EXPECT_EQ(q.msg, ULONG(WM_USER + 9));
  ASSERT_TRUE(WinPeekMsg(hab, &q, NULLHANDLE, 0, 0, PM_REMOVE));
  EXPECT_EQ(q.hwnd, b);
}

TEST_F(Queue, MessagesPostedToAWindowThatIsDestroyedAreDropped) {
  HWND a = make(HWND_OBJECT, "a", 1);
  HWND b = make(HWND_OBJECT, "b", 2);
  WinPostMsg(a, WM_USER, MPVOID, MPVOID);
  WinPostMsg(b, WM_USER, MPVOID, MPVOID);
  WinDestroyWindow(a);
  log().clear();
  EXPECT_EQ(pump(hab), 1);
  EXPECT_TRUE(sequenceIs({{"b", WM_USER, W::Posted}}));
  EXPECT_FALSE(WinPostMsg(a, WM_USER, MPVOID, MPVOID));
}

TEST_F(Queue, SpecialAndUnknownHandlesTakeNoMessages) {
  EXPECT_FALSE(WinPostMsg(HWND_DESKTOP, WM_USER, MPVOID, MPVOID));
  EXPECT_FALSE(WinPostMsg(HWND_OBJECT, WM_USER, MPVOID, MPVOID));
  EXPECT_FALSE(WinPostMsg(0x00777777, WM_CLOSE, MPVOID, MPVOID));  // no such foreign window
  EXPECT_EQ(WinSendMsg(0x00777777, WM_QUERYICON, MPVOID, MPVOID), nullptr);
  EXPECT_EQ(WinSendMsg(HWND_DESKTOP, WM_USER, MPVOID, MPVOID), nullptr);
}

TEST_F(Queue, WindowlessTimersGetIdsOfTheirOwn) {
  ULONG one = WinStartTimer(hab, NULLHANDLE, 0, 50);
  ULONG two = WinStartTimer(hab, NULLHANDLE, 0, 50);
  EXPECT_NE(one, 0u);
  EXPECT_NE(two, 0u);
  EXPECT_NE(one, two);
  QMSG q;
  ASSERT_TRUE(WinGetMsg(hab, &q, NULLHANDLE, 0, 0));
  EXPECT_EQ(q.msg, ULONG(WM_TIMER));
  EXPECT_EQ(q.hwnd, NULLHANDLE);
  EXPECT_TRUE(WinStopTimer(hab, NULLHANDLE, one));
  EXPECT_FALSE(WinStopTimer(hab, NULLHANDLE, one));
}

}  // namespace
}  // namespace pmtest
