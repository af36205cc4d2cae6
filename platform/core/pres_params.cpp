// Presentation parameters: bytes kept per window under a PP_* id. A window
// without a parameter of its own takes its parent's, and a top-level window its
// owner's, so a dialog's font and colours reach its controls.
#include "core/pres_params.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <unordered_set>

#include "core/core_state.h"

namespace pmx::core {
namespace {

constexpr size_t kMaxParamBytes = 256;

// The window that holds the parameter for `w`: itself or its nearest ancestor
// that has it; past a top-level window, its owner and the owner's ancestors.
// Owner chains may loop; each window is looked at once.
Window* holderOf(Window* w, ULONG id1, ULONG id2, bool inherit, ULONG* foundId) {
  std::unordered_set<HWND> seen;
  for (Window* k = w; k && seen.insert(k->hwnd).second;) {
    for (ULONG id : {id1, id2})
      if (id && k->presParams.count(id)) {
        *foundId = id;
        return k;
      }
    if (!inherit) return nullptr;
    Window* parent = window(k->parent);
    k = parent ? parent : window(k->owner);
  }
  return nullptr;
}

void announce(HWND hwnd, ULONG id, bool self) {
  Window* w = window(hwnd);
  if (!w) return;
  if (!self && w->presParams.count(id)) return;  // has its own: not affected
  std::vector<HWND> children = w->children;
  invalidateWindow(w);
  WinSendMsg(hwnd, WM_PRESPARAMCHANGED, MPFROMLONG(id), MPVOID);
  for (HWND child : children) announce(child, id, false);
}

}  // namespace
}  // namespace pmx::core

using namespace pmx::core;

namespace pmx {

FontRequest parseFontNameSize(std::string_view nameSize) {
  const size_t dot = nameSize.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 >= nameSize.size()) return {};
  int points = 0;
  auto [end, ec] = std::from_chars(nameSize.data(), nameSize.data() + dot, points);
  if (ec != std::errc() || end != nameSize.data() + dot || points < 1 || points > 200) return {};
  FontRequest font;
  font.points = points;
  font.face.assign(nameSize.substr(dot + 1));
  return font;
}

FontRequest windowFont(HWND hwnd) {
  char buffer[kMaxParamBytes] = {};
  ULONG n = WinQueryPresParam(hwnd, PP_FONTNAMESIZE, 0, nullptr, sizeof(buffer) - 1, buffer, 0);
  if (n == 0) return {};
  return parseFontNameSize(std::string_view(buffer, strnlen(buffer, n)));
}

std::optional<ULONG> windowColour(HWND hwnd, ULONG id) {
  ULONG rgb = 0;
  if (WinQueryPresParam(hwnd, id, 0, nullptr, sizeof(rgb), &rgb, 0) != sizeof(rgb)) return std::nullopt;
  return rgb & 0x00ffffffUL;
}

}  // namespace pmx

extern "C" {

BOOL APIENTRY WinSetPresParam(HWND hwnd, ULONG id, ULONG cbParam, PVOID pbParam) {
  Window* w = window(hwnd);
  if (!w || id == 0 || cbParam == 0 || cbParam > kMaxParamBytes || !pbParam) return FALSE;
  const auto* bytes = static_cast<const unsigned char*>(pbParam);
  std::vector<unsigned char> value(bytes, bytes + cbParam);
  if (id == PP_FONTNAMESIZE && value.back() != '\0') value.push_back('\0');
  w->presParams[id] = std::move(value);
  announce(hwnd, id, true);
  return TRUE;
}

ULONG APIENTRY WinQueryPresParam(HWND hwnd, ULONG id1, ULONG id2, PULONG pulId, ULONG cbBuf, PVOID pbBuf, ULONG fs) {
  if (pulId) *pulId = 0;
  Window* w = window(hwnd);
  if (!w || (!id1 && !id2) || !pbBuf || cbBuf == 0) return 0;
  ULONG found = 0;
  Window* holder = holderOf(w, id1, id2, !(fs & QPF_NOINHERIT), &found);
  if (!holder) return 0;
  const auto& value = holder->presParams.at(found);
  // A colour asked for as an index of the colour table is not what we keep: no
  // answer rather than a wrong one.
  if ((found == id1 && (fs & QPF_ID1COLORINDEX)) || (found == id2 && (fs & QPF_ID2COLORINDEX))) return 0;
  const ULONG n = static_cast<ULONG>(std::min<size_t>(value.size(), cbBuf));
  std::memcpy(pbBuf, value.data(), n);
  if (pulId) *pulId = found;
  return n;
}

BOOL APIENTRY WinRemovePresParam(HWND hwnd, ULONG id) {
  Window* w = window(hwnd);
  if (!w || !w->presParams.erase(id)) return FALSE;
  announce(hwnd, id, true);
  return TRUE;
}

}  // extern "C"
