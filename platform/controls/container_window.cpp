// The container control's window procedure: container messages into calls of its data, selection
// and geometry, mouse and keys into selection and scrolling, painting, and notifications to the
// owner.
#include <algorithm>

#include "controls/container_paint.h"
#include "controls/control_procs.h"
#include "controls/control_window.h"
#include "controls/instance_table.h"
#include "core/paint.h"

namespace pmx::controls {

namespace {

struct ContainerWindow {
  explicit ContainerWindow(ULONG style)
      : data(style),
        selection(data),
        geometry(data, selection, [](std::string_view text) { return pmx::measureText(FontRequest{}, text); }) {}
  ContainerData data;
  ContainerSelection selection;
  ContainerGeometry geometry;
  bool focused = false;
};

InstanceTable<ContainerWindow>& containers() {
  static InstanceTable<ContainerWindow> table;
  return table;
}

ContainerWindow& containerOf(HWND hwnd) { return containers().of(hwnd); }

// The container with its geometry sized to the window as it is now.
ContainerWindow& synced(HWND hwnd) {
  ContainerWindow& window = containerOf(hwnd);
  RECTL rect{};
  if (WinQueryWindowRect(hwnd, &rect)) window.geometry.setSize(rect.xRight - rect.xLeft, rect.yTop - rect.yBottom);
  return window;
}

void notifyEmphasis(HWND hwnd, const EmphasisChanges& changes) {
  for (const EmphasisChange& change : changes) {
    ContainerWindow* window = containers().find(hwnd);
    if (!window || !window->data.records().isInserted(change.record)) continue;
    NOTIFYRECORDEMPHASIS note{hwnd, change.record, change.mask};
    notifyOwner(hwnd, CN_EMPHASIS, &note);
  }
}

void notifyEnter(HWND hwnd, PRECORDCORE record, bool fromKey) {
  NOTIFYRECORDENTER note{hwnd, fromKey ? ULONG{1} : ULONG{0}, record};
  notifyOwner(hwnd, CN_ENTER, &note);
}

PRECORDCORE recordAt(HWND hwnd, MPARAM mp1) {
  Hit hit = synced(hwnd).geometry.hitTest(static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1)));
  return hit.area == HitArea::Record ? hit.record : nullptr;
}

// A context-menu request from the pointer: the record under it is selected first (unless it is
// already), so that the owner's menu acts on the record the user pointed at.
void contextMenuAt(HWND hwnd, MPARAM mp1) {
  PRECORDCORE record = recordAt(hwnd, mp1);
  EmphasisChanges changes = containerOf(hwnd).selection.selectForMenu(record);
  if (!changes.empty()) repaint(hwnd);
  notifyEmphasis(hwnd, changes);
  if (containers().find(hwnd)) notifyOwner(hwnd, CN_CONTEXTMENU, record);
}

// Follows the pointer while button 1 is held on the split bar. The tracking reads the queue
// itself, so the release ends the drag here and is not handed on (a subclass never sees it).
void trackSplitBar(HWND hwnd, LONG startX) {
  HAB hab = 0;
  QMSG qmsg{};
  LONG grab = startX - containerOf(hwnd).data.info().xVertSplitbar;
  while (WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0)) {
    const bool mouse = qmsg.msg == WM_MOUSEMOVE || qmsg.msg == WM_BUTTON1UP || qmsg.msg == WM_BUTTON1DOWN;
    if (!mouse) {
      if (qmsg.msg == WM_CHAR && (SHORT1FROMMP(qmsg.mp1) & KC_VIRTUALKEY) && SHORT2FROMMP(qmsg.mp2) == VK_ESC) break;
      WinDispatchMsg(hab, &qmsg);
      if (!containers().find(hwnd)) return;
      continue;
    }
    POINTL point{static_cast<SHORT>(SHORT1FROMMP(qmsg.mp1)), static_cast<SHORT>(SHORT2FROMMP(qmsg.mp1))};
    if (qmsg.hwnd != hwnd) WinMapWindowPoints(qmsg.hwnd, hwnd, &point, 1);
    ContainerWindow& window = synced(hwnd);
    const LONG x = std::clamp<LONG>(point.x - grab, 0, std::max<LONG>(0, window.geometry.cx() - kSplitBarWidth));
    if (x != window.data.info().xVertSplitbar) {
      window.data.setSplitBar(x);
      repaint(hwnd);
    }
    if (qmsg.msg != WM_MOUSEMOVE) return;
  }
  if (qmsg.msg == WM_QUIT) WinPostMsg(qmsg.hwnd, WM_QUIT, qmsg.mp1, qmsg.mp2);
}

MRESULT buttonDown(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  WinSetFocus(HWND_DESKTOP, hwnd);
  const LONG x = static_cast<SHORT>(SHORT1FROMMP(mp1)), y = static_cast<SHORT>(SHORT2FROMMP(mp1));
  ContainerWindow& window = synced(hwnd);
  const Hit hit = window.geometry.hitTest(x, y);
  switch (hit.area) {
    case HitArea::Record: {
      EmphasisChanges changes = window.selection.click(hit.record, SHORT2FROMMP(mp2));
      if (!changes.empty()) repaint(hwnd);
      notifyEmphasis(hwnd, changes);
      break;
    }
    case HitArea::SplitBar: trackSplitBar(hwnd, x); break;
    case HitArea::VerticalScrollBar:
    case HitArea::HorizontalScrollBar:
      if (window.geometry.pageAt(x, y)) repaint(hwnd);
      break;
    default: break;
  }
  return MRFROMLONG(TRUE);
}

MRESULT key(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  const USHORT flags = SHORT1FROMMP(mp1);
  if (flags & KC_KEYUP) return MRFROMLONG(FALSE);
  const USHORT vk = (flags & KC_VIRTUALKEY) ? SHORT2FROMMP(mp2) : 0;
  ContainerWindow& window = synced(hwnd);
  auto move = [&](CursorMove where) {
    EmphasisChanges changes = window.geometry.moveCursor(where, flags);
    repaint(hwnd);
    notifyEmphasis(hwnd, changes);
    return MRFROMLONG(TRUE);
  };
  const bool rows = window.data.view() != ContainerView::Icon;
  switch (vk) {
    case VK_UP: return move(CursorMove::Up);
    case VK_DOWN: return move(CursorMove::Down);
    case VK_HOME: return move(CursorMove::Home);
    case VK_END: return move(CursorMove::End);
    case VK_PAGEUP: return move(CursorMove::PageUp);
    case VK_PAGEDOWN: return move(CursorMove::PageDown);
    case VK_LEFT:
    case VK_RIGHT:
      if (!rows) return move(vk == VK_LEFT ? CursorMove::Left : CursorMove::Right);
      if (window.geometry.scrollHorizontal(0, vk == VK_LEFT ? -16 : 16)) repaint(hwnd);
      return MRFROMLONG(TRUE);
    case VK_SPACE: {
      EmphasisChanges changes = window.selection.selectCursored(flags);
      repaint(hwnd);
      notifyEmphasis(hwnd, changes);
      return MRFROMLONG(TRUE);
    }
    case VK_NEWLINE:
    case VK_ENTER: notifyEnter(hwnd, window.selection.cursored(), true); return MRFROMLONG(TRUE);
    case VK_MENU: notifyOwner(hwnd, CN_CONTEXTMENU, window.selection.cursored()); return MRFROMLONG(TRUE);
    default: break;
  }
  if (!vk && (flags & KC_CHAR) && SHORT1FROMMP(mp2) == ' ') {
    EmphasisChanges changes = window.selection.selectCursored(flags);
    repaint(hwnd);
    notifyEmphasis(hwnd, changes);
    return MRFROMLONG(TRUE);
  }
  return MRFROMLONG(FALSE);
}

void paint(HWND hwnd) {
  RECTL rect{};
  HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &rect);
  if (!hps) return;
  if (cairo_t* cr = pmx::paintContext(hps)) {
    ContainerWindow& window = synced(hwnd);
    static const Graphics graphics = platformGraphics();
    paintContainer(cr, window.data, window.geometry, graphics, window.focused);
  }
  WinEndPaint(hps);
}

template <typename T> std::span<const T> arrayOf(MPARAM mp, ULONG count) {
  return mp && count ? std::span<const T>(static_cast<const T*>(PVOIDFROMMP(mp)), count) : std::span<const T>();
}

}  // namespace

MRESULT EXPENTRY containerWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CREATE: containers().create(hwnd, WinQueryWindowULong(hwnd, QWL_STYLE)); return MRFROMLONG(FALSE);
    case WM_DESTROY:
      containers().take(hwnd);  // frees every record and column the container handed out
      return MRFROMLONG(0);
    case WM_SIZE:
      containerOf(hwnd).geometry.setSize(static_cast<SHORT>(SHORT1FROMMP(mp2)), static_cast<SHORT>(SHORT2FROMMP(mp2)));
      repaint(hwnd);
      return MRFROMLONG(0);
    case WM_PAINT: paint(hwnd); return MRFROMLONG(0);
    case WM_SETFOCUS: {
      const bool gained = SHORT1FROMMP(mp2) != 0;
      containerOf(hwnd).focused = gained;
      repaint(hwnd);
      notifyOwner(hwnd, gained ? CN_SETFOCUS : CN_KILLFOCUS, MPFROMHWND(hwnd));
      return MRFROMLONG(0);
    }
    case WM_BUTTON1DOWN: return buttonDown(hwnd, mp1, mp2);
    case WM_BUTTON1UP: return MRFROMLONG(TRUE);
    case WM_BUTTON1DBLCLK: notifyEnter(hwnd, recordAt(hwnd, mp1), false); return MRFROMLONG(TRUE);
    case WM_BUTTON2DOWN:
      WinSetFocus(HWND_DESKTOP, hwnd);
      contextMenuAt(hwnd, mp1);
      return MRFROMLONG(TRUE);
    case WM_BUTTON2UP:
    case WM_BUTTON2DBLCLK: return MRFROMLONG(TRUE);
    case WM_CONTEXTMENU:
      // mp1: the pointer's position, mp2: whether the request came from the pointer.
      if (SHORT2FROMMP(mp2))
        contextMenuAt(hwnd, mp1);
      else
        notifyOwner(hwnd, CN_CONTEXTMENU, synced(hwnd).selection.cursored());
      return MRFROMLONG(TRUE);
    case WM_VSCROLL:
    case WM_HSCROLL: {
      // Line commands (the wheel): a row down or up, or as far sideways as an arrow key goes.
      const USHORT command = SHORT2FROMMP(mp2);
      if (command != SB_LINEUP && command != SB_LINEDOWN) return MRFROMLONG(FALSE);
      const LONG sign = command == SB_LINEDOWN ? 1 : -1;
      ContainerGeometry& geometry = synced(hwnd).geometry;
      const bool moved = msg == WM_VSCROLL ? geometry.scrollLines(sign) : geometry.scrollHorizontal(0, sign * 16);
      if (moved) repaint(hwnd);
      return MRFROMLONG(TRUE);
    }
    case WM_CHAR:
      if (MRESULT handled = key(hwnd, mp1, mp2); LONGFROMMR(handled)) return handled;
      return WinDefWindowProc(hwnd, msg, mp1, mp2);

    // ---- Records.
    case CM_ALLOCRECORD: return MRFROMP(synced(hwnd).data.allocateRecords(LONGFROMMP(mp1), LONGFROMMP(mp2)));
    case CM_INSERTRECORD: {
      auto* insert = static_cast<PRECORDINSERT>(PVOIDFROMMP(mp2));
      const ULONG count = synced(hwnd).data.insertRecords(static_cast<PRECORDCORE>(PVOIDFROMMP(mp1)), insert);
      if (count && insert->fInvalidateRecord) repaint(hwnd);
      return MRFROMLONG(count);
    }
    case CM_QUERYRECORD:
      return MRFROMP(containerOf(hwnd).data.queryRecord(static_cast<PRECORDCORE>(PVOIDFROMMP(mp1)), SHORT1FROMMP(mp2),
                                                        SHORT2FROMMP(mp2)));
    case CM_REMOVERECORD: {
      auto records = arrayOf<PRECORDCORE>(mp1, SHORT1FROMMP(mp2));
      if (SHORT1FROMMP(mp2) && records.empty()) return MRFROMLONG(-1);
      const LONG left = containerOf(hwnd).data.removeRecords(records.data(), SHORT1FROMMP(mp2), SHORT2FROMMP(mp2));
      if (left >= 0 && (SHORT2FROMMP(mp2) & CMA_INVALIDATE)) repaint(hwnd);
      return MRFROMLONG(left);
    }
    case CM_FREERECORD: {
      auto records = arrayOf<PRECORDCORE>(mp1, SHORT1FROMMP(mp2));
      return MRFROMLONG(containerOf(hwnd).data.freeRecords(records.data(), static_cast<ULONG>(records.size())));
    }
    case CM_INVALIDATERECORD: {
      auto records = arrayOf<PRECORDCORE>(mp1, SHORT1FROMMP(mp2));
      const bool ok = containerOf(hwnd).data.invalidateRecords(records.data(), static_cast<ULONG>(records.size()),
                                                               SHORT2FROMMP(mp2));
      if (ok) repaint(hwnd);
      return MRFROMLONG(ok);
    }
    case CM_FILTER: {
      // The filter function is the caller's code, run while the container walks its records.
      if (containerOf(hwnd).data.filterRecords(reinterpret_cast<PFNFILTER>(PVOIDFROMMP(mp1)), PVOIDFROMMP(mp2)))
        repaint(hwnd);
      return MRFROMLONG(TRUE);
    }
    case CM_MOVETREE: {
      // Records are moved in place; the caller repaints once when it has moved them all.
      auto* move = static_cast<PTREEMOVE>(PVOIDFROMMP(mp1));
      if (!move || move->preccNewParent || move->flMoveSiblings) return MRFROMLONG(FALSE);
      return MRFROMLONG(containerOf(hwnd).data.moveRecord(move->preccMove, move->pRecordOrder));
    }
    case CM_ERASERECORD:
    case CM_ARRANGE:
      containerOf(hwnd).geometry.invalidateLayout();
      repaint(hwnd);
      return MRFROMLONG(TRUE);

    // ---- CNRINFO and emphasis.
    case CM_QUERYCNRINFO: {
      ContainerWindow& window = synced(hwnd);
      return MRFROMLONG(
          window.data.queryInfo(static_cast<PCNRINFO>(PVOIDFROMMP(mp1)), LONGFROMMP(mp2), window.geometry.origin()));
    }
    case CM_SETCNRINFO: {
      ContainerWindow& window = synced(hwnd);
      const auto* in = static_cast<const CNRINFO*>(PVOIDFROMMP(mp1));
      const bool ok = window.data.setInfo(in, LONGFROMMP(mp2));
      if (ok && (LONGFROMMP(mp2) & CMA_PTLORIGIN)) window.geometry.setOrigin(in->ptlOrigin);
      if (ok) repaint(hwnd);
      return MRFROMLONG(ok);
    }
    case CM_SETRECORDEMPHASIS: {
      EmphasisChanges changes;
      const bool ok = synced(hwnd).selection.setEmphasis(static_cast<PRECORDCORE>(PVOIDFROMMP(mp1)),
                                                         SHORT1FROMMP(mp2) != 0, SHORT2FROMMP(mp2), &changes);
      if (ok) repaint(hwnd);
      notifyEmphasis(hwnd, changes);
      return MRFROMLONG(ok);
    }
    case CM_QUERYRECORDEMPHASIS:
      return MRFROMP(
          containerOf(hwnd).selection.queryEmphasis(static_cast<PRECORDCORE>(PVOIDFROMMP(mp1)), SHORT1FROMMP(mp2)));

    // ---- Columns.
    case CM_ALLOCDETAILFIELDINFO: return MRFROMP(containerOf(hwnd).data.allocateFields(SHORT1FROMMP(mp1)));
    case CM_INSERTDETAILFIELDINFO: {
      auto* insert = static_cast<PFIELDINFOINSERT>(PVOIDFROMMP(mp2));
      const ULONG count = containerOf(hwnd).data.insertFields(static_cast<PFIELDINFO>(PVOIDFROMMP(mp1)), insert);
      if (count && insert->fInvalidateFieldInfo) repaint(hwnd);
      return MRFROMLONG(count);
    }
    case CM_QUERYDETAILFIELDINFO:
      return MRFROMP(containerOf(hwnd).data.queryField(static_cast<PFIELDINFO>(PVOIDFROMMP(mp1)), SHORT1FROMMP(mp2)));
    case CM_REMOVEDETAILFIELDINFO: {
      auto fields = arrayOf<PFIELDINFO>(mp1, SHORT1FROMMP(mp2));
      if (SHORT1FROMMP(mp2) && fields.empty()) return MRFROMLONG(-1);
      const LONG left = containerOf(hwnd).data.removeFields(fields.data(), SHORT1FROMMP(mp2), SHORT2FROMMP(mp2));
      if (left >= 0 && (SHORT2FROMMP(mp2) & CMA_INVALIDATE)) repaint(hwnd);
      return MRFROMLONG(left);
    }
    case CM_FREEDETAILFIELDINFO: {
      auto fields = arrayOf<PFIELDINFO>(mp1, SHORT1FROMMP(mp2));
      return MRFROMLONG(containerOf(hwnd).data.freeFields(fields.data(), static_cast<ULONG>(fields.size())));
    }
    case CM_INVALIDATEDETAILFIELDINFO:
      containerOf(hwnd).geometry.invalidateLayout();
      repaint(hwnd);
      return MRFROMLONG(TRUE);

    // ---- Geometry.
    case CM_QUERYVIEWPORTRECT:
      return MRFROMLONG(synced(hwnd).geometry.viewportRect(SHORT1FROMMP(mp2), SHORT2FROMMP(mp2) != 0,
                                                           static_cast<PRECTL>(PVOIDFROMMP(mp1))));
    case CM_QUERYRECORDFROMRECT: {
      auto* query = static_cast<PQUERYRECFROMRECT>(PVOIDFROMMP(mp2));
      if (!query) return MRFROMP(nullptr);
      // A record that is not in the container finds nothing (null, never a code a caller
      // might take for a record).
      return MRFROMP(synced(hwnd).geometry.recordFromRect(static_cast<PRECORDCORE>(PVOIDFROMMP(mp1)), *query, nullptr));
    }
    case CM_QUERYRECORDRECT: {
      auto* query = static_cast<PQUERYRECORDRECT>(PVOIDFROMMP(mp2));
      return MRFROMLONG(query && synced(hwnd).geometry.recordRect(*query, static_cast<PRECTL>(PVOIDFROMMP(mp1))));
    }
    case CM_SCROLLWINDOW:
    case CM_HORZSCROLLSPLITWINDOW: {
      ContainerGeometry& geometry = synced(hwnd).geometry;
      const LONG pels = static_cast<LONG>(LONGFROMMP(mp2));
      bool moved;
      if (msg == CM_SCROLLWINDOW && SHORT1FROMMP(mp1) == CMA_VERTICAL)
        moved = geometry.scrollVertical(pels);
      else if (msg == CM_SCROLLWINDOW && SHORT1FROMMP(mp1) != CMA_HORIZONTAL)
        return MRFROMLONG(FALSE);
      else
        moved =
            geometry.scrollHorizontal(msg == CM_HORZSCROLLSPLITWINDOW && SHORT1FROMMP(mp1) == CMA_RIGHT ? 1 : 0, pels);
      if (moved) repaint(hwnd);
      return MRFROMLONG(TRUE);
    }
    default: break;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace pmx::controls
