// Taking and releasing switch-list snapshots in the snapshot heap, which follows the size of
// the list: it grows when a list does not fit and is made smaller again when the list shrinks.
#include "switchlist/snapshot.h"

#include <cstring>
#include "base/app_state.h"

#include "base/program_state.h"
#include "extras/call_up.h"

SwitchSnapshot currentSnapshot;
ULONG snapshotHeapSize;
ULONG snapshotBlocksOut;

// Stands in for a block when not even an empty one can be had from the heap.
static SWBLOCK emptySwitchBlock;

static void resetSnapshotState(void) {
  memset(&currentSnapshot, 0, sizeof(currentSnapshot));
  snapshotHeapSize = 0;
  snapshotBlocksOut = 0;
  memset(&emptySwitchBlock, 0, sizeof(emptySwitchBlock));
}
PROGRAM_STATE_RESET(resetSnapshotState)

// The heap size for a list of `count` entries: the start size doubled until the block fits.
static ULONG heapSizeFor(ULONG count) {
  ULONG size = SNAPSHOT_HEAP_SIZE;
  while (size < SNAPSHOT_SIZE(count) && size < 0x40000000UL) size *= 2;
  return size;
}

// Replaces the heap with one of `size` bytes. Only while it holds no block: the heap holds
// nothing but the current snapshot, which the refresh gives back before it takes the next.
static void resizeSnapshotHeap(ULONG size) {
  PVOID heap = NULL;
  if (DosAllocMem(&heap, size, PAG_READ | PAG_WRITE) != NO_ERROR) return;
  if (DosSubSetMem(heap, DOSSUB_INIT | DOSSUB_SPARSE_OBJ, size) != NO_ERROR) {
    DosFreeMem(heap);
    return;
  }
  if (snapshotHeap != NULL) {
    DosSubUnsetMem(snapshotHeap);
    DosFreeMem(snapshotHeap);
  }
  snapshotHeap = heap;
  snapshotHeapSize = size;
}

// Grows the heap for a list that does not fit; gives the memory back once the list needs less
// than a quarter of it (never below the start size), so a list that hovers costs no churn.
static void fitSnapshotHeap(ULONG count) {
  if (snapshotBlocksOut != 0 || snapshotHeapSize == 0) return;
  ULONG size = heapSizeFor(count);
  BOOL tooSmall = size > snapshotHeapSize;
  BOOL mostlyUnused = snapshotHeapSize > SNAPSHOT_HEAP_SIZE && SNAPSHOT_SIZE(count) <= snapshotHeapSize / 4;
  if (tooSmall || mostlyUnused) resizeSnapshotHeap(size);
}

SwitchSnapshot takeSnapshot(HAB hab) {
  SwitchSnapshot snapshot;
  ULONG count = WinQuerySwitchList(hab, NULL, 0);
  fitSnapshotHeap(count);
  ULONG maxSnapshotEntries =
      snapshotHeapSize > SNAPSHOT_HEADER_SIZE ? (snapshotHeapSize - SNAPSHOT_HEADER_SIZE) / SNAPSHOT_ENTRY_SIZE : 0;
  if (count > maxSnapshotEntries) count = maxSnapshotEntries;
  // A list the heap cannot hold is cut to what it can, rather than ending the program.
  for (;;) {
    PVOID block = NULL;
    if (DosSubAllocMem(snapshotHeap, &block, SNAPSHOT_SIZE(count)) == NO_ERROR) {
      snapshot.block = (PSWBLOCK)block;
      snapshot.size = SNAPSHOT_SIZE(count);
      snapshot.count = count;
      break;
    }
    if (count == 0) {
      emptySwitchBlock.cswentry = 0;
      snapshot.block = &emptySwitchBlock;
      snapshot.size = 0;
      snapshot.count = 0;
      return snapshot;
    }
    count /= 2;
  }
  snapshotBlocksOut++;
  snapshot.block->cswentry = 0;
  WinQuerySwitchList(hab, snapshot.block, snapshot.size);
  leaveOutOtherDesktops(snapshot.block);
  return snapshot;
}

void releaseSnapshot(SwitchSnapshot snapshot) {
  if (snapshot.block == NULL || snapshot.size == 0) return;
  if (DosSubFreeMem(snapshotHeap, snapshot.block, snapshot.size) == NO_ERROR && snapshotBlocksOut > 0)
    snapshotBlocksOut--;
}

ULONG snapshotEntries(const SwitchSnapshot* snapshot) {
  if (snapshot->block == NULL) return 0;
  return snapshot->block->cswentry < snapshot->count ? snapshot->block->cswentry : snapshot->count;
}
