// The container's emphasis and selection over its data: the CRA_* bits of the records, the single
// cursor, the selection styles (single, extended, multiple) and the anchor that Shift extends
// from; what clicks, Space and the context menu's pick do to them. Where a cursor key leads is
// the geometry's to say (container_geometry.h); what the move then selects is decided here.
#pragma once

#include <vector>

#include "controls/container_data.h"

namespace pmx::controls {

// A record whose emphasis bits changed, and which bits.
struct EmphasisChange {
  PRECORDCORE record = nullptr;
  ULONG mask = 0;
};
using EmphasisChanges = std::vector<EmphasisChange>;

class ContainerSelection final : private ContainerData::Client {
 public:
  explicit ContainerSelection(ContainerData& data);
  ~ContainerSelection();
  ContainerSelection(const ContainerSelection&) = delete;
  ContainerSelection& operator=(const ContainerSelection&) = delete;

  // Sets or clears CRA_* bits; a single cursor and, unless several may be selected, a single
  // selected record are kept. Null record: only CRA_SOURCE, for the container itself.
  bool setEmphasis(PRECORDCORE record, bool on, ULONG mask, EmphasisChanges* changes);
  // The next record after `after` (CMA_FIRST: from the start) in item order that has every bit
  // of `mask`; null when none.
  PRECORDCORE queryEmphasis(const RECORDCORE* after, ULONG mask) const;
  PRECORDCORE cursored() const;
  // A click of button 1 on a record (null: on no record) with the KC_* shift state.
  EmphasisChanges click(PRECORDCORE record, ULONG kcFlags);
  // A cursor key that leads to the shown `record`: the cursor goes there and the selection
  // follows as the selection style says (Ctrl moves the cursor alone, Shift extends from the
  // anchor).
  EmphasisChanges moveCursorTo(PRECORDCORE record, ULONG kcFlags);
  // Space: selects the cursored record (Ctrl+Space toggles it).
  EmphasisChanges selectCursored(ULONG kcFlags);
  // A context-menu request from the pointer on a record: a record that is not selected becomes
  // the only selected one and the cursored one, so the menu acts on what is under the pointer; a
  // selected record leaves the selection as it is (the menu acts on every selected record).
  EmphasisChanges selectForMenu(PRECORDCORE record);

 private:
  void recordRemoved(const RECORDCORE* record) override;
  void change(PRECORDCORE record, ULONG mask, bool on, EmphasisChanges* changes);
  void clearOthers(PRECORDCORE keep, ULONG mask, EmphasisChanges* changes);
  void selectOnly(PRECORDCORE record, EmphasisChanges* changes);
  void selectRange(PRECORDCORE from, PRECORDCORE to, bool keepOthers, EmphasisChanges* changes);
  void setCursor(PRECORDCORE record, EmphasisChanges* changes);
  bool severalSelectable() const { return (data_.style() & (CCS_EXTENDSEL | CCS_MULTIPLESEL)) != 0; }

  ContainerData& data_;
  PRECORDCORE anchor_ = nullptr;
  bool containerSource_ = false;
};

}  // namespace pmx::controls
