// The container's geometry over its data and selection: the layout of what is shown (measured
// text cached), the viewport and the origin, records from rectangles and their rectangles,
// scrolling and paging, hit testing, and where the cursor keys lead.
//
// Coordinates that cross this class's interface are the platform's: window pels, origin at the
// bottom-left corner, y upwards; the layout's are top-left (container_layout.h).
#pragma once

#include <string>
#include <unordered_map>

#include "controls/container_data.h"
#include "controls/container_layout.h"
#include "controls/container_selection.h"

namespace pmx::controls {

// Where a point of the window falls.
enum class HitArea { Nothing, Record, SplitBar, VerticalScrollBar, HorizontalScrollBar, Heading, Title };
struct Hit {
  HitArea area = HitArea::Nothing;
  PRECORDCORE record = nullptr;
  int pane = 0;
};

// Keys that move the cursor.
enum class CursorMove { Up, Down, Left, Right, Home, End, PageUp, PageDown };

class ContainerGeometry final : private ContainerData::Client {
 public:
  ContainerGeometry(ContainerData& data, ContainerSelection& selection, TextMeasure measure);
  ~ContainerGeometry();
  ContainerGeometry(const ContainerGeometry&) = delete;
  ContainerGeometry& operator=(const ContainerGeometry&) = delete;

  void setSize(LONG cx, LONG cy);
  LONG cx() const { return cx_; }
  LONG cy() const { return cy_; }

  const ContainerLayout& layout();
  void invalidateLayout() { layoutValid_ = false; }
  // The viewport: CMA_WINDOW in window coordinates, CMA_WORKSPACE in workspace coordinates
  // (origin at the bottom-left of the whole content); the left pane unless `rightPane`.
  bool viewportRect(USHORT which, bool rightPane, RECTL* out);
  // CNRINFO's ptlOrigin: the workspace point at the left viewport's bottom-left corner. Setting
  // it scrolls there (as far as the content allows).
  POINTL origin();
  void setOrigin(POINTL origin);
  // The next shown record after `after` (CMA_FIRST: from the start) in item order whose rectangle
  // meets (CMA_PARTIAL) or lies inside (CMA_COMPLETE) the window rectangle of `query`.
  PRECORDCORE recordFromRect(const RECORDCORE* after, const QUERYRECFROMRECT& query, bool* ok);
  bool recordRect(const QUERYRECORDRECT& query, RECTL* out);
  // Scrolls by pels (positive: down or right); returns whether the view moved.
  bool scrollVertical(LONG pels);
  bool scrollHorizontal(int pane, LONG pels);
  // Scrolls by rows of the view (a line of text in the icon view); returns whether it moved.
  bool scrollLines(LONG lines);
  // A press at (x, y) (window coordinates) on a scroll bar's track: a page towards the press
  // when it is before or after the thumb, nothing on the thumb. Returns whether the view moved.
  bool pageAt(LONG x, LONG y);
  // Brings a shown record fully into view; returns whether the view moved.
  bool scrollIntoView(const RECORDCORE* record);
  Hit hitTest(LONG x, LONG y);
  // The shown record a cursor key leads to from the cursored one (rows and pages of the view;
  // the icon view's grid), or null when nothing is shown.
  PRECORDCORE cursorTarget(CursorMove move);
  // A cursor key: the cursor moves to its target, the selection follows (ContainerSelection::
  // moveCursorTo) and the target is scrolled into view.
  EmphasisChanges moveCursor(CursorMove move, ULONG kcFlags);
  // Converts between the platform's window coordinates and the layout's (top-left origin).
  LONG toLayoutY(LONG y) const { return cy_ - 1 - y; }
  RECTL toWindowRect(const Box& box) const;

 private:
  void contentChanged() override { layoutValid_ = false; }
  void viewChanged() override;
  TextExtent measureCached(std::string_view text);

  ContainerData& data_;
  ContainerSelection& selection_;
  TextMeasure measure_;
  LONG cx_ = 0, cy_ = 0;
  LONG scrollY_ = 0;
  LONG scrollX_[2] = {0, 0};
  bool layoutValid_ = false;
  ContainerLayout layout_;
  std::unordered_map<std::string, TextExtent> measureCache_;
};

}  // namespace pmx::controls
