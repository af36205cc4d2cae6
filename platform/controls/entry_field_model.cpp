// Entry field state: text, caret, selection and the editing keys.
#include "controls/entry_field_model.h"

#include <algorithm>

#include "controls/control_text.h"

namespace pmx::controls {

namespace {

size_t charCount(std::string_view text) {
  size_t n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

size_t byteOfChar(std::string_view text, size_t chars) {
  size_t pos = 0;
  while (chars-- > 0 && pos < text.size()) pos = nextCharEnd(text, pos);
  return pos;
}

std::string encodeUtf8(ULONG c) {
  std::string out;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x110000) {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
  return out;
}

}  // namespace

void EntryFieldModel::setText(std::string_view text) {
  text_.assign(text);
  caret_ = anchor_ = text_.size();
}

void EntryFieldModel::select(size_t firstChar, size_t lastChar) {
  anchor_ = byteOfChar(text_, firstChar);
  caret_ = byteOfChar(text_, lastChar);
}

bool EntryFieldModel::takeChanged() {
  const bool was = changed_;
  changed_ = false;
  return was;
}

void EntryFieldModel::replaceSelection(std::string_view with) {
  const size_t start = selectionStart();
  text_.replace(start, selectionEnd() - start, with);
  caret_ = anchor_ = start + with.size();
  changed_ = true;
}

void EntryFieldModel::moveCaret(size_t to, bool extend) {
  caret_ = to;
  if (!extend) anchor_ = to;
}

bool EntryFieldModel::key(ULONG kcFlags, ULONG character, USHORT virtualKey) {
  if (readOnly_ || (kcFlags & KC_KEYUP)) return false;
  const bool extend = (kcFlags & KC_SHIFT) != 0;
  if (kcFlags & KC_VIRTUALKEY) {
    switch (virtualKey) {
      case VK_LEFT: moveCaret(prevCharStart(text_, caret_), extend); return true;
      case VK_RIGHT: moveCaret(nextCharEnd(text_, caret_), extend); return true;
      case VK_HOME: moveCaret(0, extend); return true;
      case VK_END: moveCaret(text_.size(), extend); return true;
      case VK_BACKSPACE:
        if (!hasSelection()) anchor_ = prevCharStart(text_, caret_);
        if (hasSelection()) replaceSelection({});
        return true;
      case VK_DELETE:
        if (!hasSelection()) anchor_ = nextCharEnd(text_, caret_);
        if (hasSelection()) replaceSelection({});
        return true;
      default: break;
    }
  }
  if ((kcFlags & KC_CHAR) && !(kcFlags & (KC_ALT | KC_CTRL)) && character >= 0x20 && character != 0x7F) {
    const std::string typed = encodeUtf8(character);
    if (typed.empty()) return false;
    const size_t kept = charCount(text_) -
                        charCount(std::string_view(text_).substr(selectionStart(), selectionEnd() - selectionStart()));
    if (kept >= limit_) return true;  // used, but nothing fits
    replaceSelection(typed);
    return true;
  }
  return false;
}

LONG EntryFieldModel::scrollToCaret(const TextMeasure& measure, LONG width) {
  const LONG caretX = textWidth(measure, std::string_view(text_).substr(0, caret_));
  const LONG full = textWidth(measure, text_);
  if (caretX - scroll_ > width - 1) scroll_ = caretX - width + 1;
  if (caretX < scroll_) scroll_ = caretX;
  scroll_ = std::clamp<LONG>(scroll_, 0, std::max<LONG>(0, full - width + 1));
  return scroll_;
}

}  // namespace pmx::controls
