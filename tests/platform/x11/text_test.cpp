// Window names to UTF-8 and the switch title's cut.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "text.h"

using pmx::x11::copyTitle;
using pmx::x11::NameEncoding;
using pmx::x11::nameToUtf8;

TEST(NameToUtf8, ConvertsEachEncoding) {
  struct Case {
    NameEncoding encoding;
    std::string in, out;
  } const cases[] = {
      {NameEncoding::Utf8, "Grüße €", "Grüße €"},
      {NameEncoding::Utf8, "bad \xC3 byte", "bad \xEF\xBF\xBD byte"},    // cut sequence
      {NameEncoding::Utf8, "\xC0\xAF", "\xEF\xBF\xBD"},                  // overlong '/'
      {NameEncoding::Utf8, "\xED\xA0\x80", "\xEF\xBF\xBD"},              // surrogate
      {NameEncoding::Utf8, std::string("ends\0hidden", 11), "ends"},     // read as a C string
      {NameEncoding::Utf8, "two\nlines\tand tab", "two lines and tab"},  // controls to spaces
      {NameEncoding::Latin1,
       "Gr\xFC\xDF"
       "e",
       "Grüße"},
      {NameEncoding::Latin1, "\xA9 2024", "© 2024"},
      {NameEncoding::Latin1,
       "a\x85"
       "b\x9B"
       "c",
       "a b c"},  // C1 controls
  };
  for (const Case& c : cases) EXPECT_EQ(nameToUtf8(c.encoding, c.in), c.out) << "input: " << c.in;
}

TEST(NameToUtf8, ConvertsCompoundText) {
  const std::string fffd = "\xEF\xBF\xBD";
  struct Case {
    const char* what;
    std::string in, out;
  } const cases[] = {
      {"ascii", "plain ascii", "plain ascii"},
      {"GR is Latin-1 at the start", "caf\xE9", "café"},
      {"Latin-1 designated", "\x1b-Ar\xE9sum\xE9", "résumé"},
      {"Latin-2", "\x1b-B\xB1z", "ąz"},
      {"Greek", "\x1b-F\xE1\xE2", "αβ"},
      {"Cyrillic", "\x1b-L\xBC\xD8\xE0", "Мир"},
      {"JIS X 0208 in GR", "\x1b$)B\xC6\xFC\xCB\xDC\xB8\xEC", "日本語"},
      {"JIS X 0208 in GL, back to ASCII", "x\x1b$(B\x46\x7C\x4B\x5C\x1b(By", "x日本y"},
      {"JIS X 0208, short designation", "\x1b$B\x46\x7C\x1b(B!", "日!"},
      {"GB 2312", "\x1b$)A\xD6\xD0\xCE\xC4", "中文"},
      {"KS C 5601", "\x1b$)C\xC7\xD1\xB1\xB9", "한국"},
      {"JIS X 0201 katakana in GR", "\x1b)I\xB1\xB2", "ｱｲ"},
      {"JIS-Roman", "\x1b(J\\~", "¥‾"},
      {"UTF-8 segment", "a\x1b%G\xE2\x82\xAC\x1b%@b", "a€b"},
      {"UTF-8 segment to the end", "a\x1b%G\xE2\x82\xAC", "a€"},
      {"bad UTF-8 in a segment", "\x1b%G\xE2\x82\x1b%@b", fffd + "b"},
      {"mixed sets", "\x1b-Ac\xE9\x1b$)B\xC6\xFC\x1b-B\xB1", "cé日ą"},
      {"direction CSI is skipped",
       "a\x9B"
       "2]b\x9B]c",
       "abc"},
      // Untrusted bytes: anything not understood is U+FFFD, nothing is skipped silently that
      // holds a character, nothing reads past the end.
      {"unknown 94x94 set", "x\x1b$(D\x30\x21\x1b(By", "x" + fffd + "y"},
      {"unknown 96 set", "\x1b-Z\xC0z", fffd + "z"},
      {"unassigned JIS X 0208 code", "\x1b$)B\xA9\xA1", fffd},
      {"half a double-byte character", "\x1b$)B\xC6", fffd},
      {"double-byte character split across halves", "\x1b$)B\xC6\x7Cz", fffd + "|z"},
      {"94 set has no 0xFF", "\x1b$)B\xFF", fffd},
      {"escape cut off", "ab\x1b$", "ab"},
      {"ESC without a final byte",
       "a\x1b\x01"
       "b",
       "a" + fffd + "b"},
      {"extended segment skipped by its length", "a\x1b%/1\x80\x83xyzb", "a" + fffd + "b"},
      {"extended segment longer than the text", "a\x1b%/1\x80\xFFxy", "a" + fffd},
      {"extended segment without a length", "a\x1b%/1", "a" + fffd},
      {"C0 and C1 controls",
       "a\tb\x01\x85"
       "c\x7F",
       "a bc"},
      {"a NUL ends the name", std::string("ab\0\x1b$)B\xC6\xFC", 8), "ab"},
  };
  for (const Case& c : cases) EXPECT_EQ(nameToUtf8(NameEncoding::CompoundText, c.in), c.out) << c.what;
}

TEST(NameToUtf8, DropsDirectionControlsInEveryEncoding) {
  // RIGHT-TO-LEFT OVERRIDE would show "report\u202Etxt.exe" as "reportexe.txt".
  const std::string rlo = "\xE2\x80\xAE", lri = "\xE2\x81\xA6", pdi = "\xE2\x81\xA9";
  struct Case {
    NameEncoding encoding;
    std::string in, out;
  } const cases[] = {
      {NameEncoding::Utf8, "report" + rlo + "txt.exe", "reporttxt.exe"},
      {NameEncoding::Utf8, "\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD" + rlo + "x", "x"},
      {NameEncoding::Utf8, lri + "a" + "\xE2\x81\xA7\xE2\x81\xA8" + pdi + "b", "ab"},
      {NameEncoding::Utf8,
       "a\xC2\x85"
       "b",
       "a b"},  // C1 NEXT LINE as UTF-8
      {NameEncoding::CompoundText, "\x1b%G" + rlo + "txt.exe\x1b%@", "txt.exe"},
      // Neighbours of the ranges stay: LEFT-TO-RIGHT MARK, WORD JOINER, FSI's neighbour.
      {NameEncoding::Utf8, "\xE2\x80\x8E\xE2\x81\xA0\xE2\x80\xAF", "\xE2\x80\x8E\xE2\x81\xA0\xE2\x80\xAF"},
  };
  for (const Case& c : cases) EXPECT_EQ(nameToUtf8(c.encoding, c.in), c.out) << c.in;
}

TEST(CopyTitle, CutsOnCharacterBoundaryAndZeroFills) {
  struct Case {
    std::string in;
    size_t keptBytes;
  } const cases[] = {
      {"short", 5},
      {std::string(63, 'a'), 63},
      {std::string(70, 'a'), 63},
      {"", 0},
  };
  char out[64];
  for (const Case& c : cases) {
    std::memset(out, 'X', sizeof out);
    copyTitle(out, sizeof out, c.in);
    EXPECT_EQ(std::strlen(out), c.keptBytes);
    EXPECT_EQ(std::string(out), c.in.substr(0, c.keptBytes));
    for (size_t i = c.keptBytes; i < sizeof out; ++i) ASSERT_EQ(out[i], 0) << "byte " << i;
  }
  // 2 + 2 x 40 bytes: 31 "é" would end at byte 64, so 30 are kept (62 bytes).
  std::string accents = "ab";
  for (int i = 0; i < 40; ++i) accents += "é";
  copyTitle(out, sizeof out, accents);
  EXPECT_EQ(std::strlen(out), 62u);
  // A 4-byte character that would end at byte 64 is dropped whole.
  const std::string emoji = std::string(61, 'x') + "\xF0\x9F\x98\x80";
  copyTitle(out, sizeof out, emoji);
  EXPECT_EQ(std::string(out), std::string(61, 'x'));
}
