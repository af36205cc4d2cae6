// The multi-line entry field's state and rules, apart from any window: its text, the import
// buffer that MLM_IMPORT copies from, the text broken into lines (at "\n", and at the width with
// word wrap), the first visible line, and a caret for typing when it is not read-only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "controls/control_text.h"
#include "controls/geometry.h"
#include "pm/controls.h"

namespace pmx::controls {

// What a key did, so that the window knows what to repaint and tell the owner.
struct MleChange {
  bool used = false;         // the key was the field's own
  bool textChanged = false;  // MLN_CHANGE is due
  bool viewChanged = false;  // scrolled, or the caret moved
};

class MleModel {
 public:
  explicit MleModel(ULONG style = 0);

  const std::string& text() const { return text_; }
  bool readOnly() const { return readOnly_; }
  void setReadOnly(bool on) { readOnly_ = on; }
  bool wordWrap() const { return wordWrap_; }
  bool ignoresTab() const { return ignoreTab_; }

  // MLM_SETIMPORTEXPORT: the caller's buffer that MLM_IMPORT reads. The buffer stays the
  // caller's; a null buffer or a size of 0 forgets it.
  void setImportBuffer(const char* buffer, ULONG size);
  // MLM_IMPORT: inserts at most `length` bytes of the import buffer, never more than the buffer
  // holds and never past a zero byte, at *ipt (-1: at the caret; past the end: at the end), and
  // advances *ipt past them. Returns the bytes taken: 0 without a buffer or an insertion point.
  LONG import(IPT* ipt, LONG length);
  // MLM_EXPORT: copies the text from *ipt on, at most *count bytes and never more than `size`,
  // into `buffer` (no terminating zero); advances *ipt and lowers *count by what it copied.
  // Returns the bytes copied: 0 without a buffer, a point or a count, or from the end on.
  LONG exportTo(IPT* ipt, ULONG* count, char* buffer, ULONG size) const;
  LONG textLength() const { return static_cast<LONG>(text_.size()); }

  // ---- Lines. The text is broken for a width in pels; the result is kept until the text or
  // the width changes.
  const std::vector<TextRange>& lines(LONG width, const TextMeasure& measure);
  // Lines as last broken (the whole text as one line per "\n" before the first layout).
  LONG lineCount() const;
  LONG top() const { return top_; }
  // Keeps the first visible line where `rows` lines can show it.
  void fit(LONG rows);
  bool scroll(LONG delta, LONG rows);

  // ---- Keys. Read-only: Up and Down scroll a line, PageUp and PageDown a page, Home and End go
  // to the top and the bottom. Otherwise they move the caret (Ctrl+Home and Ctrl+End to the
  // text's ends), characters are typed, Enter breaks the line, Backspace and Delete delete, and
  // Tab is typed unless the field ignores it. Keys not used go back to the caller.
  MleChange key(USHORT flags, USHORT character, USHORT vk, LONG rows, const TextMeasure& measure, LONG width);
  size_t caret() const { return caret_; }
  // The line that holds the caret in the last breaking.
  LONG caretLine() const;

 private:
  void changed();
  void insertAt(size_t at, std::string_view bytes);
  MleChange moveCaret(size_t to, LONG rows);
  void showCaret(LONG rows);

  std::string text_;
  bool readOnly_ = false, wordWrap_ = false, ignoreTab_ = false;
  const char* importBuffer_ = nullptr;
  ULONG importSize_ = 0;
  std::vector<TextRange> lines_;
  LONG linesWidth_ = -1;  // the width lines_ was broken for; -1 after a change of text
  LONG top_ = 0;
  size_t caret_ = 0;
};

}  // namespace pmx::controls
