// The entry field's state and rules, apart from any window: one line of UTF-8 text, the caret
// and the selection (byte offsets on character boundaries), the typing limit, read-only, and
// which keys the field uses. Keys it does not use are its owner's.
#pragma once

#include <string>
#include <string_view>

#include "controls/geometry.h"
#include "pm/controls.h"

namespace pmx::controls {

inline constexpr size_t kDefaultTextLimit = 32;

class EntryFieldModel {
 public:
  explicit EntryFieldModel(ULONG style = 0) : readOnly_((style & ES_READONLY) != 0) {}

  const std::string& text() const { return text_; }
  // Replaces the text (as the program sets it: the limit is for typing); caret at the end.
  void setText(std::string_view text);
  size_t caret() const { return caret_; }
  size_t selectionStart() const { return std::min(anchor_, caret_); }
  size_t selectionEnd() const { return std::max(anchor_, caret_); }
  bool hasSelection() const { return anchor_ != caret_; }
  // Selects [first, last) in characters; out-of-range values are clamped.
  void select(size_t firstChar, size_t lastChar);

  bool readOnly() const { return readOnly_; }
  void setReadOnly(bool on) { readOnly_ = on; }
  size_t limit() const { return limit_; }
  void setLimit(size_t limit) { limit_ = limit; }
  // Set by typing that changed the text; the query clears it.
  bool takeChanged();

  // A key press (never a release): true if the field used it. The text may have changed
  // (`changed` is then set).
  bool key(ULONG kcFlags, ULONG character, USHORT virtualKey);

  // Keeps the caret in view of a field `width` pels wide; the pels scrolled off at the left.
  LONG scrollToCaret(const TextMeasure& measure, LONG width);
  LONG scroll() const { return scroll_; }

 private:
  void replaceSelection(std::string_view with);
  void moveCaret(size_t to, bool extend);

  std::string text_;
  size_t caret_ = 0, anchor_ = 0;
  bool readOnly_ = false;
  size_t limit_ = kDefaultTextLimit;
  bool changed_ = false;
  LONG scroll_ = 0;
};

}  // namespace pmx::controls
