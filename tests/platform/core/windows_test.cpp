// Windows: creation and destruction order, frames and clients, subclassing, window words and
// text, relations, and handles that go stale.
#include <cstring>

#include "core_fixture.h"

namespace pmtest {
namespace {

using W = Via;

class Windows : public CoreTest {};

TEST_F(Windows, CreationSendsCreateWithControlDataAndCreateStruct) {
  HWND parent = make(HWND_DESKTOP, "parent", 10, 5, 6, 100, 50);
  int controlData = 42;
  CREATESTRUCT seen{};
  void* seenData = nullptr;
  log().react(11, WM_CREATE, [&](HWND, MPARAM mp1, MPARAM mp2) {
    seenData = mp1;
    seen = *static_cast<CREATESTRUCT*>(mp2);
    return MRESULT(nullptr);
  });
  HWND child =
      WinCreateWindow(parent, kLogged, "child", WS_VISIBLE, 1, 2, 30, 40, parent, HWND_TOP, 11, &controlData, nullptr);
  ASSERT_TRUE(child);
  EXPECT_EQ(seenData, &controlData);
  EXPECT_EQ(seen.pCtlData, &controlData);
  EXPECT_EQ(seen.id, 11u);
  EXPECT_EQ(seen.x, 1);
  EXPECT_EQ(seen.cy, 40);
  EXPECT_EQ(seen.hwndParent, parent);
  EXPECT_EQ(seen.hwndOwner, parent);
  EXPECT_STREQ(seen.pszText, "child");
  EXPECT_STREQ(seen.pszClass, kLogged);
}

TEST_F(Windows, FailingCreateDestroysTheWindowAndGivesNoHandle) {
  HWND parent = make(HWND_DESKTOP, "parent", 10);
  log().react(11, WM_CREATE, [](HWND, MPARAM, MPARAM) { return MRFROMLONG(TRUE); });
  log().clear();
  EXPECT_EQ(make(parent, "refused", 11), NULLHANDLE);
  EXPECT_EQ(WinQueryWindow(parent, QW_TOP), NULLHANDLE);
  ASSERT_EQ(log().records().size(), 2u);
  EXPECT_EQ(log().records()[0].msg, ULONG(WM_CREATE));
  EXPECT_EQ(log().records()[1].msg, ULONG(WM_DESTROY));
}

TEST_F(Windows, UnknownClassOrParentGivesNoHandle) {
  EXPECT_EQ(WinCreateWindow(HWND_DESKTOP, "no such class", "", 0, 0, 0, 1, 1, 0, HWND_TOP, 1, nullptr, nullptr),
            NULLHANDLE);
  EXPECT_EQ(WinCreateWindow(0x80123456, kLogged, "", 0, 0, 0, 1, 1, 0, HWND_TOP, 1, nullptr, nullptr), NULLHANDLE);
  EXPECT_EQ(WinCreateWindow(HWND_DESKTOP, nullptr, "", 0, 0, 0, 1, 1, 0, HWND_TOP, 1, nullptr, nullptr), NULLHANDLE);
}

// The window gets WM_DESTROY while its children and owned windows still exist; then its
// children go, topmost first and each the same way; then the top-level windows it owns.
TEST_F(Windows, DestructionOrderIsParentFirstThenChildrenThenOwnedWindows) {
  HWND parent = make(HWND_DESKTOP, "parent", 1);
  HWND lower = make(parent, "lower", 2);
  HWND upper = make(parent, "upper", 3);  // created last: on top
  make(lower, "grandchild", 4);
  make(HWND_DESKTOP, "owned", 5, 0, 0, 10, 10, parent);
  bool childrenAliveDuringParentDestroy = false;
  log().react(1, WM_DESTROY, [&](HWND, MPARAM, MPARAM) {
    childrenAliveDuringParentDestroy = WinIsWindow(0, lower) && WinIsWindow(0, upper);
    return MRESULT(nullptr);
  });
  log().clear();
  ASSERT_TRUE(WinDestroyWindow(parent));
  EXPECT_TRUE(sequenceIs({{"parent", WM_DESTROY, W::Sent},
                          {"upper", WM_DESTROY, W::Sent},
                          {"lower", WM_DESTROY, W::Sent},
                          {"grandchild", WM_DESTROY, W::Sent},
                          {"owned", WM_DESTROY, W::Sent}}));
  EXPECT_TRUE(childrenAliveDuringParentDestroy);
  EXPECT_FALSE(WinIsWindow(0, lower));
  EXPECT_EQ(WinWindowFromID(HWND_DESKTOP, 5), NULLHANDLE);
}

TEST_F(Windows, DestroyingAWindowFromItsOwnDestroyIsRefusedNotRepeated) {
  HWND w = make(HWND_DESKTOP, "w", 1);
  BOOL again = TRUE;
  log().react(1, WM_DESTROY, [&](HWND h, MPARAM, MPARAM) {
    again = WinDestroyWindow(h);
    return MRESULT(nullptr);
  });
  EXPECT_TRUE(WinDestroyWindow(w));
  EXPECT_FALSE(again);
  EXPECT_EQ(log().recordsOf(WM_DESTROY).size(), 1u);
}

TEST_F(Windows, StaleHandlesFailEverywhereAndAreNotReissued) {
  HWND w = make(HWND_DESKTOP, "w", 1);
  ASSERT_TRUE(WinDestroyWindow(w));
  SWP swp;
  RECTL rcl;
  char text[8] = "x";
  EXPECT_FALSE(WinIsWindow(0, w));
  EXPECT_FALSE(WinDestroyWindow(w));
  EXPECT_EQ(WinSendMsg(w, WM_USER, MPVOID, MPVOID), nullptr);
  EXPECT_FALSE(WinPostMsg(w, WM_USER, MPVOID, MPVOID));
  EXPECT_FALSE(WinSetWindowPos(w, HWND_TOP, 0, 0, 5, 5, SWP_SIZE));
  EXPECT_FALSE(WinQueryWindowPos(w, &swp));
  EXPECT_FALSE(WinQueryWindowRect(w, &rcl));
  EXPECT_FALSE(WinSetWindowText(w, "t"));
  EXPECT_EQ(WinQueryWindowText(w, sizeof text, text), 0);
  EXPECT_FALSE(WinSetWindowPtr(w, QWL_USER, &swp));
  EXPECT_EQ(WinQueryWindowPtr(w, QWL_USER), nullptr);
  EXPECT_EQ(WinSubclassWindow(w, loggingProc), nullptr);
  EXPECT_EQ(WinStartTimer(hab, w, 1, 100), 0u);
  EXPECT_FALSE(WinSetFocus(HWND_DESKTOP, w));
  EXPECT_FALSE(WinEnableWindow(w, FALSE));
  EXPECT_EQ(WinQueryWindow(w, QW_PARENT), NULLHANDLE);
  // Many windows later, the old handle is still not a window.
  for (int i = 0; i < 500; ++i) WinDestroyWindow(make(HWND_OBJECT, "tmp", 9));
  EXPECT_FALSE(WinIsWindow(0, w));
  HWND fresh = make(HWND_DESKTOP, "fresh", 1);
  EXPECT_NE(fresh, w);
  EXPECT_TRUE(fresh & 0x80000000u);
}

TEST_F(Windows, RelationsFollowZOrderAndOwnership) {
  HWND parent = make(HWND_DESKTOP, "parent", 1);
  HWND a = make(parent, "a", 2);
  HWND b = make(parent, "b", 3);                                                 // on top of a
  HWND c = make(parent, "c", 4, 0, 0, 10, 10, parent, WS_VISIBLE, HWND_BOTTOM);  // below all
  EXPECT_EQ(WinQueryWindow(parent, QW_TOP), b);
  EXPECT_EQ(WinQueryWindow(b, QW_NEXT), a);
  EXPECT_EQ(WinQueryWindow(a, QW_NEXT), c);
  EXPECT_EQ(WinQueryWindow(parent, QW_BOTTOM), c);
  EXPECT_EQ(WinQueryWindow(a, QW_PREV), b);
  EXPECT_EQ(WinQueryWindow(c, QW_OWNER), parent);
  EXPECT_EQ(WinQueryWindow(a, QW_PARENT), parent);
  EXPECT_EQ(WinQueryWindow(parent, QW_PARENT), HWND_DESKTOP);
  EXPECT_EQ(WinWindowFromID(parent, 4), c);
  EXPECT_EQ(WinWindowFromID(HWND_DESKTOP, 1), parent);
  EXPECT_EQ(WinWindowFromID(parent, 99), NULLHANDLE);
  ASSERT_TRUE(WinSetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER));
  EXPECT_EQ(WinQueryWindow(parent, QW_TOP), c);
  ASSERT_TRUE(WinSetWindowPos(c, a, 0, 0, 0, 0, SWP_ZORDER));  // just below a
  EXPECT_EQ(WinQueryWindow(a, QW_NEXT), c);
}

TEST_F(Windows, WindowWordsHoldTheClassBytesAndAlwaysAUserPointer) {
  ASSERT_TRUE(WinRegisterClass(hab, "NoWords", loggingProc, 0, 0));
  HWND w = WinCreateWindow(HWND_OBJECT, "NoWords", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 7, nullptr, nullptr);
  int value = 5;
  EXPECT_TRUE(WinSetWindowPtr(w, QWL_USER, &value));
  EXPECT_EQ(WinQueryWindowPtr(w, QWL_USER), &value);
  EXPECT_FALSE(WinSetWindowULong(w, 8, 1));  // beyond the words
  EXPECT_FALSE(WinSetWindowULong(w, -7, 1));

  HWND logged = make(HWND_OBJECT, "logged", 8);  // 16 bytes of words
  EXPECT_TRUE(WinSetWindowULong(logged, 12, 0xDEADBEEF));
  EXPECT_EQ(WinQueryWindowULong(logged, 12), 0xDEADBEEFu);
  EXPECT_EQ(WinQueryWindowUShort(logged, 12), 0xBEEF);
  EXPECT_FALSE(WinSetWindowULong(logged, 13, 1));
  EXPECT_EQ(WinQueryWindowUShort(logged, QWS_ID), 8);
  EXPECT_TRUE(WinQueryWindowULong(logged, QWL_STYLE) & WS_VISIBLE);
}

MRESULT EXPENTRY countingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
PFNWP g_previous = nullptr;
int g_seen = 0;
MRESULT EXPENTRY countingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_USER) {
    ++g_seen;
    return MRFROMLONG(7);
  }
  return g_previous(hwnd, msg, mp1, mp2);
}

TEST_F(Windows, SubclassingPutsTheNewProcedureFirstAndKeepsTheOldOneCallable) {
  HWND w = make(HWND_DESKTOP, "w", 1);
  g_previous = WinSubclassWindow(w, countingProc);
  EXPECT_EQ(g_previous, loggingProc);
  EXPECT_EQ(reinterpret_cast<PFNWP>(WinQueryWindowPtr(w, QWP_PFNWP)), countingProc);
  log().clear();
  EXPECT_EQ(LONGFROMMR(WinSendMsg(w, WM_USER, MPVOID, MPVOID)), 7u);
  WinSendMsg(w, WM_USER + 1, MPVOID, MPVOID);  // passed on
  EXPECT_EQ(g_seen, 1);
  EXPECT_TRUE(sequenceIs({{"w", WM_USER + 1, W::Sent}}));
  EXPECT_EQ(WinSubclassWindow(w, nullptr), nullptr);  // refused; the procedure stays
  EXPECT_EQ(reinterpret_cast<PFNWP>(WinQueryWindowPtr(w, QWP_PFNWP)), countingProc);
}

TEST_F(Windows, TextGoesThroughWindowParamsAndIsCutOnACharacterBoundary) {
  HWND w = make(HWND_DESKTOP, "w", 1);
  log().clear();
  ASSERT_TRUE(WinSetWindowText(w, "h\xC3\xA9llo"));  // "héllo": 6 bytes
  EXPECT_TRUE(sequenceIs({{"w", WM_SETWINDOWPARAMS, W::Sent}}));
  EXPECT_EQ(WinQueryWindowTextLength(w), 6);
  char buf[16];
  EXPECT_EQ(WinQueryWindowText(w, sizeof buf, buf), 6);
  EXPECT_STREQ(buf, "h\xC3\xA9llo");
  EXPECT_EQ(WinQueryWindowText(w, 3, buf), 1);  // room for 2 bytes, but é is 2 bytes at offset 1
  EXPECT_STREQ(buf, "h");
  EXPECT_EQ(headless::topLevel(w)->title, "h\xC3\xA9llo");  // a top-level's text is its title
}

TEST_F(Windows, EnablingSendsEnableOnlyOnChange) {
  HWND w = make(HWND_DESKTOP, "w", 1);
  log().clear();
  EXPECT_TRUE(WinEnableWindow(w, FALSE));
  EXPECT_TRUE(WinEnableWindow(w, FALSE));
  EXPECT_FALSE(WinIsWindowEnabled(w));
  EXPECT_TRUE(WinEnableWindow(w, TRUE));
  EXPECT_TRUE(WinIsWindowEnabled(w));
  EXPECT_TRUE(sequenceIs({{"w", WM_ENABLE, W::Sent}, {"w", WM_ENABLE, W::Sent}}));
}

// ---- Frames ----------------------------------------------------------------------------------

bool g_stdWindowReturned = false;

TEST_F(Windows, StdWindowCreatesAnInvisibleFrameWhoseClientIsCreatedInsideTheCall) {
  bool createdInside = false;
  log().react(FID_CLIENT, WM_CREATE, [&](HWND, MPARAM, MPARAM) {
    createdInside = !g_stdWindowReturned;
    return MRESULT(nullptr);
  });
  HWND client = NULLHANDLE;
  HWND frame = makeFrame(&client);
  g_stdWindowReturned = true;
  ASSERT_TRUE(frame);
  ASSERT_TRUE(client);
  EXPECT_TRUE(createdInside);
  EXPECT_FALSE(WinIsWindowVisible(frame));
  EXPECT_EQ(headless::topLevel(frame)->state, pmx::ShowState::Hidden);
  EXPECT_EQ(WinWindowFromID(frame, FID_CLIENT), client);
  EXPECT_EQ(WinQueryWindow(client, QW_PARENT), frame);
  EXPECT_EQ(WinQueryWindow(client, QW_OWNER), frame);
  EXPECT_TRUE(WinQueryWindowULong(client, QWL_STYLE) & WS_VISIBLE);
  char cls[8];
  WinQueryClassName(frame, sizeof cls, cls);
  EXPECT_STREQ(cls, "#1");
  EXPECT_EQ(headless::topLevel(frame)->title, "Title");
}

TEST_F(Windows, ClientFillsTheFrameInsideItsDecorationsAndGetsSizeMessages) {
  HWND client;
  HWND frame = makeFrame(&client);
  log().fallback(frame, WinSubclassWindow(frame, loggingProc));
  log().clear();
  const size_t placementsBefore = headless::topLevel(frame)->placements.size();
  ASSERT_TRUE(WinSetWindowPos(frame, HWND_TOP, 100, 100, 600, 300, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE));
  EXPECT_TRUE(sequenceIs({{"frame", WM_SIZE, W::Sent},
                          {"client", WM_SIZE, W::Sent},
                          {"frame", WM_MOVE, W::Sent},
                          {"frame", WM_SHOW, W::Sent},
                          {"frame", WM_ACTIVATE, W::Sent},
                          {"client", WM_SETFOCUS, W::Sent}},
                         {WM_SIZE, WM_MOVE, WM_SHOW, WM_ACTIVATE, WM_SETFOCUS}));
  auto sizes = log().recordsOf(WM_SIZE);
  ASSERT_EQ(sizes.size(), 2u);
  EXPECT_EQ(LONGFROMMP(sizes[1].mp1), LONGFROMMP(MPFROM2SHORT(0, 0)));
  EXPECT_EQ(LONGFROMMP(sizes[1].mp2), LONGFROMMP(MPFROM2SHORT(592, 275)));  // 600-4-4, 300-21-4
  SWP swp;
  ASSERT_TRUE(WinQueryWindowPos(client, &swp));
  EXPECT_EQ(swp.x, 4);
  EXPECT_EQ(swp.y, 4);
  EXPECT_EQ(swp.cx, 592);
  EXPECT_EQ(swp.cy, 275);
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frame);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client);

  // The display is told once, after the core has done its part.
  const auto& placements = headless::topLevel(frame)->placements;
  ASSERT_EQ(placements.size(), placementsBefore + 1);
  EXPECT_EQ(placements.back().fl, ULONG(SWP_SIZE | SWP_MOVE | SWP_SHOW));
  EXPECT_EQ(placements.back().cx, 600);

  // A move alone gives no WM_SIZE; a resize gives the old and new size.
  log().clear();
  WinSetWindowPos(frame, HWND_TOP, 50, 60, 0, 0, SWP_MOVE);
  EXPECT_TRUE(sequenceIs({{"frame", WM_MOVE, W::Sent}}, {WM_SIZE, WM_MOVE}));
  log().clear();
  WinSetWindowPos(frame, HWND_TOP, 0, 0, 400, 200, SWP_SIZE);
  sizes = log().recordsOf(WM_SIZE);
  ASSERT_EQ(sizes.size(), 2u);
  EXPECT_EQ(LONGFROMMP(sizes[1].mp1), LONGFROMMP(MPFROM2SHORT(592, 275)));
  EXPECT_EQ(LONGFROMMP(sizes[1].mp2), LONGFROMMP(MPFROM2SHORT(392, 175)));
}

// A top-level window is at most as large as the screen, however large the size asked for; a
// child window is not limited.
TEST_F(Windows, TopLevelWindowsNeverOutgrowTheScreen) {
  headless::setScreenSize(1024, 768);
  HWND client;
  HWND frame = makeFrame(&client);
  struct {
    LONG cx, cy, expectCx, expectCy;
  } cases[] = {{32767, 32767, 1024, 768},
               {2000, 300, 1024, 300},
               {600, 5000, 600, 768},
               // Nor shrinks below its decoration (4 + 4, 21 + 4) and a minimum client area.
               {-5, -32768, 8 + pmx::kMinTopLevelClientCx, 25 + pmx::kMinTopLevelClientCy},
               {1024, 768, 1024, 768}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.cx) + "x" + std::to_string(c.cy));
    ASSERT_TRUE(WinSetWindowPos(frame, HWND_TOP, -32768, -32768, c.cx, c.cy, SWP_SIZE | SWP_MOVE | SWP_SHOW));
    SWP swp;
    ASSERT_TRUE(WinQueryWindowPos(frame, &swp));
    EXPECT_EQ(swp.cx, c.expectCx);
    EXPECT_EQ(swp.cy, c.expectCy);
    EXPECT_EQ(headless::topLevel(frame)->placements.back().cx, c.expectCx)
        << "the display is asked for what the core keeps";
  }
  HWND child = make(client, "child", 7, 0, 0, 5000, 5000);
  SWP swp;
  ASSERT_TRUE(WinQueryWindowPos(child, &swp));
  EXPECT_EQ(swp.cx, 5000);
}

TEST_F(Windows, FrameHandsCloseCommandAndControlToItsClient) {
  HWND client;
  HWND frame = makeFrame(&client);
  HWND child = make(client, "container", 502, 0, 0, 10, 10, frame);
  log().clear();
  WinPostMsg(frame, WM_CLOSE, MPVOID, MPVOID);
  WinSendMsg(frame, WM_COMMAND, MPFROMSHORT(1002), MPVOID);
  WinSendMsg(WinQueryWindow(child, QW_OWNER), WM_CONTROL, MPFROM2SHORT(502, 1), MPVOID);
  WinSendMsg(frame, WM_ACTIVATE, MPFROMSHORT(1), MPVOID);
  QMSG q;
  ASSERT_TRUE(WinPeekMsg(hab, &q, NULLHANDLE, 0, 0, PM_REMOVE));
  log().dispatch(hab, &q);
  EXPECT_TRUE(
      sequenceIs({{"client", WM_COMMAND, W::Sent}, {"client", WM_CONTROL, W::Sent}, {"client", WM_CLOSE, W::Sent}}));
  // The client's default handling of WM_CLOSE ends the loop.
  EXPECT_FALSE(WinGetMsg(hab, &q, NULLHANDLE, 0, 0));
  EXPECT_EQ(q.msg, ULONG(WM_QUIT));
  EXPECT_TRUE(WinIsWindow(hab, frame));  // closing ends the loop; it destroys nothing
}

TEST_F(Windows, FrameIconComesFromTheModuleResourcesAndAnswersQueryIcon) {
  static const ULONG pixels[4] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF};
  static const RESIMAGE image{2, 2, pixels};
  static const RESOURCE table[] = {{RT_POINTER, 1, &image}};
  ASSERT_TRUE(WinRegisterResources(NULLHANDLE, table, 1));
  HWND client;
  HWND frame = makeFrame(&client, FCF_TITLEBAR | FCF_ICON);
  HPOINTER icon = static_cast<HPOINTER>(LONGFROMMR(WinSendMsg(frame, WM_QUERYICON, MPVOID, MPVOID)));
  ASSERT_NE(icon, NULLHANDLE);
  EXPECT_EQ(headless::topLevel(frame)->icon, icon);
  ULONG cx = 0, cy = 0;
  const ULONG* argb = nullptr;
  ASSERT_TRUE(pmx::iconPixels(icon, &cx, &cy, &argb));
  EXPECT_EQ(cx, 2u);
  EXPECT_EQ(argb[2], 0xFFFF0000u);
  WinDestroyWindow(frame);
  EXPECT_FALSE(pmx::iconPixels(icon, nullptr, nullptr, nullptr));  // went with its frame
}

TEST_F(Windows, FrameWithoutIconResourceHasNoIcon) {
  HWND client;
  HWND frame = makeFrame(&client, FCF_TITLEBAR | FCF_ICON, 0, 77);
  ASSERT_TRUE(frame);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(frame, WM_QUERYICON, MPVOID, MPVOID)), 0u);
}

}  // namespace
}  // namespace pmtest
