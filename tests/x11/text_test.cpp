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
      {NameEncoding::Latin1, "Gr\xFC\xDF" "e", "Grüße"},
      {NameEncoding::Latin1, "\xA9 2024", "© 2024"},
      {NameEncoding::CompoundText, "plain ascii", "plain ascii"},
      {NameEncoding::CompoundText, "caf\xE9", "café"},                   // GR is Latin-1 at start
      {NameEncoding::CompoundText, "\x1b-Ar\xE9sum\xE9", "résumé"},      // Latin-1 designated
      {NameEncoding::CompoundText, "a\x1b%G\xE2\x82\xAC\x1b%@b", "a€b"},  // UTF-8 segment
      {NameEncoding::CompoundText, "x\x1b$(B\x30\x21\x1b(By", "x?y"},     // a 94x94 set: one '?'
      {NameEncoding::CompoundText, "\x1b-B\xB1z", "?z"},                 // Latin-2 right half
  };
  for (const Case& c : cases)
    EXPECT_EQ(nameToUtf8(c.encoding, c.in), c.out) << "input: " << c.in;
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
