// Keys that controls pass on to the frame's client, and the close button.
#include "interaction_fixture.h"

namespace pmtest {
namespace {

using W = Via;

// A control passes a key it does not want to its owner, the frame; the frame hands it to its
// client. The client sees it once.
TEST_F(Interaction, KeysAControlPassesOnReachTheClientOnce) {
  WinSetFocus(HWND_DESKTOP, child);
  log().clear();
  headless::pressKey(VK_ENTER, 0, 28);
  pump(hab);
  EXPECT_TRUE(sequenceIs({{"child", WM_CHAR, W::Posted},
                          {"frame", WM_CHAR, W::Sent},
                          {"client", WM_CHAR, W::Sent},
                          {"child", WM_CHAR, W::Posted},
                          {"frame", WM_CHAR, W::Sent},
                          {"client", WM_CHAR, W::Sent}},
                         {WM_CHAR}));
  auto down = log().recordsOf(WM_CHAR)[0];
  EXPECT_EQ(SHORT1FROMMP(down.mp1), KC_VIRTUALKEY | KC_SCANCODE);
  EXPECT_EQ(CHAR4FROMMP(down.mp1), 28);
  EXPECT_EQ(CHAR3FROMMP(down.mp1), 1);
  EXPECT_EQ(SHORT2FROMMP(down.mp2), VK_ENTER);
  EXPECT_TRUE(SHORT1FROMMP(log().recordsOf(WM_CHAR)[3].mp1) & KC_KEYUP);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), child);
}

TEST_F(Interaction, KeysOfTheClientItselfAreNotHandedBackToIt) {
  WinSetFocus(HWND_DESKTOP, client);
  log().clear();
  headless::pressKey(0, 'a');
  pump(hab);
  EXPECT_TRUE(sequenceIs({{"client", WM_CHAR, W::Posted},
                          {"frame", WM_CHAR, W::Sent},
                          {"client", WM_CHAR, W::Posted},
                          {"frame", WM_CHAR, W::Sent}},
                         {WM_CHAR}));
}

TEST_F(Interaction, TheCloseButtonPostsCloseToTheFrame) {
  headless::requestClose(frame);
  pump(hab);
  EXPECT_TRUE(sequenceIs({{"frame", WM_CLOSE, W::Posted}, {"client", WM_CLOSE, W::Sent}}, {WM_CLOSE}));
}

}  // namespace
}  // namespace pmtest
