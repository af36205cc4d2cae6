// Titles that other programs set, made safe to list and draw on any display: valid UTF-8 (a
// byte that is not becomes U+FFFD), read like a C string (to the first NUL), control characters
// (C0, DEL, C1) as spaces, the explicit direction controls (U+202A..U+202E, U+2066..U+2069)
// dropped; and the switch entry's title field, cut without splitting a character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pmx::text {

std::string utf8Title(std::string_view bytes);
std::string latin1Title(std::string_view bytes);

// Copies at most `size - 1` bytes of valid UTF-8 into `out`, ending before a character that
// would not fit whole, and fills the rest of `out` with zeros.
void copyTitle(char* out, size_t size, std::string_view utf8);

}  // namespace pmx::text
