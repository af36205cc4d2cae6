// Window names to UTF-8, from the encodings of X properties.
#include "text.h"

#include "compound_text.h"

namespace pmx::x11 {

std::string nameToUtf8(NameEncoding encoding, std::string_view bytes) {
  const size_t nul = bytes.find('\0');
  if (nul != std::string_view::npos) bytes = bytes.substr(0, nul);
  switch (encoding) {
    case NameEncoding::Utf8: return pmx::text::utf8Title(bytes);
    case NameEncoding::Latin1: return pmx::text::latin1Title(bytes);
    case NameEncoding::CompoundText: return pmx::text::utf8Title(compoundTextToUtf8(bytes));
  }
  return {};
}

}  // namespace pmx::x11
