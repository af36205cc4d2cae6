// The container control's state and rules, apart from any window: records in item order, the
// column chain, CNRINFO, emphasis and selection, and the geometry of what is shown (viewport,
// record-from-rect, scrolling, hit testing). The three jobs are implemented apart:
// container_model.cpp (records, columns, CNRINFO), container_selection.cpp (emphasis and
// selection) and container_geometry.cpp (geometry, scrolling, hit testing).
//
// Coordinates that cross this class's interface are the platform's: window pels, origin at the
// bottom-left corner, y upwards. Records and FIELDINFOs are the caller's to fill; the model reads
// their RECORDCORE/FIELDINFO parts when it needs them and never touches the bytes behind them.
#pragma once

#include <span>
#include <unordered_map>
#include <vector>

#include "controls/container_fields.h"
#include "controls/container_layout.h"
#include "controls/container_records.h"

namespace pmx::controls {

// A record whose emphasis bits changed, and which bits.
struct EmphasisChange {
  PRECORDCORE record = nullptr;
  ULONG mask = 0;
};
using EmphasisChanges = std::vector<EmphasisChange>;

// Where a point of the window falls.
enum class HitArea { Nothing, Record, SplitBar, VerticalScrollBar, HorizontalScrollBar, Heading, Title };
struct Hit {
  HitArea area = HitArea::Nothing;
  PRECORDCORE record = nullptr;
  int pane = 0;
};

// Keys that move the cursor.
enum class CursorMove { Up, Down, Left, Right, Home, End, PageUp, PageDown };

class ContainerModel {
 public:
  explicit ContainerModel(ULONG style, TextMeasure measure);

  ULONG style() const { return style_; }
  void setSize(LONG cx, LONG cy);
  LONG cx() const { return cx_; }
  LONG cy() const { return cy_; }

  // ---- Records.
  PRECORDCORE allocateRecords(ULONG extraBytes, ULONG count) { return records_.allocate(extraBytes, count); }
  // Returns the number of records in the container afterwards, 0 on bad input.
  ULONG insertRecords(PRECORDCORE first, const RECORDINSERT* insert);
  // `count` 0 takes out every record. Returns the records left, or -1 on bad input.
  LONG removeRecords(const PRECORDCORE* records, ULONG count, ULONG flags);
  bool freeRecords(const PRECORDCORE* records, ULONG count);
  // CMA_FIRST/CMA_LAST/CMA_NEXT/CMA_PREV in item order; filtered records are walked too.
  PRECORDCORE queryRecord(const RECORDCORE* record, USHORT command, USHORT order) const;
  // Null (or count 0) means every record. False for a record that is not in the container.
  bool invalidateRecords(const PRECORDCORE* records, ULONG count, ULONG flags);
  const RecordStore& records() const { return records_; }
  // CM_FILTER: every record that `keep` turns down gets CRA_FILTERED, every other loses it (no
  // function: all are shown). Returns whether any record changed.
  bool filterRecords(PFNFILTER keep, PVOID storage);
  // CM_MOVETREE among top-level records: moves one record to just after `order`.
  bool moveRecord(PRECORDCORE record, PRECORDCORE order);

  // ---- Columns.
  PFIELDINFO allocateFields(ULONG count) { return fields_.allocate(count); }
  // Returns the number of columns afterwards, 0 on bad input.
  ULONG insertFields(PFIELDINFO first, const FIELDINFOINSERT* insert);
  LONG removeFields(const PFIELDINFO* fields, ULONG count, ULONG flags);
  bool freeFields(const PFIELDINFO* fields, ULONG count);
  PFIELDINFO queryField(const FIELDINFO* field, USHORT command) const;
  const FieldChain& fields() const { return fields_; }

  // ---- CNRINFO.
  // Copies up to `bytes` of the current CNRINFO; returns the bytes copied.
  ULONG queryInfo(PCNRINFO out, ULONG bytes);
  bool setInfo(const CNRINFO* in, ULONG mask);
  const CNRINFO& info() const { return info_; }
  ContainerView view() const { return viewOf(info_.flWindowAttr); }

  // ---- Emphasis and selection.
  // Sets or clears CRA_* bits; a single cursor and, unless several may be selected, a single
  // selected record are kept. Null record: only CRA_SOURCE, for the container itself.
  bool setEmphasis(PRECORDCORE record, bool on, ULONG mask, EmphasisChanges* changes);
  // The next record after `after` (CMA_FIRST: from the start) in item order that has every bit
  // of `mask`; null when none.
  PRECORDCORE queryEmphasis(const RECORDCORE* after, ULONG mask) const;
  PRECORDCORE cursored() const;
  // A click of button 1 on a record (null: on no record) with the KC_* shift state.
  EmphasisChanges click(PRECORDCORE record, ULONG kcFlags);
  // The cursor keys: moves the cursor among the shown records and selects as the selection
  // style says (Ctrl moves the cursor alone, Shift extends from the anchor).
  EmphasisChanges moveCursor(CursorMove move, ULONG kcFlags);
  // Space: selects the cursored record (Ctrl+Space toggles it).
  EmphasisChanges selectCursored(ULONG kcFlags);
  // A context-menu request from the pointer on a record: a record that is not selected becomes
  // the only selected one and the cursored one, so the menu acts on what is under the pointer; a
  // selected record leaves the selection as it is (the menu acts on every selected record).
  EmphasisChanges selectForMenu(PRECORDCORE record);

  // ---- Geometry, in platform coordinates of the window.
  const ContainerLayout& layout();
  void invalidateLayout() { layoutValid_ = false; }
  // The viewport: CMA_WINDOW in window coordinates, CMA_WORKSPACE in workspace coordinates
  // (origin at the bottom-left of the whole content); the left pane unless `rightPane`.
  bool viewportRect(USHORT which, bool rightPane, RECTL* out);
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
  void setSplitBar(LONG x);
  Hit hitTest(LONG x, LONG y);
  // Converts between the platform's window coordinates and the layout's (top-left origin).
  LONG toLayoutY(LONG y) const { return cy_ - 1 - y; }
  RECTL toWindowRect(const Box& box) const;

 private:
  bool isShown(const RECORDCORE* record) const;
  size_t recordBytes(const RECORDCORE* record) const { return records_.allocationSize(record); }
  void change(PRECORDCORE record, ULONG mask, bool on, EmphasisChanges* changes);
  void clearOthers(PRECORDCORE keep, ULONG mask, EmphasisChanges* changes);
  void selectOnly(PRECORDCORE record, EmphasisChanges* changes);
  void selectRange(PRECORDCORE from, PRECORDCORE to, bool keepOthers, EmphasisChanges* changes);
  void setCursor(PRECORDCORE record, EmphasisChanges* changes);
  bool severalSelectable() const { return (style_ & (CCS_EXTENDSEL | CCS_MULTIPLESEL)) != 0; }
  void forgetRecord(const RECORDCORE* record);
  void forgetField(const FIELDINFO* field);
  TextExtent measureCached(std::string_view text);

  ULONG style_;
  TextMeasure measure_;
  RecordStore records_;
  FieldChain fields_;
  CNRINFO info_{};
  LONG cx_ = 0, cy_ = 0;
  LONG scrollY_ = 0;
  LONG scrollX_[2] = {0, 0};
  PRECORDCORE anchor_ = nullptr;
  bool containerSource_ = false;
  bool layoutValid_ = false;
  ContainerLayout layout_;
  std::unordered_map<std::string, TextExtent> measureCache_;
};

}  // namespace pmx::controls
