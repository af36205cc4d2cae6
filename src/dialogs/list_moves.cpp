// List box operations of the two-list dialogs.
#include "dialogs/list_moves.h"

#include <cstdio>

SHORT listItemCount(HWND list) { return SHORT1FROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, MPVOID, MPVOID)); }

SHORT firstSelectedItem(HWND list) {
  return (SHORT)SHORT1FROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), MPVOID));
}

void readListItem(HWND list, SHORT index, PSZ buffer, SHORT cchMax) {
  buffer[0] = '\0';
  WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(index, cchMax), MPFROMP(buffer));
  buffer[cchMax - 1] = '\0';
}

void exchangeItemTexts(HWND list, SHORT first, SHORT second, SHORT cchMax) {
  CHAR firstText[LIST_ITEM_TEXT_MAX + 1], secondText[LIST_ITEM_TEXT_MAX + 1];
  if (cchMax > LIST_ITEM_TEXT_MAX + 1) cchMax = LIST_ITEM_TEXT_MAX + 1;
  readListItem(list, first, firstText, cchMax);
  readListItem(list, second, secondText, cchMax);
  WinSendMsg(list, LM_SETITEMTEXT, MPFROMSHORT(first), MPFROMP(secondText));
  WinSendMsg(list, LM_SETITEMTEXT, MPFROMSHORT(second), MPFROMP(firstText));
}

void moveSelectedItems(HWND source, HWND target) {
  CHAR text[LIST_ITEM_TEXT_MAX + 1];
  // Each turn takes one item out of the source, so the loop ends even if a deletion failed.
  for (SHORT left = listItemCount(source); left > 0; left--) {
    SHORT index = firstSelectedItem(source);
    if (index == LIT_NONE) break;
    readListItem(source, index, text, sizeof(text));
    WinSendMsg(source, LM_DELETEITEM, MPFROMSHORT(index), MPVOID);
    WinSendMsg(target, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(text));
    printf("\nselected index<%d> i<%d>\n", (int)index, -1);
  }
  fflush(stdout);
}

void moveAllItems(HWND source, HWND target) {
  CHAR text[LIST_ITEM_TEXT_MAX + 1];
  SHORT count = listItemCount(source);
  for (SHORT index = 0; index < count; index++) {
    readListItem(source, index, text, sizeof(text));
    WinSendMsg(target, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(text));
  }
  WinSendMsg(source, LM_DELETEALL, MPVOID, MPVOID);
}

// Exchanges an item with its neighbour and moves the selection with the text.
static void moveItemTo(HWND list, SHORT index, SHORT neighbour) {
  exchangeItemTexts(list, index, neighbour, LIST_ITEM_TEXT_MAX + 1);
  WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(index), MPFROMSHORT(FALSE));
  WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(neighbour), MPFROMSHORT(TRUE));
}

void moveItemUp(HWND list, SHORT index) {
  if (index == LIT_NONE || index <= 0) return;
  moveItemTo(list, index, index - 1);
}

void moveItemDown(HWND list, SHORT index) {
  if (index == LIT_NONE || index < 0 || index >= listItemCount(list) - 1) return;
  moveItemTo(list, index, index + 1);
}
