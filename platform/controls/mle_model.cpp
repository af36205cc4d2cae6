// The multi-line entry field model: text, import, line breaking, scrolling and typing.
#include "controls/mle_model.h"

#include <algorithm>
#include <cstring>

#include "controls/control_text.h"

namespace pmx::controls {
namespace {

bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

MleModel::MleModel(ULONG style)
    : readOnly_(style & MLS_READONLY), wordWrap_(style & MLS_WORDWRAP), ignoreTab_(style & MLS_IGNORETAB) {
  lines_.push_back(TextRange{});
}

void MleModel::changed() {
  // Without word wrap the lines do not depend on the width, so they are kept current at once.
  linesWidth_ = -1;
  if (!wordWrap_) {
    lines_ = breakLines(text_, 0, TextMeasure());
    linesWidth_ = 0;
  }
}

void MleModel::setImportBuffer(const char* buffer, ULONG size) {
  importBuffer_ = size ? buffer : nullptr;
  importSize_ = buffer ? size : 0;
}

void MleModel::insertAt(size_t at, std::string_view bytes) {
  at = std::min(at, text_.size());
  text_.insert(at, bytes);
  if (caret_ >= at) caret_ += bytes.size();
  changed();
}

LONG MleModel::exportTo(IPT* ipt, ULONG* count, char* buffer, ULONG size) const {
  if (!ipt || !count || !buffer || *ipt < 0 || static_cast<size_t>(*ipt) >= text_.size()) return 0;
  const size_t from = static_cast<size_t>(*ipt);
  const size_t n = std::min({static_cast<size_t>(*count), static_cast<size_t>(size), text_.size() - from});
  std::memcpy(buffer, text_.data() + from, n);
  *ipt += static_cast<IPT>(n);
  *count -= static_cast<ULONG>(n);
  return static_cast<LONG>(n);
}

LONG MleModel::import(IPT* ipt, LONG length) {
  if (!ipt || !importBuffer_ || length <= 0) return 0;
  const size_t wanted = std::min<size_t>(static_cast<size_t>(length), importSize_);
  const void* zero = std::memchr(importBuffer_, '\0', wanted);
  const size_t n = zero ? static_cast<size_t>(static_cast<const char*>(zero) - importBuffer_) : wanted;
  size_t at = *ipt < 0 ? caret_ : std::min<size_t>(static_cast<size_t>(*ipt), text_.size());
  // An insertion point inside a character goes to that character's start.
  while (at > 0 && at < text_.size() && continuation(text_[at])) --at;
  insertAt(at, std::string_view(importBuffer_, n));
  *ipt = static_cast<IPT>(at + n);
  return static_cast<LONG>(n);
}

const std::vector<TextRange>& MleModel::lines(LONG width, const TextMeasure& measure) {
  const LONG effective = wordWrap_ ? std::max<LONG>(1, width) : 0;
  if (linesWidth_ != effective) {
    lines_ = breakLines(text_, effective, measure);
    linesWidth_ = effective;
  }
  return lines_;
}

LONG MleModel::lineCount() const { return static_cast<LONG>(lines_.size()); }

void MleModel::fit(LONG rows) {
  const LONG maxTop = std::max<LONG>(0, lineCount() - std::max<LONG>(1, rows));
  top_ = std::clamp<LONG>(top_, 0, maxTop);
}

bool MleModel::scroll(LONG delta, LONG rows) {
  const LONG before = top_;
  top_ += delta;
  fit(rows);
  return top_ != before;
}

LONG MleModel::caretLine() const {
  LONG line = 0;
  for (size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].start <= caret_) line = static_cast<LONG>(i);
  return line;
}

void MleModel::showCaret(LONG rows) {
  rows = std::max<LONG>(1, rows);
  const LONG line = caretLine();
  if (line < top_)
    top_ = line;
  else if (line >= top_ + rows)
    top_ = line - rows + 1;
  fit(rows);
}

MleChange MleModel::moveCaret(size_t to, LONG rows) {
  MleChange change{true, false, false};
  const LONG oldTop = top_;
  change.viewChanged = to != caret_;
  caret_ = std::min(to, text_.size());
  showCaret(rows);
  change.viewChanged = change.viewChanged || top_ != oldTop;
  return change;
}

MleChange MleModel::key(USHORT flags, USHORT character, USHORT vk, LONG rows, const TextMeasure& measure, LONG width) {
  if (flags & KC_KEYUP) return MleChange{};
  if (!(flags & KC_VIRTUALKEY)) vk = 0;
  lines(width, measure);
  const LONG page = std::max<LONG>(1, rows - 1);
  if (readOnly_) {
    MleChange change{true, false, false};
    switch (vk) {
      case VK_UP: change.viewChanged = scroll(-1, rows); return change;
      case VK_DOWN: change.viewChanged = scroll(1, rows); return change;
      case VK_PAGEUP: change.viewChanged = scroll(-page, rows); return change;
      case VK_PAGEDOWN: change.viewChanged = scroll(page, rows); return change;
      case VK_HOME: change.viewChanged = scroll(-lineCount(), rows); return change;
      case VK_END: change.viewChanged = scroll(lineCount(), rows); return change;
      default: return MleChange{};
    }
  }
  const bool ctrl = flags & KC_CTRL;
  const LONG line = caretLine();
  const TextRange& current = lines_[static_cast<size_t>(line)];
  // The caret's place on another line: the character nearest the same distance from the left.
  auto sameColumn = [&](LONG target) {
    const TextRange& to = lines_[static_cast<size_t>(target)];
    const LONG x = textWidth(measure, std::string_view(text_).substr(current.start, caret_ - current.start));
    size_t at = to.start;
    const size_t end = to.start + to.length;
    while (at < end) {
      const size_t next = nextCharEnd(text_, at);
      const LONG before = textWidth(measure, std::string_view(text_).substr(to.start, at - to.start));
      const LONG after = textWidth(measure, std::string_view(text_).substr(to.start, next - to.start));
      if (x < (before + after + 1) / 2) break;
      at = next;
    }
    return at;
  };
  switch (vk) {
    case VK_LEFT: return moveCaret(prevCharStart(text_, caret_), rows);
    case VK_RIGHT: return moveCaret(nextCharEnd(text_, caret_), rows);
    case VK_UP: return line > 0 ? moveCaret(sameColumn(line - 1), rows) : MleChange{true, false, false};
    case VK_DOWN: return line + 1 < lineCount() ? moveCaret(sameColumn(line + 1), rows) : MleChange{true, false, false};
    case VK_PAGEUP: return moveCaret(sameColumn(std::max<LONG>(0, line - page)), rows);
    case VK_PAGEDOWN: return moveCaret(sameColumn(std::min<LONG>(lineCount() - 1, line + page)), rows);
    case VK_HOME: return moveCaret(ctrl ? 0 : current.start, rows);
    case VK_END: return moveCaret(ctrl ? text_.size() : current.start + current.length, rows);
    case VK_BACKSPACE:
    case VK_DELETE: {
      size_t from = caret_, to = caret_;
      if (vk == VK_BACKSPACE)
        from = prevCharStart(text_, caret_);
      else
        to = nextCharEnd(text_, caret_);
      // "\r\n" goes as one break.
      if (vk == VK_BACKSPACE && from > 0 && text_[from] == '\n' && text_[from - 1] == '\r') --from;
      if (vk == VK_DELETE && to < text_.size() && text_[caret_] == '\r' && text_[to] == '\n') ++to;
      if (from == to) return MleChange{true, false, false};
      text_.erase(from, to - from);
      caret_ = from;
      changed();
      lines(width, measure);
      MleChange change = moveCaret(caret_, rows);
      change.textChanged = change.viewChanged = true;
      return change;
    }
    default: break;
  }
  std::string typed;
  if (vk == VK_NEWLINE || vk == VK_ENTER)
    typed = "\n";
  else if (vk == VK_TAB && !ignoreTab_ && !(flags & (KC_CTRL | KC_ALT)))
    typed = "\t";
  else if ((!vk || vk == VK_SPACE) && (flags & KC_CHAR) && !(flags & (KC_CTRL | KC_ALT)) && character >= 0x20 &&
           character != 0x7f) {
    // The character as UTF-8.
    const unsigned c = character;
    if (c < 0x80) {
      typed.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      typed.push_back(static_cast<char>(0xC0 | (c >> 6)));
      typed.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      typed.push_back(static_cast<char>(0xE0 | (c >> 12)));
      typed.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      typed.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  if (typed.empty()) return MleChange{};
  insertAt(caret_, typed);
  lines(width, measure);
  MleChange change = moveCaret(caret_, rows);
  change.textChanged = change.viewChanged = true;
  return change;
}

}  // namespace pmx::controls
