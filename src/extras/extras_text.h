// The text of porlen.conf: `key = value` lines, read into the extras and the hot key, and written
// back from them. Both directions are pure: no file, no output; what a line holds is reported
// per line so that the caller can warn about it.
//
// Writing keeps every line the program does not own byte for byte (comments, blank lines,
// unknown keys and damaged lines, their line ends included), puts each known key's value on the
// line that set it, and adds the keys that had no valid line at the end in a fixed order.
#pragma once

#include "activation/hot_key_dialog.h"
#include "extras/extras.h"
#include "pm/pm.h"

#define EXTRAS_FILE_NAME "porlen.conf"
#define EXTRAS_MAX_LINE 1024          // longer lines are damaged: kept, not read
#define EXTRAS_MAX_FILE (256 * 1024)  // a larger file is neither read nor written over

// What one line of the text is.
typedef enum _ExtrasLineKind {
  EXTRAS_LINE_BLANK = 0,      // nothing but spaces and tabs
  EXTRAS_LINE_COMMENT = 1,    // '#' as the first character after spaces and tabs
  EXTRAS_LINE_SETTING = 2,    // a known key with a valid value
  EXTRAS_LINE_DUPLICATE = 3,  // a valid known key already set by an earlier line: its value counts, the line goes
  EXTRAS_LINE_UNKNOWN = 4,    // `key = value` with a key the program does not know: kept
  EXTRAS_LINE_BAD_VALUE = 5,  // a known key with a value it cannot take: kept, not used
  EXTRAS_LINE_DAMAGED = 6,    // no '=', no key, a NUL byte, or longer than EXTRAS_MAX_LINE: kept
} ExtrasLineKind;

// The keys, in the order a new file lists them.
typedef enum _ExtrasKey {
  EXTRAS_KEY_FIND_AS_YOU_TYPE = 0,
  EXTRAS_KEY_ORDER,
  EXTRAS_KEY_ACTIVATE_ON_CALL_UP,
  EXTRAS_KEY_DESKTOPS,
  EXTRAS_KEY_FOLLOW_POINTER,
  EXTRAS_KEY_HOT_KEY,
  EXTRAS_KEY_COUNT,
  EXTRAS_KEY_NONE = -1,
} ExtrasKey;

// One line as parseExtrasText found it: where it is in the text (its end of line not counted)
// and what it is.
typedef struct _ExtrasLine {
  ULONG offset;
  ULONG length;
  ULONG lineNumber;  // from 1
  ExtrasLineKind kind;
  ExtrasKey key;  // for SETTING, DUPLICATE and BAD_VALUE
} ExtrasLine;

// Called once per line, in order; may be NULL.
typedef void (*PFNEXTRASLINE)(const ExtrasLine* line, const char* text, void* context);

// Sets the extras and the hot key from the text; what no valid line sets keeps the value it came
// with. A key set twice takes the later value. CRLF line ends are read like LF.
void parseExtrasText(const char* text, ULONG length, Extras* values, HotKeyCodes* hotKey, PFNEXTRASLINE onLine,
                     void* context);

// The text to write: `old` (what the file holds now, or empty) with the values put in. Returns a
// new buffer (free()) and its length, or NULL when memory is short.
char* formatExtrasText(const char* old, ULONG oldLength, const Extras* values, const HotKeyCodes* hotKey,
                       ULONG* length);

// The name of a key as the file spells it.
PCSZ extrasKeyName(ExtrasKey key);
