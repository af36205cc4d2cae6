// WM_HINTS icons: the pixmap and mask are another client's resources, read with GetGeometry and
// GetImage; every size and length they report is checked before it is used.
#include "hint_icon.h"

#include <cstdlib>
#include <memory>

#include "connection.h"
#include "properties.h"

namespace pmx::x11 {

namespace {

constexpr uint32_t kIconPixmapHint = 1u << 2;
constexpr uint32_t kIconMaskHint = 1u << 5;

template <class T> using Reply = std::unique_ptr<T, FreeReply>;

// The scanline pad (in bits) and bits a pixel of ZPixmap images of `depth`; false if the server
// has no such format.
bool pixmapFormat(uint8_t depth, uint8_t* bitsPerPixel, uint8_t* scanlinePad) {
  const xcb_setup_t* setup = xcb_get_setup(display().c);
  for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
    if (it.data->depth == depth) {
      *bitsPerPixel = it.data->bits_per_pixel;
      *scanlinePad = it.data->scanline_pad;
      return true;
    }
  return false;
}

const xcb_visualtype_t* rootVisual() {
  const xcb_screen_t* screen = display().screen;
  for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d))
    for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
      if (v.data->visual_id == screen->root_visual) return v.data;
  return nullptr;
}

// The layout of a pixmap of `geometry`, or false when it cannot be an icon (or a mask).
bool layoutOf(const xcb_get_geometry_reply_t* geometry, bool mask, ImageLayout* layout) {
  if (!geometry || geometry->width == 0 || geometry->height == 0 || geometry->width > kLargestHintIcon ||
      geometry->height > kLargestHintIcon)
    return false;
  const Display& d = display();
  const uint8_t depth = geometry->depth;
  if (depth != 1 && (mask || depth != d.screen->root_depth)) return false;
  uint8_t bitsPerPixel = 0, pad = 0;
  if (!pixmapFormat(depth, &bitsPerPixel, &pad) || pad == 0 || pad % 8 != 0) return false;
  if ((depth == 1 && bitsPerPixel != 1) || (depth != 1 && bitsPerPixel != 32)) return false;
  const xcb_setup_t* setup = xcb_get_setup(d.c);
  layout->depth = depth;
  layout->width = geometry->width;
  layout->height = geometry->height;
  layout->stride = (uint32_t(geometry->width) * bitsPerPixel + pad - 1) / pad * (pad / 8);
  layout->lsbByteOrder = setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
  layout->lsbBitOrder = setup->bitmap_format_bit_order == XCB_IMAGE_ORDER_LSB_FIRST;
  layout->scanlineUnit = setup->bitmap_format_scanline_unit;
  if (depth != 1) {
    const xcb_visualtype_t* visual = rootVisual();
    if (!visual || (visual->_class != XCB_VISUAL_CLASS_TRUE_COLOR && visual->_class != XCB_VISUAL_CLASS_DIRECT_COLOR))
      return false;
    layout->redMask = visual->red_mask;
    layout->greenMask = visual->green_mask;
    layout->blueMask = visual->blue_mask;
  }
  return imageBytesNeeded(*layout) != 0;
}

// The 8-bit value of the channel under `mask` in `pixel`.
uint32_t channel(uint32_t pixel, uint32_t mask) {
  if (mask == 0) return 0;
  const int shift = __builtin_ctz(mask);
  const uint32_t max = mask >> shift;
  return ((pixel & mask) >> shift) * 255 / max;
}

uint32_t pixel32(const ImageLayout& layout, const uint8_t* data, int x, int y) {
  const uint8_t* p = data + size_t(y) * layout.stride + size_t(x) * 4;
  return layout.lsbByteOrder ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24
                             : uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[0]) << 24;
}

}  // namespace

size_t imageBytesNeeded(const ImageLayout& layout) {
  if (layout.width == 0 || layout.height == 0) return 0;
  if (layout.depth == 1) {
    const unsigned unit = layout.scanlineUnit;
    if ((unit != 8 && unit != 16 && unit != 32) || layout.stride % (unit / 8) != 0) return 0;
    if (layout.stride * 8 < layout.width) return 0;
  } else if (layout.stride < uint32_t(layout.width) * 4) {
    return 0;
  }
  return size_t(layout.stride) * layout.height;
}

bool bitmapBit(const ImageLayout& layout, const uint8_t* data, int x, int y) {
  // A row is a run of scanline units; the bit order says where in its unit a pixel's bit is,
  // the byte order in which byte of the unit that bit lies.
  const unsigned unitBits = layout.scanlineUnit;
  const unsigned unitBytes = unitBits / 8;
  const unsigned inUnit = unsigned(x) % unitBits;
  const unsigned bit = layout.lsbBitOrder ? inUnit : unitBits - 1 - inUnit;  // value bit in the unit
  const unsigned byteInUnit = layout.lsbByteOrder ? bit / 8 : unitBytes - 1 - bit / 8;
  const uint8_t byte = data[size_t(y) * layout.stride + (unsigned(x) / unitBits) * unitBytes + byteInUnit];
  return (byte >> (bit % 8)) & 1;
}

std::vector<uint32_t> hintImageToArgb(const ImageLayout& image, const uint8_t* pixels, const ImageLayout* mask,
                                      const uint8_t* maskBits) {
  std::vector<uint32_t> out;
  out.reserve(2 + size_t(image.width) * image.height);
  out.push_back(image.width);
  out.push_back(image.height);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      uint32_t rgb;
      if (image.depth == 1) {
        rgb = bitmapBit(image, pixels, x, y) ? 0x000000 : 0xFFFFFF;  // foreground black on white
      } else {
        const uint32_t p = pixel32(image, pixels, x, y);
        rgb = channel(p, image.redMask) << 16 | channel(p, image.greenMask) << 8 | channel(p, image.blueMask);
      }
      bool opaque = true;
      if (mask && maskBits) opaque = x < mask->width && y < mask->height && bitmapBit(*mask, maskBits, x, y);
      out.push_back(opaque ? 0xFF000000u | rgb : 0u);
    }
  return out;
}

std::vector<uint32_t> iconFromWmHints(xcb_window_t window) {
  if (!connected()) return {};
  PropertyReply hints = takeProperty(askProperty(window, XCB_ATOM_WM_HINTS, 9), window);
  return iconFromWmHints(hints.get());
}

std::vector<uint32_t> iconFromWmHints(const xcb_get_property_reply_t* hints) {
  if (!connected()) return {};
  Display& d = display();
  const std::vector<uint32_t> values = propertyLongs(hints);
  if (values.size() < 4 || !(values[0] & kIconPixmapHint) || values[3] == XCB_PIXMAP_NONE) return {};
  const xcb_pixmap_t pixmap = values[3];
  const xcb_pixmap_t maskPixmap =
      values.size() >= 8 && (values[0] & kIconMaskHint) ? values[7] : xcb_pixmap_t(XCB_PIXMAP_NONE);

  // Both geometries in one round trip; a pixmap that is gone gives an expected error.
  auto pixmapGeometry = requestOn(pixmap, xcb_get_geometry, d.c, pixmap);
  xcb_get_geometry_cookie_t maskGeometry{};
  if (maskPixmap != XCB_PIXMAP_NONE) maskGeometry = requestOn(maskPixmap, xcb_get_geometry, d.c, maskPixmap);
  auto geometryOf = [&](xcb_get_geometry_cookie_t cookie, xcb_pixmap_t target) {
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_geometry_reply_t> reply(xcb_get_geometry_reply(d.c, cookie, &error));
    if (error) handleError(error, target);
    free(error);
    return reply;
  };
  Reply<xcb_get_geometry_reply_t> imageGeometry = geometryOf(pixmapGeometry, pixmap);
  Reply<xcb_get_geometry_reply_t> maskGeometryReply;
  if (maskPixmap != XCB_PIXMAP_NONE) maskGeometryReply = geometryOf(maskGeometry, maskPixmap);

  ImageLayout image, mask;
  if (!layoutOf(imageGeometry.get(), false, &image)) return {};
  const bool withMask = maskGeometryReply && layoutOf(maskGeometryReply.get(), true, &mask);

  auto imageCookie = requestOn(pixmap, xcb_get_image, d.c, uint8_t(XCB_IMAGE_FORMAT_Z_PIXMAP), pixmap, int16_t(0),
                               int16_t(0), image.width, image.height, ~uint32_t(0));
  xcb_get_image_cookie_t maskCookie{};
  if (withMask)
    maskCookie = requestOn(maskPixmap, xcb_get_image, d.c, uint8_t(XCB_IMAGE_FORMAT_Z_PIXMAP), maskPixmap, int16_t(0),
                           int16_t(0), mask.width, mask.height, ~uint32_t(0));
  auto imageOf = [&](xcb_get_image_cookie_t cookie, xcb_pixmap_t target, const ImageLayout& layout) {
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_image_reply_t> reply(xcb_get_image_reply(d.c, cookie, &error));
    if (error) handleError(error, target);
    free(error);
    // The pixmap may have been replaced by one of another depth or size in between.
    if (reply &&
        (reply->depth != layout.depth || size_t(xcb_get_image_data_length(reply.get())) < imageBytesNeeded(layout)))
      reply.reset();
    return reply;
  };
  Reply<xcb_get_image_reply_t> imageData = imageOf(imageCookie, pixmap, image);
  Reply<xcb_get_image_reply_t> maskData;
  if (withMask) maskData = imageOf(maskCookie, maskPixmap, mask);
  if (!imageData) return {};

  const std::vector<uint32_t> argb =
      hintImageToArgb(image, xcb_get_image_data(imageData.get()), maskData ? &mask : nullptr,
                      maskData ? xcb_get_image_data(maskData.get()) : nullptr);
  return iconFromNetWmIcon(argb.data(), argb.size());
}

}  // namespace pmx::x11
