// Painting of own top-level windows: a cairo image in memory; what the core repainted (the clip
// it hands back) goes to the window with PutImage, and an Expose puts the exposed part again.
#include "painting.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "connection.h"
#include "own_windows.h"
#include "dos/program_name.h"

namespace pmx::x11 {
namespace {

xcb_gcontext_t gGc = XCB_NONE;
bool gFormatChecked = false, gFormatUsable = false, gSwapBytes = false;

bool formatUsable() {
  if (gFormatChecked) return gFormatUsable;
  gFormatChecked = true;
  const xcb_setup_t* setup = xcb_get_setup(display().c);
  const uint8_t depth = display().screen->root_depth;
  for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
    if (it.data->depth == depth && it.data->bits_per_pixel == 32 && (depth == 24 || depth == 32))
      gFormatUsable = true;
  // cairo's pixels are host-order 32-bit words; the server wants its own byte order.
  const bool hostLittle = [] { const uint16_t one = 1; return *reinterpret_cast<const uint8_t*>(&one) == 1; }();
  gSwapBytes = (setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) != hostLittle;
  if (!gFormatUsable)
    std::fprintf(stderr, "%s: the X screen's depth %u is not supported for drawing\n", pmx::programName().c_str(), unsigned(depth));
  return gFormatUsable;
}

xcb_gcontext_t gc() {
  if (gGc == XCB_NONE) {
    Display& d = display();
    gGc = xcb_generate_id(d.c);
    request(xcb_create_gc, d.c, gGc, d.root, uint32_t(0), static_cast<const void*>(nullptr));
  }
  return gGc;
}

// Rows that fill the image's width go to the server straight from the image; a narrower
// rectangle (or a server of the other byte order) goes through a copy of at most this size, so
// a put never holds a second image's worth of memory.
constexpr size_t kStripBytes = size_t(64) << 10;

// Sends a rectangle of the image to the window, in strips that fit one request; the rectangle
// is clipped to the image first.
void put(OwnWindow& w, int x0, int y0, int x1, int y1) {
  const int imageWidth = cairo_image_surface_get_width(w.image);
  const int imageHeight = cairo_image_surface_get_height(w.image);
  x0 = std::max(x0, 0), y0 = std::max(y0, 0);
  x1 = std::min(x1, imageWidth), y1 = std::min(y1, imageHeight);
  if (x0 >= x1 || y0 >= y1) return;
  Display& d = display();
  cairo_surface_flush(w.image);
  const unsigned char* data = cairo_image_surface_get_data(w.image);
  const int stride = cairo_image_surface_get_stride(w.image);
  const int width = x1 - x0;
  const size_t rowBytes = size_t(width) * 4;
  const bool direct = !gSwapBytes && size_t(stride) == rowBytes;
  const size_t maxBytes =
      direct ? std::min<size_t>(size_t(xcb_get_maximum_request_length(d.c)) * 4, 1u << 22) - 64 : kStripBytes;
  const int rowsPerStrip = std::max(1, int(maxBytes / rowBytes));
  std::vector<uint32_t> strip;
  if (!direct) strip.resize(size_t(width) * std::min(rowsPerStrip, y1 - y0));
  for (int y = y0; y < y1; y += rowsPerStrip) {
    const int rows = std::min(rowsPerStrip, y1 - y);
    const uint8_t* pixels = data + size_t(y) * stride;
    if (!direct) {
      for (int r = 0; r < rows; ++r)
        std::memcpy(&strip[size_t(r) * width], data + size_t(y + r) * stride + size_t(x0) * 4, rowBytes);
      if (gSwapBytes)
        for (size_t i = 0; i < size_t(width) * rows; ++i) strip[i] = __builtin_bswap32(strip[i]);
      pixels = reinterpret_cast<const uint8_t*>(strip.data());
    }
    request(xcb_put_image, d.c, uint8_t(XCB_IMAGE_FORMAT_Z_PIXMAP), w.window, gc(), uint16_t(width),
            uint16_t(rows), int16_t(x0), int16_t(y), uint8_t(0), d.screen->root_depth,
            uint32_t(rowBytes * rows), pixels);
  }
}

}  // namespace

void paintResize(OwnWindow& w) {
  const int width = std::max(1, w.clientW), height = std::max(1, w.clientH);
  if (w.image && cairo_image_surface_get_width(w.image) == width &&
      cairo_image_surface_get_height(w.image) == height)
    return;
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(image);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  if (w.image) {  // keep what fits, anchored top-left like the window's contents
    cairo_set_source_surface(cr, w.image, 0, 0);
    cairo_paint(cr);
    cairo_surface_destroy(w.image);
  }
  cairo_destroy(cr);
  w.image = image;
  w.painted = false;
}

cairo_t* paintBegin(OwnWindow& w) {
  if (!connected() || !formatUsable()) return nullptr;
  if (!w.image) paintResize(w);
  return cairo_create(w.image);
}

void paintEnd(OwnWindow& w, cairo_t* cr) {
  if (!cr) return;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  cairo_clip_extents(cr, &x0, &y0, &x1, &y1);  // what the core repainted
  cairo_destroy(cr);
  if (!connected() || !w.image || !formatUsable()) return;
  // A window painted for the first time is shown whole: before, the window showed nothing.
  if (!w.painted) {
    x0 = y0 = 0;
    x1 = cairo_image_surface_get_width(w.image);
    y1 = cairo_image_surface_get_height(w.image);
  }
  w.painted = true;
  put(w, int(std::floor(x0)), int(std::floor(y0)), int(std::ceil(x1)), int(std::ceil(y1)));
  xcb_flush(display().c);
}

void paintRelease(OwnWindow& w) {
  if (w.image) cairo_surface_destroy(w.image);
  w.image = nullptr;
  w.painted = false;
}

bool paintHandleExpose(const xcb_generic_event_t* event) {
  if ((event->response_type & 0x7f) != XCB_EXPOSE) return false;
  auto* e = reinterpret_cast<const xcb_expose_event_t*>(event);
  OwnWindow* w = ownByX(e->window);
  if (!w) return false;
  if (!w->image || !w->painted || !formatUsable()) {
    pmx::deliverExpose(w->hwnd);
    return true;
  }
  put(*w, e->x, e->y, e->x + e->width, e->y + e->height);
  return true;
}

void paintCloseDisplay() {
  gGc = XCB_NONE;
  gFormatChecked = gFormatUsable = gSwapBytes = false;
}

}  // namespace pmx::x11
