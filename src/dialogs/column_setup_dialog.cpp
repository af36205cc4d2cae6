// The column setup dialog. Its lists are a working copy: only apply touches the container, by
// relinking, re-flagging, removing and reinserting the six column descriptors it owns.
#include "dialogs/column_setup_dialog.h"

#include <cstring>

#include "base/app_state.h"
#include "base/close_dialog.h"
#include "base/options.h"
#include "dialogs/dialog_ids.h"
#include "dialogs/list_moves.h"
#include "switchlist/container_views.h"

// Both lists together hold the six titles and the marker.
#define COLUMN_LIST_MAX (DetailColumnCount + 1)
// Descriptors collected from the container's chain; more than six only in a damaged chain.
#define CHAIN_MAX 32
// Split bar position when neither the container nor splitBarX has one.
#define DEFAULT_SPLIT_BAR_X 200

typedef CHAR ColumnText[COLUMN_ITEM_TEXT_MAX + 1];

static HWND availableList(HWND dialog) { return WinWindowFromID(dialog, ID_COLUMNS_AVAILABLE); }
static HWND shownList(HWND dialog) { return WinWindowFromID(dialog, ID_COLUMNS_SHOWN); }

static BOOL isMarker(PCSZ text) { return strcmp(text, SPLIT_MARKER) == 0; }

static void readColumnItem(HWND list, SHORT index, ColumnText text) {
  readListItem(list, index, text, sizeof(ColumnText));
}

static BOOL itemIsMarker(HWND list, SHORT index) {
  ColumnText text;
  readColumnItem(list, index, text);
  return isMarker(text);
}

// The DetailColumn whose title is `text`, or -1.
static int columnOfTitle(PCSZ text) {
  if (text == NULL) return -1;
  for (int column = 0; column < DetailColumnCount; column++) {
    if (strcmp(detailColumns[column].titleText, text) == 0) return column;
  }
  return -1;
}

static PFIELDINFO firstColumn() {
  return (PFIELDINFO)WinSendMsg(hwndContainer, CM_QUERYDETAILFIELDINFO, MPVOID, MPFROMSHORT(CMA_FIRST));
}

// ---- Filling the lists --------------------------------------------------------------------

typedef struct _CollectedTexts {
  PCSZ texts[COLUMN_LIST_MAX];
  ULONG count;
} CollectedTexts;

static void collect(CollectedTexts* list, PCSZ text) {
  if (list->count < COLUMN_LIST_MAX) list->texts[list->count++] = text;
}

static void insertCollected(HWND list, CollectedTexts* collected) {
  LBOXINFO info;
  memset(&info, 0, sizeof(info));
  info.lItemIndex = LIT_END;
  info.ulItemCount = collected->count;
  WinSendMsg(list, LM_INSERTMULTITEMS, MPFROMP(&info), MPFROMP(collected->texts));
}

void fillColumnLists(HWND dialog) {
  CNRINFO info;
  memset(&info, 0, sizeof(info));
  WinSendMsg(hwndContainer, CM_QUERYCNRINFO, MPFROMP(&info), MPFROMLONG(sizeof(info)));
  PFIELDINFO leftPaneLast = info.pFieldInfoLast;

  CollectedTexts available = {{0}, 0}, shown = {{0}, 0};
  PFIELDINFO previous = NULL;
  PFIELDINFO field = firstColumn();
  for (int walked = 0; field != NULL && walked < DetailColumnCount; walked++) {
    CollectedTexts* list = (field->flData & CFA_INVISIBLE) ? &available : &shown;
    if (previous == leftPaneLast) collect(list, SPLIT_MARKER);
    collect(list, (PCSZ)field->pTitleData);
    previous = field;
    field = field->pNextFieldInfo;
  }
  if (previous != NULL && previous == leftPaneLast) collect(&shown, SPLIT_MARKER);

  insertCollected(shownList(dialog), &shown);
  insertCollected(availableList(dialog), &available);
}

// ---- The list operations of the buttons ---------------------------------------------------

void addColumns(HWND dialog) {
  HWND available = availableList(dialog), shown = shownList(dialog);
  for (SHORT turn = listItemCount(available); turn > 0; turn--) {
    SHORT index = firstSelectedItem(available);
    if (index == LIT_NONE) continue;
    ColumnText text;
    readColumnItem(available, index, text);
    WinSendMsg(shown, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(text));
    WinSendMsg(available, LM_DELETEITEM, MPFROMSHORT(index), MPVOID);
  }
}

void addAllColumns(HWND dialog) {
  HWND available = availableList(dialog);
  SHORT count = listItemCount(available);
  if (count == 0) return;
  for (SHORT index = 0; index < count; index++) {
    WinSendMsg(available, LM_SELECTITEM, MPFROMSHORT(index), MPFROMSHORT(TRUE));
  }
  addColumns(dialog);
}

// The marker never stays first in "Shown" while a column follows it.
static void keepMarkerSecond(HWND shown) {
  if (listItemCount(shown) >= 2 && itemIsMarker(shown, 0)) exchangeItemTexts(shown, 0, 1, sizeof(ColumnText));
}

void removeColumns(HWND dialog) {
  HWND shown = shownList(dialog);
  if (listItemCount(shown) == 2 && (itemIsMarker(shown, 0) || itemIsMarker(shown, 1))) {
    // The last shown column stays while the marker is in "Shown".
    keepMarkerSecond(shown);
    return;
  }
  moveSelectedItems(shown, availableList(dialog));
  keepMarkerSecond(shown);
}

void moveColumnLeft(HWND dialog) {
  HWND shown = shownList(dialog);
  SHORT index = firstSelectedItem(shown);
  if (listItemCount(shown) == 0 || index == LIT_NONE) return;
  if (index == 0) {
    WinSendMsg(shown, LM_SELECTITEM, MPFROMSHORT(index), MPFROMSHORT(FALSE));
    return;
  }
  if (index == 1 && itemIsMarker(shown, index)) return;  // the marker never moves into first place
  moveItemUp(shown, index);
}

void moveColumnRight(HWND dialog) {
  HWND shown = shownList(dialog);
  SHORT count = listItemCount(shown);
  SHORT index = firstSelectedItem(shown);
  if (count == 0 || index == LIT_NONE) return;
  if (index == count - 1) {
    WinSendMsg(shown, LM_SELECTITEM, MPFROMSHORT(index), MPFROMSHORT(FALSE));
    return;
  }
  if (index == 0 && itemIsMarker(shown, 1)) return;
  moveItemDown(shown, index);
}

// ---- Apply ----------------------------------------------------------------------------------

typedef struct _ListTexts {
  ColumnText texts[COLUMN_LIST_MAX];
  SHORT count;
} ListTexts;

static void readAllItems(HWND list, ListTexts* read) {
  SHORT count = listItemCount(list);
  read->count = count < COLUMN_LIST_MAX ? count : COLUMN_LIST_MAX;
  for (SHORT index = 0; index < read->count; index++) readColumnItem(list, index, read->texts[index]);
}

static BOOL listHolds(const ListTexts* list, PCSZ text) {
  for (SHORT index = 0; index < list->count; index++) {
    if (text != NULL && strcmp(list->texts[index], text) == 0) return TRUE;
  }
  return FALSE;
}

static BOOL isPlaced(PFIELDINFO const places[DetailColumnCount], PFIELDINFO field) {
  for (int place = 0; place < DetailColumnCount; place++) {
    if (places[place] == field) return TRUE;
  }
  return FALSE;
}

// The descriptor of the column titled `text` among the collected chain, or NULL.
static PFIELDINFO columnTitled(PFIELDINFO const chain[], int chainLength, PCSZ text) {
  for (int i = 0; i < chainLength; i++) {
    PCSZ title = (PCSZ)chain[i]->pTitleData;
    if (title != NULL && strcmp(title, text) == 0) return chain[i];
  }
  return NULL;
}

// Hides the columns of "Available" and shows those of "Shown"; TRUE when any column changed.
static BOOL reflagColumns(PFIELDINFO first, const ListTexts* available, const ListTexts* shown) {
  BOOL changed = FALSE;
  int walked = 0;
  for (PFIELDINFO field = first; field != NULL && walked < CHAIN_MAX; field = field->pNextFieldInfo, walked++) {
    PCSZ title = (PCSZ)field->pTitleData;
    int column = columnOfTitle(title);
    BOOL visible = (field->flData & CFA_INVISIBLE) == 0;
    if (listHolds(available, title) && visible) {
      field->flData |= CFA_INVISIBLE;
      if (column >= 0) options.columnFlags &= ~(1UL << (4 * column));
      changed = TRUE;
    } else if (listHolds(shown, title) && !visible && column >= 0) {
      field->flData = detailColumns[column].flData;
      options.columnFlags |= 1UL << (4 * column);
      changed = TRUE;
    }
  }
  return changed;
}

void applyColumnLayout(HWND dialog) {
  ListTexts available, shown;
  readAllItems(availableList(dialog), &available);
  readAllItems(shownList(dialog), &shown);

  // Display places of the shown columns, the marker not counted.
  options.columnOrder = 0;
  ULONG place = 0;
  BOOL shownHasTitle = FALSE;
  for (SHORT index = 0; index < shown.count; index++) {
    int column = columnOfTitle(shown.texts[index]);
    if (column < 0) continue;
    options.columnOrder |= (place & 0xF) << (4 * column);
    place++;
    shownHasTitle = TRUE;
  }

  PFIELDINFO chain[CHAIN_MAX];
  int chainLength = 0;
  for (PFIELDINFO field = firstColumn(); field != NULL && chainLength < CHAIN_MAX; field = field->pNextFieldInfo) {
    chain[chainLength++] = field;
  }
  if (chainLength == 0) return;

  // The new order: the columns of "Shown" in its order; the one right in front of the marker
  // ends the left pane.
  PFIELDINFO places[DetailColumnCount] = {NULL};
  int placed = 0;
  PFIELDINFO leftPaneLast = NULL;
  PFIELDINFO previous = NULL;
  for (SHORT index = 0; index < shown.count; index++) {
    if (isMarker(shown.texts[index])) {
      if (previous != NULL) {
        leftPaneLast = previous;
        options.splitColumn = (USHORT)placed;
      }
      previous = NULL;
      continue;
    }
    PFIELDINFO field = columnTitled(chain, chainLength, shown.texts[index]);
    previous = NULL;
    if (field == NULL || isPlaced(places, field) || placed >= DetailColumnCount) continue;
    places[placed++] = field;
    previous = field;
  }
  // The rest, in their present order, into the free places.
  for (int i = 0; i < chainLength; i++) {
    if (isPlaced(places, chain[i])) continue;
    if (placed >= DetailColumnCount) {
      WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, COLUMN_ORDER_ERROR_TEXT, COLUMN_ORDER_ERROR_CAPTION, 0,
                    MB_ABORTRETRYIGNORE | MB_MOVEABLE);
      continue;
    }
    places[placed++] = chain[i];
  }
  for (int i = 0; i < placed; i++) places[i]->pNextFieldInfo = i + 1 < placed ? places[i + 1] : NULL;

  BOOL markerAvailable = listHolds(&available, SPLIT_MARKER);
  BOOL changed = reflagColumns(places[0], &available, &shown);
  if (!shownHasTitle && !changed && !markerAvailable) return;

  CNRINFO info;
  memset(&info, 0, sizeof(info));
  WinSendMsg(hwndContainer, CM_QUERYCNRINFO, MPFROMP(&info), MPFROMLONG(sizeof(info)));
  WinSendMsg(hwndContainer, CM_REMOVEDETAILFIELDINFO, MPVOID, MPFROM2SHORT(0, 0));

  info.cb = sizeof(info);
  info.pFieldInfoLast = leftPaneLast;
  LONG splitBar = info.xVertSplitbar;
  if (splitBar < 0) splitBar = splitBarX;
  if (splitBar < 0) splitBar = DEFAULT_SPLIT_BAR_X;
  if (markerAvailable) {
    splitBar = NO_SPLIT_BAR;
  } else {
    options.columnFlags |= COLUMN_FLAGS_SPLITBAR;
    splitBarX = splitBar;
  }
  info.xVertSplitbar = splitBar;
  WinSendMsg(hwndContainer, CM_SETCNRINFO, MPFROMP(&info), MPFROMLONG(CMA_PFIELDINFOLAST | CMA_XVERTSPLITBAR));

  FIELDINFOINSERT insert;
  memset(&insert, 0, sizeof(insert));
  insert.cb = sizeof(insert);
  insert.pFieldInfoOrder = (PFIELDINFO)CMA_FIRST;
  insert.fInvalidateFieldInfo = TRUE;
  insert.cFieldInfoInsert = (ULONG)placed;
  WinSendMsg(hwndContainer, CM_INSERTDETAILFIELDINFO, MPFROMP(places[0]), MPFROMP(&insert));
}

// ---- The dialog procedure -------------------------------------------------------------------

MRESULT EXPENTRY columnSetupDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      fillColumnLists(hwnd);
      columnsDialogOpen = 1;
      return 0;
    case WM_COMMAND:
      switch (SHORT1FROMMP(mp1)) {
        case ID_COLUMNS_ADD: addColumns(hwnd); break;
        case ID_COLUMNS_REMOVE: removeColumns(hwnd); break;
        case ID_COLUMNS_EXCHANGE:
          removeColumns(hwnd);
          addColumns(hwnd);
          break;
        case ID_COLUMNS_ADD_ALL: addAllColumns(hwnd); break;
        case ID_COLUMNS_LEFT: moveColumnLeft(hwnd); break;
        case ID_COLUMNS_RIGHT: moveColumnRight(hwnd); break;
        case ID_COLUMNS_APPLY: applyColumnLayout(hwnd); break;
        case ID_COLUMNS_OK: applyColumnLayout(hwnd); return closeModelessDialog(hwnd, &columnsDialogOpen);
        case ID_COLUMNS_CANCEL: return closeModelessDialog(hwnd, &columnsDialogOpen);
      }
      return 0;
    case WM_CLOSE: return closeModelessDialog(hwnd, &columnsDialogOpen);
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
