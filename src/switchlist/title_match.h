// Matching titles against typed text without regard to case, over all of Unicode: both sides
// are case-folded fully ("straße" and "STRASSE" both fold to "strasse"), so a match never
// depends on how a program capitalises its title.
#pragma once

#include "pm/pm.h"

// Room for a folded title: full folding makes a character at most three times as long.
#define FOLDED_TITLE_SIZE (3 * 64 + 1)

// Folds `text` (UTF-8; invalid bytes are dropped) into `folded`, cut on a character boundary to
// fit `size` bytes with its terminating zero. Returns the folded length.
ULONG foldTitle(PCSZ text, PSZ folded, ULONG size);
// TRUE when the folded form of `title` contains `foldedText` (itself folded by foldTitle).
// Empty text is in every title.
BOOL titleContainsFolded(PCSZ title, PCSZ foldedText);
