// The list box model: insertion (index, end, sorted), deletion, selection in both modes, texts
// copied into short buffers, the cursor and the first visible item under keys and clicks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/listbox_layout.h"
#include "controls/listbox_model.h"

using namespace pmx::controls;

namespace {

std::vector<std::string> texts(const ListBoxModel& m) {
  std::vector<std::string> out;
  for (LONG i = 0; i < m.count(); ++i) out.push_back(m.at(i).text);
  return out;
}

std::vector<LONG> selected(const ListBoxModel& m) {
  std::vector<LONG> out;
  for (LONG i = m.nextSelected(LIT_FIRST); i != LIT_NONE; i = m.nextSelected(i)) out.push_back(i);
  return out;
}

ListBoxModel filled(SelectionMode mode, int n) {
  ListBoxModel m(mode);
  for (int i = 0; i < n; ++i) m.insert(LIT_END, "item" + std::to_string(i));
  return m;
}

TEST(ListBoxModel, InsertsAtIndexEndAndSortedPlace) {
  struct Step {
    LONG where;
    const char* text;
    LONG expected;
    std::vector<std::string> after;
  };
  const Step steps[] = {
      {LIT_SORTASCENDING, "Time", 0, {"Time"}},
      {LIT_SORTASCENDING, "Date", 0, {"Date", "Time"}},
      {LIT_SORTASCENDING, "date", 1, {"Date", "date", "Time"}},  // case does not split the order
      {LIT_END, "alpha", 3, {"Date", "date", "Time", "alpha"}},
      {0, "first", 0, {"first", "Date", "date", "Time", "alpha"}},
      {5, "last", 5, {"first", "Date", "date", "Time", "alpha", "last"}},
      {7, "beyond", LIT_ERROR, {"first", "Date", "date", "Time", "alpha", "last"}},
      {-7, "bad", LIT_ERROR, {"first", "Date", "date", "Time", "alpha", "last"}},
  };
  ListBoxModel m(SelectionMode::Multiple);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.text);
    EXPECT_EQ(m.insert(s.where, s.text), s.expected);
    EXPECT_EQ(texts(m), s.after);
  }
  EXPECT_TRUE(selected(m).empty()) << "inserted items are never selected";

  ListBoxModel down;
  for (const char* t : {"b", "d", "a", "c", "b"}) down.insert(LIT_SORTDESCENDING, t);
  EXPECT_EQ(texts(down), (std::vector<std::string>{"d", "c", "b", "b", "a"}));
}

TEST(ListBoxModel, InsertsManyInOrderAndRefusesABadPlace) {
  const PCSZ texts3[] = {"pid", nullptr, "title"};
  ListBoxModel m(SelectionMode::Multiple);
  m.insert(LIT_END, "x");
  EXPECT_EQ(m.insertMany(LIT_END, texts3, 3), 3);
  EXPECT_EQ(texts(m), (std::vector<std::string>{"x", "pid", "", "title"}));
  EXPECT_EQ(m.insertMany(1, texts3, 2), 2);
  EXPECT_EQ(texts(m), (std::vector<std::string>{"x", "pid", "", "pid", "", "title"}));
  EXPECT_EQ(m.insertMany(9, texts3, 3), 0);
  EXPECT_EQ(m.insertMany(LIT_END, nullptr, 2), 0);
  EXPECT_EQ(m.count(), 6);
}

TEST(ListBoxModel, SelectionFollowsItsItemThroughInsertsAndDeletes) {
  ListBoxModel m = filled(SelectionMode::Multiple, 5);
  ASSERT_TRUE(m.select(1, true));
  ASSERT_TRUE(m.select(3, true));
  EXPECT_EQ(selected(m), (std::vector<LONG>{1, 3}));
  m.insert(0, "new");
  EXPECT_EQ(selected(m), (std::vector<LONG>{2, 4}));
  EXPECT_EQ(m.remove(2), 5);
  EXPECT_EQ(selected(m), (std::vector<LONG>{3}));
  EXPECT_EQ(m.at(3).text, "item3");
  EXPECT_EQ(m.remove(5), LIT_ERROR);
  EXPECT_EQ(m.remove(-1), LIT_ERROR);
  EXPECT_FALSE(m.select(5, true));
  EXPECT_TRUE(m.select(LIT_NONE, false));
  EXPECT_EQ(m.nextSelected(LIT_FIRST), LIT_NONE);
  m.clear();
  EXPECT_EQ(m.count(), 0);
  EXPECT_EQ(m.cursor(), -1);
}

TEST(ListBoxModel, SingleModeKeepsOneSelection) {
  ListBoxModel m = filled(SelectionMode::Single, 4);
  m.select(1, true);
  m.select(2, true);
  EXPECT_EQ(selected(m), (std::vector<LONG>{2}));
  EXPECT_EQ(m.cursor(), 2);
  m.select(2, false);
  EXPECT_TRUE(selected(m).empty());
}

// The program's "move the selected items over" loop: first selected, read, delete, append.
TEST(ListBoxModel, MovingSelectedItemsKeepsTheirOrderAndArrivesUnselected) {
  ListBoxModel source = filled(SelectionMode::Multiple, 5), target(SelectionMode::Multiple);
  target.insert(LIT_END, "kept");
  target.select(0, true);
  source.select(1, true);
  source.select(4, true);
  for (LONG i = source.nextSelected(LIT_FIRST); i != LIT_NONE; i = source.nextSelected(LIT_FIRST)) {
    char buffer[20];
    source.copyText(i, sizeof buffer, buffer);
    source.remove(i);
    target.insert(LIT_END, buffer);
  }
  EXPECT_EQ(texts(source), (std::vector<std::string>{"item0", "item2", "item3"}));
  EXPECT_EQ(texts(target), (std::vector<std::string>{"kept", "item1", "item4"}));
  EXPECT_EQ(selected(target), (std::vector<LONG>{0}));
}

TEST(ListBoxModel, CopiesAtMostOneLessThanTheBufferAndNeverHalfACharacter) {
  struct Case {
    const char* text;
    LONG cchMax;
    LONG copied;
    std::string buffer;
  };
  const Case cases[] = {
      {"sesid", 8, 5, "sesid"}, {"<split>", 8, 7, "<split>"}, {"Sessions count", 8, 7, "Session"},
      {"abc", 1, 0, ""},        {"h\xC3\xA9t", 3, 1, "h"},    {"h\xC3\xA9t", 4, 3, "h\xC3\xA9"},
      {"", 20, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ListBoxModel m;
    m.insert(LIT_END, c.text);
    char buffer[32];
    std::fill(std::begin(buffer), std::end(buffer), 'Z');
    EXPECT_EQ(m.copyText(0, c.cchMax, buffer), c.copied);
    EXPECT_EQ(std::string(buffer), c.buffer);
    EXPECT_EQ(buffer[c.copied + 1], 'Z') << "nothing written past the zero";
    EXPECT_EQ(m.textLength(0), static_cast<LONG>(std::string(c.text).size()));
  }
  ListBoxModel m;
  char buffer[4] = "xyz";
  EXPECT_EQ(m.copyText(0, 4, buffer), 0);
  EXPECT_EQ(buffer[0], '\0') << "a missing item gives an empty text";
  EXPECT_EQ(m.copyText(0, 0, buffer), 0);
  EXPECT_EQ(m.textLength(0), LIT_ERROR);
}

TEST(ListBoxModel, SearchesFromAfterTheStartAndWraps) {
  ListBoxModel m;
  for (const char* t : {"Time", "Date", "Sessions count", "All Sessions count", "time"}) m.insert(LIT_END, t);
  struct Case {
    ULONG flags;
    LONG start;
    const char* text;
    LONG found;
  };
  const Case cases[] = {
      {0, LIT_FIRST, "time", 0},
      {0, 0, "time", 4},
      {0, 4, "time", 0},
      {LSS_CASESENSITIVE, LIT_FIRST, "time", 4},
      {LSS_PREFIX, LIT_FIRST, "all", 3},
      {LSS_SUBSTRING, 2, "sessions", 3},
      {LSS_SUBSTRING, 3, "sessions", 2},
      {0, LIT_FIRST, "Sessions", LIT_NONE},
      {0, 9, "Date", LIT_ERROR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " from " + std::to_string(c.start));
    EXPECT_EQ(m.search(c.flags, c.start, c.text), c.found);
  }
}

// Keys as a table of steps over ten items of which four rows show.
TEST(ListBoxModel, KeysMoveTheCursorAndSpaceTogglesInMultipleMode) {
  struct Step {
    USHORT vk;
    LONG cursor, top;
    std::vector<LONG> selection;
    bool selectionChanged;
  };
  const Step steps[] = {
      {VK_DOWN, 1, 0, {}, false},     {VK_SPACE, 1, 0, {1}, true}, {VK_DOWN, 2, 0, {1}, false},
      {VK_SPACE, 2, 0, {1, 2}, true}, {VK_SPACE, 2, 0, {1}, true}, {VK_PAGEDOWN, 5, 2, {1}, false},
      {VK_END, 9, 6, {1}, false},     {VK_DOWN, 9, 6, {1}, false}, {VK_PAGEUP, 6, 6, {1}, false},
      {VK_UP, 5, 5, {1}, false},      {VK_HOME, 0, 0, {1}, false}, {VK_UP, 0, 0, {1}, false},
  };
  ListBoxModel m = filled(SelectionMode::Multiple, 10);
  for (size_t i = 0; i < std::size(steps); ++i) {
    const Step& s = steps[i];
    SCOPED_TRACE("step " + std::to_string(i));
    const ListChange change = m.key(s.vk, 4);
    EXPECT_TRUE(change.used);
    EXPECT_EQ(m.cursor(), s.cursor);
    EXPECT_EQ(m.top(), s.top);
    EXPECT_EQ(selected(m), s.selection);
    EXPECT_EQ(change.selectionChanged, s.selectionChanged);
  }
  EXPECT_FALSE(m.key(VK_TAB, 4).used);
  EXPECT_FALSE(m.key(VK_ENTER, 4).used);
  EXPECT_FALSE(m.key(VK_ESC, 4).used);
}

TEST(ListBoxModel, InSingleModeTheSelectionRidesWithTheCursor) {
  ListBoxModel m = filled(SelectionMode::Single, 5);
  EXPECT_TRUE(m.key(VK_DOWN, 3).selectionChanged);
  EXPECT_EQ(selected(m), (std::vector<LONG>{1}));
  EXPECT_TRUE(m.key(VK_END, 3).selectionChanged);
  EXPECT_EQ(selected(m), (std::vector<LONG>{4}));
  EXPECT_FALSE(m.key(VK_SPACE, 3).selectionChanged) << "already selected";
  EXPECT_TRUE(m.click(0, 3).selectionChanged);
  EXPECT_EQ(selected(m), (std::vector<LONG>{0}));
  EXPECT_FALSE(m.click(0, 3).selectionChanged);
}

TEST(ListBoxModel, ClicksToggleInMultipleModeAndMoveTheCursor) {
  ListBoxModel m = filled(SelectionMode::Multiple, 5);
  m.click(3, 5);
  m.click(1, 5);
  EXPECT_EQ(selected(m), (std::vector<LONG>{1, 3}));
  EXPECT_EQ(m.cursor(), 1);
  m.click(3, 5);
  EXPECT_EQ(selected(m), (std::vector<LONG>{1}));
  EXPECT_EQ(m.cursor(), 3);
  EXPECT_FALSE(m.click(7, 5).selectionChanged);
}

TEST(ListBoxModel, CursorAndTopStayOnItemsThroughDeletes) {
  ListBoxModel m = filled(SelectionMode::Multiple, 8);
  m.key(VK_END, 3);
  EXPECT_EQ(m.cursor(), 7);
  EXPECT_EQ(m.top(), 5);
  m.remove(7);
  EXPECT_EQ(m.cursor(), 6) << "the cursor of a deleted last item goes to the new last";
  m.remove(0);
  EXPECT_EQ(m.cursor(), 5);
  EXPECT_EQ(m.top(), 4);
  m.fit(3);
  EXPECT_EQ(m.top(), 3) << "no empty rows while items are hidden above";
  EXPECT_TRUE(m.setTop(1, 3));
  EXPECT_EQ(m.top(), 1);
  EXPECT_TRUE(m.setTop(5, 3));
  EXPECT_EQ(m.top(), 3);
  EXPECT_FALSE(m.setTop(6, 3));
  EXPECT_FALSE(m.scroll(1, 3));
  EXPECT_TRUE(m.scroll(-2, 3));
  EXPECT_EQ(m.top(), 1);
}

TEST(ListBoxLayout, ShowsAScrollBarOnlyWhenItemsDoNotFit) {
  // 14-pel text, 16-pel rows, 2-pel border: a 100-pel box shows six rows.
  const ListBoxLayout fits = layoutListBox(120, 100, 14, 6, 0);
  EXPECT_EQ(fits.rows, 6);
  EXPECT_TRUE(fits.scrollBar.empty());
  EXPECT_EQ(fits.rowsArea.cx, 116);
  const ListBoxLayout scrolls = layoutListBox(120, 100, 14, 7, 1);
  EXPECT_FALSE(scrolls.scrollBar.empty());
  EXPECT_EQ(scrolls.rowsArea.right(), scrolls.scrollBar.bar.x);
  EXPECT_EQ(scrolls.itemAt(10, 2, 1, 7), 1);
  EXPECT_EQ(scrolls.itemAt(10, 2 + 16 * 6 - 1, 1, 7), 6);
  EXPECT_EQ(scrolls.itemAt(10, 1, 1, 7), -1) << "the border is no item";
  EXPECT_EQ(scrolls.itemAt(scrolls.scrollBar.bar.x + 2, 20, 1, 7), -1);
  EXPECT_EQ(fits.itemAt(10, 2 + 16 * 5 + 3, 0, 3), -1) << "below the last item";
}

}  // namespace
