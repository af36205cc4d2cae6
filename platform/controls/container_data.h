// The container's data: its records in item order, its column chain and its CNRINFO, apart from
// any window and from how they are shown. The selection (container_selection.h) and the geometry
// (container_geometry.h) are built over it and hear of its changes as clients.
//
// Records and FIELDINFOs are the caller's to fill; the data reads their RECORDCORE/FIELDINFO parts
// when it needs them and never touches the bytes behind them.
#pragma once

#include <span>
#include <vector>

#include "controls/container_fields.h"
#include "controls/container_layout.h"
#include "controls/container_records.h"

namespace pmx::controls {

class ContainerData {
 public:
  // What is built over the data: told of every change that alters what is shown or how.
  class Client {
   public:
    // The records, columns or CNRINFO changed: what was worked out from them is out of date.
    virtual void contentChanged() {}
    // CNRINFO switched to another view (told before contentChanged).
    virtual void viewChanged() {}
    // A record is leaving the container (told before it is taken out, and freed with CMA_FREE).
    virtual void recordRemoved(const RECORDCORE*) {}

   protected:
    ~Client() = default;
  };

  explicit ContainerData(ULONG style);
  ContainerData(const ContainerData&) = delete;
  ContainerData& operator=(const ContainerData&) = delete;

  void addClient(Client* client);
  void removeClient(Client* client);

  ULONG style() const { return style_; }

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
  // An inserted record without CRA_FILTERED.
  bool isShown(const RECORDCORE* record) const;
  // The shown records in item order.
  std::vector<PRECORDCORE> shownRecords() const;
  // Tells the clients that what is shown changed (a record's CRA_FILTERED set or cleared).
  void recordsChanged() { notifyContent(); }

  // ---- Columns.
  PFIELDINFO allocateFields(ULONG count) { return fields_.allocate(count); }
  // Returns the number of columns afterwards, 0 on bad input.
  ULONG insertFields(PFIELDINFO first, const FIELDINFOINSERT* insert);
  LONG removeFields(const PFIELDINFO* fields, ULONG count, ULONG flags);
  bool freeFields(const PFIELDINFO* fields, ULONG count);
  PFIELDINFO queryField(const FIELDINFO* field, USHORT command) const;
  const FieldChain& fields() const { return fields_; }

  // ---- CNRINFO.
  // Copies up to `bytes` of the current CNRINFO, with the record and column counts and `origin`
  // (where the view is scrolled to, which the geometry knows); returns the bytes copied.
  ULONG queryInfo(PCNRINFO out, ULONG bytes, POINTL origin) const;
  // Every field that `mask` names but the origin, which the geometry takes (CMA_PTLORIGIN).
  bool setInfo(const CNRINFO* in, ULONG mask);
  const CNRINFO& info() const { return info_; }
  ContainerView view() const { return viewOf(info_.flWindowAttr); }
  void setSplitBar(LONG x);

 private:
  void forgetField(const FIELDINFO* field);
  void notifyContent();

  ULONG style_;
  RecordStore records_;
  FieldChain fields_;
  CNRINFO info_{};
  std::vector<Client*> clients_;
};

}  // namespace pmx::controls
