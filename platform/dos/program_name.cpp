// The program's name, kept once for the whole platform.
#include "program_name.h"

#include <cstring>

namespace pmx {
namespace {
std::string& name() {
  static std::string n = "pmapp";
  return n;
}
}  // namespace

bool setProgramName(const char* candidate) {
  if (!candidate) return false;
  const size_t length = std::strlen(candidate);
  if (length == 0 || length > 32) return false;
  for (size_t i = 0; i < length; ++i) {
    const char c = candidate[i];
    const bool allowed =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!allowed) return false;
  }
  name() = candidate;
  return true;
}

const std::string& programName() { return name(); }

}  // namespace pmx
