// Window icons from _NET_WM_ICON: the image nearest the wanted size, scaled to it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pmx::x11 {

inline constexpr int kIconSize = 40;

// `data` is the property as 32-bit items: images of width, height and width x height
// non-premultiplied ARGB pixels, one after another. Returns `size` x `size` premultiplied ARGB
// pixels, rows top first, made from the image whose larger side is nearest `size` (the larger
// image on a tie), scaled with its aspect kept and centred; empty when the data holds no
// well-formed image.
std::vector<uint32_t> iconFromNetWmIcon(const uint32_t* data, size_t count, int size = kIconSize);

}  // namespace pmx::x11
