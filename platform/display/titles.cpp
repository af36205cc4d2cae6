// Window names to UTF-8, and the switch entry's title field.
#include "titles.h"

#include <cstdint>
#include <cstring>

namespace pmx::text {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The explicit direction controls (embeddings, overrides, isolates and their ends): a name
// that carries them could show its characters in another order than they have ("exe.txt"
// shown as "txt.exe"), so they are dropped.
bool isDirectionControl(char32_t cp) { return (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069); }

void appendUtf8(std::string& out, char32_t cp) {
  if (isDirectionControl(cp)) return;
  // Keep titles on one line and printable: C0, DEL and C1 controls become spaces.
  if (cp < 0x20 || (cp >= 0x7f && cp < 0xA0)) cp = ' ';
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

// Decodes one UTF-8 character at `s[i]`; returns its length (at least 1) and the code point,
// U+FFFD for a malformed, overlong or surrogate sequence.
size_t decodeUtf8(std::string_view s, size_t i, char32_t& cp) {
  const auto b0 = uint8_t(s[i]);
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  size_t len;
  char32_t min;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2;
    cp = b0 & 0x1F;
    min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3;
    cp = b0 & 0x0F;
    min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4;
    cp = b0 & 0x07;
    min = 0x10000;
  } else {
    cp = kReplacement;
    return 1;
  }
  for (size_t k = 1; k < len; ++k) {
    if (i + k >= s.size() || (uint8_t(s[i + k]) & 0xC0) != 0x80) {
      cp = kReplacement;
      return k;
    }
    cp = (cp << 6) | (uint8_t(s[i + k]) & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  return len;
}

}  // namespace

std::string utf8Title(std::string_view s) {
  const size_t nul = s.find('\0');
  if (nul != std::string_view::npos) s = s.substr(0, nul);
  std::string out;
  for (size_t i = 0; i < s.size();) {
    char32_t cp;
    i += decodeUtf8(s, i, cp);
    appendUtf8(out, cp);
  }
  return out;
}

std::string latin1Title(std::string_view s) {
  const size_t nul = s.find('\0');
  if (nul != std::string_view::npos) s = s.substr(0, nul);
  std::string out;
  for (char c : s) appendUtf8(out, char32_t(uint8_t(c)));
  return out;
}

void copyTitle(char* out, size_t size, std::string_view utf8) {
  if (size == 0) return;
  size_t n = 0;
  while (n < utf8.size()) {
    const auto b = uint8_t(utf8[n]);
    const size_t len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 4;
    if (n + len > size - 1 || n + len > utf8.size()) break;
    n += len;
  }
  std::memcpy(out, utf8.data(), n);
  std::memset(out + n, 0, size - n);
}

}  // namespace pmx::text
