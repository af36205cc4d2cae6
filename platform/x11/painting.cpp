// Painting of own top-level windows: the core paints an area into a cairo image of that area
// alone, which goes to the window with PutImage and is freed; nothing is kept between paints.
// The server keeps what the window shows; an Expose has the core paint the exposed area again.
#include "painting.h"

#include <algorithm>
#include <cstdio>

#include "connection.h"
#include "dos/program_name.h"
#include "own_registry.h"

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
    if (it.data->depth == depth && it.data->bits_per_pixel == 32 && (depth == 24 || depth == 32)) gFormatUsable = true;
  // cairo's pixels are host-order 32-bit words; the server wants its own byte order.
  const bool hostLittle = [] {
    const uint16_t one = 1;
    return *reinterpret_cast<const uint8_t*>(&one) == 1;
  }();
  gSwapBytes = (setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) != hostLittle;
  if (!gFormatUsable)
    std::fprintf(stderr, "%s: the X screen's depth %u is not supported for drawing\n", pmx::programName().c_str(),
                 unsigned(depth));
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

// Sends the image of an area to the window at (x, y), in strips of whole rows that fit one
// request; the image is the area's alone, so its rows lie one after the other in memory.
void put(OwnWindow& w, cairo_surface_t* image, int x, int y) {
  Display& d = display();
  cairo_surface_flush(image);
  unsigned char* data = cairo_image_surface_get_data(image);
  const int width = cairo_image_surface_get_width(image);
  const int height = cairo_image_surface_get_height(image);
  const size_t stride = size_t(cairo_image_surface_get_stride(image));
  if (gSwapBytes) {  // the image is thrown away after this put: swap it where it is
    for (int row = 0; row < height; ++row) {
      auto* p = reinterpret_cast<uint32_t*>(data + size_t(row) * stride);
      for (int i = 0; i < width; ++i) p[i] = __builtin_bswap32(p[i]);
    }
  }
  const size_t maxBytes = std::min<size_t>(size_t(xcb_get_maximum_request_length(d.c)) * 4, 1u << 22) - 64;
  const int rowsPerStrip = std::max(1, int(maxBytes / stride));
  for (int row = 0; row < height; row += rowsPerStrip) {
    const int rows = std::min(rowsPerStrip, height - row);
    request(xcb_put_image, d.c, uint8_t(XCB_IMAGE_FORMAT_Z_PIXMAP), w.window, gc(), uint16_t(stride / 4),
            uint16_t(rows), int16_t(x), int16_t(y + row), uint8_t(0), d.screen->root_depth, uint32_t(stride * rows),
            data + size_t(row) * stride);
  }
}

}  // namespace

cairo_t* paintBegin(OwnWindow& w, int x, int y, int cx, int cy) {
  if (!connected() || !formatUsable()) return nullptr;
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + cx, w.clientW), y1 = std::min(y + cy, w.clientH);
  if (x0 >= x1 || y0 >= y1) return nullptr;
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, x1 - x0, y1 - y0);
  // Coordinates stay the window's: the image holds the area only, and its device offset says
  // where the area lies.
  cairo_surface_set_device_offset(image, -x0, -y0);
  cairo_t* cr = cairo_create(image);
  cairo_surface_destroy(image);  // the context holds it
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
    cairo_destroy(cr);
    return nullptr;
  }
  cairo_set_source_rgb(cr, 1, 1, 1);  // what no window procedure paints shows white
  cairo_paint(cr);
  return cr;
}

void paintEnd(OwnWindow& w, cairo_t* cr) {
  if (!cr) return;
  cairo_surface_t* image = cairo_surface_reference(cairo_get_target(cr));
  cairo_destroy(cr);
  if (connected() && !w.gone) {
    double offsetX = 0, offsetY = 0;
    cairo_surface_get_device_offset(image, &offsetX, &offsetY);
    put(w, image, int(-offsetX), int(-offsetY));
    xcb_flush(display().c);
  }
  cairo_surface_destroy(image);
}

void paintExposed(OwnWindow& w, const xcb_expose_event_t& e) {
  pmx::deliverExpose(w.hwnd, e.x, e.y, e.width, e.height);
}

void paintCloseDisplay() {
  gGc = XCB_NONE;
  gFormatChecked = gFormatUsable = gSwapBytes = false;
}

}  // namespace pmx::x11
