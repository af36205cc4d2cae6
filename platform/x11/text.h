// Window names to UTF-8: the encodings X clients use for titles (the rules of display/titles.h).
#pragma once

#include <string>
#include <string_view>

#include "display/titles.h"

namespace pmx::x11 {

enum class NameEncoding { Utf8, Latin1, CompoundText };

// The name as valid, printable UTF-8; characters of compound text sets that are not converted
// become U+FFFD.
std::string nameToUtf8(NameEncoding encoding, std::string_view bytes);

using pmx::text::copyTitle;

}  // namespace pmx::x11
