// The program's copy of the system switch list, taken into a block of the snapshot heap.
#pragma once

#include "pm/pm.h"

// Bytes of a snapshot block: the 4-byte entry count and 100 bytes per entry.
#define SNAPSHOT_HEADER_SIZE 4UL
#define SNAPSHOT_ENTRY_SIZE 100UL
#define SNAPSHOT_SIZE(count) ((count)*SNAPSHOT_ENTRY_SIZE + SNAPSHOT_HEADER_SIZE)

typedef struct _SwitchSnapshot {
  PSWBLOCK block;  // filled by WinQuerySwitchList
  ULONG size;      // bytes of the block: SNAPSHOT_SIZE(count); 0 for the empty stand-in block
  ULONG count;     // entries the block was sized for
} SwitchSnapshot;

extern SwitchSnapshot currentSnapshot;
// Bytes of the snapshot heap now (SNAPSHOT_HEAP_SIZE at start), and the blocks taken from it
// and not given back; the heap is only made anew while it holds none.
extern ULONG snapshotHeapSize;
extern ULONG snapshotBlocksOut;

// Sizes, sub-allocates and fills a new snapshot, first growing (or shrinking) the heap to the
// list when it holds no block. A list larger than the heap can be made for is cut to the
// entries that fit; the rest come in as the list shrinks.
SwitchSnapshot takeSnapshot(HAB hab);
// Gives the snapshot's block back to the heap.
void releaseSnapshot(SwitchSnapshot snapshot);
// The number of entries of the snapshot that the block really holds.
ULONG snapshotEntries(const SwitchSnapshot* snapshot);
