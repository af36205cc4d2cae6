// Find as you type: characters typed while the list has the focus narrow it to the entries whose
// title contains them, whatever the case. The text shows in a band at the top of the list while
// it narrows; Backspace takes back a character, Esc clears it, and the first entry left is
// selected, so Enter goes to it.
#pragma once

#include "pm/pm.h"
#include "switchlist/title_match.h"

// UTF-8 bytes the user may type, with the terminating zero.
#define TYPED_TEXT_SIZE 64
#define TYPED_TEXT_LABEL "Find: "

extern CHAR typedText[TYPED_TEXT_SIZE];                                 // as typed
extern CHAR foldedTypedText[FOLDED_TITLE_SIZE];                         // case-folded, what titles are matched with
extern CHAR typedTextBand[sizeof(TYPED_TEXT_LABEL) + TYPED_TEXT_SIZE];  // the band's text

// The container's WM_CHAR: TRUE when the key was typed text (or edited it) and is used up.
BOOL typedTextKey(HWND hwndCnr, MPARAM mp1, MPARAM mp2);
// Filters the records by the typed text and the visible-only view together. With text typed,
// the first record shown becomes the only selected one unless `keepSelection` and a selected
// record is still shown.
void narrowSessionRecords(HWND hwndCnr, BOOL keepSelection);
// After a view command: while text is typed, its band is shown again and the records narrowed.
void keepTypedTextShown(HWND hwndCnr);
