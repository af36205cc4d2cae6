// Moving items within and between the list boxes of the two-list dialogs (title bar setup and
// column setup).
#pragma once

#include "pm/pm.h"

// Item texts are read with room for this many characters.
#define LIST_ITEM_TEXT_MAX 19

// Moves the selected items of `source`, in list order, to the end of `target`, unselected; one
// trace line per item on standard output.
void moveSelectedItems(HWND source, HWND target);
// Appends every item of `source` to `target`, in list order, and empties `source`.
void moveAllItems(HWND source, HWND target);
// Exchanges the item at `index` with the one above (below) it and moves its selection along.
// Nothing happens for LIT_NONE or for the first (last) item.
void moveItemUp(HWND list, SHORT index);
void moveItemDown(HWND list, SHORT index);

// Small list box helpers shared by the two-list dialogs.
SHORT listItemCount(HWND list);
// The first selected item, or LIT_NONE.
SHORT firstSelectedItem(HWND list);
// Reads an item's text, at most cchMax - 1 characters, always zero-terminated.
void readListItem(HWND list, SHORT index, PSZ buffer, SHORT cchMax);
// Exchanges the texts of two items; which items are selected does not change.
void exchangeItemTexts(HWND list, SHORT first, SHORT second, SHORT cchMax);
