// Writing the status title and the time and date pieces behind it.
#include "switchlist/title_text.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "base/app_state.h"
#include "base/options.h"

void setStatusTitle(ULONG entries, LONG invisible) {
  CHAR text[STATUS_TEXT_SIZE];
  snprintf(text, sizeof(text), "Porlen.%d active(%d invisible).", (int)entries, (int)invisible);
  WinSetWindowText(hwndFrame, text);
}

BOOL titleLayoutHasTime() {
  for (int slot = 0; slot < TITLE_SLOTS; slot++) {
    if (options.titleLayout[slot] == TitleTime) return TRUE;
  }
  return FALSE;
}

// The local time as asctime writes it: "Tue Mar  4 09:05:07 2025\n".
static const char* currentTimeText() {
  time_t now = time(NULL);
  struct tm* local = localtime(&now);
  return local != NULL ? asctime(local) : NULL;
}

// Appends `length` characters of `piece` at `*end`, or nothing when they would not fit.
static void appendPiece(CHAR* title, size_t* end, const char* piece, size_t length) {
  if (*end + length >= TITLE_BUFFER_SIZE) return;
  memcpy(title + *end, piece, length);
  *end += length;
}

void updateTitlePieces() {
  CHAR title[TITLE_BUFFER_SIZE];
  memset(title, 0, sizeof(title));
  WinQueryWindowText(hwndFrame, TITLE_BUFFER_SIZE, title);
  title[TITLE_BUFFER_SIZE - 1] = 0;

  CHAR* close = strrchr(title, ')');
  if (close == NULL) {
    WinSetWindowText(hwndFrame, title);
    return;
  }
  // The status text ends with the character after the ')'; what follows is the old pieces. A
  // title that ends with the ')' itself gets its pieces right behind it.
  size_t end = (size_t)(close - title) + 2;
  if (end > strlen(title)) end = strlen(title);
  memset(title + end, 0, TITLE_BUFFER_SIZE - end);

  for (int slot = 0; slot < TITLE_SLOTS; slot++) {
    const char* now = NULL;
    CHAR piece[24];
    size_t length = 0;
    if (options.titleLayout[slot] == TitleTime) {
      if ((now = currentTimeText()) == NULL) continue;
      length = (size_t)snprintf(piece, sizeof(piece), " %.5s.", now + 11);
    } else if (options.titleLayout[slot] == TitleDate) {
      if ((now = currentTimeText()) == NULL) continue;
      length = (size_t)snprintf(piece, sizeof(piece), " %.10s %.4s.", now, now + 20);
    } else {
      continue;
    }
    appendPiece(title, &end, piece, length);
  }
  WinSetWindowText(hwndFrame, title);
}
