// Window icons: _NET_WM_ICON's image nearest the wanted size, scaled with cairo; the generic
// picture; and the shared handles, found by a hash of their pixels.
#include "icons.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "display/app_icons.h"
#include "driver.h"

namespace pmx::x11 {

std::vector<uint32_t> iconFromNetWmIcon(const uint32_t* data, size_t count, int size) {
  size_t best = 0;
  uint32_t bestW = 0, bestH = 0;
  long bestDistance = -1;
  for (size_t i = 0; i + 2 <= count;) {
    const uint32_t w = data[i], h = data[i + 1];
    if (w == 0 || h == 0 || w > 4096 || h > 4096) break;  // malformed: stop at what we have
    const size_t pixels = size_t(w) * h;
    if (pixels > count - i - 2) break;  // truncated image
    const long side = long(std::max(w, h));
    const long distance = std::labs(side - size);
    if (bestDistance < 0 || distance < bestDistance ||
        (distance == bestDistance && side > long(std::max(bestW, bestH)))) {
      best = i + 2;
      bestW = w;
      bestH = h;
      bestDistance = distance;
    }
    i += 2 + pixels;
  }
  if (bestDistance < 0) return {};

  // Premultiply into a cairo surface of the source image.
  cairo_surface_t* source = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(bestW), int(bestH));
  cairo_surface_flush(source);
  unsigned char* sourceBytes = cairo_image_surface_get_data(source);
  const int sourceStride = cairo_image_surface_get_stride(source);
  for (uint32_t y = 0; y < bestH; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(sourceBytes + size_t(y) * sourceStride);
    for (uint32_t x = 0; x < bestW; ++x) {
      const uint32_t p = data[best + size_t(y) * bestW + x];
      const uint32_t a = p >> 24;
      auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
      row[x] = (a << 24) | (mul((p >> 16) & 0xFF) << 16) | (mul((p >> 8) & 0xFF) << 8) | mul(p & 0xFF);
    }
  }
  cairo_surface_mark_dirty(source);

  std::vector<uint32_t> out = pmx::text::squarePicture(source, size);
  cairo_surface_destroy(source);
  return out;
}

std::vector<uint32_t> genericProgramIcon(int size) { return pmx::text::genericProgramPicture(size); }

namespace {

struct SharedIcon {
  uint64_t hash = 0;
  unsigned references = 0;
};

struct IconCache {
  std::unordered_multimap<uint64_t, HPOINTER> byHash;
  std::unordered_map<HPOINTER, SharedIcon> byHandle;
};

IconCache& cache() {
  static IconCache c;
  return c;
}

uint64_t hashPixels(const std::vector<uint32_t>& pixels) {
  uint64_t h = 14695981039346656037ull;  // FNV-1a over the 32-bit pixels
  for (uint32_t p : pixels) {
    h ^= p;
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace

HPOINTER acquireIcon(const std::vector<uint32_t>& pixels) {
  if (pixels.size() != size_t(kIconSize) * kIconSize) return NULLHANDLE;
  IconCache& c = cache();
  const uint64_t hash = hashPixels(pixels);
  auto [first, last] = c.byHash.equal_range(hash);
  for (auto it = first; it != last; ++it) {
    // Same hash: the same picture only if every pixel agrees.
    const ULONG* argb = nullptr;
    if (!pmx::iconPixels(it->second, nullptr, nullptr, &argb) || !argb) continue;
    if (std::memcmp(argb, pixels.data(), pixels.size() * sizeof(uint32_t)) != 0) continue;
    ++c.byHandle[it->second].references;
    return it->second;
  }
  const HPOINTER icon = pmx::createIcon(kIconSize, kIconSize, pixels.data());
  if (icon == NULLHANDLE) return NULLHANDLE;
  c.byHash.emplace(hash, icon);
  c.byHandle[icon] = SharedIcon{hash, 1};
  return icon;
}

void releaseIcon(HPOINTER icon) {
  IconCache& c = cache();
  auto it = c.byHandle.find(icon);
  if (it == c.byHandle.end()) return;
  if (--it->second.references > 0) return;
  auto [first, last] = c.byHash.equal_range(it->second.hash);
  for (auto h = first; h != last; ++h)
    if (h->second == icon) {
      c.byHash.erase(h);
      break;
    }
  c.byHandle.erase(it);
  WinDestroyPointer(icon);
}

size_t sharedIconCount() { return cache().byHandle.size(); }

}  // namespace pmx::x11
