// Calling Porlen up on a headless sway. sway has no minimised windows: in a tabbed workspace a
// window behind another is one whose tab is not shown, and "called up" means Porlen's frame is the
// shown tab with the keyboard, as sway's tree says ("visible" and "focused"). sway brings a
// window forward only by giving it the keyboard, so the call-up does so there whether the extra
// that asks for the keyboard (activateOnCallUp in porlen.conf) is on or off.
#include <string>

#include "porlen_on_sway.h"

namespace {

constexpr size_t kHotCornerAt = 40 + 20;  // the options record's hot corner, then its pause

// porlen.conf's text: the extra on, off, and left to its default (off).
struct Extra {
  const char* name;
  const char* conf;
};

class CallUpOnSway : public wltest::PorlenOnSwayFixture, public testing::WithParamInterface<Extra> {
 protected:
  // Porlen's frame, then another window opened over it (a new tab takes the keyboard).
  void startBehindAnotherWindow() {
    ASSERT_TRUE(writeFileIn("porlen.conf", GetParam().conf));
    startPorlen();
    ASSERT_TRUE(frameTitleBecomes("Porlen.1 active(0 invisible).")) << porlenStderr();
    ASSERT_EQ(other_.start(sway_, {"other"}), "");
    View view;
    ASSERT_TRUE(pollUntil([&] { return viewNamed("other", &view) && view.focused; }));
    ASSERT_TRUE(viewOfApp("porlen", &view));
    ASSERT_FALSE(view.visible) << "Porlen's frame is not behind the other window";
  }

  bool calledUp() {
    View frame;
    return pollUntil([&] { return viewOfApp("porlen", &frame) && frame.focused && frame.visible; });
  }

  wltest::WlClient other_;
};

// The compositor's binding runs `porlen --show`, which asks the running Porlen to come forward.
TEST_P(CallUpOnSway, TheCompositorsBindingForShowBringsTheFrameForward) {
  ASSERT_NO_FATAL_FAILURE(startSession("workspace_layout tabbed\n"));
  const std::string binding = "bindsym Mod4+p exec '" + sway_.runnable(PORLEN_PATH) + "' --show";
  ASSERT_FALSE(sway_.swaymsg("command", binding).empty());
  ASSERT_NO_FATAL_FAILURE(startBehindAnotherWindow());
  ASSERT_TRUE(type("super+p"));
  EXPECT_TRUE(calledUp()) << sway_.swaymsg("get_tree") << "Porlen said:\n" << porlenStderr();
}

// The chosen corner (top left, no pause, as kept in prln.ini): the pointer moved into it, time
// after time, with the frame sent behind the other window in between (each visit of the corner
// calls Porlen up once, and leaving it makes the next visit count).
TEST_P(CallUpOnSway, ThePointerInTheChosenCornerBringsTheFrameForwardEachTime) {
  ASSERT_NO_FATAL_FAILURE(startSession("workspace_layout tabbed\n"));
  // A first run writes the settings file; the corner is then chosen in it.
  startPorlen();
  ASSERT_TRUE(frameTitleBecomes("Porlen.1 active(0 invisible).")) << porlenStderr();
  ASSERT_NO_FATAL_FAILURE(closePorlen());
  std::string file = wltest::fileBytes(fileIn("prln.ini"));
  ASSERT_EQ(file.size(), 100u);
  // The corner (2 bytes) and the pause after it (2 bytes, seconds).
  file.replace(kHotCornerAt, 4, std::string("\1\0\0\0", 4));
  ASSERT_TRUE(writeFileIn("prln.ini", file));

  ASSERT_NO_FATAL_FAILURE(startBehindAnotherWindow());
  for (int visit = 1; visit <= 10; ++visit) {
    SCOPED_TRACE("visit " + std::to_string(visit));
    if (visit > 1) {
      ASSERT_FALSE(sway_.swaymsg("command", "[title=\"^other$\"] focus").empty());
      View view;
      ASSERT_TRUE(pollUntil([&] { return viewOfApp("porlen", &view) && !view.visible; }))
          << "Porlen's frame did not go behind the other window";
    }
    ASSERT_TRUE(move(512, 384));
    ASSERT_TRUE(move(0, 0));
    ASSERT_TRUE(calledUp()) << sway_.swaymsg("get_tree") << "Porlen said:\n" << porlenStderr();
  }
}

INSTANTIATE_TEST_SUITE_P(ActivateOnCallUp, CallUpOnSway,
                         testing::Values(Extra{"On", "activateOnCallUp = on\n"},
                                         Extra{"Off", "activateOnCallUp = off\n"}, Extra{"Default", ""}),
                         [](const testing::TestParamInfo<Extra>& info) { return std::string(info.param.name); });

}  // namespace
