// COMPOUND_TEXT to UTF-8. The text switches character sets with ISO 2022 escape sequences that
// designate a set into GL (bytes 0x21..0x7E) or GR (0xA0..0xFF); at the start GL holds ASCII and
// GR the right half of ISO 8859-1. Characters of the sets glibc knows are converted with iconv,
// one character at a time, so a bad one costs only itself.
#include "compound_text.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace pmx::x11 {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
constexpr uint8_t kEsc = 0x1B, kCsi = 0x9B;

enum class Kind {
  Ascii,
  JisRoman,  // ASCII with a yen sign and an overline
  Katakana,  // JIS X 0201 right half, 0x21..0x5F in 7-bit form
  Latin,     // a 96-character set: the right half of an ISO 8859 part
  Double,    // a 94 x 94 set, two bytes a character
  Unknown,   // a set we cannot convert; `width` bytes a character
};

struct CharSet {
  Kind kind = Kind::Ascii;
  int width = 1;
  const char* iconvName = nullptr;  // what iconv calls it (Latin, Double)
};

// The right halves of ISO 8859, by the final byte of ESC - F.
const char* latinSet(char final) {
  switch (final) {
    case 'A': return "ISO-8859-1";
    case 'B': return "ISO-8859-2";
    case 'C': return "ISO-8859-3";
    case 'D': return "ISO-8859-4";
    case 'F': return "ISO-8859-7";
    case 'G': return "ISO-8859-6";
    case 'H': return "ISO-8859-8";
    case 'L': return "ISO-8859-5";
    case 'M': return "ISO-8859-9";
    case 'T': return "ISO-8859-11";
    case 'V': return "ISO-8859-10";
    case 'Y': return "ISO-8859-13";
    case '_': return "ISO-8859-14";
    case 'b': return "ISO-8859-15";
    case 'f': return "ISO-8859-16";
    default: return nullptr;
  }
}

// The 94 x 94 sets by the final byte of ESC $ ( F, named by their EUC form (both bytes with the
// high bit set), which is how iconv reads them.
const char* doubleSet(char final) {
  switch (final) {
    case 'A': return "EUC-CN";  // GB 2312
    case 'B': return "EUC-JP";  // JIS X 0208
    case 'C': return "EUC-KR";  // KS C 5601
    default: return nullptr;
  }
}

CharSet set94(char final) {
  switch (final) {
    case 'B': return {Kind::Ascii};
    case 'J': return {Kind::JisRoman};
    case 'I': return {Kind::Katakana, 1, "EUC-JP"};
    default: return {Kind::Unknown, 1};
  }
}

CharSet set96(char final) {
  if (const char* name = latinSet(final)) return {Kind::Latin, 1, name};
  return {Kind::Unknown, 1};
}

CharSet set94x94(char final) {
  if (const char* name = doubleSet(final)) return {Kind::Double, 2, name};
  return {Kind::Unknown, 2};
}

// One conversion descriptor per character set, opened on first use and kept: titles change
// often and opening one loads a module.
iconv_t converter(const char* name) {
  struct Entry {
    const char* name;
    iconv_t cd;
  };
  static Entry cache[24];
  static size_t used = 0;
  for (size_t i = 0; i < used; ++i)
    if (std::strcmp(cache[i].name, name) == 0) return cache[i].cd;
  const iconv_t cd = iconv_open("UTF-8", name);
  if (used < sizeof cache / sizeof cache[0]) cache[used++] = {name, cd};
  return cd;
}

// Converts one character given in `charset`'s own bytes; U+FFFD when iconv cannot.
void appendConverted(std::string& out, const char* charset, const char* bytes, size_t size) {
  const iconv_t cd = converter(charset);
  if (cd == iconv_t(-1)) {
    out += kReplacement;
    return;
  }
  char buffer[16];
  char* in = const_cast<char*>(bytes);
  size_t inLeft = size;
  char* outPtr = buffer;
  size_t outLeft = sizeof buffer;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) == size_t(-1) || inLeft != 0 || outPtr == buffer) {
    out += kReplacement;
    return;
  }
  out.append(buffer, size_t(outPtr - buffer));
}

// Appends the character whose bytes in 7-bit form (0x20..0x7F) start at `s[i]` in `set`;
// returns how many bytes it took. `highHalf` says whether they came from GR.
size_t appendCharacter(std::string& out, const CharSet& set, std::string_view s, size_t i, bool highHalf) {
  const auto seven = [&](size_t k) { return uint8_t(uint8_t(s[k]) & 0x7F); };
  const uint8_t b = seven(i);
  // 94-character sets have no character at 0x20 and 0x7F (0xA0 and 0xFF in GR).
  const bool graphic94 = b >= 0x21 && b <= 0x7E;
  switch (set.kind) {
    case Kind::Ascii:
      if (graphic94)
        out += char(b);
      else
        out += kReplacement;
      return 1;
    case Kind::JisRoman:
      if (b == 0x5C)
        out += "\xC2\xA5";  // YEN SIGN
      else if (b == 0x7E)
        out += "\xE2\x80\xBE";  // OVERLINE
      else if (graphic94)
        out += char(b);
      else
        out += kReplacement;
      return 1;
    case Kind::Katakana:
      if (b >= 0x21 && b <= 0x5F) {
        const char euc[2] = {'\x8E', char(b | 0x80)};
        appendConverted(out, set.iconvName, euc, 2);
      } else {
        out += kReplacement;
      }
      return 1;
    case Kind::Latin: {
      const char byte = char(b | 0x80);
      appendConverted(out, set.iconvName, &byte, 1);
      return 1;
    }
    case Kind::Double: {
      // Both bytes in the same half and both graphic; otherwise only the first is spent.
      if (i + 1 >= s.size() || !graphic94 || (uint8_t(s[i + 1]) >= 0x80) != highHalf) {
        out += kReplacement;
        return 1;
      }
      const uint8_t b2 = seven(i + 1);
      if (b2 < 0x21 || b2 > 0x7E) {
        out += kReplacement;
        return 1;
      }
      const char euc[2] = {char(b | 0x80), char(b2 | 0x80)};
      appendConverted(out, set.iconvName, euc, 2);
      return 2;
    }
    case Kind::Unknown: break;
  }
  out += kReplacement;
  size_t n = 1;
  while (n < size_t(set.width) && i + n < s.size() && (uint8_t(s[i + n]) >= 0x80) == highHalf && seven(i + n) > 0x20)
    ++n;
  return n;
}

}  // namespace

std::string compoundTextToUtf8(std::string_view s) {
  std::string out;
  CharSet gl{Kind::Ascii}, gr{Kind::Latin, 1, "ISO-8859-1"};
  for (size_t i = 0; i < s.size();) {
    const auto b = uint8_t(s[i]);
    if (b == kEsc) {
      // ESC, intermediate bytes 0x20..0x2F, a final byte 0x30..0x7E.
      size_t j = i + 1;
      while (j < s.size() && uint8_t(s[j]) >= 0x20 && uint8_t(s[j]) <= 0x2F) ++j;
      if (j >= s.size()) break;  // cut off: nothing more to show
      if (uint8_t(s[j]) < 0x30 || uint8_t(s[j]) > 0x7E) {
        out += kReplacement;  // not an escape sequence: drop the ESC alone
        ++i;
        continue;
      }
      const std::string_view inter = s.substr(i + 1, j - i - 1);
      const char final = s[j];
      i = j + 1;
      if (inter == "(")
        gl = set94(final);
      else if (inter == ")")
        gr = set94(final);
      else if (inter == "-")
        gr = set96(final);
      else if (inter == "$(" || (inter == "$" && final >= '@' && final <= 'B'))
        gl = set94x94(final);
      else if (inter == "$)")
        gr = set94x94(final);
      else if (inter == "%" && final == 'G') {
        // UTF-8 up to ESC % @ (or the end).
        const size_t end = s.find("\x1b%@", i);
        out += s.substr(i, end == std::string_view::npos ? s.npos : end - i);
        i = end == std::string_view::npos ? s.size() : end + 3;
      } else if (inter == "%/") {
        // An extended segment in an encoding of its own: two length bytes M L (high bit
        // set), then that many bytes, which we skip.
        if (i + 2 > s.size() || uint8_t(s[i]) < 0x80 || uint8_t(s[i + 1]) < 0x80) {
          out += kReplacement;
          break;
        }
        const size_t length = (size_t(uint8_t(s[i]) & 0x7F) << 7) | (uint8_t(s[i + 1]) & 0x7F);
        out += kReplacement;
        i = std::min(s.size(), i + 2 + length);
      }
      // Anything else (a direction, a version) changes nothing we show.
      continue;
    }
    if (b == kCsi) {
      // Direction changes: parameters 0x30..0x3F, intermediates 0x20..0x2F, a final byte.
      size_t j = i + 1;
      while (j < s.size() && uint8_t(s[j]) >= 0x20 && uint8_t(s[j]) <= 0x3F) ++j;
      i = j + 1;
      continue;
    }
    if (b < 0x20) {
      if (b == '\t' || b == '\n') out += ' ';
      ++i;
    } else if (b == 0x20) {
      out += ' ';
      ++i;
    } else if (b == 0x7F || (b >= 0x80 && b < 0xA0)) {
      ++i;  // DEL and the C1 controls have no place in a name
    } else if (b < 0x80) {
      i += appendCharacter(out, gl, s, i, false);
    } else {
      i += appendCharacter(out, gr, s, i, true);
    }
  }
  return out;
}

}  // namespace pmx::x11
