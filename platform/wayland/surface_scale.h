// The scale our surfaces paint at and what follows from it. A surface shows on one or more
// outputs; each output says how many of its pels make one logical pel. The surface paints at
// the largest of those scales (the compositor shrinks the picture for the others), so its
// buffer holds logical size x scale pels, and what the core repaints (a logical area) is
// damage of the buffer's pels. No protocol object appears here: the rules are tested alone.
#pragma once

#include <cstdint>
#include <span>

namespace pmx::wl {

// The scale a surface paints at, given the scales of the outputs it is on. Values below 1 (an
// output that never said) count as 1. On no output (not shown yet, or moved off every output)
// the surface keeps `current`.
int32_t surfaceScale(std::span<const int32_t> outputScales, int32_t current);

// The largest scale from 1 to `wanted` whose buffer for a logical cx x cy surface fits one
// shared-memory pool (at most INT32_MAX bytes, 4 bytes a pel); 0 when not even scale 1 fits.
int32_t fittingScale(int32_t cx, int32_t cy, int32_t wanted);

// A rectangle in pels, origin top left.
struct PelRect {
  int32_t x = 0, y = 0, cx = 0, cy = 0;
  bool empty() const { return cx <= 0 || cy <= 0; }
  bool operator==(const PelRect&) const = default;
};

// The logical area `area` cut to a surface of surfaceCx x surfaceCy logical pels.
PelRect clipToSurface(const PelRect& area, int32_t surfaceCx, int32_t surfaceCy);
// A logical area in the pels of a buffer painted at `scale`.
PelRect bufferArea(const PelRect& logical, int32_t scale);

}  // namespace pmx::wl
