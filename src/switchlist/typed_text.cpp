// The typed text, its band, and the narrowing of the records through the container's filter.
#include "switchlist/typed_text.h"

#include <cstring>

#include "base/options.h"
#include "base/program_state.h"
#include "extras/extras.h"
#include "switchlist/session_record.h"

CHAR typedText[TYPED_TEXT_SIZE];
CHAR foldedTypedText[FOLDED_TITLE_SIZE];
CHAR typedTextBand[sizeof(TYPED_TEXT_LABEL) + TYPED_TEXT_SIZE];

static void resetTypedTextState(void) {
  memset(typedText, 0, sizeof(typedText));
  memset(foldedTypedText, 0, sizeof(foldedTypedText));
  memset(typedTextBand, 0, sizeof(typedTextBand));
}
PROGRAM_STATE_RESET(resetTypedTextState)

#define BAND_ATTRIBUTES (CA_CONTAINERTITLE | CA_TITLESEPARATOR | CA_TITLELEFT)

// The container's filter: the visible-only view and the typed text both have their say.
static BOOL EXPENTRY recordShown(PRECORDCORE precc, PVOID) {
  const SessionRecord* record = (const SessionRecord*)precc;
  if (options.showInvisible == 0 && record->visibility == SWL_INVISIBLE) return FALSE;
  return titleContainsFolded(record->title, foldedTypedText);
}

static void showBand(HWND hwndCnr) {
  CNRINFO info;
  memset(&info, 0, sizeof(info));
  WinSendMsg(hwndCnr, CM_QUERYCNRINFO, MPFROMP(&info), MPFROMLONG(sizeof(info)));
  ULONG attributes = info.flWindowAttr & ~BAND_ATTRIBUTES;
  if (typedText[0] != 0) {
    strcpy(typedTextBand, TYPED_TEXT_LABEL);
    strcat(typedTextBand, typedText);
    attributes |= BAND_ATTRIBUTES;
  } else {
    typedTextBand[0] = 0;
  }
  if (attributes == info.flWindowAttr && typedText[0] == 0) return;
  info.cb = sizeof(CNRINFO);
  info.flWindowAttr = attributes;
  info.pszCnrTitle = typedText[0] != 0 ? typedTextBand : NULL;
  WinSendMsg(hwndCnr, CM_SETCNRINFO, MPFROMP(&info), MPFROMLONG(CMA_FLWINDOWATTR | CMA_CNRTITLE));
}

static SessionRecord* firstShownRecord(HWND hwndCnr) {
  SessionRecord* record = firstSessionRecord(hwndCnr);
  while (record != NULL && (record->recordCore.flRecordAttr & CRA_FILTERED))
    record = nextSessionRecord(hwndCnr, record);
  return record;
}

static BOOL selectedRecordShown(HWND hwndCnr) {
  PRECORDCORE record =
      (PRECORDCORE)WinSendMsg(hwndCnr, CM_QUERYRECORDEMPHASIS, MPFROMLONG(CMA_FIRST), MPFROMSHORT(CRA_SELECTED));
  while (record != NULL) {
    if (!(record->flRecordAttr & CRA_FILTERED)) return TRUE;
    record = (PRECORDCORE)WinSendMsg(hwndCnr, CM_QUERYRECORDEMPHASIS, MPFROMP(record), MPFROMSHORT(CRA_SELECTED));
  }
  return FALSE;
}

// The first record shown becomes the only one selected, with the cursor, at the top of the view.
static void selectFirstShown(HWND hwndCnr) {
  SessionRecord* first = firstShownRecord(hwndCnr);
  PRECORDCORE record =
      (PRECORDCORE)WinSendMsg(hwndCnr, CM_QUERYRECORDEMPHASIS, MPFROMLONG(CMA_FIRST), MPFROMSHORT(CRA_SELECTED));
  while (record != NULL) {
    PRECORDCORE next =
        (PRECORDCORE)WinSendMsg(hwndCnr, CM_QUERYRECORDEMPHASIS, MPFROMP(record), MPFROMSHORT(CRA_SELECTED));
    if (first == NULL || record != &first->recordCore) {
      WinSendMsg(hwndCnr, CM_SETRECORDEMPHASIS, MPFROMP(record), MPFROM2SHORT(FALSE, CRA_SELECTED));
    }
    record = next;
  }
  if (first == NULL) return;
  WinSendMsg(hwndCnr, CM_SETRECORDEMPHASIS, MPFROMP(&first->recordCore),
             MPFROM2SHORT(TRUE, CRA_SELECTED | CRA_CURSORED));
  WinSendMsg(hwndCnr, CM_SCROLLWINDOW, MPFROMSHORT(CMA_VERTICAL), MPFROMLONG(-0x7fffffffL));
}

void narrowSessionRecords(HWND hwndCnr, BOOL keepSelection) {
  WinSendMsg(hwndCnr, CM_FILTER, MPFROMP((PVOID)recordShown), MPVOID);
  if (typedText[0] == 0) return;
  if (keepSelection && selectedRecordShown(hwndCnr)) return;
  selectFirstShown(hwndCnr);
}

static void typedTextChanged(HWND hwndCnr) {
  foldTitle(typedText, foldedTypedText, sizeof(foldedTypedText));
  showBand(hwndCnr);
  narrowSessionRecords(hwndCnr, FALSE);
}

// Appends a code point as UTF-8 when it fits.
static BOOL appendCharacter(ULONG ch) {
  CHAR bytes[4];
  ULONG n;
  if (ch < 0x80) {
    bytes[0] = (CHAR)ch;
    n = 1;
  } else if (ch < 0x800) {
    bytes[0] = (CHAR)(0xC0 | (ch >> 6));
    bytes[1] = (CHAR)(0x80 | (ch & 0x3F));
    n = 2;
  } else if (ch >= 0xD800 && ch < 0xE000) {
    return FALSE;  // a surrogate is no character
  } else {
    bytes[0] = (CHAR)(0xE0 | (ch >> 12));
    bytes[1] = (CHAR)(0x80 | ((ch >> 6) & 0x3F));
    bytes[2] = (CHAR)(0x80 | (ch & 0x3F));
    n = 3;
  }
  ULONG length = (ULONG)strlen(typedText);
  if (length + n >= TYPED_TEXT_SIZE) return FALSE;
  memcpy(typedText + length, bytes, n);
  typedText[length + n] = 0;
  return TRUE;
}

static void dropLastCharacter() {
  ULONG length = (ULONG)strlen(typedText);
  while (length > 0) {
    length--;
    if (((unsigned char)typedText[length] & 0xC0) != 0x80) break;
  }
  typedText[length] = 0;
}

BOOL typedTextKey(HWND hwndCnr, MPARAM mp1, MPARAM mp2) {
  if (!extras.findAsYouType) return FALSE;
  USHORT flags = SHORT1FROMMP(mp1);
  if (flags & KC_KEYUP) return FALSE;
  USHORT virtualKey = (flags & KC_VIRTUALKEY) ? SHORT2FROMMP(mp2) : 0;
  ULONG ch = (flags & KC_CHAR) ? SHORT1FROMMP(mp2) : 0;
  if (typedText[0] != 0 && (virtualKey == VK_BACKSPACE || virtualKey == VK_ESC)) {
    if (virtualKey == VK_BACKSPACE)
      dropLastCharacter();
    else
      typedText[0] = 0;
    typedTextChanged(hwndCnr);
    return TRUE;
  }
  if (flags & (KC_CTRL | KC_ALT)) return FALSE;  // shortcuts and mnemonics stay what they are
  if (ch < 0x20 || ch == 0x7F) return FALSE;
  // Until something is typed, Space keeps selecting the cursored entry.
  if (ch == ' ' && typedText[0] == 0) return FALSE;
  if (appendCharacter(ch)) typedTextChanged(hwndCnr);
  return TRUE;  // a character that does not fit is still typed text, and dropped
}

void keepTypedTextShown(HWND hwndCnr) {
  if (typedText[0] == 0) return;
  showBand(hwndCnr);
  narrowSessionRecords(hwndCnr, TRUE);
}
