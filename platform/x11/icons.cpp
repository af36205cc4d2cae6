// Window icons from _NET_WM_ICON: the image nearest the wanted size, scaled with cairo.
#include "icons.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>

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

  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(target);
  const double scale = double(size) / double(std::max(bestW, bestH));
  cairo_translate(cr, (size - bestW * scale) / 2.0, (size - bestH * scale) / 2.0);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, source, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_rectangle(cr, 0, 0, bestW, bestH);
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_surface_flush(target);

  std::vector<uint32_t> out(size_t(size) * size);
  const unsigned char* targetBytes = cairo_image_surface_get_data(target);
  const int targetStride = cairo_image_surface_get_stride(target);
  for (int y = 0; y < size; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(targetBytes + size_t(y) * targetStride);
    std::copy(row, row + size, out.begin() + size_t(y) * size);
  }
  cairo_surface_destroy(target);
  cairo_surface_destroy(source);
  return out;
}

}  // namespace pmx::x11
