// Resources registered by modules (found by type and id), and icons made from pixels.
#include <map>
#include <tuple>
#include <vector>

#include "driver.h"
#include "pm/resources.h"

namespace {

using ResourceKey = std::tuple<HMODULE, ULONG, ULONG>;

// Function-local statics: modules register their tables from static initializers.
std::map<ResourceKey, const void*>& registry() {
  static auto* r = new std::map<ResourceKey, const void*>;
  return *r;
}

struct Icon {
  ULONG cx = 0, cy = 0;
  std::vector<ULONG> argb;
};

struct Icons {
  std::map<HPOINTER, Icon> byHandle;
  HPOINTER next = 0x00010000;
};
Icons& icons() {
  static auto* i = new Icons;
  return *i;
}

constexpr ULONG kLargestIconSide = 1024;

}  // namespace

extern "C" {

BOOL APIENTRY WinRegisterResources(HMODULE hmod, const RESOURCE* table, ULONG count) {
  if (count && !table) return FALSE;
  for (ULONG i = 0; i < count; ++i)
    if (!table[i].data) return FALSE;
  for (ULONG i = 0; i < count; ++i) registry()[ResourceKey{hmod, table[i].type, table[i].id}] = table[i].data;
  return TRUE;
}

const void* APIENTRY WinFindResource(HMODULE hmod, ULONG type, ULONG id) {
  auto it = registry().find(ResourceKey{hmod, type, id});
  return it == registry().end() ? nullptr : it->second;
}

HPOINTER APIENTRY WinLoadPointer(HWND, HMODULE hmod, ULONG idres) {
  const auto* image = static_cast<const RESIMAGE*>(WinFindResource(hmod, RT_POINTER, idres));
  if (!image) return NULLHANDLE;
  return pmx::createIcon(image->cx, image->cy, image->argb);
}

BOOL APIENTRY WinDestroyPointer(HPOINTER hptr) { return icons().byHandle.erase(hptr) ? TRUE : FALSE; }

}  // extern "C"

namespace pmx {

HPOINTER createIcon(ULONG cx, ULONG cy, const ULONG* argb) {
  if (!argb || cx == 0 || cy == 0 || cx > kLargestIconSide || cy > kLargestIconSide) return NULLHANDLE;
  Icons& all = icons();
  HPOINTER h = all.next++;
  if (all.next == 0) all.next = 0x00010000;
  Icon& icon = all.byHandle[h];
  icon.cx = cx;
  icon.cy = cy;
  icon.argb.assign(argb, argb + static_cast<size_t>(cx) * cy);
  return h;
}

bool iconPixels(HPOINTER icon, ULONG* cx, ULONG* cy, const ULONG** argb) {
  auto& all = icons().byHandle;
  auto it = all.find(icon);
  if (it == all.end()) return false;
  if (cx) *cx = it->second.cx;
  if (cy) *cy = it->second.cy;
  if (argb) *argb = it->second.argb.data();
  return true;
}

}  // namespace pmx
