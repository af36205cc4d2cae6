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
const RESDIALOG kDialog = {FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER,
                           WS_VISIBLE,
                           "Porlen::Hot Key",
                           30,
                           40,
                           120,
                           80,
                           3,
                           kControls,
                           nullptr,
                           0,
                           0};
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

// Keys typed ahead, read in one burst before the program takes any of them: each goes to the
// window that has the focus when the program takes it, so keys behind one that moves the focus
// follow it; what the user or the display does between keys (a click, the window manager's focus)
// stands between them as it was typed.
enum class Act { Key, ProgramFocusesSecond, ProgramDestroysDialog, ClickSecond, DisplayFocusesFrame };
struct Typed {
  Act act;
  USHORT vkey = 0;
  char character = 0;
};
Typed key(char c) { return {Act::Key, 0, c}; }
Typed vkey(USHORT vk) { return {Act::Key, vk, 0}; }

struct KeyBurst {
  const char* name;
  bool dialogOpen;  // the dialog is up (focus on "first") before the burst; else the client has the focus
  std::vector<Typed> burst;
  std::vector<std::string> expected;  // "window:character" of every character key, as dispatched
};

void PrintTo(const KeyBurst& b, std::ostream* os) { *os << b.name; }

class TypeAhead : public Dialogs, public testing::WithParamInterface<KeyBurst> {
 protected:
  HWND dlg = NULLHANDLE;
};

TEST_P(TypeAhead, EachKeyGoesToTheFocusOfTheMomentItIsTaken) {
  const KeyBurst& b = GetParam();
  if (b.dialogOpen) dlg = load();
  // "d" typed in the client opens the dialog; the client's WM_USER is the program moving the
  // focus or closing the dialog between two keys.
  log().react(FID_CLIENT, WM_CHAR, [this](HWND, MPARAM mp1, MPARAM mp2) {
    if (!(SHORT1FROMMP(mp1) & KC_KEYUP) && CHAR1FROMMP(mp2) == 'd') dlg = load();
    return MRFROMLONG(TRUE);
  });
  log().react(FID_CLIENT, WM_USER, [this](HWND, MPARAM mp1, MPARAM) {
    if (LONGFROMMP(mp1) == 1) WinSetFocus(HWND_DESKTOP, WinWindowFromID(dlg, 102));
    if (LONGFROMMP(mp1) == 2) WinDestroyWindow(dlg);
    return MRFROMLONG(0);
  });
  ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), b.dialogOpen ? WinWindowFromID(dlg, 101) : client);
  log().clear();
  for (const Typed& t : b.burst) {
    switch (t.act) {
      case Act::Key: headless::pressKey(t.vkey, ULONG(t.character)); break;
      case Act::ProgramFocusesSecond: WinPostMsg(client, WM_USER, MPFROMLONG(1), MPVOID); break;
      case Act::ProgramDestroysDialog: WinPostMsg(client, WM_USER, MPFROMLONG(2), MPVOID); break;
      case Act::ClickSecond: {
        SWP swp;
        WinQueryWindowPos(WinWindowFromID(dlg, 102), &swp);
        headless::click(dlg, swp.x + 2, swp.y + 2);
        break;
      }
      case Act::DisplayFocusesFrame: headless::userFocus(frame, true); break;
    }
  }
  pump(hab);
  std::vector<std::string> got;
  for (const Record& r : log().recordsOf(WM_CHAR)) {
    const USHORT fs = SHORT1FROMMP(r.mp1);
    if (r.via == W::Posted && (fs & KC_CHAR) && !(fs & KC_KEYUP))
      got.push_back(log().nameOf(r.hwnd) + ":" + char(CHAR1FROMMP(r.mp2)));
  }
  EXPECT_EQ(got, b.expected);
}

const KeyBurst kBursts[] = {
    {"TabThenCharacters",
     true,
     {key('a'), vkey(VK_TAB), key('b'), key('c'), vkey(VK_BACKTAB), key('e')},
     {"first:a", "second:b", "second:c", "first:e"}},
    {"AKeyThatOpensADialog",
     false,
     {key('x'), key('d'), key('y'), vkey(VK_TAB), key('z')},
     {"client:x", "client:d", "first:y", "second:z"}},
    {"ProgramMovesTheFocus", true, {key('a'), {Act::ProgramFocusesSecond}, key('b')}, {"first:a", "second:b"}},
    {"FocusedWindowGoes", true, {key('a'), {Act::ProgramDestroysDialog}, key('b')}, {"first:a", "client:b"}},
    // The user's own moves of the keyboard are read in order with the keys: what was typed
    // before them stays where it was typed.
    {"ClickBetweenKeys", true, {key('a'), {Act::ClickSecond}, key('b')}, {"first:a", "second:b"}},
    {"DisplayFocusBetweenKeys", true, {key('a'), {Act::DisplayFocusesFrame}, key('b')}, {"first:a", "client:b"}},
};
INSTANTIATE_TEST_SUITE_P(Bursts, TypeAhead, testing::ValuesIn(kBursts),
                         [](const testing::TestParamInfo<KeyBurst>& i) { return std::string(i.param.name); });

TEST_F(Dialogs, AKeyWithNowhereToGoIsDroppedWhenTaken) {
  HWND dlg = load();
  headless::pressKey(0, 'a');
  WinDestroyWindow(dlg);
  WinDestroyWindow(frame);  // nothing of the program is left to take the keyboard
  ASSERT_EQ(WinQueryActiveWindow(HWND_DESKTOP), NULLHANDLE);
  ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), NULLHANDLE);
  log().clear();
  EXPECT_EQ(pump(hab), 0);
  EXPECT_TRUE(log().recordsOf(WM_CHAR).empty());
}

}  // namespace
}  // namespace pmtest
