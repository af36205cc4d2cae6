// The list box model: items, selection, cursor and the first visible item.
#include "controls/listbox_model.h"

#include <algorithm>
#include <cctype>

namespace pmx::controls {

namespace {

int compareNoCase(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const int ca = std::tolower(static_cast<unsigned char>(a[i]));
    const int cb = std::tolower(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return 0;
}

// Sort order: letters without regard to case first, then the bytes, so that the order is total.
int compareItems(std::string_view a, std::string_view b) {
  if (int c = compareNoCase(a, b)) return c;
  return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

bool matches(ULONG flags, std::string_view item, std::string_view text) {
  const bool exactCase = flags & LSS_CASESENSITIVE;
  auto equal = [exactCase](std::string_view a, std::string_view b) {
    return exactCase ? a == b : compareNoCase(a, b) == 0;
  };
  if (flags & LSS_SUBSTRING) {
    if (text.size() > item.size()) return false;
    for (size_t i = 0; i + text.size() <= item.size(); ++i)
      if (equal(item.substr(i, text.size()), text)) return true;
    return false;
  }
  if (flags & LSS_PREFIX) return text.size() <= item.size() && equal(item.substr(0, text.size()), text);
  return equal(item, text);
}

}  // namespace

LONG ListBoxModel::sortedPlace(std::string_view text, bool descending) const {
  auto before = [&](const ListItem& item) {
    const int c = compareItems(item.text, text);
    return descending ? c >= 0 : c <= 0;
  };
  // Items are kept in order only by sorted insertion, so walk rather than bisect: a list filled
  // in any order still gets each new item after the last one that belongs before it.
  LONG place = 0;
  for (LONG i = 0; i < count(); ++i)
    if (before(items_[static_cast<size_t>(i)])) place = i + 1;
  return place;
}

LONG ListBoxModel::insert(LONG where, std::string_view text) {
  LONG index;
  if (where == LIT_END)
    index = count();
  else if (where == LIT_SORTASCENDING)
    index = sortedPlace(text, false);
  else if (where == LIT_SORTDESCENDING)
    index = sortedPlace(text, true);
  else if (where >= 0 && where <= count())
    index = where;
  else
    return LIT_ERROR;
  items_.insert(items_.begin() + index, ListItem{std::string(text), false, 0});
  if (cursor_ < 0)
    cursor_ = 0;
  else if (index <= cursor_)
    ++cursor_;
  return index;
}

LONG ListBoxModel::insertMany(LONG where, const PCSZ* texts, ULONG n) {
  if (!texts && n > 0) return 0;
  if (!(where == LIT_END || where == LIT_SORTASCENDING || where == LIT_SORTDESCENDING ||
        (where >= 0 && where <= count())))
    return 0;
  LONG inserted = 0;
  LONG next = where;
  for (ULONG i = 0; i < n; ++i) {
    const LONG index = insert(next, texts[i] ? std::string_view(texts[i]) : std::string_view());
    if (index < 0) break;
    ++inserted;
    if (where >= 0) next = index + 1;
  }
  return inserted;
}

LONG ListBoxModel::remove(LONG index) {
  if (!valid(index)) return LIT_ERROR;
  items_.erase(items_.begin() + index);
  if (items_.empty()) {
    cursor_ = -1;
    top_ = 0;
  } else {
    if (cursor_ > index || cursor_ >= count()) --cursor_;
    if (top_ > index) --top_;
    top_ = std::min(top_, count() - 1);
  }
  return count();
}

void ListBoxModel::clear() {
  items_.clear();
  cursor_ = -1;
  top_ = 0;
}

bool ListBoxModel::select(LONG index, bool on) {
  if (index == LIT_NONE) {
    for (ListItem& item : items_) item.selected = false;
    return true;
  }
  if (!valid(index)) return false;
  if (on && mode_ == SelectionMode::Single) {
    for (ListItem& item : items_) item.selected = false;
    cursor_ = index;
  }
  items_[static_cast<size_t>(index)].selected = on;
  return true;
}

LONG ListBoxModel::nextSelected(LONG after) const {
  const LONG from = after == LIT_FIRST ? 0 : after + 1;
  if (from < 0) return LIT_NONE;
  for (LONG i = from; i < count(); ++i)
    if (items_[static_cast<size_t>(i)].selected) return i;
  return LIT_NONE;
}

bool ListBoxModel::setText(LONG index, std::string_view text) {
  if (!valid(index)) return false;
  items_[static_cast<size_t>(index)].text.assign(text);
  return true;
}

LONG ListBoxModel::copyText(LONG index, LONG cchMax, char* buffer) const {
  if (!valid(index)) {
    if (buffer && cchMax > 0) buffer[0] = '\0';
    return 0;
  }
  return copyBounded(items_[static_cast<size_t>(index)].text, cchMax, buffer);
}

LONG ListBoxModel::textLength(LONG index) const {
  return valid(index) ? static_cast<LONG>(items_[static_cast<size_t>(index)].text.size()) : LIT_ERROR;
}

bool ListBoxModel::setHandle(LONG index, ULONG handle) {
  if (!valid(index)) return false;
  items_[static_cast<size_t>(index)].handle = handle;
  return true;
}

ULONG ListBoxModel::handle(LONG index) const { return valid(index) ? items_[static_cast<size_t>(index)].handle : 0; }

LONG ListBoxModel::search(ULONG flags, LONG start, std::string_view text) const {
  if (start != LIT_FIRST && !valid(start)) return LIT_ERROR;
  const LONG n = count();
  const LONG first = start == LIT_FIRST ? 0 : start + 1;
  for (LONG k = 0; k < n; ++k) {
    const LONG i = (first + k) % n;
    if (matches(flags, items_[static_cast<size_t>(i)].text, text)) return i;
  }
  return LIT_NONE;
}

void ListBoxModel::fit(LONG rows) {
  const LONG maxTop = std::max<LONG>(0, count() - std::max<LONG>(1, rows));
  top_ = std::clamp<LONG>(top_, 0, maxTop);
}

bool ListBoxModel::setTop(LONG index, LONG rows) {
  if (!valid(index)) return false;
  top_ = index;
  fit(rows);
  return true;
}

bool ListBoxModel::scroll(LONG delta, LONG rows) {
  const LONG before = top_;
  top_ += delta;
  fit(rows);
  return top_ != before;
}

void ListBoxModel::showCursor(LONG rows) {
  rows = std::max<LONG>(1, rows);
  if (cursor_ < 0) return;
  if (cursor_ < top_)
    top_ = cursor_;
  else if (cursor_ >= top_ + rows)
    top_ = cursor_ - rows + 1;
  fit(rows);
}

ListChange ListBoxModel::moveCursor(LONG index, LONG rows) {
  ListChange change{true, false, false};
  if (items_.empty()) return change;
  index = std::clamp<LONG>(index, 0, count() - 1);
  const LONG oldTop = top_;
  change.viewChanged = index != cursor_;
  cursor_ = index;
  showCursor(rows);
  change.viewChanged = change.viewChanged || top_ != oldTop;
  if (mode_ == SelectionMode::Single && !items_[static_cast<size_t>(index)].selected) {
    select(index, true);
    change.selectionChanged = true;
  }
  return change;
}

ListChange ListBoxModel::key(USHORT vk, LONG rows) {
  const LONG page = std::max<LONG>(1, rows - 1);
  switch (vk) {
    case VK_UP: return moveCursor(cursor_ - 1, rows);
    case VK_DOWN: return moveCursor(cursor_ + 1, rows);
    case VK_HOME: return moveCursor(0, rows);
    case VK_END: return moveCursor(count() - 1, rows);
    case VK_PAGEUP: return moveCursor(cursor_ - page, rows);
    case VK_PAGEDOWN: return moveCursor(cursor_ + page, rows);
    case VK_SPACE: {
      ListChange change{true, false, false};
      if (!valid(cursor_)) return change;
      const bool on = mode_ == SelectionMode::Multiple ? !items_[static_cast<size_t>(cursor_)].selected : true;
      if (on == items_[static_cast<size_t>(cursor_)].selected) return change;
      select(cursor_, on);
      change.selectionChanged = true;
      return change;
    }
    default: return ListChange{};
  }
}

ListChange ListBoxModel::click(LONG index, LONG rows) {
  ListChange change{true, false, false};
  if (!valid(index)) return change;
  change.viewChanged = index != cursor_;
  cursor_ = index;
  const LONG oldTop = top_;
  showCursor(rows);
  change.viewChanged = change.viewChanged || top_ != oldTop;
  ListItem& item = items_[static_cast<size_t>(index)];
  if (mode_ == SelectionMode::Multiple) {
    item.selected = !item.selected;
    change.selectionChanged = true;
  } else if (!item.selected) {
    select(index, true);
    change.selectionChanged = true;
  }
  return change;
}

}  // namespace pmx::controls
