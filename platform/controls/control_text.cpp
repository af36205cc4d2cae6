// Mnemonics, UTF-8 steps and line breaking for the controls' text.
#include "controls/control_text.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace pmx::controls {

namespace {

ULONG foldCase(ULONG c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

}  // namespace

ULONG decodeUtf8(std::string_view text, size_t pos, size_t* end) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  ULONG c = byte(pos);
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  c &= extra == 3 ? 0x07 : extra == 2 ? 0x0F : extra == 1 ? 0x1F : 0x7F;
  size_t i = pos + 1;
  for (; extra > 0 && i < text.size() && (byte(i) & 0xC0) == 0x80; --extra, ++i) c = (c << 6) | (byte(i) & 0x3F);
  *end = i;
  return c;
}

size_t nextCharEnd(std::string_view text, size_t pos) {
  if (pos >= text.size()) return text.size();
  ++pos;
  while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) ++pos;
  return pos;
}

size_t prevCharStart(std::string_view text, size_t pos) {
  if (pos == 0) return 0;
  if (pos > text.size()) pos = text.size();
  --pos;
  while (pos > 0 && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) --pos;
  return pos;
}

LONG textWidth(const TextMeasure& measure, std::string_view text) { return text.empty() ? 0 : measure(text).width; }

MnemonicText parseMnemonic(std::string_view text) {
  MnemonicText out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '~') {
      out.display.push_back(text[i]);
      continue;
    }
    if (i + 1 >= text.size()) break;
    if (text[i + 1] == '~') {
      out.display.push_back('~');
      ++i;
      continue;
    }
    if (out.mnemonicStart == std::string::npos) {
      size_t end = 0;
      decodeUtf8(text, i + 1, &end);
      out.mnemonicStart = out.display.size();
      out.mnemonicEnd = out.mnemonicStart + (end - (i + 1));
    }
  }
  return out;
}

bool matchesMnemonic(std::string_view text, ULONG character) {
  MnemonicText parsed = parseMnemonic(text);
  if (parsed.mnemonicStart == std::string::npos || character == 0) return false;
  size_t end = 0;
  return foldCase(decodeUtf8(parsed.display, parsed.mnemonicStart, &end)) == foldCase(character);
}

LONG copyBounded(std::string_view text, LONG cchMax, char* buffer) {
  if (!buffer || cchMax <= 0) return 0;
  size_t n = std::min<size_t>(text.size(), static_cast<size_t>(cchMax - 1));
  if (n < text.size())
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<LONG>(n);
}

std::vector<std::string> wrapText(std::string_view text, LONG width, int maxLines, const TextMeasure& measure) {
  std::vector<std::string> lines;
  if (text.empty() || maxLines <= 0) return lines;
  if (textWidth(measure, text) <= width) return {std::string(text)};
  static constexpr std::string_view kEllipsis = "\xE2\x80\xA6";
  size_t pos = 0;
  while (pos < text.size() && static_cast<int>(lines.size()) < maxLines) {
    const bool lastLine = static_cast<int>(lines.size()) + 1 == maxLines;
    std::vector<size_t> ends;  // character boundaries after pos
    for (size_t e = nextCharEnd(text, pos); e <= text.size(); e = nextCharEnd(text, e)) {
      ends.push_back(e);
      if (e == text.size()) break;
    }
    // The longest prefix that fits, by bisection over the character boundaries.
    size_t lo = 0, hi = ends.size();
    while (lo < hi) {
      size_t mid = (lo + hi) / 2;
      if (textWidth(measure, text.substr(pos, ends[mid] - pos)) <= width)
        lo = mid + 1;
      else
        hi = mid;
    }
    size_t end = lo == 0 ? ends.front() : ends[lo - 1];
    if (end == text.size()) {
      lines.emplace_back(text.substr(pos));
      break;
    }
    if (lastLine) {
      std::string cut(text.substr(pos, end - pos));
      while (!cut.empty() && textWidth(measure, cut + std::string(kEllipsis)) > width) {
        size_t back = cut.size() - 1;
        while (back > 0 && (static_cast<unsigned char>(cut[back]) & 0xC0) == 0x80) --back;
        cut.erase(back);
      }
      lines.push_back(cut + std::string(kEllipsis));
      break;
    }
    size_t space = text.substr(pos, end - pos + 1).rfind(' ');
    if (space != std::string_view::npos && space > 0) end = pos + space;
    std::string line(text.substr(pos, end - pos));
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(line);
    pos = end;
    while (pos < text.size() && text[pos] == ' ') ++pos;
  }
  return lines;
}

namespace {

// Breaks one paragraph [start, end) of `text` to `width`.
void wrapParagraph(std::string_view text, size_t start, size_t end, LONG width, const TextMeasure& measure,
                   std::vector<TextRange>& out) {
  size_t s = start;
  while (true) {
    if (textWidth(measure, text.substr(s, end - s)) <= width) {
      out.push_back(TextRange{s, end - s});
      return;
    }
    // The last blank before which the line still fits.
    size_t blank = std::string_view::npos;
    for (size_t i = s; i < end; ++i) {
      if (text[i] != ' ') continue;
      if (textWidth(measure, text.substr(s, i - s)) > width) break;
      if (i > s) blank = i;
    }
    if (blank != std::string_view::npos) {
      out.push_back(TextRange{s, blank - s});
      s = blank + 1;  // the blank where the line breaks is not shown
      continue;
    }
    // A word wider than the line: as many characters as fit, at least one.
    size_t cut = nextCharEnd(text, s);
    for (size_t next = nextCharEnd(text, cut); cut < end; next = nextCharEnd(text, cut)) {
      if (textWidth(measure, text.substr(s, next - s)) > width) break;
      cut = next;
    }
    out.push_back(TextRange{s, cut - s});
    s = cut;
    if (s >= end) return;
  }
}

}  // namespace

std::vector<TextRange> breakLines(std::string_view text, LONG width, const TextMeasure& measure) {
  std::vector<TextRange> out;
  size_t p = 0;
  while (true) {
    const size_t nl = text.find('\n', p);
    const size_t e = nl == std::string_view::npos ? text.size() : nl;
    size_t lineEnd = e;
    if (lineEnd > p && text[lineEnd - 1] == '\r') --lineEnd;
    if (width > 0 && lineEnd > p)
      wrapParagraph(text, p, lineEnd, width, measure, out);
    else
      out.push_back(TextRange{p, lineEnd - p});
    if (nl == std::string_view::npos) break;
    p = nl + 1;
  }
  return out;
}

std::vector<std::string> wrapParagraphs(std::string_view text, LONG width, const TextMeasure& measure) {
  std::vector<std::string> lines;
  for (const TextRange& line : breakLines(text, width, measure))
    lines.emplace_back(text.substr(line.start, line.length));
  return lines;
}

}  // namespace pmx::controls
