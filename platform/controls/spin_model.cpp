// The spin button model: value, limits, typed text and spinning.
#include "controls/spin_model.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace pmx::controls {

namespace {

LONG digitsOf(LONG v) {
  LONG digits = 1;
  for (long long n = std::llabs(static_cast<long long>(v)); n >= 10; n /= 10) ++digits;
  return digits;
}

}  // namespace

SpinButtonModel::SpinButtonModel(ULONG style) : style_(style) { show(); }

LONG SpinButtonModel::textLimit() const {
  if (textLimit_ > 0) return textLimit_;
  return std::max(digitsOf(upper_) + (upper_ < 0 ? 1 : 0), digitsOf(lower_) + (lower_ < 0 ? 1 : 0));
}

void SpinButtonModel::show() {
  std::string digits = std::to_string(std::llabs(static_cast<long long>(value_)));
  if (style_ & SPBS_PADWITHZEROS) {
    const size_t width = static_cast<size_t>(std::max(digitsOf(upper_), digitsOf(lower_)));
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  }
  text_ = value_ < 0 ? "-" + digits : digits;
}

bool SpinButtonModel::setLimits(LONG upper, LONG lower) {
  if (lower > upper) return false;
  upper_ = upper;
  lower_ = lower;
  value_ = std::clamp(value_, lower_, upper_);
  show();
  return true;
}

bool SpinButtonModel::setValue(LONG value) {
  value_ = std::clamp(value, lower_, upper_);
  show();
  replacing_ = true;
  return value_ == value;
}

bool SpinButtonModel::spin(LONG steps) {
  const LONG before = value_;
  const long long target = static_cast<long long>(value_) + steps;
  value_ = static_cast<LONG>(std::clamp<long long>(target, lower_, upper_));
  show();
  replacing_ = true;
  return value_ != before;
}

bool SpinButtonModel::type(char c) {
  if (readOnly()) return false;
  const bool digit = c >= '0' && c <= '9';
  const bool minus = c == '-' && lower_ < 0;
  if (style_ & SPBS_NUMERICONLY) {
    if (!digit && !minus) return false;
  } else if (static_cast<unsigned char>(c) < 0x20) {
    return false;
  }
  std::string next = replacing_ ? std::string() : text_;
  if (minus && !next.empty()) return false;  // a sign goes only in front
  if (static_cast<LONG>(next.size()) >= textLimit()) return false;
  next.push_back(c);
  replacing_ = false;
  text_ = std::move(next);
  return true;
}

bool SpinButtonModel::backspace() {
  if (readOnly() || text_.empty()) return false;
  if (replacing_)
    text_.clear();
  else
    text_.pop_back();
  replacing_ = false;
  return true;
}

bool SpinButtonModel::parse(LONG* out) const {
  const std::string& t = text_;
  size_t i = 0;
  const bool negative = !t.empty() && t[0] == '-';
  if (negative) i = 1;
  if (i >= t.size()) return false;
  long long v = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return false;
    v = v * 10 + (t[i] - '0');
    if (v > 0x7fffffffLL) return false;
  }
  *out = static_cast<LONG>(negative ? -v : v);
  return true;
}

bool SpinButtonModel::commit(USHORT how) {
  LONG typed = 0;
  const bool readable = parse(&typed);
  const bool valid = readable && typed >= lower_ && typed <= upper_;
  if (how == SPBQ_DONOTUPDATE) return valid;
  if (valid)
    value_ = typed;
  else if (how == SPBQ_ALWAYSUPDATE && readable)
    value_ = std::clamp(typed, lower_, upper_);
  else if (how != SPBQ_ALWAYSUPDATE)
    return false;
  // An owner that queries after every change must not end the number being typed: only a text
  // that had to be corrected starts a new one.
  const std::string typedText = text_;
  show();
  if (text_ != typedText) replacing_ = true;
  return valid;
}

LONG SpinButtonModel::stepForRepeat(LONG repeats) const {
  if (!fastSpin() || repeats < 10) return 1;
  return 1L << std::min<LONG>(4, repeats / 10);
}

}  // namespace pmx::controls
