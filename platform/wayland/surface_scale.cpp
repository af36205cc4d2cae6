// The scale our surfaces paint at, and their buffers' sizes and damage.
#include "surface_scale.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace pmx::wl {

int32_t surfaceScale(std::span<const int32_t> outputScales, int32_t current) {
  if (outputScales.empty()) return std::max(1, current);
  int32_t scale = 1;
  for (int32_t s : outputScales) scale = std::max(scale, s);
  return scale;
}

int32_t fittingScale(int32_t cx, int32_t cy, int32_t wanted) {
  // 4 bytes a pel; cairo's ARGB32 rows need no padding beyond that.
  const int64_t bytesAtScale1 = int64_t(std::max(1, cx)) * std::max(1, cy) * 4;
  if (bytesAtScale1 > INT32_MAX) return 0;
  // Start no higher than the square root of the room: the product below then cannot overflow.
  int64_t scale = std::min<int64_t>(std::max(1, wanted), int64_t(std::sqrt(double(INT32_MAX / bytesAtScale1))) + 1);
  while (scale > 1 && bytesAtScale1 * scale * scale > INT32_MAX) --scale;
  return int32_t(scale);
}

PelRect clipToSurface(const PelRect& area, int32_t surfaceCx, int32_t surfaceCy) {
  const int64_t x0 = std::max<int64_t>(0, area.x), y0 = std::max<int64_t>(0, area.y);
  const int64_t x1 = std::min<int64_t>(surfaceCx, int64_t(area.x) + area.cx);
  const int64_t y1 = std::min<int64_t>(surfaceCy, int64_t(area.y) + area.cy);
  if (x1 <= x0 || y1 <= y0) return PelRect{};
  return PelRect{int32_t(x0), int32_t(y0), int32_t(x1 - x0), int32_t(y1 - y0)};
}

PelRect bufferArea(const PelRect& logical, int32_t scale) {
  return PelRect{logical.x * scale, logical.y * scale, logical.cx * scale, logical.cy * scale};
}

}  // namespace pmx::wl
