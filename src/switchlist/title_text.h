// The frame's title: the status text with the entry counts, and the time and date pieces that
// the title layout puts behind it.
#pragma once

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
// Rewrites the pieces behind the status text from the title layout and the local time.
void updateTitlePieces();
// TRUE when a slot of the title layout holds TitleTime.
BOOL titleLayoutHasTime();
