// Memory objects and sub-allocation heaps, sized as the program uses them: a 100000-byte heap
// that holds one switch-list snapshot of count x 100 + 4 bytes at a time.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "pm/dos.h"

namespace {

constexpr ULONG kHeapBytes = 100000;
ULONG snapshotBytes(ULONG entries) { return entries * 100 + 4; }

class HeapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(DosAllocMem(&base_, kHeapBytes, PAG_READ | PAG_WRITE), NO_ERROR);
    ASSERT_EQ(DosSubSetMem(base_, DOSSUB_INIT | DOSSUB_SPARSE_OBJ, kHeapBytes), NO_ERROR);
  }
  void TearDown() override {
    EXPECT_EQ(DosSubUnsetMem(base_), NO_ERROR);
    EXPECT_EQ(DosFreeMem(base_), NO_ERROR);
  }
  char* at(size_t offset) const { return static_cast<char*>(base_) + offset; }

  PVOID base_ = nullptr;
};

TEST(MemoryTest, ObjectsAreZeroWritableAndFreedOnce) {
  PVOID p = nullptr;
  ASSERT_EQ(DosAllocMem(&p, kHeapBytes, PAG_READ | PAG_WRITE), NO_ERROR);
  const auto* bytes = static_cast<const unsigned char*>(p);
  for (ULONG i = 0; i < kHeapBytes; i += 997) ASSERT_EQ(bytes[i], 0);
  std::memset(p, 0x5A, kHeapBytes);
  EXPECT_EQ(DosFreeMem(static_cast<char*>(p) + 8), ERROR_INVALID_ADDRESS) << "only the base frees";
  EXPECT_EQ(DosFreeMem(p), NO_ERROR);
  EXPECT_EQ(DosFreeMem(p), ERROR_INVALID_ADDRESS);
  EXPECT_EQ(DosFreeMem(nullptr), ERROR_INVALID_ADDRESS);

  struct {
    ULONG cb, flag;
  } refused[] = {{0, PAG_READ | PAG_WRITE}, {4096, 0}, {4096, PAG_COMMIT}, {4096, PAG_READ | 0x80000000u}};
  for (const auto& r : refused) {
    PVOID q = reinterpret_cast<PVOID>(1);
    EXPECT_EQ(DosAllocMem(&q, r.cb, r.flag), ERROR_INVALID_PARAMETER) << r.cb << " " << r.flag;
    EXPECT_EQ(q, nullptr);
  }
}

TEST_F(HeapTest, HoldsAFullSnapshotOf999EntriesButNot1000) {
  PVOID block = nullptr;
  EXPECT_EQ(DosSubAllocMem(base_, &block, snapshotBytes(1000)), ERROR_DOSSUB_NOMEM);
  EXPECT_EQ(block, nullptr);
  ASSERT_EQ(DosSubAllocMem(base_, &block, snapshotBytes(999)), NO_ERROR);
  EXPECT_EQ(block, base_);
  std::memset(block, 0xEE, snapshotBytes(999));  // every byte is the caller's
  PVOID more = nullptr;
  EXPECT_EQ(DosSubAllocMem(base_, &more, 100), ERROR_DOSSUB_NOMEM) << "96 bytes are left";
  ASSERT_EQ(DosSubAllocMem(base_, &more, 96), NO_ERROR);
  EXPECT_EQ(more, at(99904));
  EXPECT_EQ(DosSubAllocMem(base_, &block, 1), ERROR_DOSSUB_NOMEM);
  EXPECT_EQ(DosSubFreeMem(base_, more, 96), NO_ERROR);
  EXPECT_EQ(DosSubFreeMem(base_, base_, snapshotBytes(999)), NO_ERROR);
  ASSERT_EQ(DosSubAllocMem(base_, &block, kHeapBytes), NO_ERROR) << "the whole heap is usable";
  EXPECT_EQ(DosSubFreeMem(base_, block, kHeapBytes), NO_ERROR);
}

// The refresh frees the old snapshot and takes a new one, of whatever size, every 300 ms.
TEST_F(HeapTest, RefreshCyclesNeverRunTheHeapOut) {
  PVOID current = nullptr;
  ULONG currentSize = 0;
  for (ULONG tick = 0; tick < 5000; ++tick) {
    const ULONG entries = (tick * 7919) % 1000;  // 0 .. 999 in a scrambled order
    if (current) {
      ASSERT_EQ(DosSubFreeMem(base_, current, currentSize), NO_ERROR) << tick;
    }
    currentSize = snapshotBytes(entries);
    ASSERT_EQ(DosSubAllocMem(base_, &current, currentSize), NO_ERROR) << tick;
    ASSERT_EQ(current, base_);
    std::memset(current, int(tick), currentSize);
  }
  EXPECT_EQ(DosSubFreeMem(base_, current, currentSize), NO_ERROR);
}

TEST_F(HeapTest, FirstFitIn8ByteUnits) {
  PVOID a, b, c, d, e;
  ASSERT_EQ(DosSubAllocMem(base_, &a, 100), NO_ERROR);  // 104 bytes
  ASSERT_EQ(DosSubAllocMem(base_, &b, 100), NO_ERROR);
  ASSERT_EQ(DosSubAllocMem(base_, &c, 1), NO_ERROR);  // 8 bytes
  EXPECT_EQ(a, at(0));
  EXPECT_EQ(b, at(104));
  EXPECT_EQ(c, at(208));
  ASSERT_EQ(DosSubFreeMem(base_, b, 100), NO_ERROR);
  ASSERT_EQ(DosSubAllocMem(base_, &d, 200), NO_ERROR);
  EXPECT_EQ(d, at(216)) << "too big for the gap at 104";
  ASSERT_EQ(DosSubAllocMem(base_, &e, 50), NO_ERROR);
  EXPECT_EQ(e, at(104)) << "the first gap that fits";
  for (auto [p, n] : {std::pair{a, 100u}, {c, 1u}, {d, 200u}, {e, 50u}})
    EXPECT_EQ(DosSubFreeMem(base_, p, n), NO_ERROR);
}

TEST_F(HeapTest, BadFreesAreRefusedAndChangeNothing) {
  PVOID a, b;
  ASSERT_EQ(DosSubAllocMem(base_, &a, 1000), NO_ERROR);
  ASSERT_EQ(DosSubAllocMem(base_, &b, 1000), NO_ERROR);
  char outside[16];
  struct {
    const char* what;
    PVOID heap;
    PVOID block;
    ULONG size;
    APIRET rc;
  } cases[] = {
      {"not a heap", outside, a, 1000, ERROR_INVALID_ADDRESS},
      {"inside a block", base_, at(8), 992, ERROR_DOSSUB_OVERLAP},
      {"free space", base_, at(5000), 8, ERROR_DOSSUB_OVERLAP},
      {"wrong size", base_, a, 2000, ERROR_DOSSUB_BADSIZE},
      {"size zero", base_, a, 0, ERROR_DOSSUB_BADSIZE},
      {"past the heap", base_, at(kHeapBytes), 8, ERROR_INVALID_ADDRESS},
      {"before the heap", base_, static_cast<char*>(base_) - 8, 8, ERROR_INVALID_ADDRESS},
  };
  for (const auto& c : cases) EXPECT_EQ(DosSubFreeMem(c.heap, c.block, c.size), c.rc) << c.what;

  ASSERT_EQ(DosSubFreeMem(base_, a, 1000), NO_ERROR);
  EXPECT_EQ(DosSubFreeMem(base_, a, 1000), ERROR_DOSSUB_OVERLAP) << "freed twice";
  // The heap is as it should be: block b is still taken, everything else is free.
  PVOID p;
  EXPECT_EQ(DosSubAllocMem(base_, &p, kHeapBytes - 1000), ERROR_DOSSUB_NOMEM);
  ASSERT_EQ(DosSubAllocMem(base_, &p, 1000), NO_ERROR);
  EXPECT_EQ(p, a);
  ASSERT_EQ(DosSubAllocMem(base_, &p, kHeapBytes - 2000), NO_ERROR);
  EXPECT_EQ(p, at(2000));
}

TEST(SubAllocationSetUpTest, HeapsMustLieInMemoryObjects) {
  PVOID mem = nullptr;
  ASSERT_EQ(DosAllocMem(&mem, 8192, PAG_READ | PAG_WRITE), NO_ERROR);
  char onStack[64];
  struct {
    const char* what;
    PVOID base;
    ULONG flag;
    ULONG size;
    APIRET rc;
  } cases[] = {
      {"not a memory object", onStack, DOSSUB_INIT, sizeof onStack, ERROR_INVALID_ADDRESS},
      {"larger than the object", mem, DOSSUB_INIT, 8193 + 4096, ERROR_INVALID_ADDRESS},
      {"unknown flag", mem, DOSSUB_INIT | 0x100, 4096, ERROR_DOSSUB_BADFLAG},
      {"joining an unknown heap", mem, DOSSUB_SPARSE_OBJ, 4096, ERROR_DOSSUB_BADFLAG},
      {"growing an unknown heap", mem, DOSSUB_GROW, 4096, ERROR_INVALID_ADDRESS},
      {"too small", mem, DOSSUB_INIT, 7, ERROR_DOSSUB_BADSIZE},
      {"a good heap", mem, DOSSUB_INIT | DOSSUB_SERIALIZE, 4096, NO_ERROR},
      {"set up twice", mem, DOSSUB_INIT, 4096, ERROR_DOSSUB_OVERLAP},
      {"overlapping heap", static_cast<char*>(mem) + 2048, DOSSUB_INIT, 1024, ERROR_DOSSUB_OVERLAP},
      {"shrinking", mem, DOSSUB_GROW, 2048, ERROR_DOSSUB_BADSIZE},
      {"growing", mem, DOSSUB_GROW, 8192, NO_ERROR},
  };
  for (const auto& c : cases) EXPECT_EQ(DosSubSetMem(c.base, c.flag, c.size), c.rc) << c.what;

  PVOID block = nullptr;
  EXPECT_EQ(DosSubAllocMem(mem, &block, 8192), NO_ERROR) << "the grown heap";
  EXPECT_EQ(DosSubAllocMem(onStack, &block, 8), ERROR_INVALID_ADDRESS);
  EXPECT_EQ(DosSubAllocMem(mem, &block, 0), ERROR_DOSSUB_BADSIZE);
  // Freeing the memory object forgets the heap in it.
  ASSERT_EQ(DosFreeMem(mem), NO_ERROR);
  EXPECT_EQ(DosSubAllocMem(mem, &block, 8), ERROR_INVALID_ADDRESS);
  EXPECT_EQ(DosSubUnsetMem(mem), ERROR_INVALID_ADDRESS);
}

}  // namespace
