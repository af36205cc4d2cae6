// The container model's CNRINFO and its chain of column descriptors.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "controls/container_model.h"
#include "test_metrics.h"

using namespace pmx::controls;

namespace {

TEST(ContainerInfo, SetFieldsRoundTripByMask) {
  ContainerModel model(CCS_EXTENDSEL, controls_test::fixedMeasure);
  model.setSize(300, 200);
  PFIELDINFO field = model.allocateFields(1);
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
    model.queryInfo(&before, sizeof before);
    ASSERT_FALSE(c.set(before)) << std::hex << c.mask << " already set";
    ASSERT_TRUE(model.setInfo(&in, c.mask));
    CNRINFO after{};
    EXPECT_EQ(model.queryInfo(&after, sizeof after), sizeof(CNRINFO));
    EXPECT_TRUE(c.set(after)) << std::hex << c.mask;
    EXPECT_EQ(after.cRecords, 0u);
    EXPECT_EQ(after.cFields, 0u);
    EXPECT_EQ(after.cb, sizeof(CNRINFO));
  }
  EXPECT_FALSE(model.setInfo(nullptr, CMA_FLWINDOWATTR));
}

TEST(ContainerInfo, QueryCopiesNoMoreThanAsked) {
  ContainerModel model(0, controls_test::fixedMeasure);
  unsigned char buffer[sizeof(CNRINFO) + 8];
  std::memset(buffer, 0xAB, sizeof buffer);
  EXPECT_EQ(model.queryInfo(reinterpret_cast<PCNRINFO>(buffer), 8), 8u);
  for (size_t i = 8; i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], 0xAB) << i;
  EXPECT_EQ(model.queryInfo(reinterpret_cast<PCNRINFO>(buffer), sizeof buffer), sizeof(CNRINFO));
  EXPECT_EQ(buffer[sizeof(CNRINFO)], 0xAB);
  EXPECT_EQ(model.queryInfo(nullptr, sizeof(CNRINFO)), 0u);
}

TEST(ContainerInfo, DefaultsAreIconViewWithoutSplitBar) {
  ContainerModel model(0, controls_test::fixedMeasure);
  CNRINFO info{};
  model.queryInfo(&info, sizeof info);
  EXPECT_EQ(model.view(), ContainerView::Icon);
  EXPECT_LT(info.xVertSplitbar, 0);
}

class Columns : public ::testing::Test {
 protected:
  ContainerModel model{CCS_EXTENDSEL, controls_test::fixedMeasure};
  const char* names[6] = {"pid", "sesid", "title", "type", "vis", "hwnd"};
  std::vector<PFIELDINFO> fields;

  void SetUp() override {
    PFIELDINFO first = model.allocateFields(6);
    for (PFIELDINFO f = first; f; f = f->pNextFieldInfo) {
      f->pTitleData = const_cast<char*>(names[fields.size()]);
      fields.push_back(f);
    }
    ASSERT_EQ(fields.size(), 6u);
  }
  ULONG insert(PFIELDINFO first, PFIELDINFO order, ULONG count) {
    FIELDINFOINSERT fi{sizeof(FIELDINFOINSERT), order, TRUE, count};
    return model.insertFields(first, &fi);
  }
  std::string chain() {
    std::string out;
    for (PFIELDINFO f = model.queryField(nullptr, CMA_FIRST); f; f = model.queryField(f, CMA_NEXT))
      out += std::string(out.empty() ? "" : " ") + static_cast<const char*>(f->pTitleData);
    return out;
  }
  std::string linked() {  // the chain as a caller walks it through pNextFieldInfo
    std::string out;
    for (PFIELDINFO f = model.queryField(nullptr, CMA_FIRST); f; f = f->pNextFieldInfo)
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
  EXPECT_EQ(model.allocateFields(0), nullptr);
}

TEST_F(Columns, ChainFollowsInsertRemoveAndReinsert) {
  EXPECT_EQ(insert(fields[0], fieldCode(CMA_FIRST), 6), 6u);
  EXPECT_EQ(chain(), "pid sesid title type vis hwnd");
  EXPECT_EQ(model.queryField(nullptr, CMA_LAST), fields[5]);
  EXPECT_EQ(model.queryField(fields[2], CMA_PREV), fields[1]);

  // Everything out, kept for reuse; relinked in a new order and put back, as a column set-up does.
  EXPECT_EQ(model.removeFields(nullptr, 0, 0), 0);
  EXPECT_EQ(chain(), "");
  link({0, 2, 3, 4, 5, 1});
  EXPECT_EQ(insert(fields[0], fieldCode(CMA_FIRST), 6), 6u);
  EXPECT_EQ(chain(), "pid title type vis hwnd sesid");
  EXPECT_EQ(linked(), "pid title type vis hwnd sesid");

  // One out of the middle, then back in after a named column and at the end.
  PFIELDINFO vis[] = {fields[4]};
  EXPECT_EQ(model.removeFields(vis, 1, 0), 5);
  EXPECT_EQ(linked(), "pid title type hwnd sesid");
  EXPECT_EQ(insert(fields[4], fields[0], 1), 6u);
  EXPECT_EQ(linked(), "pid vis title type hwnd sesid");
  EXPECT_EQ(model.removeFields(vis, 1, 0), 5);
  EXPECT_EQ(insert(fields[4], fieldCode(CMA_END), 1), 6u);
  EXPECT_EQ(linked(), "pid title type hwnd sesid vis");
  CNRINFO info{};
  model.queryInfo(&info, sizeof info);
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
  EXPECT_EQ(model.removeFields(mixed, 2, 0), -1);
  EXPECT_EQ(chain(), "pid sesid title");
  PFIELDINFO inserted[] = {fields[0]};
  EXPECT_FALSE(model.freeFields(inserted, 1)) << "inserted descriptors are not freed";
}

TEST_F(Columns, FreeingForgetsTheSplitColumn) {
  ASSERT_EQ(insert(fields[0], fieldCode(CMA_FIRST), 6), 6u);
  CNRINFO in{};
  in.pFieldInfoLast = fields[2];
  model.setInfo(&in, CMA_PFIELDINFOLAST);
  // Taken out without freeing: the split column stays named, for a re-insertion.
  EXPECT_EQ(model.removeFields(nullptr, 0, 0), 0);
  EXPECT_EQ(model.info().pFieldInfoLast, fields[2]);
  EXPECT_EQ(insert(fields[0], fieldCode(CMA_FIRST), 6), 6u);
  PFIELDINFO title[] = {fields[2]};
  EXPECT_EQ(model.removeFields(title, 1, CMA_FREE), 5);
  EXPECT_EQ(model.info().pFieldInfoLast, nullptr);
  EXPECT_FALSE(model.fields().isAllocated(title[0]));
  PFIELDINFO rest[] = {fields[0], fields[1], fields[3], fields[4], fields[5]};
  EXPECT_EQ(model.removeFields(nullptr, 0, 0), 0);
  EXPECT_TRUE(model.freeFields(rest, 5));
}

}  // namespace
