// A table from window handles to pointers, for finding a record or an entry by its window in one
// step instead of a walk over all of them. Open addressing with linear probing, sized once for
// the most windows it will hold; the first pointer stored for a window is the one kept.
#pragma once

#include "pm/pm.h"

typedef struct _WindowSlot {
  HWND window;
  PVOID value;  // NULL: the slot is free
} WindowSlot;

typedef struct _WindowIndex {
  WindowSlot* slots;
  ULONG mask;  // slot count less one; the count is a power of two
} WindowIndex;

// Makes room for `capacity` windows. FALSE when no memory could be had.
BOOL createWindowIndex(WindowIndex* index, ULONG capacity);
void destroyWindowIndex(WindowIndex* index);
// Stores `value` (not NULL) for `window` unless the window already has one.
void addToWindowIndex(WindowIndex* index, HWND window, PVOID value);
// The value stored for `window`, or NULL.
PVOID findInWindowIndex(const WindowIndex* index, HWND window);
