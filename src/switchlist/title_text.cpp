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

size_t formatTitlePiece(int item, const struct tm* local, CHAR* piece, size_t size) {
  if (size == 0) return 0;
  piece[0] = 0;
  if (item != TitleTime && item != TitleDate) return 0;
  // The pieces are cut from the local time as asctime writes it: "Tue Mar  4 09:05:07 2025\n".
  char text[64];
  if (local == NULL || asctime_r(local, text) == NULL || strlen(text) < 24) return 0;
  int length = item == TitleTime ? snprintf(piece, size, " %.5s.", text + 11)
                                 : snprintf(piece, size, " %.10s %.4s.", text, text + 20);
  return length < 0 || (size_t)length >= size ? 0 : (size_t)length;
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

  time_t now = time(NULL);
  struct tm local;
  const BOOL known = localtime_r(&now, &local) != NULL;
  for (int slot = 0; slot < TITLE_SLOTS; slot++) {
    CHAR piece[24];
    const size_t length = formatTitlePiece(options.titleLayout[slot], known ? &local : NULL, piece, sizeof(piece));
    if (length > 0) appendPiece(title, &end, piece, length);
  }
  WinSetWindowText(hwndFrame, title);
}
