// Turning the hot key's hook off and on from the menu, the boxes that report a failed switch, and
// start-up, which leaves the hook off when the last run turned it off.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "activation/hook_objects.h"
#include "activation/hot_key_dialog.h"
#include "base/app_state.h"
#include "base/menu_ids.h"
#include "base/options.h"
#include "porlen_harness.h"

using namespace porlen_test;

namespace {

class HookSwitch : public testing::Test {
 protected:
  void startWithHook(ULONG enabled, std::string programPath = builtProgramPath()) {
    Options stored;
    setDefaultOptions(&stored);
    stored.hookEnabled = enabled;
    writeFile("prln.ini", settingsFile(100, 100, 600, 300, 500, &stored));
    porlen = std::make_unique<Porlen>(programPath);
    porlen->start();
  }
  // Whether a hook of the library is set: releasing it succeeds only then (it is set again).
  bool installed(LONG type) {
    bool set = false;
    porlen->onProgram([&]() {
      PFN proc = type == HK_PREACCEL ? pfnHookPreAccel : pfnHookInPut;
      set = WinReleaseHook(appHab, NULLHANDLE, type, proc, hmodHook);
      if (set) WinSetHook(appHab, NULLHANDLE, type, proc, hmodHook);
    });
    return set;
  }
  std::string toggleItemText() {
    char text[64] = "";
    porlen->onProgram(
        [&]() { WinSendMsg(hwndMenu, MM_QUERYITEMTEXT, MPFROM2SHORT(IDM_TOGGLE_HOOK, sizeof(text)), MPFROMP(text)); });
    return text;
  }

  ScratchDirectory scratch;
  std::unique_ptr<Porlen> porlen;
};

// Start-up sets the pre-accelerator hook only while the options say it is on; the input hook (the
// corners) always. The file keeps the state the menu left.
TEST_F(HookSwitch, StartUpFollowsTheStoredState) {
  for (ULONG enabled : {1u, 0u}) {
    SCOPED_TRACE(enabled);
    startWithHook(enabled);
    ASSERT_NE(hmodHook, NULLHANDLE);
    EXPECT_EQ(installed(HK_PREACCEL), enabled == 1);
    EXPECT_TRUE(installed(HK_INPUT));
    porlen->choose(IDM_TOGGLE_HOOK);
    EXPECT_EQ(installed(HK_PREACCEL), enabled == 0);
    EXPECT_TRUE(installed(HK_INPUT));
    EXPECT_EQ(porlen->close(), 1);
    EXPECT_EQ(readU32(readFile("prln.ini"), 40 + 16), enabled == 0 ? 1u : 0u);
    porlen.reset();
  }
}

// Twice returns to the first state; the item's text names the next command each time.
TEST_F(HookSwitch, ChoosingItTwiceReturnsToTheFirstState) {
  startWithHook(1);
  size_t boxes = headless::messageBoxes().size();
  struct Step {
    ULONG enabled;
    bool set;
    const char* text;
  } steps[] = {{0, false, "~Enable Hook"}, {1, true, "~Disable Hook"}, {0, false, "~Enable Hook"}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.text);
    porlen->choose(IDM_TOGGLE_HOOK);
    EXPECT_EQ(options.hookEnabled, step.enabled);
    EXPECT_EQ(installed(HK_PREACCEL), step.set);
    EXPECT_EQ(toggleItemText(), step.text);
  }
  EXPECT_EQ(headless::messageBoxes().size(), boxes);  // every switch succeeded
}

// A hook that is not set cannot be released: the box says so, and the option changes anyway.
TEST_F(HookSwitch, ReleasingAHookThatIsNotSetShowsTheBox) {
  startWithHook(1);
  porlen->onProgram([]() { WinReleaseHook(appHab, NULLHANDLE, HK_PREACCEL, pfnHookPreAccel, hmodHook); });
  size_t boxes = headless::messageBoxes().size();
  headless::scriptMessageBoxAnswer(MBID_IGNORE);
  porlen->choose(IDM_TOGGLE_HOOK);
  ASSERT_EQ(headless::messageBoxes().size(), boxes + 1);
  const headless::MessageBoxShown& box = headless::messageBoxes().back();
  EXPECT_EQ(box.caption, "Release Hook Error");
  EXPECT_EQ(box.text, "WinReleaseHook rc false.");
  EXPECT_EQ(box.style, ULONG(MB_MOVEABLE | MB_ABORTRETRYIGNORE));
  EXPECT_EQ(box.parent, HWND_DESKTOP);
  EXPECT_EQ(box.owner, HWND_DESKTOP);
  EXPECT_EQ(box.idWindow, 0u);
  EXPECT_EQ(options.hookEnabled, 0u);
}

// Without the library both directions fail, each with its own box.
TEST_F(HookSwitch, WithoutTheLibraryEachDirectionShowsItsBox) {
  headless::scriptMessageBoxAnswer(MBID_OK);  // the missing library
  startWithHook(1, scratch.path() + "/porlen");
  ASSERT_EQ(hookLibraryMissing, 1u);
  size_t boxes = headless::messageBoxes().size();
  const char* captions[] = {"Release Hook Error", "Set Hook Error", "Release Hook Error"};
  const char* texts[] = {"WinReleaseHook rc false.", "WinSetHook rc false.", "WinReleaseHook rc false."};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(captions[i]);
    headless::scriptMessageBoxAnswer(MBID_ABORT);
    porlen->choose(IDM_TOGGLE_HOOK);
    ASSERT_EQ(headless::messageBoxes().size(), boxes + i + 1);
    EXPECT_EQ(headless::messageBoxes().back().caption, captions[i]);
    EXPECT_EQ(headless::messageBoxes().back().text, texts[i]);
    EXPECT_EQ(options.hookEnabled, i % 2 == 0 ? 0u : 1u);
  }
}

}  // namespace

// The whole path on the headless desktop: a chord recorded in the Hot Key dialog, typed anywhere
// on the screen, calls the minimised program up at the next tick through the hook library; not
// while the dialog is still recording, not while the hook is off, and again once it is back on.
class HotKeyCallsTheProgramUp : public HookSwitch {
 protected:
  void typeInDialog(UCHAR scan, USHORT vkey, bool down) {
    ULONG flags = KC_SCANCODE | KC_VIRTUALKEY | (down ? 0 : KC_KEYUP | KC_PREVDOWN);
    headless::runOnProgram([=]() { pmx::deliverKey(flags, scan, 0, vkey, 1); });
  }
  void typeAnywhere(UCHAR scan, bool down) {
    QMSG q{NULLHANDLE, WM_CHAR, MPFROMSH2CH(KC_SCANCODE | (down ? 0 : KC_KEYUP), 1, scan), MPVOID, ULONG(time_ += 10),
           {400, 300}, 0};
    headless::runOnProgram([=]() { headless::injectGlobalInput(q); });
  }
  void chordAnywhere() {
    for (UCHAR scan : kChord) typeAnywhere(scan, true);
    for (UCHAR scan : kChord) typeAnywhere(scan, false);
  }
  // Minimises Porlen, types the chord, and says whether it came up at the next tick.
  bool chordCallsItUp() {
    porlen->onProgram([]() { WinSetWindowPos(hwndFrame, HWND_BOTTOM, 0, 0, 0, 0, SWP_MINIMIZE); });
    porlen->tick();
    EXPECT_EQ(headless::topLevel(hwndFrame)->state, pmx::ShowState::Minimized);
    chordAnywhere();
    porlen->tick();
    return headless::topLevel(hwndFrame)->state == pmx::ShowState::Normal;
  }
  static constexpr UCHAR kChord[] = {0x1D, 0x2A, 0x24};  // Ctrl, Shift, J
  ULONG time_ = 5000;
};

TEST_F(HotKeyCallsTheProgramUp, UntilTheHookIsTurnedOffAndAgainWhenItIsBackOn) {
  startWithHook(1);
  headless::desktop().openWindow("Editor", 2001);
  porlen->tick();

  porlen->choose(IDM_HOTKEY_SCAN);
  const USHORT vkeys[] = {VK_CTRL, VK_SHIFT, 0};
  for (int i = 0; i < 3; ++i) typeInDialog(kChord[i], vkeys[i], true);
  for (int i = 0; i < 3; ++i) typeInDialog(kChord[i], vkeys[i], false);
  EXPECT_FALSE(chordCallsItUp()) << "the chord fired while the dialog was recording";
  porlen->onProgram([]() { WinSendMsg(WinWindowFromID(HWND_DESKTOP, ID_HOTKEY_DIALOG), WM_CLOSE, MPVOID, MPVOID); });
  ASSERT_EQ(hotKeyDialogOpen, 0u);

  EXPECT_TRUE(chordCallsItUp());
  porlen->choose(IDM_TOGGLE_HOOK);
  EXPECT_FALSE(chordCallsItUp());
  porlen->choose(IDM_TOGGLE_HOOK);
  EXPECT_TRUE(chordCallsItUp());
}
