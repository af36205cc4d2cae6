// Reading and writing porlen.conf with the platform's file calls.
#include "extras/extras_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "activation/hot_key_dialog.h"
#include "base/program_state.h"
#include "extras/extras.h"
#include "extras/extras_text.h"

ULONG extrasFileTooLarge = 0;

static void resetExtrasFileState(void) { extrasFileTooLarge = 0; }
PROGRAM_STATE_RESET(resetExtrasFileState)

// Reads the whole file into a new buffer (free()). NO_ERROR with an empty buffer for a missing
// file; ERROR_BUFFER_OVERFLOW for one larger than EXTRAS_MAX_FILE.
static APIRET readExtrasFile(char** text, ULONG* length) {
  *text = NULL;
  *length = 0;
  HFILE file = NULLHANDLE;
  ULONG action = 0;
  APIRET rc =
      DosOpen(EXTRAS_FILE_NAME, &file, &action, 0, FILE_READONLY, OPEN_ACTION_FAIL_IF_NEW | OPEN_ACTION_OPEN_IF_EXISTS,
              OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE, NULL);
  if (rc == ERROR_FILE_NOT_FOUND || rc == ERROR_PATH_NOT_FOUND) return NO_ERROR;
  if (rc != NO_ERROR) return rc;
  // One byte more than allowed tells a file that is too large.
  *text = (char*)malloc(EXTRAS_MAX_FILE + 1);
  if (*text == NULL) {
    DosClose(file);
    return ERROR_NOT_ENOUGH_MEMORY;
  }
  rc = DosRead(file, *text, EXTRAS_MAX_FILE + 1, length);
  DosClose(file);
  if (rc == NO_ERROR && *length > EXTRAS_MAX_FILE) rc = ERROR_BUFFER_OVERFLOW;
  if (rc != NO_ERROR) {
    free(*text);
    *text = NULL;
    *length = 0;
  }
  return rc;
}

static void warnAboutLine(const ExtrasLine* line, const char* text, void*) {
  PCSZ what = NULL;
  switch (line->kind) {
    case EXTRAS_LINE_UNKNOWN: what = "unknown key, kept as it is"; break;
    case EXTRAS_LINE_BAD_VALUE: what = "a value this key cannot take, ignored and kept as it is"; break;
    case EXTRAS_LINE_DAMAGED: what = "not `key = value`, ignored and kept as it is"; break;
    case EXTRAS_LINE_DUPLICATE: what = "the key is set again: this value counts, written on the first line"; break;
    default: return;
  }
  // The key is shown only where it is plain text of a sane length.
  if (line->kind == EXTRAS_LINE_UNKNOWN) {
    const char* equals = (const char*)memchr(text + line->offset, '=', line->length);
    const char* start = text + line->offset;
    while (start < equals && (*start == ' ' || *start == '\t')) ++start;
    const char* end = equals;
    while (end > start && (end[-1] == ' ' || end[-1] == '\t')) --end;
    BOOL printable = end - start <= 40;
    for (const char* c = start; printable && c < end; ++c) printable = *c > ' ' && *c < 0x7F;
    if (printable) {
      fprintf(stderr, "porlen: %s line %lu: \"%.*s\": %s\n", EXTRAS_FILE_NAME, (unsigned long)line->lineNumber,
              (int)(end - start), start, what);
      return;
    }
  }
  fprintf(stderr, "porlen: %s line %lu: %s\n", EXTRAS_FILE_NAME, (unsigned long)line->lineNumber, what);
}

void loadExtrasFile() {
  char* text = NULL;
  ULONG length = 0;
  APIRET rc = readExtrasFile(&text, &length);
  extrasFileTooLarge = rc == ERROR_BUFFER_OVERFLOW ? 1 : 0;
  if (rc == ERROR_BUFFER_OVERFLOW) {
    fprintf(stderr, "porlen: %s is larger than %u bytes: it is not read, and not written over\n", EXTRAS_FILE_NAME,
            (unsigned)EXTRAS_MAX_FILE);
  } else if (rc != NO_ERROR) {
    fprintf(stderr, "porlen: %s could not be read (error %lu): the extras keep their defaults\n", EXTRAS_FILE_NAME,
            (unsigned long)rc);
  }
  if (text != NULL) parseExtrasText(text, length, &extras, &hotKeyCodes, warnAboutLine, NULL);
  free(text);
}

void saveExtrasFile() {
  if (extrasFileTooLarge) return;
  // The file as it is now: lines added to it while the program ran are kept too.
  char* old = NULL;
  ULONG oldLength = 0;
  APIRET rc = readExtrasFile(&old, &oldLength);
  if (rc != NO_ERROR) {
    fprintf(stderr, "porlen: the extras were not saved: %s could not be read back (error %lu)\n", EXTRAS_FILE_NAME,
            (unsigned long)rc);
    return;
  }
  ULONG length = 0;
  char* text = formatExtrasText(old != NULL ? old : "", oldLength, &extras, &hotKeyCodes, &length);
  free(old);
  if (text == NULL) return;

  HFILE file = NULLHANDLE;
  ULONG action = 0;
  rc = DosOpen(EXTRAS_FILE_NAME, &file, &action, 0, FILE_NORMAL | FILE_OWNER_ONLY,
               OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_REPLACE_IF_EXISTS, OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE,
               NULL);
  if (rc == NO_ERROR) {
    ULONG written = 0;
    DosWrite(file, text, length, &written);
    // The close puts the new file in place, or keeps the old one whole when a write failed.
    rc = DosClose(file);
  }
  if (rc != NO_ERROR) {
    fprintf(stderr, "porlen: the extras were not saved to %s (error %lu)\n", EXTRAS_FILE_NAME, (unsigned long)rc);
  }
  free(text);
}
