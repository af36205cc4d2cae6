// The container's CNRINFO and its chain of column descriptors.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "controls/container_data.h"

using namespace pmx::controls;

namespace {

TEST(ContainerInfo, SetFieldsRoundTripByMask) {
  ContainerData data(CCS_EXTENDSEL);
  PFIELDINFO field = data.allocateFields(1);
  char title[] = "List";
  int sortKey = 0;
  CNRINFO in{};
  in.cb = sizeof in;
  in.pSortRecord = &sortKey;
  in.pFieldInfoLast = field;
  in.pFieldInfoObject = field;
  in.pszCnrTitle = title;
  in.flWindowAttr = CV_DETAIL | CV_MINI | CA_DETAILSVIEWTITLES;
  in.cDelta = 7;
  in.slBitmapOrIcon = SIZEL{40, 40};
  in.slTreeBitmapOrIcon = SIZEL{16, 16};
  in.hbmExpanded = 11;
  in.hbmCollapsed = 12;
  in.hptrExpanded = 13;
  in.hptrCollapsed = 14;
  in.cyLineSpacing = 3;
  in.cxTreeIndent = 5;
  in.cxTreeLine = 2;
  in.xVertSplitbar = 120;
  in.cRecords = 999;  // read-only: never taken from the caller
  in.cFields = 999;

  struct Case {
    ULONG mask;
    std::function<bool(const CNRINFO&)> set;
  } cases[] = {
      {CMA_PSORTRECORD, [&](const CNRINFO& o) { return o.pSortRecord == &sortKey; }},
      {CMA_PFIELDINFOLAST, [&](const CNRINFO& o) { return o.pFieldInfoLast == field; }},
      {CMA_PFIELDINFOOBJECT, [&](const CNRINFO& o) { return o.pFieldInfoObject == field; }},
      {CMA_CNRTITLE, [&](const CNRINFO& o) { return o.pszCnrTitle == title; }},
      {CMA_FLWINDOWATTR, [&](const CNRINFO& o) { return o.flWindowAttr == in.flWindowAttr; }},
      {CMA_DELTA, [&](const CNRINFO& o) { return o.cDelta == 7; }},
      {CMA_SLBITMAPORICON, [&](const CNRINFO& o) { return o.slBitmapOrIcon.cx == 40 && o.slBitmapOrIcon.cy == 40; }},
      {CMA_SLTREEBITMAPORICON, [&](const CNRINFO& o) { return o.slTreeBitmapOrIcon.cx == 16; }},
      {CMA_TREEBITMAP, [&](const CNRINFO& o) { return o.hbmExpanded == 11 && o.hbmCollapsed == 12; }},
      {CMA_TREEICON, [&](const CNRINFO& o) { return o.hptrExpanded == 13 && o.hptrCollapsed == 14; }},
      {CMA_LINESPACING, [&](const CNRINFO& o) { return o.cyLineSpacing == 3; }},
      {CMA_CXTREEINDENT, [&](const CNRINFO& o) { return o.cxTreeIndent == 5; }},
      {CMA_CXTREELINE, [&](const CNRINFO& o) { return o.cxTreeLine == 2; }},
      {CMA_XVERTSPLITBAR, [&](const CNRINFO& o) { return o.xVertSplitbar == 120; }},
  };
  for (const Case& c : cases) {
    CNRINFO before{};
    data.queryInfo(&before, sizeof before, POINTL{});
    ASSERT_FALSE(c.set(before)) << std::hex << c.mask << " already set";
    ASSERT_TRUE(data.setInfo(&in, c.mask));
    CNRINFO after{};
    EXPECT_EQ(data.queryInfo(&after, sizeof after, POINTL{}), sizeof(CNRINFO));
    EXPECT_TRUE(c.set(after)) << std::hex << c.mask;
    EXPECT_EQ(after.cRecords, 0u);
    EXPECT_EQ(after.cFields, 0u);
    EXPECT_EQ(after.cb, sizeof(CNRINFO));
  }
  EXPECT_FALSE(data.setInfo(nullptr, CMA_FLWINDOWATTR));
}

TEST(ContainerInfo, QueryCopiesNoMoreThanAsked) {
  ContainerData data(0);
  unsigned char buffer[sizeof(CNRINFO) + 8];
  std::memset(buffer, 0xAB, sizeof buffer);
  EXPECT_EQ(data.queryInfo(reinterpret_cast<PCNRINFO>(buffer), 8, POINTL{}), 8u);
  for (size_t i = 8; i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], 0xAB) << i;
  EXPECT_EQ(data.queryInfo(reinterpret_cast<PCNRINFO>(buffer), sizeof buffer, POINTL{}), sizeof(CNRINFO));
  EXPECT_EQ(buffer[sizeof(CNRINFO)], 0xAB);
  EXPECT_EQ(data.queryInfo(nullptr, sizeof(CNRINFO), POINTL{}), 0u);
}

TEST(ContainerInfo, DefaultsAreIconViewWithoutSplitBar) {
  ContainerData data(0);
  CNRINFO info{};
  data.queryInfo(&info, sizeof info, POINTL{});
  EXPECT_EQ(data.view(), ContainerView::Icon);
  EXPECT_LT(info.xVertSplitbar, 0);
}

class Columns : public ::testing::Test {
 protected:
  ContainerData data{CCS_EXTENDSEL};
  const char* names[6] = {"pid", "sesid", "title", "type", "vis", "hwnd"};
  std::vector<PFIELDINFO> fields;

  void SetUp() override {
    PFIELDINFO first = data.allocateFields(6);
    for (PFIELDINFO f = first; f; f = f->pNextFieldInfo) {
      f->pTitleData = const_cast<char*>(names[fields.size()]);
      fields.push_back(f);
    }
    ASSERT_EQ(fields.size(), 6u);
  }
  ULONG insert(PFIELDINFO first, PFIELDINFO order, ULONG count) {
    FIELDINFOINSERT fi{sizeof(FIELDINFOINSERT), order, TRUE, count};
    return data.insertFields(first, &fi);
  }
  std::string chain() {
    std::string out;
    for (PFIELDINFO f = data.queryField(nullptr, CMA_FIRST); f; f = data.queryField(f, CMA_NEXT))
      out += std::string(out.empty() ? "" : " ") + static_cast<const char*>(f->pTitleData);
    return out;
  }
  std::string linked() {  // the chain as a caller walks it through pNextFieldInfo
    std::string out;
    for (PFIELDINFO f = data.queryField(nullptr, CMA_FIRST); f; f = f->pNextFieldInfo)
      out += std::string(out.empty() ? "" : " ") + static_cast<const char*>(f->pTitleData);
    return out;
  }
  void link(std::initializer_list<int> order) {
    PFIELDINFO prev = nullptr;
    for (int i : order) {
      if (prev) prev->pNextFieldInfo = fields[i];
      prev = fields[i];
    }
    prev->pNextFieldInfo = nullptr;
  }
};

TEST_F(Columns, AllocatedDescriptorsAreZeroedAndChained) {
  for (PFIELDINFO f : fields) {
    EXPECT_EQ(f->cb, sizeof(FIELDINFO));
    EXPECT_EQ(f->flData, 0u);
    EXPECT_EQ(f->cxWidth, 0u);
  }
  EXPECT_EQ(fields.back()->pNextFieldInfo, nullptr);
  EXPECT_EQ(data.allocateFields(0), nullptr);
}

TEST_F(Columns, ChainFollowsInsertRemoveAndReinsert) {
  EXPECT_EQ(insert(fields[0], fieldCode(CMA_FIRST), 6), 6u);
  EXPECT_EQ(chain(), "pid sesid title type vis hwnd");
  EXPECT_EQ(data.queryField(nullptr, CMA_LAST), fields[5]);
  EXPECT_EQ(data.queryField(fields[2], CMA_PREV), fields[1]);

  // Everything out, kept for reuse; relinked in a new order and put back, as a column set-up does.
  EXPECT_EQ(data.removeFields(nullptr, 0, 0), 0);
  EXPECT_EQ(chain(), "");
  link({0, 2, 3, 4, 5, 1});
  EXPECT_EQ(insert(fields[0], fieldCode(CMA_FIRST), 6), 6u);
  EXPECT_EQ(chain(), "pid title type vis hwnd sesid");
  EXPECT_EQ(linked(), "pid title type vis hwnd sesid");

  // One out of the middle, then back in after a named column and at the end.
  PFIELDINFO vis[] = {fields[4]};
  EXPECT_EQ(data.removeFields(vis, 1, 0), 5);
  EXPECT_EQ(linked(), "pid title type hwnd sesid");
  EXPECT_EQ(insert(fields[4], fields[0], 1), 6u);
  EXPECT_EQ(linked(), "pid vis title type hwnd sesid");
  EXPECT_EQ(data.removeFields(vis, 1, 0), 5);
  EXPECT_EQ(insert(fields[4], fieldCode(CMA_END), 1), 6u);
  EXPECT_EQ(linked(), "pid title type hwnd sesid vis");
  CNRINFO info{};
  data.queryInfo(&info, sizeof info, POINTL{});
  EXPECT_EQ(info.cFields, 6u);
}

TEST_F(Columns, BadInsertsAndRemovalsChangeNothing) {
  ASSERT_EQ(insert(fields[0], fieldCode(CMA_FIRST), 3), 3u);
  FIELDINFO foreign{};
  PFIELDINFO loose = fields[3];
  EXPECT_EQ(insert(fields[1], fieldCode(CMA_END), 1), 0u) << "already inserted";
  EXPECT_EQ(insert(&foreign, fieldCode(CMA_END), 1), 0u) << "not the container's";
  EXPECT_EQ(insert(loose, &foreign, 1), 0u) << "order field not in the chain";
  EXPECT_EQ(insert(loose, fieldCode(CMA_END), 4), 0u) << "chain shorter than the count";
  PFIELDINFO mixed[] = {fields[0], loose};
  EXPECT_EQ(data.removeFields(mixed, 2, 0), -1);
  EXPECT_EQ(chain(), "pid sesid title");
  PFIELDINFO inserted[] = {fields[0]};
  EXPECT_FALSE(data.freeFields(inserted, 1)) << "inserted descriptors are not freed";
}

TEST_F(Columns, FreeingForgetsTheSplitColumn) {
  ASSERT_EQ(insert(fields[0], fieldCode(CMA_FIRST), 6), 6u);
  CNRINFO in{};
  in.pFieldInfoLast = fields[2];
  data.setInfo(&in, CMA_PFIELDINFOLAST);
  // Taken out without freeing: the split column stays named, for a re-insertion.
  EXPECT_EQ(data.removeFields(nullptr, 0, 0), 0);
  EXPECT_EQ(data.info().pFieldInfoLast, fields[2]);
  EXPECT_EQ(insert(fields[0], fieldCode(CMA_FIRST), 6), 6u);
  PFIELDINFO title[] = {fields[2]};
  EXPECT_EQ(data.removeFields(title, 1, CMA_FREE), 5);
  EXPECT_EQ(data.info().pFieldInfoLast, nullptr);
  EXPECT_FALSE(data.fields().isAllocated(title[0]));
  PFIELDINFO rest[] = {fields[0], fields[1], fields[3], fields[4], fields[5]};
  EXPECT_EQ(data.removeFields(nullptr, 0, 0), 0);
  EXPECT_TRUE(data.freeFields(rest, 5));
}

}  // namespace
