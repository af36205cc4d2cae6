// What a dialog's frame flags let the window manager do, and its close button.
#include <cstring>

#include "connection.h"
#include "core_fixture.h"
#include "test_client.h"

namespace {

// A dialog's frame flags decide what it asks of the window manager (the Motif hints: functions
// and decorations), and what the manager then offers: a fixed-size option dialog is neither
// resized nor maximised, and a manager that draws its buttons from what it offers shows no
// maximise button on it. (openbox honours the sizing and maximising it is asked for, and keeps
// its close and minimise buttons whatever it is told; it draws a maximise button on every title
// bar, which does nothing where it offers no maximising. icewm leaves out the buttons of what it
// does not offer.)
class DialogFrameActions : public CoreOnX11Test {
 protected:
  void checkTheManagersActions();
};

class DialogFrameActionsOnIceWm : public DialogFrameActions {
 protected:
  std::vector<std::string> windowManager() const override { return {"icewm"}; }
};

void DialogFrameActions::checkTheManagersActions() {
  static const RESCONTROL kNoControls[] = {{WC_STATIC, "", WS_VISIBLE, 0, 0, 1, 1, 1, nullptr, 0, 0}};
  struct Case {
    const char* name;
    ULONG flags;
    bool close, minimise, maximise, resize;
  };
  const Case cases[] = {
      {"title bar and system menu", FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER, true, false, false, false},
      {"with a minimise button", FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_DLGBORDER, true, true, false, false},
      {"no system menu", FCF_TITLEBAR | FCF_DLGBORDER, false, false, false, false},
      {"sizing border and both buttons", FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX, true, true, true,
       true},
  };
  enum : uint32_t { FunctionsGiven = 1, DecorationsGiven = 2 };
  enum : uint32_t { Resize = 2, Move = 4, Minimise = 8, Maximise = 16, Close = 32 };
  enum : uint32_t { TitleBar = 8, Menu = 16, MinimiseButton = 32, MaximiseButton = 64 };
  xtest::Probe p;
  // Owned by a frame, as the program's dialogs are (the manager then takes them for transients).
  const HWND owner = createFrame("owner", 100, 100, 400, 300, kFrameFlags, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RESDIALOG dialog = {c.flags, WS_VISIBLE, "flags", 10, 10, 120, 60, 1, kNoControls, nullptr, 0, 0};
    const RESOURCE resources[] = {{RT_DIALOG, 700, &dialog}};
    ASSERT_TRUE(WinRegisterResources(NULLHANDLE, resources, 1));
    const HWND dlg = WinLoadDlg(HWND_DESKTOP, owner, WinDefDlgProc, NULLHANDLE, 700, nullptr);
    ASSERT_NE(dlg, NULLHANDLE);
    const xcb_window_t window = pmx::x11WindowOf(dlg);
    std::vector<uint32_t> actions;
    ASSERT_TRUE(runUntil([&] {
      actions = p.longs(window, "_NET_WM_ALLOWED_ACTIONS");
      return p.wmState(window) == 1 && !actions.empty();
    }));

    const std::vector<uint32_t> hints = p.longs(window, "_MOTIF_WM_HINTS");
    ASSERT_EQ(hints.size(), 5u);
    EXPECT_EQ(hints[0], FunctionsGiven | DecorationsGiven);
    const uint32_t functions = hints[1], decorations = hints[2];
    EXPECT_TRUE(functions & Move);
    EXPECT_EQ(bool(functions & Close), c.close);
    EXPECT_EQ(bool(decorations & Menu), c.close);
    EXPECT_EQ(bool(functions & Minimise), c.minimise);
    EXPECT_EQ(bool(decorations & MinimiseButton), c.minimise);
    EXPECT_EQ(bool(functions & Maximise), c.maximise);
    EXPECT_EQ(bool(decorations & MaximiseButton), c.maximise);
    EXPECT_EQ(bool(functions & Resize), c.resize);
    EXPECT_TRUE(decorations & TitleBar);

    auto allowed = [&](const char* action) {
      return std::find(actions.begin(), actions.end(), p.atom(action)) != actions.end();
    };
    EXPECT_TRUE(allowed("_NET_WM_ACTION_MOVE"));
    EXPECT_EQ(allowed("_NET_WM_ACTION_MAXIMIZE_HORZ"), c.maximise);
    EXPECT_EQ(allowed("_NET_WM_ACTION_MAXIMIZE_VERT"), c.maximise);
    EXPECT_EQ(allowed("_NET_WM_ACTION_RESIZE"), c.resize);
    WinDestroyWindow(dlg);
  }
}

}  // namespace

TEST_F(DialogFrameActions, ADialogsFrameFlagsDecideTheManagersActions) { checkTheManagersActions(); }

TEST_F(DialogFrameActionsOnIceWm, ADialogsFrameFlagsDecideTheManagersActions) { checkTheManagersActions(); }

TEST_F(CoreOnX11Test, TheCloseButtonSendsWmClose) {
  const HWND frame = createFrame("close me", 100, 100, 400, 300, kFrameFlags, nullptr);
  const xcb_window_t window = pmx::x11WindowOf(frame);
  xtest::Probe p;
  ASSERT_TRUE(p.waitUntil([&] { return p.wmState(window) == 1; }));
  p.sendToManager(window, "_NET_CLOSE_WINDOW", {0, 2, 0, 0, 0});  // what the close button does
  EXPECT_TRUE(runUntil([&] { return messageSeen(WM_CLOSE); }));
  EXPECT_TRUE(WinIsWindow(hab_, frame)) << "the program decides; the window is still there";
}
