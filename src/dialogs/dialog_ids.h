// Control ids of the Statistics (525), About (504), title bar setup (540) and column setup (527)
// dialogs, shared by the dialog procedures and the templates in res/.
#pragma once

// Statistics, 525.
#define ID_STATS_TEXT 526   // read-only MLE with the statistics text
#define ID_STATS_CLOSE 539  // "~Close"

// About, 504.
#define ID_ABOUT_BITMAP 101  // bitmap 505, twice
#define ID_ABOUT_LINE_FIRST 102
#define ID_ABOUT_SYSTEM_LINE 103  // names the display system the program runs on
#define ID_ABOUT_LINE_LAST 108
#define ID_ABOUT_OK 513  // "~Ok"

// Both two-list dialogs.
#define ID_AVAILABLE_GROUP 101
#define ID_SHOWN_GROUP 102

// Title bar setup, 540.
#define ID_TITLE_AVAILABLE 541
#define ID_TITLE_SHOWN 542
#define ID_TITLE_ADD 543       // "-~>"
#define ID_TITLE_REMOVE 544    // "~<-"
#define ID_TITLE_OK 545        // "~ok"
#define ID_TITLE_CANCEL 546    // "~cancel"
#define ID_TITLE_APPLY 547     // "~apply"
#define ID_TITLE_EXCHANGE 548  // "<->"
#define ID_TITLE_LEFT 549      // "~left"
#define ID_TITLE_RIGHT 550     // "~right"
#define ID_TITLE_ADD_ALL 551   // "a~dd all"

// Column setup, 527.
#define ID_COLUMNS_AVAILABLE 528
#define ID_COLUMNS_SHOWN 529
#define ID_COLUMNS_ADD 530       // "-~>"
#define ID_COLUMNS_REMOVE 531    // "~<-"
#define ID_COLUMNS_OK 532        // "~ok"
#define ID_COLUMNS_CANCEL 533    // "~cancel"
#define ID_COLUMNS_APPLY 534     // "~apply"
#define ID_COLUMNS_EXCHANGE 535  // "<->"
#define ID_COLUMNS_LEFT 536      // "~left"
#define ID_COLUMNS_RIGHT 537     // "~right"
#define ID_COLUMNS_ADD_ALL 538   // "a~dd all"

// Bitmap resource shown by the About dialog.
#define ID_ABOUT_BITMAP_RESOURCE 505
