// The ICCCM icon of a window that has no _NET_WM_ICON: the pixmap and mask named in WM_HINTS.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <vector>

#include "icons.h"

namespace pmx::x11 {

// The window's WM_HINTS icon pixmap (depth 1, drawn black on white, or the screen's depth) with
// its mask as alpha, as kIconSize squared premultiplied ARGB; empty when the window names no
// usable icon. Everything read is checked first: the hints' length, the pixmaps' depth and size
// (at most kLargestHintIcon on a side), and the length of the image data.
std::vector<uint32_t> iconFromWmHints(xcb_window_t window);
// The same from a WM_HINTS property already read (at least 9 items asked for): the pixmaps it
// names are read now.
std::vector<uint32_t> iconFromWmHints(const xcb_get_property_reply_t* hints);

inline constexpr uint16_t kLargestHintIcon = 512;

// ---- The decoding, apart from the requests (for tests).
struct ImageLayout {
  uint8_t depth = 0;  // 1, or the screen's depth with 32 bits a pixel
  uint16_t width = 0, height = 0;
  uint32_t stride = 0;                                               // bytes of one row
  bool lsbByteOrder = true;                                          // the server's image byte order
  bool lsbBitOrder = true;                                           // depth 1: the server's bitmap bit order
  uint8_t scanlineUnit = 32;                                         // depth 1: bits of a scanline unit
  uint32_t redMask = 0xff0000, greenMask = 0xff00, blueMask = 0xff;  // the screen's visual
};
// The bytes a ZPixmap image of `layout` needs; 0 when the layout cannot be read.
size_t imageBytesNeeded(const ImageLayout& layout);
// Whether the pixel at (x, y) of a depth-1 image is set.
bool bitmapBit(const ImageLayout& layout, const uint8_t* data, int x, int y);
// The image as non-premultiplied ARGB with the mask (depth 1, may be of another size or absent)
// as alpha, in the layout of one _NET_WM_ICON image: width, height, then the pixels.
std::vector<uint32_t> hintImageToArgb(const ImageLayout& image, const uint8_t* pixels, const ImageLayout* mask,
                                      const uint8_t* maskBits);

}  // namespace pmx::x11
