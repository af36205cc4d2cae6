// Geometry of a container's views, worked out from its records, columns, CNRINFO, window size
// and text metrics. Everything here is in window pels with the origin at the top-left corner
// and y growing downwards; the model converts to the platform's coordinates at its edge.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "controls/control_text.h"
#include "controls/geometry.h"
#include "driver.h"
#include "pm/controls.h"

namespace pmx::controls {

enum class ContainerView { Icon, Name, Text, Details };

ContainerView viewOf(ULONG flWindowAttr);

// One column of the details view. `x` is its left edge within its pane's content.
struct ColumnGeometry {
  PFIELDINFO field = nullptr;
  int pane = 0;
  LONG x = 0;
  LONG width = 0;
};

// A pane of the details view (the whole data area in the other views): where it sits in the
// window, how wide its content is and how far it is scrolled sideways.
struct PaneGeometry {
  LONG x = 0;
  LONG width = 0;
  LONG contentWidth = 0;
  LONG scrollX = 0;
  bool needsScrollBar = false;
};

struct ContainerLayout {
  ContainerView view = ContainerView::Icon;
  LONG windowCx = 0, windowCy = 0;
  LONG lineHeight = 0;
  Box title;               // container title band; empty when not shown
  LONG headingHeight = 0;  // column titles band of the details view, above `data`
  Box data;                // the visible data area (the viewport), both panes and the split bar
  int paneCount = 1;
  PaneGeometry panes[2];
  Box splitBar;              // empty without a split bar
  Box verticalScrollBar;     // empty when not needed
  Box horizontalScrollBars;  // the strip under the panes; empty when no pane needs it
  LONG contentHeight = 0;
  LONG scrollY = 0;
  LONG rowHeight = 0;  // rows of the details, name and text views
  SIZEL iconSize{0, 0};
  std::vector<ColumnGeometry> columns;
  // The records shown (not filtered) in item order, and where each one is within the content
  // (details, name and text views: its row across the whole content; icon view: its cell).
  std::vector<PRECORDCORE> shown;
  std::vector<Box> cells;
  std::vector<Box> iconBoxes;                       // icon view: the icon within the content
  std::vector<Box> textBoxes;                       // icon view: the text block within the content
  std::vector<std::vector<std::string>> textLines;  // icon view: the wrapped text of each cell
  std::unordered_map<const RECORDCORE*, size_t> indexOf;

  // Window box of a shown record (details view: the row across the data area).
  Box recordBox(size_t index) const;
  // Window x of a column's left edge.
  LONG columnWindowX(const ColumnGeometry& column) const;
  LONG maxScrollY() const;
  LONG maxScrollX(int pane) const;
  // The scroll bars' thumbs, the one geometry that painting and clicks on the track share;
  // empty where there is no bar. A pane's horizontal track is its part of the bottom strip.
  Box verticalThumb() const;
  Box horizontalTrack(int pane) const;
  Box horizontalThumb(int pane) const;
};

// Fixed measures of the drawing, in pels.
inline constexpr LONG kCellPadX = 4;
inline constexpr LONG kRowPadY = 2;
inline constexpr LONG kSplitBarWidth = 4;
inline constexpr LONG kScrollBarSize = 14;
inline constexpr LONG kMinThumbLength = 10;  // a thumb stays large enough to see and to hit
inline constexpr LONG kIconGap = 6;
inline constexpr LONG kDefaultIconSize = 32;

// The thumb in a scroll bar's `track` for `content` pels of which `visible` show from `offset` on:
// its length is the visible share (at least kMinThumbLength), its place runs from the track's
// start (offset 0) to its end (the last offset) and touches an end only there; it spans the
// track across.
Box scrollThumb(const Box& track, LONG content, LONG visible, LONG offset, bool vertical);

// Reads the field a column shows out of a record, within the record's `recordBytes`; the text it
// shows (empty for fields that are not text or numbers, or do not fit in the record).
std::string columnText(const FIELDINFO& field, const RECORDCORE* record, size_t recordBytes);
// An icon column's handle, or 0.
HPOINTER columnIcon(const FIELDINFO& field, const RECORDCORE* record, size_t recordBytes);

struct LayoutInput {
  const CNRINFO* info = nullptr;
  const std::vector<PFIELDINFO>* fields = nullptr;
  std::vector<PRECORDCORE> shown;
  std::function<size_t(const RECORDCORE*)> recordBytes;
  LONG cx = 0, cy = 0;
  LONG scrollY = 0;
  LONG scrollX[2] = {0, 0};
};

// Lays a view out. The scroll positions of the input are clamped to what the content allows.
ContainerLayout layoutContainer(const LayoutInput& input, const TextMeasure& measure);

}  // namespace pmx::controls
