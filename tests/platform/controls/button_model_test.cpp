// The button model: what presses, moves and releases make of the pressed look
// and of clicks, and what a click does to each kind's check.
#include "controls/button_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pmx::controls::ButtonModel;

enum class Act { MouseDown, MouseOut, MouseIn, MouseUp, SpaceDown, SpaceUp, Cancel };

struct Step {
  Act act;
  bool pressedAfter;
  bool clicked;  // what MouseUp / SpaceUp returned
};

TEST(ButtonModel, APressBecomesAClickOnlyWhenReleasedOverTheButton) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"click", {{Act::MouseDown, true, false}, {Act::MouseUp, false, true}}},
      {"dragged off and released outside",
       {{Act::MouseDown, true, false}, {Act::MouseOut, false, false}, {Act::MouseUp, false, false}}},
      {"dragged off and back",
       {{Act::MouseDown, true, false},
        {Act::MouseOut, false, false},
        {Act::MouseIn, true, false},
        {Act::MouseUp, false, true}}},
      {"a release without a press", {{Act::MouseUp, false, false}}},
      {"moves without a press", {{Act::MouseIn, false, false}, {Act::MouseOut, false, false}}},
      {"space bar", {{Act::SpaceDown, true, false}, {Act::SpaceUp, false, true}}},
      {"space let go without being pressed", {{Act::SpaceUp, false, false}}},
      {"the mouse does not end a space press",
       {{Act::SpaceDown, true, false},
        {Act::MouseDown, true, false},
        {Act::MouseUp, true, false},
        {Act::SpaceUp, false, true}}},
      {"focus lost while held",
       {{Act::MouseDown, true, false}, {Act::Cancel, false, false}, {Act::MouseUp, false, false}}},
  };
  for (const Case& c : cases) {
    ButtonModel b(BS_PUSHBUTTON);
    bool over = true;  // where the pointer is
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      bool clicked = false;
      switch (s.act) {
        case Act::MouseDown:
          b.mouseDown();
          over = true;
          break;
        case Act::MouseOut: b.mouseOver(over = false); break;
        case Act::MouseIn: b.mouseOver(over = true); break;
        case Act::MouseUp: clicked = b.mouseUp(over); break;
        case Act::SpaceDown: b.spaceDown(); break;
        case Act::SpaceUp: clicked = b.spaceUp(); break;
        case Act::Cancel: b.cancelPress(); break;
      }
      EXPECT_EQ(b.pressedLook(), s.pressedAfter) << c.what << ", step " << i;
      EXPECT_EQ(clicked, s.clicked) << c.what << ", step " << i;
    }
  }
}

TEST(ButtonModel, AClickChangesTheCheckOfAutomaticButtonsOnly) {
  struct Case {
    ULONG style;
    std::vector<USHORT> checksAfterClicks;
  };
  const Case cases[] = {
      {BS_AUTOCHECKBOX, {1, 0, 1}}, {BS_CHECKBOX, {0, 0}},         {BS_AUTORADIOBUTTON, {1, 1}},
      {BS_RADIOBUTTON, {0, 0}},     {BS_AUTO3STATE, {1, 2, 0, 1}}, {BS_PUSHBUTTON | BS_DEFAULT, {0, 0}},
  };
  for (const Case& c : cases) {
    ButtonModel b(c.style);
    for (size_t i = 0; i < c.checksAfterClicks.size(); ++i) {
      b.applyClick();
      EXPECT_EQ(b.check(), c.checksAfterClicks[i]) << "style " << c.style << ", click " << i;
    }
  }
}

TEST(ButtonModel, SetCheckKeepsToTheKindAndReturnsThePreviousState) {
  ButtonModel check(BS_AUTOCHECKBOX), three(BS_3STATE), push(BS_PUSHBUTTON);
  EXPECT_EQ(check.setCheck(2), 0);  // a two-state box takes any "on" as 1
  EXPECT_EQ(check.check(), 1);
  EXPECT_EQ(check.setCheck(0), 1);
  EXPECT_EQ(three.setCheck(2), 0);
  EXPECT_EQ(three.check(), 2);
  EXPECT_EQ(push.setCheck(1), 0);
  EXPECT_EQ(push.check(), 0);  // a push button has no check
}

TEST(ButtonModel, TheHighlightIsKeptApartFromTheCheck) {
  ButtonModel radio(BS_AUTORADIOBUTTON);
  EXPECT_FALSE(radio.setHilite(true));
  EXPECT_TRUE(radio.pressedLook());
  EXPECT_EQ(radio.check(), 0);
  radio.applyClick();
  EXPECT_EQ(radio.check(), 1);
  EXPECT_TRUE(radio.setHilite(false));
  EXPECT_FALSE(radio.pressedLook());
  EXPECT_EQ(radio.check(), 1);
}

}  // namespace
