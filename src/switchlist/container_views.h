// The container's two views: the details view with its six columns, ordered, hidden and split
// as the saved column layout says, and the icon view; and the view commands of the pop-up menu.
#pragma once

#include "pm/pm.h"

// The six details columns, in their natural order.
enum DetailColumn {
  ColumnPid = 0,
  ColumnSessionId = 1,
  ColumnTitle = 2,
  ColumnType = 3,
  ColumnVisibility = 4,
  ColumnWindow = 5,
  DetailColumnCount = 6
};

// Title, shown field and attributes of one details column.
typedef struct _DetailColumnInfo {
  PCSZ titleText;   // also the column's name in the column setup
  ULONG offStruct;  // the field within SessionRecord
  ULONG flData;
  ULONG flTitle;
} DetailColumnInfo;

extern const DetailColumnInfo detailColumns[DetailColumnCount];

// View attributes (CNRINFO flWindowAttr).
#define DETAILS_VIEW_ATTRIBUTES (CV_DETAIL | CV_MINI)
#define DETAILS_VIEW_TITLES_ATTRIBUTES (CV_DETAIL | CV_MINI | CA_DETAILSVIEWTITLES)
#define ICON_VIEW_ATTRIBUTES (CV_ICON | CV_TEXT)
#define SESSION_ICON_SIZE 40
// The split bar position that stands for "no split bar".
#define NO_SPLIT_BAR (-10)
// Height the container gains while the details view shows column titles.
#define COLUMN_TITLES_HEIGHT 7

// Position of the details view's split bar, in pels from the container's left edge.
extern LONG splitBarX;

// The details view attributes for the current columnTitles option.
ULONG detailsViewAttributes();

// Builds the columns from the column layout and starts the container in details view.
void setupContainer(HWND hwndCnr);
void showIconView(HWND hwndCnr);
void showDetailsView(HWND hwndCnr);
// Turns the details view's column titles off or on and changes the container's height with them.
void toggleColumnTitles(HWND hwndCnr);
// Hides (shows again) the records of invisible entries.
void filterInvisible(HWND hwndCnr);
void unfilterInvisible(HWND hwndCnr);
