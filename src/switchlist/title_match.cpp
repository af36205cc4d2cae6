// Case-insensitive title matching through glib's Unicode case folding (the full CaseFolding
// table, kept current with each Unicode release by glib; the program needs nothing else of it).
#include "switchlist/title_match.h"

#include <glib.h>

#include <cstring>

ULONG foldTitle(PCSZ text, PSZ folded, ULONG size) {
  if (size == 0) return 0;
  folded[0] = 0;
  if (text == NULL) return 0;
  // Titles come from other programs: anything that is not UTF-8 is left out rather than folded.
  const gchar* end = NULL;
  gsize length = strlen(text);
  gchar* valid = NULL;
  if (!g_utf8_validate(text, (gssize)length, &end)) {
    valid = g_utf8_make_valid(text, (gssize)length);
    text = valid;
  }
  gchar* result = g_utf8_casefold(text, -1);
  g_free(valid);
  ULONG n = (ULONG)strlen(result);
  if (n >= size) {
    n = size - 1;
    while (n > 0 && ((unsigned char)result[n] & 0xC0) == 0x80) n--;
  }
  memcpy(folded, result, n);
  folded[n] = 0;
  g_free(result);
  return n;
}

BOOL titleContainsFolded(PCSZ title, PCSZ foldedText) {
  if (foldedText == NULL || foldedText[0] == 0) return TRUE;
  CHAR folded[FOLDED_TITLE_SIZE];
  foldTitle(title, folded, sizeof(folded));
  return strstr(folded, foldedText) != NULL ? TRUE : FALSE;
}
