// The list box's state and rules, apart from any window: its items (text, selection, handle),
// insertion at an index, at the end or in sorted place, the selection in single and multiple
// mode, the keyboard's cursor, the first visible item, and what keys and clicks do to them.
//
// Indexes are LONGs because the messages carry the LIT_* codes (negative) in the same place.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "controls/control_text.h"
#include "pm/controls.h"

namespace pmx::controls {

struct ListItem {
  std::string text;
  bool selected = false;
  ULONG handle = 0;
};

enum class SelectionMode { Single, Multiple };

// What a key or a click did, so that the window knows what to repaint and tell the owner.
struct ListChange {
  bool used = false;              // the key was the list box's own
  bool selectionChanged = false;  // LN_SELECT is due
  bool viewChanged = false;       // the cursor or the first visible item moved
};

class ListBoxModel {
 public:
  explicit ListBoxModel(SelectionMode mode = SelectionMode::Single) : mode_(mode) {}

  SelectionMode mode() const { return mode_; }
  LONG count() const { return static_cast<LONG>(items_.size()); }
  const ListItem& at(LONG index) const { return items_.at(static_cast<size_t>(index)); }
  bool valid(LONG index) const { return index >= 0 && index < count(); }

  // ---- Items (LM_INSERTITEM, LM_INSERTMULTITEMS, LM_DELETEITEM, LM_DELETEALL). New items are
  // never selected.
  // Inserts at `where`: an index from 0 to count(), LIT_END, LIT_SORTASCENDING or
  // LIT_SORTDESCENDING (after items that compare equal). Returns the new item's index, or
  // LIT_ERROR for any other `where`.
  LONG insert(LONG where, std::string_view text);
  // Inserts `n` texts as LM_INSERTMULTITEMS does: in order from `where` (each sorted on its own
  // with a LIT_SORT* code). A null text stands for an empty item. Returns the number inserted,
  // 0 when `where` is not valid.
  LONG insertMany(LONG where, const PCSZ* texts, ULONG n);
  // Returns the number of items left, or LIT_ERROR for an index that does not exist.
  LONG remove(LONG index);
  void clear();

  // ---- Selection (LM_SELECTITEM, LM_QUERYSELECTION).
  // Selects or deselects an item; LIT_NONE deselects every item. In single mode, selecting an
  // item deselects the one selected before and moves the cursor to it. False for an index that
  // does not exist.
  bool select(LONG index, bool on);
  // The first selected item after `after` (LIT_FIRST: from the first item), or LIT_NONE.
  LONG nextSelected(LONG after) const;

  // ---- Texts and handles.
  bool setText(LONG index, std::string_view text);
  // LM_QUERYITEMTEXT: copies at most cchMax - 1 bytes of the text and a zero, never cutting a
  // character in two; returns the bytes copied (0 for an index that does not exist).
  LONG copyText(LONG index, LONG cchMax, char* buffer) const;
  LONG textLength(LONG index) const;  // LIT_ERROR for an index that does not exist
  bool setHandle(LONG index, ULONG handle);
  ULONG handle(LONG index) const;
  // LM_SEARCHSTRING: the first item after `start` (LIT_FIRST: from the first item), wrapping
  // around, whose text equals `text` (or starts with it: LSS_PREFIX; contains it:
  // LSS_SUBSTRING), ignoring case unless LSS_CASESENSITIVE. LIT_NONE when none matches,
  // LIT_ERROR for a start that does not exist.
  LONG search(ULONG flags, LONG start, std::string_view text) const;

  // ---- View: the cursor and the first visible item. `rows` is how many items the window shows.
  LONG cursor() const { return cursor_; }
  LONG top() const { return top_; }
  // Keeps the first visible item where the list can show it: no empty rows below the last item
  // while items are hidden above.
  void fit(LONG rows);
  // LM_SETTOPINDEX: false for an index that does not exist.
  bool setTop(LONG index, LONG rows);
  bool scroll(LONG delta, LONG rows);
  // Up, Down, Home, End, PageUp, PageDown move the cursor (and, in single mode, the selection);
  // Space toggles the cursor's item in multiple mode and selects it in single mode. Other keys
  // are not used.
  ListChange key(USHORT vk, LONG rows);
  // A click on an item: the cursor goes there; in multiple mode the item's selection toggles, in
  // single mode it becomes the selection.
  ListChange click(LONG index, LONG rows);

 private:
  ListChange moveCursor(LONG index, LONG rows);
  void showCursor(LONG rows);
  LONG sortedPlace(std::string_view text, bool descending) const;

  SelectionMode mode_;
  std::vector<ListItem> items_;
  LONG cursor_ = -1;  // -1 only while the list is empty
  LONG top_ = 0;
};

}  // namespace pmx::controls
