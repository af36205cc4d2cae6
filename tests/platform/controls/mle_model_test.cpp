// The multi-line entry field model: import from the caller's buffer, line breaking with and
// without word wrap, scrolling a read-only text and typing into an editable one.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "controls/mle_model.h"
#include "test_metrics.h"

using namespace pmx::controls;

namespace {

const TextMeasure kMeasure = controls_test::fixedMeasure;  // 7 pels a character

std::vector<std::string> shown(MleModel& m, LONG width) {
  std::vector<std::string> out;
  for (const TextRange& line : m.lines(width, kMeasure)) out.push_back(m.text().substr(line.start, line.length));
  return out;
}

TEST(MleModel, ImportsFromTheBufferAtTheInsertionPointAndAdvancesIt) {
  struct Case {
    const char* what;
    const char* buffer;
    ULONG size;
    const char* before;
    IPT ipt;
    LONG length;
    LONG taken;
    IPT iptAfter;
    std::string after;
  };
  const Case cases[] = {
      {"whole text", "Statistics\n   one", 99, "", 0, 17, 17, 17, "Statistics\n   one"},
      {"at the end", "tail", 99, "head ", 5, 4, 4, 9, "head tail"},
      {"in the middle", "XY", 99, "ab", 1, 2, 2, 3, "aXYb"},
      {"length beyond the buffer", "abcdef", 3, "", 0, 6, 3, 3, "abc"},
      {"stops at a zero byte", "ab\0cd", 5, "", 0, 5, 2, 2, "ab"},
      {"insertion point past the end", "z", 99, "ab", 40, 1, 1, 3, "abz"},
      {"nothing to take", "x", 99, "ab", 0, 0, 0, 0, "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MleModel m(MLS_READONLY);
    std::string before = c.before;
    m.setImportBuffer(before.data(), static_cast<ULONG>(before.size() + 1));
    IPT start = 0;
    m.import(&start, static_cast<LONG>(before.size()));
    m.setImportBuffer(c.buffer, c.size);
    IPT ipt = c.ipt;
    EXPECT_EQ(m.import(&ipt, c.length), c.taken);
    EXPECT_EQ(ipt, c.iptAfter);
    EXPECT_EQ(m.text(), c.after);
    EXPECT_EQ(m.textLength(), static_cast<LONG>(c.after.size()));
  }
}

TEST(MleModel, ImportWithoutABufferOrPointTakesNothing) {
  MleModel m;
  IPT ipt = 0;
  EXPECT_EQ(m.import(&ipt, 5), 0);
  char buffer[] = "abc";
  m.setImportBuffer(buffer, 3);
  EXPECT_EQ(m.import(nullptr, 3), 0);
  m.setImportBuffer(nullptr, 3);
  EXPECT_EQ(m.import(&ipt, 3), 0);
  EXPECT_EQ(m.text(), "");
}

// Export copies from the point on, bounded by the count asked for and by the buffer, and
// advances the point and lowers the count by what it copied.
TEST(MleModel, ExportsFromThePointBoundedByCountAndBuffer) {
  MleModel m;
  char source[] = "one\ntwo";
  m.setImportBuffer(source, sizeof(source));
  IPT at = 0;
  ASSERT_EQ(m.import(&at, 7), 7);
  struct Case {
    IPT from;
    ULONG count, size;
    const char* copied;
    IPT fromAfter;
    ULONG countAfter;
  } cases[] = {
      {0, 100, 100, "one\ntwo", 7, 93},  // all of it
      {4, 100, 100, "two", 7, 97},       // from the point on
      {0, 2, 100, "on", 2, 0},           // no more than asked for
      {2, 100, 3, "e\nt", 5, 97},        // no more than the buffer holds
      {7, 100, 100, "", 7, 100},         // from the end: nothing
      {-1, 100, 100, "", -1, 100},       // no point
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.copied);
    char out[100] = {};
    IPT from = c.from;
    ULONG count = c.count;
    EXPECT_EQ(m.exportTo(&from, &count, out, c.size), LONG(std::strlen(c.copied)));
    EXPECT_STREQ(out, c.copied);
    EXPECT_EQ(from, c.fromAfter);
    EXPECT_EQ(count, c.countAfter);
  }
  IPT from = 0;
  ULONG count = 5;
  EXPECT_EQ(m.exportTo(&from, &count, nullptr, 5), 0) << "no buffer";
  EXPECT_EQ(m.exportTo(nullptr, &count, source, 5), 0) << "no point";
  EXPECT_EQ(m.exportTo(&from, nullptr, source, 5), 0) << "no count";
}

TEST(MleModel, BreaksLinesAtNewlinesAndWrapsAtBlanks) {
  struct Case {
    const char* text;
    LONG width;  // 0: no word wrap
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", 0, {""}},
      {"one\ntwo\n", 0, {"one", "two", ""}},
      {"dos\r\nline", 0, {"dos", "line"}},
      {"a long line of words", 0, {"a long line of words"}},
      // 10 characters a line at 7 pels each.
      {"a long line of words", 70, {"a long", "line of", "words"}},
      {"abcdefghijklmnopq rs", 70, {"abcdefghij", "klmnopq rs"}},
      {"Statistics on sessions.\n   invisible: 3", 161, {"Statistics on sessions.", "   invisible: 3"}},
      {"word  two", 35, {"word ", "two"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    MleModel m(c.width ? MLS_WORDWRAP : 0);
    std::string text = c.text;
    m.setImportBuffer(text.data(), static_cast<ULONG>(text.size()));
    IPT ipt = 0;
    m.import(&ipt, static_cast<LONG>(text.size()));
    EXPECT_EQ(shown(m, c.width), c.lines);
    EXPECT_EQ(m.lineCount(), static_cast<LONG>(c.lines.size()));
  }
}

TEST(MleModel, ReadOnlyArrowsScrollAndOtherKeysGoBack) {
  MleModel m(MLS_READONLY | MLS_IGNORETAB);
  std::string text = "1\n2\n3\n4\n5\n6\n7";
  m.setImportBuffer(text.data(), static_cast<ULONG>(text.size()));
  IPT ipt = 0;
  m.import(&ipt, static_cast<LONG>(text.size()));
  struct Step {
    USHORT flags, character, vk;
    bool used;
    LONG top;
  };
  const Step steps[] = {
      {KC_VIRTUALKEY, 0, VK_DOWN, true, 1},
      {KC_VIRTUALKEY, 0, VK_PAGEDOWN, true, 3},
      {KC_VIRTUALKEY, 0, VK_DOWN, true, 4},
      {KC_VIRTUALKEY, 0, VK_DOWN, true, 4},
      {KC_VIRTUALKEY, 0, VK_HOME, true, 0},
      {KC_VIRTUALKEY, 0, VK_END, true, 4},
      {KC_VIRTUALKEY, 0, VK_UP, true, 3},
      {KC_VIRTUALKEY | KC_CHAR, 9, VK_TAB, false, 3},
      {KC_CHAR, 'a', 0, false, 3},
      {KC_VIRTUALKEY, 0, VK_ESC, false, 3},
      {KC_VIRTUALKEY, 0, VK_ENTER, false, 3},
      {KC_VIRTUALKEY | KC_KEYUP, 0, VK_DOWN, false, 3},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    const Step& s = steps[i];
    EXPECT_EQ(m.key(s.flags, s.character, s.vk, 3, kMeasure, 100).used, s.used);
    EXPECT_EQ(m.top(), s.top);
  }
  EXPECT_EQ(m.text(), text) << "a read-only field keeps its text";
}

TEST(MleModel, EditableFieldTakesTypingAndMovesTheCaret) {
  MleModel m(0);
  struct Step {
    USHORT flags, character, vk;
    std::string text;
    size_t caret;
    bool changed;
  };
  const Step steps[] = {
      {KC_CHAR, 'a', 0, "a", 1, true},
      {KC_CHAR | KC_VIRTUALKEY, ' ', VK_SPACE, "a ", 2, true},
      {KC_CHAR, 0xE9, 0, "a \xC3\xA9", 4, true},
      {KC_VIRTUALKEY, 0, VK_NEWLINE, "a \xC3\xA9\n", 5, true},
      {KC_CHAR, 'b', 0, "a \xC3\xA9\nb", 6, true},
      {KC_VIRTUALKEY, 0, VK_UP, "a \xC3\xA9\nb", 1, false},
      {KC_VIRTUALKEY, 0, VK_END, "a \xC3\xA9\nb", 4, false},
      {KC_VIRTUALKEY, 0, VK_LEFT, "a \xC3\xA9\nb", 2, false},
      {KC_VIRTUALKEY, 0, VK_DELETE, "a \nb", 2, true},
      {KC_VIRTUALKEY, 0, VK_BACKSPACE, "a\nb", 1, true},
      {KC_VIRTUALKEY | KC_CTRL, 0, VK_END, "a\nb", 3, false},
      {KC_VIRTUALKEY | KC_CHAR, 9, VK_TAB, "a\nb\t", 4, true},
      {KC_VIRTUALKEY | KC_CTRL, 0, VK_HOME, "a\nb\t", 0, false},
      {KC_VIRTUALKEY, 0, VK_BACKSPACE, "a\nb\t", 0, false},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    const Step& s = steps[i];
    const MleChange change = m.key(s.flags, s.character, s.vk, 5, kMeasure, 200);
    EXPECT_TRUE(change.used);
    EXPECT_EQ(change.textChanged, s.changed);
    EXPECT_EQ(m.text(), s.text);
    EXPECT_EQ(m.caret(), s.caret);
  }
  MleModel ignoring(MLS_IGNORETAB);
  EXPECT_FALSE(ignoring.key(KC_VIRTUALKEY | KC_CHAR, 9, VK_TAB, 5, kMeasure, 200).used);
  ignoring.setReadOnly(true);
  EXPECT_FALSE(ignoring.key(KC_CHAR, 'x', 0, 5, kMeasure, 200).used);
  EXPECT_EQ(ignoring.text(), "");
}

TEST(MleModel, TheCaretKeepsItsLineInView) {
  MleModel m(0);
  for (int i = 0; i < 6; ++i) {
    m.key(KC_CHAR, static_cast<USHORT>('0' + i), 0, 3, kMeasure, 200);
    m.key(KC_VIRTUALKEY, 0, VK_NEWLINE, 3, kMeasure, 200);
  }
  EXPECT_EQ(m.caretLine(), 6);
  EXPECT_EQ(m.top(), 4);
  m.key(KC_VIRTUALKEY | KC_CTRL, 0, VK_HOME, 3, kMeasure, 200);
  EXPECT_EQ(m.top(), 0);
  m.key(KC_VIRTUALKEY, 0, VK_PAGEDOWN, 3, kMeasure, 200);
  EXPECT_EQ(m.caretLine(), 2);
  EXPECT_EQ(m.top(), 0);
}

}  // namespace
