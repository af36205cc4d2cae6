// Dialogs from templates: controls by class name, WM_INITDLG, finding them by id, the default
// dialog procedure's keys and commands.
#include "core_fixture.h"

namespace pmtest {
namespace {

using W = Via;

constexpr ULONG kDialogId = 506;

const RESCONTROL kControls[] = {
    {kLogged, "first", WS_VISIBLE | WS_TABSTOP, 10, 20, 40, 12, 101, nullptr, 0, 0},
    {kLogged, "second", WS_VISIBLE | WS_TABSTOP, 10, 40, 40, 12, 102, nullptr, 0, 0},
    {"no such class", "lost", WS_VISIBLE, 0, 0, 5, 5, 103, nullptr, 0, 0},
};
const RESDIALOG kDialog = {FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER, WS_VISIBLE, "Porlen::Hot Key", 30, 40, 120, 80,
                           3, kControls, nullptr, 0, 0};
const RESOURCE kResources[] = {{RT_DIALOG, kDialogId, &kDialog}};

void* g_initParams = nullptr;
MRESULT EXPENTRY dialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  MessageLog::get().note(hwnd, msg, mp1, mp2);
  if (msg == WM_INITDLG) g_initParams = mp2;
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

class Dialogs : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    ASSERT_TRUE(WinRegisterResources(NULLHANDLE, kResources, 1));
    frame = makeFrame(&client);
    WinSetWindowPos(frame, HWND_TOP, 100, 100, 600, 300, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
  }
  HWND load() {
    testing::internal::CaptureStderr();
    int params = 0;
    HWND dlg = WinLoadDlg(HWND_DESKTOP, frame, dialogProc, NULLHANDLE, kDialogId, &params);
    stderrText = testing::internal::GetCapturedStderr();
    EXPECT_EQ(g_initParams, &params);
    if (dlg) {
      log().name(dlg, "dialog");
      log().name(WinWindowFromID(dlg, 101), "first");
      log().name(WinWindowFromID(dlg, 102), "second");
    }
    return dlg;
  }
  HWND frame = NULLHANDLE, client = NULLHANDLE;
  std::string stderrText;
};

TEST_F(Dialogs, LoadsFromTheTemplateAndIsFoundByItsIdOnTheDesktop) {
  HWND dlg = load();
  ASSERT_TRUE(dlg);
  EXPECT_EQ(WinWindowFromID(HWND_DESKTOP, kDialogId), dlg);
  EXPECT_EQ(WinQueryWindow(dlg, QW_OWNER), frame);
  EXPECT_EQ(headless::topLevel(dlg)->info.kind, pmx::TopLevelKind::Dialog);
  EXPECT_EQ(headless::topLevel(dlg)->title, "Porlen::Hot Key");
  EXPECT_TRUE(WinIsWindowVisible(dlg));
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), dlg);
  // 7-pel characters give 1.75 pels a dialog unit across; 16-pel lines 2 pels up.
  SWP swp;
  WinQueryWindowPos(dlg, &swp);
  EXPECT_EQ(swp.cx, 210 + 8);
  EXPECT_EQ(swp.cy, 160 + 25);
  EXPECT_EQ(swp.x, 100 + 53);  // placed from the owner's corner
  HWND first = WinWindowFromID(dlg, 101);
  ASSERT_TRUE(first);
  WinQueryWindowPos(first, &swp);
  EXPECT_EQ(swp.x, 4 + 18);
  EXPECT_EQ(swp.y, 4 + 40);
  EXPECT_EQ(swp.cx, 70);
  EXPECT_EQ(WinQueryWindow(first, QW_OWNER), dlg);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), first);  // WM_INITDLG left the focus to the dialog
  // A control whose class does not exist is reported and left out.
  EXPECT_EQ(WinWindowFromID(dlg, 103), NULLHANDLE);
  EXPECT_NE(stderrText.find("dialog 506: control 103"), std::string::npos);
}

TEST_F(Dialogs, ItemHelpersReachTheControlsById) {
  HWND dlg = load();
  EXPECT_TRUE(WinSetDlgItemText(dlg, 102, "changed"));
  char buf[16];
  EXPECT_EQ(WinQueryDlgItemText(dlg, 102, sizeof buf, buf), 7u);
  EXPECT_STREQ(buf, "changed");
  EXPECT_EQ(WinQueryDlgItemText(dlg, 999, sizeof buf, buf), 0u);
  EXPECT_STREQ(buf, "");
  log().react(101, WM_USER, [](HWND, MPARAM, MPARAM) { return MRFROMLONG(5); });
  EXPECT_EQ(LONGFROMMR(WinSendDlgItemMsg(dlg, 101, WM_USER, MPVOID, MPVOID)), 5u);
  EXPECT_FALSE(WinSetDlgItemText(dlg, 999, "x"));
}

TEST_F(Dialogs, EscBecomesCancelAndTheDefaultProcedureDismissesIt) {
  HWND dlg = load();
  log().clear();
  headless::pressKey(VK_ESC);  // to the focused control, which passes it to its owner, the dialog
  pump(hab);
  EXPECT_TRUE(sequenceIs({{"first", WM_CHAR, W::Posted},
                          {"dialog", WM_CHAR, W::Sent},
                          {"first", WM_CHAR, W::Posted},
                          {"dialog", WM_CHAR, W::Sent},
                          {"dialog", WM_COMMAND, W::Posted}},
                         {WM_CHAR, WM_COMMAND}));
  EXPECT_EQ(SHORT1FROMMP(log().recordsOf(WM_COMMAND)[0].mp1), DID_CANCEL);
  EXPECT_FALSE(WinIsWindowVisible(dlg));  // dismissed: hidden, not destroyed
  EXPECT_TRUE(WinIsWindow(hab, dlg));
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frame);
}

TEST_F(Dialogs, TabMovesTheFocusThroughTheTabStops) {
  HWND dlg = load();
  headless::pressKey(VK_TAB);
  pump(hab);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(dlg, 102));
  headless::pressKey(VK_TAB);
  pump(hab);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(dlg, 101));
  headless::pressKey(VK_BACKTAB);
  pump(hab);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(dlg, 102));
}

TEST_F(Dialogs, GoWithTheirOwnerAndNeedATemplate) {
  HWND dlg = load();
  WinDestroyWindow(frame);
  EXPECT_FALSE(WinIsWindow(hab, dlg));
  EXPECT_EQ(WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, dialogProc, NULLHANDLE, 999, nullptr), NULLHANDLE);
}

}  // namespace
}  // namespace pmtest
