// COMPOUND_TEXT, the ISO 2022 encoding that older X clients use for window names, to UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace pmx::x11 {

// Converts the compound text in `bytes`: ASCII and JIS-Roman in GL, the right halves of the
// ISO 8859 sets, JIS X 0201 katakana, the 94 x 94 sets JIS X 0208, GB 2312 and KS C 5601 in
// either half, and UTF-8 segments (ESC % G ... ESC % @). A character of a set that is not
// understood, or a malformed one, becomes U+FFFD; controls other than tab and newline are
// dropped. UTF-8 segments are copied as they are: the caller validates the result.
std::string compoundTextToUtf8(std::string_view bytes);

}  // namespace pmx::x11
