// Window names to UTF-8: the encodings X clients use for titles, and the switch entry's title
// field, which is cut without splitting a character.
#pragma once

#include <string>
#include <string_view>

namespace pmx::x11 {

enum class NameEncoding { Utf8, Latin1, CompoundText };

// The name as valid UTF-8. The property is read like a C string (it ends at the first NUL);
// bytes that are not valid in the encoding, and characters of compound text sets that are not
// converted, become U+FFFD; control characters (C0, DEL, C1) become spaces; the explicit
// direction controls (U+202A..U+202E, U+2066..U+2069) are dropped.
std::string nameToUtf8(NameEncoding encoding, std::string_view bytes);

// Copies at most `size - 1` bytes of valid UTF-8 into `out`, ending before a character that
// would not fit whole, and fills the rest of `out` with zeros.
void copyTitle(char* out, size_t size, std::string_view utf8);

}  // namespace pmx::x11
