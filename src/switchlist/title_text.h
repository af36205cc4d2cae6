// The frame's title: the status text with the entry counts, and the time and date pieces that
// the title layout puts behind it.
#pragma once

#include <stddef.h>
#include <time.h>

#include "pm/pm.h"

// Values of the title layout's slots (Options titleLayout). Any other byte adds nothing.
enum TitleItem {
  TitleNone = 0,
  TitleTime = 't',
  TitleDate = 'd',
  TitleSessionsCount = 's',
  TitleAllSessionsCount = 'c'
};

#define STATUS_TEXT_SIZE 52
#define TITLE_BUFFER_SIZE 100

// Sets the frame's title to "Porlen.<entries> active(<invisible> invisible).".
void setStatusTitle(ULONG entries, LONG invisible);
// Writes into `piece` what a slot of the title layout holding `item` shows for the local time
// `local`: " HH:MM." for TitleTime, " Www Mmm dd YYYY." for TitleDate. Returns its length; 0
// (and an empty piece) for any other item, an unknown time or a piece longer than `size` allows.
size_t formatTitlePiece(int item, const struct tm* local, CHAR* piece, size_t size);
// Rewrites the pieces behind the status text from the title layout and the local time.
void updateTitlePieces();
// TRUE when a slot of the title layout holds TitleTime.
BOOL titleLayoutHasTime();
