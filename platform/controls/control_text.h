// Text as controls show it: the "~" mnemonic, measuring in UTF-8 character
// steps, and breaking text into lines that fit a width.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "controls/geometry.h"

namespace pmx::controls {

// A text with its tilde mnemonic taken out: what is drawn, and which bytes are
// underlined.
// "~~" is a tilde; a lone tilde at the end is dropped.
struct MnemonicText {
  std::string display;
  size_t mnemonicStart = std::string::npos;  // byte range of the mnemonic character in display
  size_t mnemonicEnd = std::string::npos;
  bool hasMnemonic() const { return mnemonicStart != std::string::npos; }
};
MnemonicText parseMnemonic(std::string_view text);
// Whether `character` (a code point) is the text's mnemonic, letters compared
// without case.
bool matchesMnemonic(std::string_view text, ULONG character);

// The code point at `pos` of UTF-8 text; `end` gets the byte after it.
ULONG decodeUtf8(std::string_view text, size_t pos, size_t* end);
// The byte after the character that starts at `pos`.
size_t nextCharEnd(std::string_view text, size_t pos);
// The byte where the character before `pos` starts.
size_t prevCharStart(std::string_view text, size_t pos);
LONG textWidth(const TextMeasure& measure, std::string_view text);
// Copies at most cchMax - 1 bytes of `text` and a terminating zero into `buffer` (a caller's
// buffer of cchMax bytes), stepping back so that no character is cut in two; returns the bytes
// copied. Nothing is written for a null buffer or a cchMax below 1.
LONG copyBounded(std::string_view text, LONG cchMax, char* buffer);

// Splits text into at most `maxLines` lines no wider than `width`, breaking at
// spaces where it can; a cut last line ends in an ellipsis.
std::vector<std::string> wrapText(std::string_view text, LONG width, int maxLines, const TextMeasure& measure);
// One line of a text: a byte range, without its line break.
struct TextRange {
  size_t start = 0;
  size_t length = 0;
};
// Breaks `text` into lines at "\n" (a "\r" before it is dropped too) and, when `width` > 0, at
// the last blank that lets a line fit (that blank is not shown), or inside a word that is wider
// than the line. An empty paragraph is an empty line; nothing is cut off.
std::vector<TextRange> breakLines(std::string_view text, LONG width, const TextMeasure& measure);
// The same lines as strings.
std::vector<std::string> wrapParagraphs(std::string_view text, LONG width, const TextMeasure& measure);

}  // namespace pmx::controls
