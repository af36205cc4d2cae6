// A hot key that another client holds: said once, and still seen through the input feed.
#include <cstring>

#include "connection.h"
#include "core_fixture.h"
#include "test_client.h"

namespace {
std::vector<QMSG>& chordLog() {
  static std::vector<QMSG> log;
  return log;
}
BOOL EXPENTRY recordingPreAccelHook(HAB, PQMSG q, ULONG) {
  chordLog().push_back(*q);
  return FALSE;
}
}  // namespace

// A chord whose last key another client has grabbed first: stderr says so once, and the hooks
// still see the chord, through raw key events.
TEST_F(CoreOnX11Test, AHotKeyHeldByAnotherClientIsSaidOnceAndStillSeen) {
  xcb_connection_t* other = xcb_connect(nullptr, nullptr);
  ASSERT_FALSE(xcb_connection_has_error(other));
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(other)).data;
  constexpr xcb_keycode_t kJ = 44;  // Ctrl 37, Shift 50, J 44 in Xvfb's keymap
  xcb_void_cookie_t grab = xcb_grab_key_checked(other, 0, screen->root, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT, kJ,
                                                XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
  ASSERT_EQ(xcb_request_check(other, grab), nullptr);

  chordLog().clear();
  ASSERT_TRUE(WinSetHook(hab_, NULLHANDLE, HK_PREACCEL, asHook(reinterpret_cast<PFNINPUTHOOK>(recordingPreAccelHook)),
                         NULLHANDLE));
  ASSERT_TRUE(WinSetHook(hab_, NULLHANDLE, HK_INPUT, asHook(recordingInputHook), NULLHANDLE));
  HOOKINTEREST interest{};
  interest.fl = HKI_CHORD;
  interest.cChord = 3;
  interest.aChord[0] = 37 - 8;
  interest.aChord[1] = 50 - 8;
  interest.aChord[2] = kJ - 8;
  testing::internal::CaptureStderr();
  ASSERT_TRUE(WinSetHookInterest(hab_, &interest));
  interest.usCorner = 2;
  ASSERT_TRUE(WinSetHookInterest(hab_, &interest));  // tried again for the same chord: said once
  const std::string said = testing::internal::GetCapturedStderr();
  const std::string expected = "another program holds the hot key's last key";
  ASSERT_NE(said.find(expected), std::string::npos) << said;
  EXPECT_EQ(said.find(expected), said.rfind(expected)) << said;

  ASSERT_TRUE(run("xdotool", {"key", "ctrl+shift+j"}));
  EXPECT_TRUE(runUntil([] {
    return std::any_of(chordLog().begin(), chordLog().end(), [](const QMSG& q) {
      return q.msg == WM_CHAR && CHAR4FROMMP(q.mp1) == kJ - 8 && !(SHORT1FROMMP(q.mp1) & KC_KEYUP);
    });
  })) << "the chord's last key did not reach the hooks";

  ASSERT_TRUE(WinReleaseHook(hab_, NULLHANDLE, HK_INPUT, asHook(recordingInputHook), NULLHANDLE));
  ASSERT_TRUE(WinReleaseHook(hab_, NULLHANDLE, HK_PREACCEL,
                             asHook(reinterpret_cast<PFNINPUTHOOK>(recordingPreAccelHook)), NULLHANDLE));
  xcb_disconnect(other);
}
