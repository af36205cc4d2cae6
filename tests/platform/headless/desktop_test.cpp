// The simulated desktop under the core: the switch list, switching, foreign windows and
// processes, each call recorded.
#include <cstring>
#include <vector>

#include "core_fixture.h"

namespace pmtest {
namespace {

using headless::Call;
using headless::desktop;
using headless::Op;

class Desktop : public CoreTest {};

// ---- WinQuerySwitchList ----------------------------------------------------------------------

struct BufferCase {
  const char* name;
  ULONG bytes;
  ULONG filled;  // result and cswentry
};

class SwitchListBuffers : public Desktop, public testing::WithParamInterface<BufferCase> {};

TEST_P(SwitchListBuffers, FillWholeEntriesAfterTheCount) {
  desktop().openWindow("one", 11);
  desktop().openWindow("two", 12);
  desktop().openWindow("three", 13);
  ASSERT_EQ(WinQuerySwitchList(hab, nullptr, 0), 3u);
  std::vector<unsigned char> buffer(GetParam().bytes + 200, 0xAB);  // room to see overruns
  auto* block = reinterpret_cast<SWBLOCK*>(buffer.data());
  const unsigned long queriesBefore = desktop().switchListQueries();
  EXPECT_EQ(WinQuerySwitchList(hab, block, GetParam().bytes), GetParam().filled);
  EXPECT_LE(desktop().switchListQueries() - queriesBefore, 1u) << "one question to the desktop at most";
  if (GetParam().bytes >= 4) {
    EXPECT_EQ(block->cswentry, GetParam().filled);
  }
  const size_t used = GetParam().bytes >= 4 ? 4 + GetParam().filled * sizeof(SWENTRY) : 0;
  for (size_t i = used; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], 0xAB) << "byte " << i << " written";
  static const char* titles[] = {"one", "two", "three"};
  for (ULONG i = 0; i < GetParam().filled; ++i) {
    EXPECT_STREQ(block->aswentry[i].swctl.szSwtitle, titles[i]);
    EXPECT_EQ(block->aswentry[i].swctl.idProcess, 11 + i);
    EXPECT_NE(block->aswentry[i].hswitch, 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, SwitchListBuffers,
                         testing::Values(BufferCase{"TooSmallForTheCount", 2, 0}, BufferCase{"CountOnly", 4, 0},
                                         BufferCase{"OneEntry", 104, 1}, BufferCase{"OneAndABit", 203, 1},
                                         BufferCase{"AllThree", 304, 3}, BufferCase{"Larger", 1000, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Desktop, EntriesCarryTheirFieldsAndTitlesAreCutOnACharacterBoundary) {
  std::string longTitle;
  for (int i = 0; i < 40; ++i) longTitle += "\xC3\xA9";  // 80 bytes of "é"
  headless::Entry e;
  e.hwnd = headless::kForeignWindowBase + 0x500;
  e.icon = 0x1234;
  e.pid = 77;
  e.session = 5;
  e.visibility = SWL_INVISIBLE;
  e.progType = PROG_WINDOWABLEVIO;
  e.title = longTitle;
  HSWITCH h = desktop().addEntry(e);
  SWBLOCK* block = static_cast<SWBLOCK*>(std::calloc(1, 4 + sizeof(SWENTRY)));
  ASSERT_EQ(WinQuerySwitchList(hab, block, 4 + sizeof(SWENTRY)), 1u);
  const SWENTRY& got = block->aswentry[0];
  EXPECT_EQ(got.hswitch, h);
  EXPECT_EQ(got.swctl.hwnd, e.hwnd);
  EXPECT_EQ(got.swctl.hwndIcon, 0x1234u);
  EXPECT_EQ(got.swctl.idSession, 5u);
  EXPECT_EQ(got.swctl.uchVisibility, ULONG(SWL_INVISIBLE));
  EXPECT_EQ(got.swctl.bProgType, ULONG(PROG_WINDOWABLEVIO));
  EXPECT_EQ(std::strlen(got.swctl.szSwtitle), 62u);  // 63 would split a character
  EXPECT_EQ(std::string(got.swctl.szSwtitle), longTitle.substr(0, 62));
  std::free(block);
}

TEST_F(Desktop, OwnFramesInTheTaskListAreEntriesWhileTheyLive) {
  desktop().openWindow("Editor", 2001);
  HWND client;
  HWND frame = makeFrame(&client, FCF_TITLEBAR | FCF_TASKLIST);
  HWND unlisted = makeFrame(&client, FCF_TITLEBAR);
  ASSERT_EQ(desktop().entries().size(), 2u);
  const headless::Entry& own = desktop().entries()[1];
  EXPECT_EQ(own.hwnd, frame);
  EXPECT_NE(own.hswitch, 0u);
  EXPECT_EQ(own.title, "Title");
  WinSetWindowText(frame, "Porlen.3 active");
  EXPECT_EQ(desktop().entries()[1].title, "Porlen.3 active");
  EXPECT_EQ(WinQuerySwitchHandle(frame, 0), own.hswitch);
  EXPECT_EQ(WinQuerySwitchHandle(client, 0), NULLHANDLE);  // the unlisted frame's client
  EXPECT_EQ(WinQuerySwitchHandle(NULLHANDLE, 2001), desktop().entries()[0].hswitch);
  EXPECT_EQ(WinQuerySwitchHandle(unlisted, 0), 0u);
  WinDestroyWindow(frame);
  EXPECT_EQ(desktop().entries().size(), 1u);
}

// ---- Switching -------------------------------------------------------------------------------

TEST_F(Desktop, SwitchingToAForeignEntryGoesToTheDesktopAndRestoresAndRaisesIt) {
  HWND a = desktop().openWindow("A", 100);
  desktop().openWindow("B", 101);
  desktop().window(a)->minimized = true;
  HSWITCH ha = desktop().entries()[0].hswitch;
  EXPECT_EQ(WinSwitchToProgram(ha), ULONG(NO_ERROR));
  EXPECT_FALSE(desktop().window(a)->minimized);
  EXPECT_TRUE(desktop().window(a)->active);
  EXPECT_EQ(desktop().topWindow(), a);
  EXPECT_NE(WinSwitchToProgram(9999), ULONG(NO_ERROR));
  ASSERT_EQ(desktop().calls().size(), 2u);
  EXPECT_EQ(desktop().calls()[0].op, Op::SwitchTo);
  EXPECT_EQ(desktop().calls()[0].hswitch, ha);
  EXPECT_EQ(desktop().calls()[1].result, 0u);
}

TEST_F(Desktop, SwitchingToTheOwnFrameRestoresActivatesAndRaisesItInTheCore) {
  HWND client;
  HWND frame = makeFrame(&client, FCF_TITLEBAR | FCF_TASKLIST);
  WinSetWindowPos(frame, HWND_TOP, 0, 0, 300, 200, SWP_SIZE | SWP_SHOW | SWP_MINIMIZE);
  HWND other = desktop().openWindow("Other", 5);
  EXPECT_EQ(desktop().topWindow(), other);
  EXPECT_EQ(WinSwitchToProgram(WinQuerySwitchHandle(frame, 0)), ULONG(NO_ERROR));
  SWP swp;
  WinQueryWindowPos(frame, &swp);
  EXPECT_EQ(swp.fl, 0u);
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frame);
  EXPECT_EQ(desktop().topWindow(), frame);
  EXPECT_TRUE(desktop().calls().empty());  // the core did it; the desktop was not asked
}

// ---- Foreign windows -------------------------------------------------------------------------

struct PlacementCase {
  const char* name;
  ULONG fl;
  HWND behind;
  bool minimized, maximized, visible, onTop;
};

class ForeignPlacement : public Desktop, public testing::WithParamInterface<PlacementCase> {};

TEST_P(ForeignPlacement, IsAppliedAndRecorded) {
  const PlacementCase& c = GetParam();
  HWND w = desktop().openWindow("W", 300);
  desktop().openWindow("Top", 301);
  desktop().window(w)->minimized = true;  // every case starts from a minimised window behind another
  EXPECT_TRUE(WinSetWindowPos(w, c.behind, 0, 0, 0, 0, c.fl));
  const headless::ForeignWindow* f = desktop().window(w);
  EXPECT_EQ(f->minimized, c.minimized);
  EXPECT_EQ(f->maximized, c.maximized);
  EXPECT_EQ(f->visible, c.visible);
  EXPECT_EQ(desktop().topWindow() == w, c.onTop);
  ASSERT_EQ(desktop().calls().size(), 1u);
  EXPECT_EQ(desktop().calls()[0].op, Op::SetPos);
  EXPECT_EQ(desktop().calls()[0].hwnd, w);
  EXPECT_EQ(desktop().calls()[0].flags, c.fl);
}

INSTANTIATE_TEST_SUITE_P(Flags, ForeignPlacement,
                         testing::Values(PlacementCase{"Restore", SWP_RESTORE, HWND_BOTTOM, false, false, true, false},
                                         PlacementCase{"Maximize", SWP_MAXIMIZE, HWND_BOTTOM, false, true, true, false},
                                         PlacementCase{"Minimize", SWP_MINIMIZE, HWND_BOTTOM, true, false, true, false},
                                         PlacementCase{"Hide", SWP_HIDE, HWND_TOP, true, false, false, false},
                                         PlacementCase{"RaiseShowRestore", SWP_ZORDER | SWP_SHOW | SWP_RESTORE,
                                                       HWND_TOP, false, false, true, true},
                                         PlacementCase{"ZOrderWithoutTheFlagDoesNothing", SWP_SHOW, HWND_TOP, true,
                                                       false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Desktop, ForeignFocusWithoutActivationLeavesTheZOrderAndDeactivatesTheOwnFrame) {
  HWND client;
  HWND frame = makeFrame(&client, FCF_TITLEBAR | FCF_TASKLIST);
  WinSetWindowPos(frame, HWND_TOP, 0, 0, 300, 200, SWP_SIZE | SWP_SHOW | SWP_ACTIVATE);
  HWND w = desktop().openWindow("Behind", 400);
  WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);  // own frame above it again
  const std::vector<HWND> before = desktop().zOrder();

  EXPECT_TRUE(WinFocusChange(HWND_DESKTOP, w, FC_NOSETACTIVE));
  EXPECT_TRUE(desktop().window(w)->focused);
  EXPECT_FALSE(desktop().window(w)->active);
  EXPECT_EQ(desktop().zOrder(), before);
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), NULLHANDLE);  // the display took the focus away

  EXPECT_TRUE(WinFocusChange(HWND_DESKTOP, w, 0));
  EXPECT_TRUE(desktop().window(w)->active);
  EXPECT_EQ(desktop().topWindow(), w);
  ASSERT_EQ(desktop().calls().size(), 2u);
  EXPECT_EQ(desktop().calls()[0].op, Op::Focus);
  EXPECT_EQ(desktop().calls()[0].flags, ULONG(FC_NOSETACTIVE));
  EXPECT_EQ(desktop().calls()[1].flags, 0u);
}

TEST_F(Desktop, OnlyCloseCanBePostedToAForeignWindowAndOnlyTheIconAsked) {
  HWND w = desktop().openWindow("W", 500);
  desktop().window(w)->icon = 0x4242;
  EXPECT_FALSE(WinPostMsg(w, WM_ACTIVATE, MPFROMSHORT(1), MPVOID));
  EXPECT_TRUE(desktop().calls().empty());
  EXPECT_TRUE(WinPostMsg(w, WM_CLOSE, MPVOID, MPVOID));
  EXPECT_TRUE(desktop().window(w)->closeRequested);
  EXPECT_NE(desktop().window(w), nullptr);  // the test decides whether it goes
  EXPECT_EQ(LONGFROMMR(WinSendMsg(w, WM_QUERYICON, MPVOID, MPVOID)), 0x4242u);
  EXPECT_EQ(WinSendMsg(w, WM_USER, MPVOID, MPVOID), nullptr);
  ASSERT_EQ(desktop().calls().size(), 2u);
  EXPECT_EQ(desktop().calls()[0].op, Op::Close);
  EXPECT_EQ(desktop().calls()[1].op, Op::QueryIcon);
  // No frame controls of ours in a foreign window.
  EXPECT_EQ(WinWindowFromID(w, FID_CLIENT), NULLHANDLE);
  EXPECT_EQ(WinWindowFromID(w, FID_TITLEBAR), NULLHANDLE);
  SWP swp;
  EXPECT_FALSE(WinQueryWindowPos(w, &swp));
  EXPECT_TRUE(WinIsWindow(hab, w));
  desktop().closeWindow(w);
  EXPECT_FALSE(WinIsWindow(hab, w));
  EXPECT_FALSE(WinPostMsg(w, WM_CLOSE, MPVOID, MPVOID));
  EXPECT_FALSE(WinSetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_RESTORE));
}

struct KillCase {
  const char* name;
  PID pid;
  APIRET expected;
};

class KillProcess : public Desktop, public testing::WithParamInterface<KillCase> {};

TEST_P(KillProcess, RefusesWhatItMayNotEnd) {
  HWND mine = desktop().openWindow("Mine", 700);
  desktop().openWindow("Mine too", 700);
  desktop().addProcess(701, "elsewhere");
  desktop().openWindow("Remote", 701);
  HWND hostless = desktop().openWindow("Remote window", 702);
  desktop().window(hostless)->host = "far";
  const size_t before = desktop().entries().size();
  EXPECT_EQ(pmx::driver().killProcess(GetParam().pid), GetParam().expected);
  ASSERT_EQ(desktop().calls().size(), 1u);
  EXPECT_EQ(desktop().calls()[0].op, Op::Kill);
  EXPECT_EQ(desktop().calls()[0].pid, GetParam().pid);
  EXPECT_EQ(desktop().calls()[0].result, GetParam().expected);
  if (GetParam().expected == NO_ERROR) {
    EXPECT_EQ(desktop().window(mine), nullptr);
    EXPECT_EQ(desktop().entries().size(), before - 2);
    EXPECT_EQ(pmx::driver().killProcess(GetParam().pid), ULONG(ERROR_INVALID_PROCID));  // gone now
  } else {
    EXPECT_EQ(desktop().entries().size(), before);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pids, KillProcess,
    testing::Values(KillCase{"Zero", 0, ERROR_INVALID_PROCID}, KillCase{"Negative", PID(-5), ERROR_INVALID_PROCID},
                    KillCase{"Unknown", 9999, ERROR_INVALID_PROCID}, KillCase{"AnotherHost", 701, ERROR_INVALID_PROCID},
                    KillCase{"WindowOnAnotherHost", 702, ERROR_INVALID_PROCID}, KillCase{"Local", 700, NO_ERROR}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pmtest
