// Taking and releasing switch-list snapshots in the fixed snapshot heap.
#include "switchlist/snapshot.h"

#include "app/app_state.h"
#include "extras/call_up.h"

SwitchSnapshot currentSnapshot;

// Stands in for a block when not even an empty one can be had from the heap.
static SWBLOCK emptySwitchBlock;

// The most entries one block may have: the heap holds nothing but the current block.
static const ULONG maxSnapshotEntries = (SNAPSHOT_HEAP_SIZE - SNAPSHOT_HEADER_SIZE) / SNAPSHOT_ENTRY_SIZE;

SwitchSnapshot takeSnapshot(HAB hab) {
  SwitchSnapshot snapshot;
  ULONG count = WinQuerySwitchList(hab, NULL, 0);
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
  snapshot.block->cswentry = 0;
  WinQuerySwitchList(hab, snapshot.block, snapshot.size);
  leaveOutOtherDesktops(snapshot.block);
  return snapshot;
}

void releaseSnapshot(SwitchSnapshot snapshot) {
  if (snapshot.block == NULL || snapshot.size == 0) return;
  DosSubFreeMem(snapshotHeap, snapshot.block, snapshot.size);
}

ULONG snapshotEntries(const SwitchSnapshot* snapshot) {
  if (snapshot->block == NULL) return 0;
  return snapshot->block->cswentry < snapshot->count ? snapshot->block->cswentry : snapshot->count;
}
