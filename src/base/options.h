// The options record: every setting of the program, stored raw as the settings file's third record.
#pragma once

#include <bit>
#include <cstddef>

#include "pm/pm.h"

static_assert(std::endian::native == std::endian::little,
              "the settings file and the shared block are little-endian raw copies of memory");

// Slots of the title layout (Options +52..+55): what follows the status text in the frame title.
#define TITLE_SLOTS 4

typedef struct _Options {
  USHORT focusOnSelect;            // a click on an entry gives its window the focus
  USHORT showOnSelect;             // a click on an entry shows its session
  USHORT focusOnEnter;             // Enter or a double click gives the entry's window the focus
  USHORT showOnEnter;              // Enter or a double click shows the entry's session
  USHORT hideOnSelect;             // a click on an entry minimises the main window
  USHORT hideOnShow;               // showing a session minimises the main window
  USHORT floatOnTop;               // the main frame is restored, shown and raised on every tick
  USHORT reserved1;                // written as zero, never read
  ULONG hookEnabled;               // the pre-accelerator hook is on, as the menu shows it
  USHORT hotCorner;                // 0 none, 1 top left, 2 top right, 3 bottom right, 4 bottom left
  USHORT cornerPause;              // seconds, 0..99
  ULONG hotKeyInCorner;            // "Hot key in corner"
  ULONG lockInPlace;               // "Lock in place"
  ULONG showInvisible;             // records of invisible entries are listed too
  ULONG columnFlags;               // bit 4*k: details column k shown; bit 28: the split bar is shown
  USHORT splitColumn;              // 1..6: place (from 1) of the last column left of the split bar
  USHORT reserved2;                // written as zero, never read
  ULONG columnOrder;               // bits 4*k..4*k+3: display place (from 0) of details column k
  ULONG columnTitles;              // the details view shows column titles
  UCHAR titleLayout[TITLE_SLOTS];  // TitleItem values, see switchlist/title_text.h
} Options;

static_assert(sizeof(Options) == 56, "Options is stored as 56 bytes");
static_assert(offsetof(Options, focusOnSelect) == 0);
static_assert(offsetof(Options, showOnSelect) == 2);
static_assert(offsetof(Options, focusOnEnter) == 4);
static_assert(offsetof(Options, showOnEnter) == 6);
static_assert(offsetof(Options, hideOnSelect) == 8);
static_assert(offsetof(Options, hideOnShow) == 10);
static_assert(offsetof(Options, floatOnTop) == 12);
static_assert(offsetof(Options, reserved1) == 14);
static_assert(offsetof(Options, hookEnabled) == 16);
static_assert(offsetof(Options, hotCorner) == 20);
static_assert(offsetof(Options, cornerPause) == 22);
static_assert(offsetof(Options, hotKeyInCorner) == 24);
static_assert(offsetof(Options, lockInPlace) == 28);
static_assert(offsetof(Options, showInvisible) == 32);
static_assert(offsetof(Options, columnFlags) == 36);
static_assert(offsetof(Options, splitColumn) == 40);
static_assert(offsetof(Options, reserved2) == 42);
static_assert(offsetof(Options, columnOrder) == 44);
static_assert(offsetof(Options, columnTitles) == 48);
static_assert(offsetof(Options, titleLayout) == 52);

// Bit 28 of columnFlags: the details view has a split bar.
#define COLUMN_FLAGS_SPLITBAR 0x10000000UL

extern Options options;

// Sets every field to its value for a first start (no settings file).
void setDefaultOptions(Options* opts);
