// A container's data, selection and geometry filled as the switch list fills them: records with a
// number, a title and a type text after the RECORDCORE, and columns over them.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "controls/container_data.h"
#include "controls/container_geometry.h"
#include "controls/container_selection.h"
#include "test_metrics.h"

namespace controls_test {

struct Row {
  RECORDCORE core;
  ULONG number;
  PSZ title;
  PSZ type;
};

class ContainerFixture : public ::testing::Test {
 protected:
  explicit ContainerFixture(ULONG style = CCS_EXTENDSEL)
      : data(style), selection(data), geometry(data, selection, fixedMeasure) {}

  pmx::controls::ContainerData data;
  pmx::controls::ContainerSelection selection;
  pmx::controls::ContainerGeometry geometry;
  std::vector<Row*> rows;
  std::vector<std::unique_ptr<std::string>> texts;
  PFIELDINFO number = nullptr, title = nullptr, type = nullptr;

  PSZ keep(std::string text) {
    texts.push_back(std::make_unique<std::string>(std::move(text)));
    return texts.back()->data();
  }

  void addRows(int count) {
    for (int i = 0; i < count; ++i) {
      auto* row = reinterpret_cast<Row*>(data.allocateRecords(sizeof(Row) - sizeof(RECORDCORE), 1));
      row->number = static_cast<ULONG>(rows.size());
      row->title = keep("record " + std::to_string(rows.size()));
      row->type = keep("pm");
      row->core.pszIcon = row->title;
      RECORDINSERT ri{sizeof(RECORDINSERT), pmx::controls::recordCode(CMA_END), nullptr, FALSE, CMA_TOP, 1};
      ASSERT_NE(data.insertRecords(&row->core, &ri), 0u);
      rows.push_back(row);
    }
  }

  // Columns number | title, type; split bar at `split` (negative: none), titles shown.
  void detailsView(LONG split = 100) {
    PFIELDINFO first = data.allocateFields(3);
    number = first;
    title = number->pNextFieldInfo;
    type = title->pNextFieldInfo;
    number->flData = CFA_ULONG | CFA_HORZSEPARATOR | CFA_SEPARATOR | CFA_VCENTER | CFA_LEFT;
    number->pTitleData = const_cast<char*>("pid");
    number->offStruct = offsetof(Row, number);
    title->flData = CFA_STRING | CFA_HORZSEPARATOR | CFA_VCENTER | CFA_LEFT;
    title->pTitleData = const_cast<char*>("title");
    title->offStruct = offsetof(Row, title);
    type->flData = CFA_STRING | CFA_HORZSEPARATOR | CFA_SEPARATOR | CFA_VCENTER | CFA_CENTER;
    type->pTitleData = const_cast<char*>("type");
    type->offStruct = offsetof(Row, type);
    FIELDINFOINSERT fi{sizeof(FIELDINFOINSERT), pmx::controls::fieldCode(CMA_FIRST), TRUE, 3};
    ASSERT_EQ(data.insertFields(first, &fi), 3u);
    CNRINFO info{};
    info.flWindowAttr = CV_DETAIL | CV_MINI | CA_DETAILSVIEWTITLES;
    info.pFieldInfoLast = number;
    info.xVertSplitbar = split;
    data.setInfo(&info, CMA_FLWINDOWATTR | CMA_PFIELDINFOLAST | CMA_XVERTSPLITBAR);
  }

  void iconView(LONG icon = 40) {
    CNRINFO info{};
    info.flWindowAttr = CV_ICON | CV_TEXT;
    info.slBitmapOrIcon = SIZEL{icon, icon};
    data.setInfo(&info, CMA_FLWINDOWATTR | CMA_SLBITMAPORICON);
  }

  PRECORDCORE rec(int i) { return &rows.at(static_cast<size_t>(i))->core; }
  int indexOf(const RECORDCORE* r) {
    for (size_t i = 0; i < rows.size(); ++i)
      if (&rows[i]->core == r) return static_cast<int>(i);
    return -1;
  }
  std::vector<int> selected() {
    std::vector<int> out;
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i]->core.flRecordAttr & CRA_SELECTED) out.push_back(static_cast<int>(i));
    return out;
  }
};

}  // namespace controls_test
