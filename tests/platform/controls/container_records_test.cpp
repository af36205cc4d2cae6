// The container's records: allocation, item order, removal, freeing, walks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/container_data.h"

using namespace pmx::controls;

namespace {

// A record as a program lays it out: the RECORDCORE, then its own fields.
struct AppRecord {
  RECORDCORE core;
  ULONG id;
  PSZ title;
};

class Records : public ::testing::Test {
 protected:
  ContainerData data{CCS_EXTENDSEL};

  AppRecord* alloc(ULONG id) {
    auto* r = reinterpret_cast<AppRecord*>(data.allocateRecords(sizeof(AppRecord) - sizeof(RECORDCORE), 1));
    r->id = id;
    return r;
  }
  ULONG insert(AppRecord* first, PRECORDCORE order, ULONG count = 1) {
    RECORDINSERT ri{sizeof(RECORDINSERT), order, nullptr, FALSE, CMA_TOP, count};
    return data.insertRecords(&first->core, &ri);
  }
  std::vector<ULONG> order() {
    std::vector<ULONG> ids;
    for (PRECORDCORE r = data.queryRecord(nullptr, CMA_FIRST, CMA_ITEMORDER); r;
         r = data.queryRecord(r, CMA_NEXT, CMA_ITEMORDER))
      ids.push_back(reinterpret_cast<AppRecord*>(r)->id);
    return ids;
  }
  std::vector<ULONG> reverseOrder() {
    std::vector<ULONG> ids;
    for (PRECORDCORE r = data.queryRecord(nullptr, CMA_LAST, CMA_ITEMORDER); r;
         r = data.queryRecord(r, CMA_PREV, CMA_ITEMORDER))
      ids.push_back(reinterpret_cast<AppRecord*>(r)->id);
    return ids;
  }
};

TEST_F(Records, AllocationGivesZeroFilledChainedRecords) {
  auto* first = data.allocateRecords(40, 3);
  ASSERT_NE(first, nullptr);
  std::vector<PRECORDCORE> chain;
  for (PRECORDCORE r = first; r; r = r->preccNextRecord) chain.push_back(r);
  ASSERT_EQ(chain.size(), 3u);
  for (PRECORDCORE r : chain) {
    EXPECT_EQ(r->cb, sizeof(RECORDCORE));
    EXPECT_EQ(r->flRecordAttr, 0u);
    EXPECT_EQ(data.records().allocationSize(r), sizeof(RECORDCORE) + 40);
    const auto* extra = reinterpret_cast<const unsigned char*>(r + 1);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(extra[i], 0) << i;
  }
  EXPECT_EQ(data.allocateRecords(8, 0), nullptr);
  EXPECT_EQ(data.allocateRecords(RecordStore::kMaxExtraBytes + 1, 1), nullptr);
  EXPECT_EQ(data.allocateRecords(8, RecordStore::kMaxAllocCount + 1), nullptr);
}

TEST_F(Records, InsertPlacesRecordsInItemOrder) {
  AppRecord* a = alloc(1);
  AppRecord* b = alloc(2);
  AppRecord* c = alloc(3);
  AppRecord* d = alloc(4);
  EXPECT_EQ(insert(a, recordCode(CMA_END)), 1u);
  EXPECT_EQ(insert(b, recordCode(CMA_END)), 2u);
  EXPECT_EQ(insert(c, recordCode(CMA_FIRST)), 3u);
  EXPECT_EQ(insert(d, &a->core), 4u);  // after a record
  EXPECT_EQ(order(), (std::vector<ULONG>{3, 1, 4, 2}));
  EXPECT_EQ(reverseOrder(), (std::vector<ULONG>{2, 4, 1, 3}));

  // A chain of two, inserted after the last record, in the chain's order.
  auto* e = reinterpret_cast<AppRecord*>(data.allocateRecords(sizeof(AppRecord) - sizeof(RECORDCORE), 2));
  auto* f = reinterpret_cast<AppRecord*>(e->core.preccNextRecord);
  e->id = 5;
  f->id = 6;
  EXPECT_EQ(insert(e, &b->core, 2), 6u);
  EXPECT_EQ(order(), (std::vector<ULONG>{3, 1, 4, 2, 5, 6}));
  CNRINFO info{};
  data.queryInfo(&info, sizeof info, POINTL{});
  EXPECT_EQ(info.cRecords, 6u);
}

TEST_F(Records, BadInsertsChangeNothing) {
  AppRecord* a = alloc(1);
  AppRecord* b = alloc(2);
  ASSERT_EQ(insert(a, recordCode(CMA_END)), 1u);
  RECORDCORE foreign{};
  foreign.cb = sizeof(RECORDCORE);
  RECORDINSERT ri{sizeof(RECORDINSERT), recordCode(CMA_END), nullptr, FALSE, CMA_TOP, 1};
  struct Case {
    const char* what;
    PRECORDCORE first;
    PRECORDCORE order;
    ULONG count;
    ULONG cb;
  } cases[] = {
      {"record the container did not allocate", &foreign, recordCode(CMA_END), 1, sizeof(RECORDINSERT)},
      {"record already inserted", &a->core, recordCode(CMA_END), 1, sizeof(RECORDINSERT)},
      {"order record not in the container", &b->core, &foreign, 1, sizeof(RECORDINSERT)},
      {"count longer than the chain", &b->core, recordCode(CMA_END), 2, sizeof(RECORDINSERT)},
      {"count of zero", &b->core, recordCode(CMA_END), 0, sizeof(RECORDINSERT)},
      {"short RECORDINSERT", &b->core, recordCode(CMA_END), 1, 4},
  };
  for (const Case& c : cases) {
    ri.pRecordOrder = c.order;
    ri.cRecordsInsert = c.count;
    ri.cb = c.cb;
    EXPECT_EQ(data.insertRecords(c.first, &ri), 0u) << c.what;
    EXPECT_EQ(order(), (std::vector<ULONG>{1})) << c.what;
  }
  EXPECT_EQ(data.insertRecords(&b->core, nullptr), 0u);
}

TEST_F(Records, WalksIncludeFilteredRecords) {
  AppRecord* r[4];
  for (ULONG i = 0; i < 4; ++i) {
    r[i] = alloc(i + 1);
    insert(r[i], recordCode(CMA_END));
  }
  r[1]->core.flRecordAttr |= CRA_FILTERED;
  r[3]->core.flRecordAttr |= CRA_FILTERED;
  EXPECT_EQ(order(), (std::vector<ULONG>{1, 2, 3, 4}));
  EXPECT_EQ(reverseOrder(), (std::vector<ULONG>{4, 3, 2, 1}));
  // The views show only the records that are not filtered.
  const std::vector<PRECORDCORE> shown = data.shownRecords();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], &r[0]->core);
  EXPECT_EQ(shown[1], &r[2]->core);
  // A record that is not in the container has no neighbours.
  AppRecord* loose = alloc(9);
  EXPECT_EQ(data.queryRecord(&loose->core, CMA_NEXT, CMA_ITEMORDER), nullptr);
  EXPECT_EQ(data.queryRecord(&loose->core, CMA_PREV, CMA_ITEMORDER), nullptr);
}

TEST_F(Records, RemoveIsAllOrNothing) {
  AppRecord* r[5];
  for (ULONG i = 0; i < 5; ++i) {
    r[i] = alloc(i + 1);
    insert(r[i], recordCode(CMA_END));
  }
  AppRecord* loose = alloc(9);
  PRECORDCORE withLoose[] = {&r[0]->core, &loose->core};
  EXPECT_EQ(data.removeRecords(withLoose, 2, 0), -1);
  PRECORDCORE twice[] = {&r[1]->core, &r[1]->core};
  EXPECT_EQ(data.removeRecords(twice, 2, 0), -1);
  EXPECT_EQ(order(), (std::vector<ULONG>{1, 2, 3, 4, 5}));

  PRECORDCORE two[] = {&r[3]->core, &r[1]->core};
  EXPECT_EQ(data.removeRecords(two, 2, 0), 3);
  EXPECT_EQ(order(), (std::vector<ULONG>{1, 3, 5}));
  // Removed without CMA_FREE: still the caller's to insert again or free, bytes untouched.
  r[3]->id = 44;
  EXPECT_EQ(insert(r[3], recordCode(CMA_FIRST)), 4u);
  EXPECT_EQ(order(), (std::vector<ULONG>{44, 1, 3, 5}));
  PRECORDCORE freeIt[] = {&r[1]->core};
  EXPECT_TRUE(data.freeRecords(freeIt, 1));
  EXPECT_FALSE(data.freeRecords(freeIt, 1)) << "a freed record is unknown";

  // CMA_FREE releases the removed records: they cannot be inserted or freed again.
  PRECORDCORE first[] = {&r[0]->core};
  EXPECT_EQ(data.removeRecords(first, 1, CMA_FREE | CMA_INVALIDATE), 3);
  EXPECT_FALSE(data.records().isAllocated(first[0]));
  EXPECT_FALSE(data.freeRecords(first, 1));
  // Count 0 takes out every record.
  EXPECT_EQ(data.removeRecords(nullptr, 0, 0), 0);
  EXPECT_TRUE(order().empty());
}

TEST_F(Records, FreeOnlyRecordsNotInserted) {
  AppRecord* in = alloc(1);
  AppRecord* out = alloc(2);
  insert(in, recordCode(CMA_END));
  PRECORDCORE both[] = {&out->core, &in->core};
  EXPECT_FALSE(data.freeRecords(both, 2));
  EXPECT_TRUE(data.records().isAllocated(&out->core)) << "nothing freed when one record is refused";
  PRECORDCORE justOut[] = {&out->core};
  EXPECT_TRUE(data.freeRecords(justOut, 1));
  RECORDCORE stack{};
  PRECORDCORE foreign[] = {&stack};
  EXPECT_FALSE(data.freeRecords(foreign, 1));
}

TEST_F(Records, InvalidateChecksTheRecordsNamed) {
  AppRecord* in = alloc(1);
  AppRecord* out = alloc(2);
  insert(in, recordCode(CMA_END));
  PRECORDCORE good[] = {&in->core};
  PRECORDCORE bad[] = {&out->core};
  EXPECT_TRUE(data.invalidateRecords(nullptr, 0, CMA_REPOSITION | CMA_ERASE));
  EXPECT_TRUE(data.invalidateRecords(good, 1, CMA_TEXTCHANGED));
  EXPECT_FALSE(data.invalidateRecords(bad, 1, CMA_TEXTCHANGED));
}

// CM_MOVETREE among top-level records: one record to the front, to the end, or after another,
// in both directions of the walk; a record that is not in the container, or a place that is
// not, changes nothing.
TEST_F(Records, AMoveTakesARecordToItsNewPlaceInBothWalks) {
  AppRecord* r[5];
  for (ULONG i = 0; i < 5; ++i) {
    r[i] = alloc(i + 1);
    insert(r[i], recordCode(CMA_END));
  }
  struct Step {
    int record;
    int after;  // -1: CMA_FIRST, -2: CMA_END
    std::vector<ULONG> order;
  };
  const Step steps[] = {
      {3, -1, {4, 1, 2, 3, 5}},  // to the front
      {3, -1, {4, 1, 2, 3, 5}},  // already there
      {0, -2, {4, 2, 3, 5, 1}},  // to the end
      {0, -2, {4, 2, 3, 5, 1}},  // the last one to the end: stays
      {2, 4, {4, 2, 5, 3, 1}},   // after another, forwards
      {0, 3, {4, 1, 2, 5, 3}},   // after another, backwards
  };
  for (const Step& s : steps) {
    PRECORDCORE after = s.after == -1 ? recordCode(CMA_FIRST) : s.after == -2 ? recordCode(CMA_END) : &r[s.after]->core;
    EXPECT_TRUE(data.moveRecord(&r[s.record]->core, after));
    EXPECT_EQ(order(), s.order);
    std::vector<ULONG> backwards(s.order.rbegin(), s.order.rend());
    EXPECT_EQ(reverseOrder(), backwards);
    EXPECT_EQ(data.records().insertedCount(), 5u);
  }
  AppRecord* loose = alloc(9);
  EXPECT_FALSE(data.moveRecord(&loose->core, recordCode(CMA_FIRST)));
  EXPECT_FALSE(data.moveRecord(&r[0]->core, &loose->core));
  EXPECT_FALSE(data.moveRecord(&r[0]->core, &r[0]->core));
  EXPECT_EQ(order(), (std::vector<ULONG>{4, 1, 2, 5, 3}));
}

// CM_FILTER: the function decides every record's CRA_FILTERED, both ways, and leaves the other
// bits alone; no function shows them all. It reports a change only when a bit changed.
TEST_F(Records, AFilterSetsAndClearsFilteredByTheFunctionsAnswer) {
  for (ULONG i = 1; i <= 4; ++i) insert(alloc(i), recordCode(CMA_END));
  PRECORDCORE first = data.queryRecord(nullptr, CMA_FIRST, CMA_ITEMORDER);
  first->flRecordAttr |= CRA_SELECTED;
  auto odd = [](PRECORDCORE r, PVOID) -> BOOL { return reinterpret_cast<AppRecord*>(r)->id % 2 == 1; };
  auto filtered = [&] {
    std::vector<ULONG> ids;
    for (PRECORDCORE r = data.queryRecord(nullptr, CMA_FIRST, CMA_ITEMORDER); r;
         r = data.queryRecord(r, CMA_NEXT, CMA_ITEMORDER))
      if (r->flRecordAttr & CRA_FILTERED) ids.push_back(reinterpret_cast<AppRecord*>(r)->id);
    return ids;
  };
  EXPECT_TRUE(data.filterRecords(odd, nullptr));
  EXPECT_EQ(filtered(), (std::vector<ULONG>{2, 4}));
  EXPECT_FALSE(data.filterRecords(odd, nullptr));  // nothing changed
  EXPECT_EQ(data.shownRecords().size(), 2u);
  ULONG wanted = 4;
  auto only = [](PRECORDCORE r, PVOID storage) -> BOOL {
    return reinterpret_cast<AppRecord*>(r)->id == *static_cast<ULONG*>(storage);
  };
  EXPECT_TRUE(data.filterRecords(only, &wanted));
  EXPECT_EQ(filtered(), (std::vector<ULONG>{1, 2, 3}));
  EXPECT_TRUE(first->flRecordAttr & CRA_SELECTED);  // other bits stay
  EXPECT_TRUE(data.filterRecords(nullptr, nullptr));
  EXPECT_TRUE(filtered().empty());
  EXPECT_EQ(data.shownRecords().size(), 4u);
}

}  // namespace
