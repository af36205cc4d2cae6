// Reading and writing the `key = value` text of porlen.conf.
#include "extras/extras_text.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

static const PCSZ keyNames[EXTRAS_KEY_COUNT] = {
    "findAsYouType", "order", "activateOnCallUp", "desktops", "followPointer", "hotKey",
};

PCSZ extrasKeyName(ExtrasKey key) { return key >= 0 && key < EXTRAS_KEY_COUNT ? keyNames[key] : ""; }

static BOOL isBlank(char c) { return c == ' ' || c == '\t'; }

// A piece of the text: start and length.
typedef struct _Piece {
  const char* start;
  ULONG length;
} Piece;

static Piece trimmed(const char* start, ULONG length) {
  while (length > 0 && isBlank(*start)) ++start, --length;
  while (length > 0 && isBlank(start[length - 1])) --length;
  return Piece{start, length};
}

static BOOL pieceIs(Piece piece, PCSZ word) {
  return strlen(word) == piece.length && memcmp(piece.start, word, piece.length) == 0;
}

// One of two words: 0 for the first, 1 for the second, -1 for anything else.
static LONG choiceOf(Piece value, PCSZ first, PCSZ second) {
  return pieceIs(value, first) ? 0 : pieceIs(value, second) ? 1 : -1;
}

// "29 56 25": up to six scan codes 1..255, decimal or 0x hexadecimal, separated by blanks; the
// same code twice in a row cannot be pressed as a chord and is refused. Empty: no hot key.
static BOOL parseHotKey(Piece value, HotKeyCodes* hotKey) {
  HotKeyCodes parsed;
  memset(&parsed, 0, sizeof(parsed));
  ULONG at = 0;
  while (at < value.length) {
    while (at < value.length && isBlank(value.start[at])) ++at;
    if (at == value.length) break;
    ULONG base = 10;
    if (value.length - at > 2 && value.start[at] == '0' && (value.start[at + 1] == 'x' || value.start[at + 1] == 'X')) {
      base = 16;
      at += 2;
    }
    ULONG code = 0, digits = 0;
    for (; at < value.length && !isBlank(value.start[at]); ++at, ++digits) {
      const char c = value.start[at];
      ULONG digit = c >= '0' && c <= '9'                 ? (ULONG)(c - '0')
                    : base == 16 && c >= 'a' && c <= 'f' ? (ULONG)(c - 'a' + 10)
                    : base == 16 && c >= 'A' && c <= 'F' ? (ULONG)(c - 'A' + 10)
                                                         : 99;
      if (digit >= base || digits >= 4) return FALSE;
      code = code * base + digit;
    }
    if (digits == 0 || code == 0 || code > 255 || parsed.length == HOTKEY_MAX_CODES) return FALSE;
    if (parsed.length > 0 && parsed.slots[parsed.length - 1] == code) return FALSE;
    parsed.slots[parsed.length++] = (UCHAR)code;
  }
  // The slots past the length keep what they held, as the dialog leaves them.
  hotKey->length = parsed.length;
  memcpy(hotKey->slots, parsed.slots, parsed.length);
  return TRUE;
}

// Puts the value into `values` or `hotKey`; FALSE (and nothing changed) when the key cannot take it.
static BOOL applyValue(ExtrasKey key, Piece value, Extras* values, HotKeyCodes* hotKey) {
  LONG choice = -1;
  switch (key) {
    case EXTRAS_KEY_FIND_AS_YOU_TYPE:
    case EXTRAS_KEY_ACTIVATE_ON_CALL_UP:
    case EXTRAS_KEY_FOLLOW_POINTER: {
      choice = choiceOf(value, "off", "on");
      if (choice < 0) return FALSE;
      ULONG* flag = key == EXTRAS_KEY_FIND_AS_YOU_TYPE      ? &values->findAsYouType
                    : key == EXTRAS_KEY_ACTIVATE_ON_CALL_UP ? &values->activateOnCallUp
                                                            : &values->followPointer;
      *flag = (ULONG)choice;
      return TRUE;
    }
    case EXTRAS_KEY_ORDER:
      choice = choiceOf(value, "switchlist", "mru");
      if (choice < 0) return FALSE;
      values->order = choice == 0 ? LIST_ORDER_SWITCHLIST : LIST_ORDER_MRU;
      return TRUE;
    case EXTRAS_KEY_DESKTOPS:
      choice = choiceOf(value, "all", "current");
      if (choice < 0) return FALSE;
      values->desktops = choice == 0 ? DESKTOPS_ALL : DESKTOPS_CURRENT;
      return TRUE;
    case EXTRAS_KEY_HOT_KEY: return parseHotKey(value, hotKey);
    default: return FALSE;
  }
}

static ExtrasKey keyNamed(Piece name) {
  for (LONG key = 0; key < EXTRAS_KEY_COUNT; ++key) {
    if (pieceIs(name, keyNames[key])) return (ExtrasKey)key;
  }
  return EXTRAS_KEY_NONE;
}

// Classifies one line (without its '\n'; a '\r' before it is not part of the content) and, for a
// valid setting, applies it. `seen` marks the keys an earlier valid line set.
static void classifyLine(const char* start, ULONG length, ExtrasLine* line, BOOL seen[EXTRAS_KEY_COUNT], Extras* values,
                         HotKeyCodes* hotKey) {
  line->key = EXTRAS_KEY_NONE;
  ULONG content = length;
  if (content > 0 && start[content - 1] == '\r') --content;
  if (content > EXTRAS_MAX_LINE || memchr(start, '\0', length) != NULL) {
    line->kind = EXTRAS_LINE_DAMAGED;
    return;
  }
  Piece whole = trimmed(start, content);
  if (whole.length == 0) {
    line->kind = EXTRAS_LINE_BLANK;
    return;
  }
  if (whole.start[0] == '#') {
    line->kind = EXTRAS_LINE_COMMENT;
    return;
  }
  const char* equals = (const char*)memchr(whole.start, '=', whole.length);
  if (equals == NULL) {
    line->kind = EXTRAS_LINE_DAMAGED;
    return;
  }
  Piece name = trimmed(whole.start, (ULONG)(equals - whole.start));
  Piece value = trimmed(equals + 1, (ULONG)(whole.start + whole.length - equals - 1));
  BOOL nameIsWord = name.length > 0;
  for (ULONG i = 0; i < name.length; ++i) {
    if (isBlank(name.start[i])) nameIsWord = FALSE;
  }
  if (!nameIsWord) {
    line->kind = EXTRAS_LINE_DAMAGED;
    return;
  }
  line->key = keyNamed(name);
  if (line->key == EXTRAS_KEY_NONE) {
    line->kind = EXTRAS_LINE_UNKNOWN;
    return;
  }
  if (!applyValue(line->key, value, values, hotKey)) {
    line->kind = EXTRAS_LINE_BAD_VALUE;
    return;
  }
  line->kind = seen[line->key] ? EXTRAS_LINE_DUPLICATE : EXTRAS_LINE_SETTING;
  seen[line->key] = TRUE;
}

// The next line of the text from *at: its place, its length without the '\n', and whether a
// '\n' ends it. The text after the last '\n' is a line when it is not empty.
static BOOL nextLine(const char* text, ULONG length, ULONG* at, ULONG* offset, ULONG* lineLength, BOOL* newline) {
  if (*at >= length) return FALSE;
  const char* end = (const char*)memchr(text + *at, '\n', length - *at);
  *offset = *at;
  *lineLength = end != NULL ? (ULONG)(end - (text + *at)) : length - *at;
  *newline = end != NULL;
  *at += *lineLength + (end != NULL ? 1 : 0);
  return TRUE;
}

void parseExtrasText(const char* text, ULONG length, Extras* values, HotKeyCodes* hotKey, PFNEXTRASLINE onLine,
                     void* context) {
  BOOL seen[EXTRAS_KEY_COUNT] = {FALSE};
  ULONG at = 0, offset = 0, lineLength = 0, lineNumber = 0;
  BOOL newline = FALSE;
  while (nextLine(text, length, &at, &offset, &lineLength, &newline)) {
    ExtrasLine line;
    line.offset = offset;
    line.length = lineLength;
    line.lineNumber = ++lineNumber;
    classifyLine(text + offset, lineLength, &line, seen, values, hotKey);
    if (onLine != NULL) onLine(&line, text, context);
  }
}

// `key = value` for the current values, without a line end.
static int formatSetting(char* out, size_t room, ExtrasKey key, const Extras* values, const HotKeyCodes* hotKey) {
  switch (key) {
    case EXTRAS_KEY_FIND_AS_YOU_TYPE:
      return snprintf(out, room, "findAsYouType = %s", values->findAsYouType ? "on" : "off");
    case EXTRAS_KEY_ORDER:
      return snprintf(out, room, "order = %s", values->order == LIST_ORDER_MRU ? "mru" : "switchlist");
    case EXTRAS_KEY_ACTIVATE_ON_CALL_UP:
      return snprintf(out, room, "activateOnCallUp = %s", values->activateOnCallUp ? "on" : "off");
    case EXTRAS_KEY_DESKTOPS:
      return snprintf(out, room, "desktops = %s", values->desktops == DESKTOPS_CURRENT ? "current" : "all");
    case EXTRAS_KEY_FOLLOW_POINTER:
      return snprintf(out, room, "followPointer = %s", values->followPointer ? "on" : "off");
    case EXTRAS_KEY_HOT_KEY: {
      int used = snprintf(out, room, "hotKey =");
      for (ULONG i = 0; i < hotKey->length && i < HOTKEY_MAX_CODES; ++i) {
        used += snprintf(out + used, room - (size_t)used, " %u", (unsigned)hotKey->slots[i]);
      }
      return used;
    }
    default: return 0;
  }
}

#define EXTRAS_NEW_FILE_HEADER \
  "# Porlen's extras (porlen --help lists them). Lines of your own are kept when Porlen writes this file.\n"
#define SETTING_ROOM 64  // the longest `key = value`, the hot key's six codes, with room to spare

char* formatExtrasText(const char* old, ULONG oldLength, const Extras* values, const HotKeyCodes* hotKey,
                       ULONG* length) {
  const size_t room = (size_t)oldLength + sizeof(EXTRAS_NEW_FILE_HEADER) + EXTRAS_KEY_COUNT * (SETTING_ROOM + 2) + 2;
  char* out = (char*)malloc(room);
  if (out == NULL) return NULL;
  size_t used = 0;
  if (oldLength == 0) {
    memcpy(out, EXTRAS_NEW_FILE_HEADER, sizeof(EXTRAS_NEW_FILE_HEADER) - 1);
    used = sizeof(EXTRAS_NEW_FILE_HEADER) - 1;
  }

  // The values are put in, so the old values read here only decide which lines are valid.
  Extras scratch = *values;
  HotKeyCodes scratchKey = *hotKey;
  BOOL seen[EXTRAS_KEY_COUNT] = {FALSE};
  BOOL lastHadNewline = TRUE;
  ULONG at = 0, lineOffset = 0, lineLength = 0;
  BOOL endsWithNewline = FALSE;
  while (nextLine(old, oldLength, &at, &lineOffset, &lineLength, &endsWithNewline)) {
    ExtrasLine line;
    classifyLine(old + lineOffset, lineLength, &line, seen, &scratch, &scratchKey);
    if (line.kind == EXTRAS_LINE_DUPLICATE) continue;  // its key is written on its first line
    if (line.kind == EXTRAS_LINE_SETTING) {
      used += (size_t)formatSetting(out + used, SETTING_ROOM, line.key, values, hotKey);
      // The line keeps its own end: CRLF stays CRLF.
      if (lineLength > 0 && old[lineOffset + lineLength - 1] == '\r') out[used++] = '\r';
    } else {
      memcpy(out + used, old + lineOffset, lineLength);
      used += lineLength;
    }
    if (endsWithNewline) out[used++] = '\n';
    lastHadNewline = endsWithNewline;
  }

  for (LONG key = 0; key < EXTRAS_KEY_COUNT; ++key) {
    if (seen[key]) continue;
    if (!lastHadNewline) out[used++] = '\n';
    lastHadNewline = TRUE;
    used += (size_t)formatSetting(out + used, SETTING_ROOM, (ExtrasKey)key, values, hotKey);
    out[used++] = '\n';
  }
  *length = (ULONG)used;
  return out;
}
