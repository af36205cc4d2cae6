// The entry field model: editing keys, the typing limit, and which keys are
// left to the owner.
#include "controls/entry_field_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_metrics.h"

namespace {

using pmx::controls::EntryFieldModel;

struct Key {
  ULONG flags;
  ULONG character;
  USHORT vk;
};
Key ch(ULONG c) { return {KC_CHAR, c, 0}; }
Key vk(USHORT v, ULONG extra = 0) { return {KC_VIRTUALKEY | extra, 0, v}; }

struct Step {
  Key key;
  bool used;
  const char* text;
  size_t caret;
};

TEST(EntryFieldModel, EditingKeysChangeTheTextAtTheCaret) {
  struct Case {
    const char* what;
    const char* start;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"typing appends", "", {{ch('a'), true, "a", 1}, {ch('b'), true, "ab", 2}}},
      {"left then insert", "ac", {{vk(VK_LEFT), true, "ac", 1}, {ch('b'), true, "abc", 2}}},
      {"backspace and delete",
       "abc",
       {{vk(VK_BACKSPACE), true, "ab", 2},
        {vk(VK_HOME), true, "ab", 0},
        {vk(VK_DELETE), true, "b", 0},
        {vk(VK_BACKSPACE), true, "b", 0}}},
      {"shift selects, typing replaces",
       "abcd",
       {{vk(VK_HOME), true, "abcd", 0},
        {vk(VK_RIGHT, KC_SHIFT), true, "abcd", 1},
        {vk(VK_RIGHT, KC_SHIFT), true, "abcd", 2},
        {ch('X'), true, "Xcd", 1}}},
      {"a character of several bytes moves as one",
       "\xC3\xA9",
       {{vk(VK_LEFT), true, "\xC3\xA9", 0}, {vk(VK_RIGHT), true, "\xC3\xA9", 2}, {vk(VK_BACKSPACE), true, "", 0}}},
      {"typed code points are stored as UTF-8", "", {{ch(0x20AC), true, "\xE2\x82\xAC", 3}}},
      {"keys the field leaves to its owner",
       "ab",
       {{vk(VK_TAB), false, "ab", 2},
        {vk(VK_ESC), false, "ab", 2},
        {vk(VK_ENTER), false, "ab", 2},
        {vk(VK_UP), false, "ab", 2},
        {{KC_CHAR | KC_ALT, 'x', 0}, false, "ab", 2},
        {{KC_CHAR | KC_CTRL, 'x', 0}, false, "ab", 2},
        {{KC_CHAR, 0x1B, 0}, false, "ab", 2},
        {{KC_KEYUP | KC_CHAR, 'x', 0}, false, "ab", 2}}},
  };
  for (const Case& c : cases) {
    EntryFieldModel m;
    m.setText(c.start);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      EXPECT_EQ(m.key(s.key.flags, s.key.character, s.key.vk), s.used) << c.what << ", step " << i;
      EXPECT_EQ(m.text(), s.text) << c.what << ", step " << i;
      EXPECT_EQ(m.caret(), s.caret) << c.what << ", step " << i;
    }
  }
}

TEST(EntryFieldModel, AReadOnlyFieldUsesNoKeyAtAll) {
  EntryFieldModel m(ES_READONLY);
  m.setText("[0x1d]");
  for (const Key& k : {ch('a'), vk(VK_BACKSPACE), vk(VK_LEFT), vk(VK_HOME), vk(VK_DELETE), vk(VK_SPACE)}) {
    EXPECT_FALSE(m.key(k.flags, k.character, k.vk)) << k.vk << " " << k.character;
  }
  EXPECT_EQ(m.text(), "[0x1d]");
  EXPECT_FALSE(m.takeChanged());
}

TEST(EntryFieldModel, TypingStopsAtTheLimitButTheProgramMaySetMore) {
  EntryFieldModel m;
  m.setLimit(3);
  for (char c : std::string("abcde")) m.key(KC_CHAR, static_cast<ULONG>(c), 0);
  EXPECT_EQ(m.text(), "abc");
  EXPECT_TRUE(m.takeChanged());
  EXPECT_FALSE(m.takeChanged());
  // Replacing a selection frees room for what replaces it.
  m.select(0, 3);
  EXPECT_TRUE(m.key(KC_CHAR, 'z', 0));
  EXPECT_EQ(m.text(), "z");
  m.setText("longer than the limit");
  EXPECT_EQ(m.text(), "longer than the limit");
}

TEST(EntryFieldModel, TheViewScrollsToKeepTheCaretVisible) {
  const pmx::controls::TextMeasure measure = controls_test::fixedMeasure;  // 7 pels a character
  EntryFieldModel m;
  m.setText("0123456789");  // 70 pels, caret at the end
  EXPECT_EQ(m.scrollToCaret(measure, 35), 70 - 35 + 1);
  m.key(KC_VIRTUALKEY, 0, VK_HOME);
  EXPECT_EQ(m.scrollToCaret(measure, 35), 0);
  m.setText("abc");
  EXPECT_EQ(m.scrollToCaret(measure, 35), 0);  // fits: never scrolled
}

}  // namespace
