// The window table: a power-of-two array of slots at most half full, probed linearly.
#include "switchlist/window_index.h"

#include <cstdlib>

static ULONG slotOf(const WindowIndex* index, HWND window) {
  // Window handles often differ only in a few middle bits: mix them before masking.
  ULONG h = (ULONG)window;
  h ^= h >> 16;
  h *= 0x45d9f3bU;
  h ^= h >> 16;
  return h & index->mask;
}

BOOL createWindowIndex(WindowIndex* index, ULONG capacity) {
  ULONG count = 16;
  while (count < capacity * 2 && count < 0x40000000UL) count *= 2;
  index->slots = (WindowSlot*)calloc(count, sizeof(WindowSlot));
  index->mask = index->slots != NULL ? count - 1 : 0;
  return index->slots != NULL;
}

void destroyWindowIndex(WindowIndex* index) {
  free(index->slots);
  index->slots = NULL;
  index->mask = 0;
}

void addToWindowIndex(WindowIndex* index, HWND window, PVOID value) {
  for (ULONG i = slotOf(index, window);; i = (i + 1) & index->mask) {
    WindowSlot* slot = &index->slots[i];
    if (slot->value == NULL) {
      slot->window = window;
      slot->value = value;
      return;
    }
    if (slot->window == window) return;
  }
}

PVOID findInWindowIndex(const WindowIndex* index, HWND window) {
  for (ULONG i = slotOf(index, window);; i = (i + 1) & index->mask) {
    const WindowSlot* slot = &index->slots[i];
    if (slot->value == NULL) return NULL;
    if (slot->window == window) return slot->value;
  }
}
