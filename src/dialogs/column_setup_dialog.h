// The column setup dialog (527): which details columns are shown, in which order, and where the
// split bar stands.
#pragma once

#include "pm/pm.h"

// The list item that stands for the split bar: in "Shown" behind the last column of the left
// pane, in "Available" when there is no split bar.
#define SPLIT_MARKER "<split>"
// Column item texts are read with room for this many characters (every title and the marker).
#define COLUMN_ITEM_TEXT_MAX 7

// Caption and text of the box shown when a column finds no place in the new order.
#define COLUMN_ORDER_ERROR_CAPTION "critical error"
#define COLUMN_ORDER_ERROR_TEXT "move beyond table requested..."

MRESULT EXPENTRY columnSetupDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Fills "Available" and "Shown" from the container's columns and split.
void fillColumnLists(HWND dialog);
// The buttons' list operations.
void addColumns(HWND dialog);
void addAllColumns(HWND dialog);
void removeColumns(HWND dialog);
void moveColumnLeft(HWND dialog);
void moveColumnRight(HWND dialog);
// Reorders, hides, shows and splits the container's columns as the lists say, and records the
// result in the column layout and splitBarX.
void applyColumnLayout(HWND dialog);
