// The kind of display in use, kept once for the whole platform.
#include "display_name.h"

#include <cstdlib>

namespace pmx {
namespace {
DisplayKind& kind() {
  static DisplayKind k = DisplayKind::X11;
  return k;
}
}  // namespace

void setDisplayKind(DisplayKind k) { kind() = k; }

DisplayKind displayKind() { return kind(); }

std::string displayName() {
  const char* variable = kind() == DisplayKind::Wayland ? "WAYLAND_DISPLAY" : "DISPLAY";
  const char* value = std::getenv(variable);
  if (value && *value) return value;
  return std::string("(") + variable + " is not set)";
}

}  // namespace pmx
