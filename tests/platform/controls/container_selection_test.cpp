// The container's selection rules: clicks with and without Ctrl and Shift, the cursor
// keys, Space, the single- and multiple-selection styles, and the emphasis changes reported.
#include <map>
#include <vector>

#include "container_fixture.h"

using namespace pmx::controls;
using controls_test::ContainerFixture;

namespace {

enum class Act { Click, ClickNothing, Key, Space };
struct Step {
  Act act;
  int index;  // record clicked
  CursorMove move;
  ULONG kc;
  std::vector<int> selected;
  int cursor;
};

class Selection : public ContainerFixture {
 protected:
  explicit Selection(ULONG style = CCS_EXTENDSEL) : ContainerFixture(style) {}
  void SetUp() override {
    geometry.setSize(300, 400);
    detailsView(-1);
    addRows(6);
  }
  void run(const std::vector<Step>& steps) {
    int n = 0;
    for (const Step& s : steps) {
      ++n;
      switch (s.act) {
        case Act::Click: selection.click(rec(s.index), s.kc); break;
        case Act::ClickNothing: selection.click(nullptr, s.kc); break;
        case Act::Key: geometry.moveCursor(s.move, s.kc); break;
        case Act::Space: selection.selectCursored(s.kc); break;
      }
      EXPECT_EQ(selected(), s.selected) << "step " << n;
      EXPECT_EQ(indexOf(selection.cursored()), s.cursor) << "step " << n;
    }
  }
};

TEST_F(Selection, ExtendedSelectionByMouseAndKeys) {
  const auto D = CursorMove::Down;
  run({
      {Act::Click, 1, D, 0, {1}, 1},
      {Act::Click, 3, D, KC_CTRL, {1, 3}, 3},
      {Act::Click, 5, D, KC_SHIFT, {3, 4, 5}, 5},                     // from the anchor (3)
      {Act::Click, 4, D, KC_CTRL, {3, 5}, 4},                         // toggles, anchor now 4
      {Act::Click, 0, D, KC_CTRL | KC_SHIFT, {0, 1, 2, 3, 4, 5}, 0},  // adds the range
      {Act::ClickNothing, 0, D, 0, {0, 1, 2, 3, 4, 5}, 0},            // white space changes nothing
      {Act::Key, 0, D, 0, {1}, 1},
      {Act::Key, 0, D, KC_CTRL, {1}, 2},         // the cursor alone
      {Act::Key, 0, D, KC_SHIFT, {1, 2, 3}, 3},  // extends from the anchor
      {Act::Space, 0, D, 0, {3}, 3},
      {Act::Space, 0, D, KC_CTRL, {}, 3},
      {Act::Key, 0, CursorMove::End, 0, {5}, 5},
      {Act::Key, 0, CursorMove::Down, 0, {5}, 5},  // stays at the end
      {Act::Key, 0, CursorMove::Home, 0, {0}, 0},
      {Act::Key, 0, CursorMove::Up, 0, {0}, 0},
  });
}

TEST_F(Selection, FilteredRecordsAreNotClickedOrWalkedByKeys) {
  rows[2]->core.flRecordAttr |= CRA_FILTERED;
  data.invalidateRecords(nullptr, 0, CMA_REPOSITION);
  run({
      {Act::Click, 2, CursorMove::Down, 0, {}, -1},
      {Act::Click, 1, CursorMove::Down, 0, {1}, 1},
      {Act::Key, 0, CursorMove::Down, 0, {3}, 3},
      {Act::Click, 4, CursorMove::Down, KC_SHIFT, {3, 4}, 4},
  });
}

TEST_F(Selection, ClickReportsEveryChangedRecord) {
  selection.click(rec(1), 0);
  EmphasisChanges changes = selection.click(rec(2), 0);
  std::map<int, ULONG> byRecord;
  for (const EmphasisChange& c : changes) byRecord[indexOf(c.record)] |= c.mask;
  EXPECT_EQ(byRecord, (std::map<int, ULONG>{{1, CRA_SELECTED | CRA_CURSORED}, {2, CRA_SELECTED | CRA_CURSORED}}));
  EXPECT_TRUE(selection.click(rec(2), 0).empty()) << "clicking the same record again changes nothing";
}

TEST_F(Selection, EmphasisMessagesKeepOneCursor) {
  EmphasisChanges changes;
  ASSERT_TRUE(selection.setEmphasis(rec(0), true, CRA_SELECTED | CRA_CURSORED, &changes));
  ASSERT_TRUE(selection.setEmphasis(rec(3), true, CRA_SELECTED | CRA_CURSORED, &changes));
  EXPECT_EQ(selected(), (std::vector<int>{0, 3})) << "extended selection keeps several";
  EXPECT_EQ(indexOf(selection.cursored()), 3);
  EXPECT_EQ(selection.queryEmphasis(recordCode(CMA_FIRST), CRA_SELECTED), rec(0));
  EXPECT_EQ(selection.queryEmphasis(rec(0), CRA_SELECTED), rec(3));
  EXPECT_EQ(selection.queryEmphasis(rec(3), CRA_SELECTED), nullptr);
  EXPECT_EQ(selection.queryEmphasis(rec(0), CRA_SELECTED | CRA_CURSORED), rec(3));
  controls_test::Row stray{};
  EXPECT_FALSE(selection.setEmphasis(&stray.core, true, CRA_SELECTED, &changes));
  EXPECT_FALSE(selection.setEmphasis(nullptr, true, CRA_SELECTED, &changes));
  EXPECT_TRUE(selection.setEmphasis(nullptr, true, CRA_SOURCE, &changes));
}

// A record taken out is no anchor any more, also when it comes back: Shift then selects from
// the record clicked alone.
TEST_F(Selection, ARemovedRecordIsForgottenAsTheAnchor) {
  selection.click(rec(1), 0);
  PRECORDCORE anchor[] = {rec(1)};
  ASSERT_EQ(data.removeRecords(anchor, 1, 0), 5);
  RECORDINSERT ri{sizeof(RECORDINSERT), recordCode(CMA_END), nullptr, FALSE, CMA_TOP, 1};
  ASSERT_EQ(data.insertRecords(rec(1), &ri), 6u);
  selection.click(rec(4), KC_SHIFT);
  EXPECT_EQ(selected(), (std::vector<int>{4}));
}

class SingleSelection : public Selection {
 protected:
  SingleSelection() : Selection(0) {}
};

TEST_F(SingleSelection, OneRecordAtATime) {
  run({
      {Act::Click, 1, CursorMove::Down, 0, {1}, 1},
      {Act::Click, 3, CursorMove::Down, KC_CTRL, {3}, 3},
      {Act::Key, 0, CursorMove::Down, KC_CTRL, {4}, 4},
  });
  selection.setEmphasis(rec(0), true, CRA_SELECTED, nullptr);
  EXPECT_EQ(selected(), (std::vector<int>{0}));
}

class MultipleSelection : public Selection {
 protected:
  MultipleSelection() : Selection(CCS_MULTIPLESEL) {}
};

TEST_F(MultipleSelection, ClicksToggle) {
  run({
      {Act::Click, 1, CursorMove::Down, 0, {1}, 1},
      {Act::Click, 2, CursorMove::Down, 0, {1, 2}, 2},
      {Act::Click, 1, CursorMove::Down, 0, {2}, 1},
      {Act::Key, 0, CursorMove::Down, 0, {2}, 2},  // keys move the cursor only
      {Act::Space, 0, CursorMove::Down, 0, {}, 2},
  });
}

TEST_F(Selection, CursorKeysScrollTheCursorIntoView) {
  addRows(40);
  selection.click(rec(0), 0);
  for (int i = 0; i < 30; ++i) geometry.moveCursor(CursorMove::Down, 0);
  RECTL viewport{};
  geometry.viewportRect(CMA_WINDOW, false, &viewport);
  QUERYRECORDRECT q{sizeof q, rec(30), FALSE, 0};
  RECTL r{};
  ASSERT_TRUE(geometry.recordRect(q, &r));
  EXPECT_GE(r.yBottom, viewport.yBottom);
  EXPECT_LE(r.yTop, viewport.yTop);
  geometry.moveCursor(CursorMove::Home, 0);
  ASSERT_TRUE(geometry.recordRect(QUERYRECORDRECT{sizeof q, rec(0), FALSE, 0}, &r));
  EXPECT_EQ(r.yTop, viewport.yTop);
}

}  // namespace
