// The selected entry, and flagging: a flagged entry's window is raised on every tick until the
// user unflags it through the "~Unflag" submenu.
#pragma once

#include "pm/pm.h"
#include "switchlist/session_record.h"

// Place of the "~Unflag" item in the pop-up menu: right after "Flag to ~top".
#define UNFLAG_MENU_POSITION 13
#define UNFLAG_TEXT_SIZE 100

extern HWND unflagMenu;       // the "~Unflag" submenu, NULLHANDLE until the first flag
extern ULONG flagCount;       // unflag items ever made; never goes down
extern ULONG flaggedRecords;  // records whose flag is set now

// The first selected record, in item order, at least partly in view; NULL if none.
SessionRecord* findSelectedRecord(HWND hwndCnr);
// Flags the selected entry and adds its unflag item.
void flagSelected();
// TRUE when the command is an unflag item's; the item is then deleted and its record unflagged.
BOOL handleUnflagCommand(USHORT command);
void unflagByTitle(PCSZ title);
