// Painting of own top-level windows: cairo image in memory, PutImage to a pixmap, CopyArea to
// the window; Expose only copies again.
#include "painting.h"

#include <algorithm>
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
    const uint32_t values[] = {0};  // no GraphicsExpose/NoExpose events from copies
    request(xcb_create_gc, d.c, gGc, d.root, uint32_t(XCB_GC_GRAPHICS_EXPOSURES),
            static_cast<const void*>(values));
  }
  return gGc;
}

void ensurePixmap(OwnWindow& w) {
  Display& d = display();
  const int width = cairo_image_surface_get_width(w.image);
  const int height = cairo_image_surface_get_height(w.image);
  if (w.pixmap != XCB_PIXMAP_NONE && w.pixmapW == width && w.pixmapH == height) return;
  if (w.pixmap != XCB_PIXMAP_NONE) request(xcb_free_pixmap, d.c, w.pixmap);
  w.pixmap = xcb_generate_id(d.c);
  request(xcb_create_pixmap, d.c, d.screen->root_depth, w.pixmap, w.window, uint16_t(width),
          uint16_t(height));
  w.pixmapW = width;
  w.pixmapH = height;
  w.painted = false;
}

// Sends a rectangle of the image to the pixmap, in strips that fit one request.
void upload(OwnWindow& w, int x0, int y0, int x1, int y1) {
  Display& d = display();
  const int width = x1 - x0;
  const size_t maxBytes = std::min<size_t>(size_t(xcb_get_maximum_request_length(d.c)) * 4, 1u << 22) - 64;
  const int rowsPerStrip = std::max(1, int(maxBytes / size_t(width * 4)));
  const int imageWidth = cairo_image_surface_get_width(w.image);
  std::vector<uint32_t> strip;
  for (int y = y0; y < y1; y += rowsPerStrip) {
    const int rows = std::min(rowsPerStrip, y1 - y);
    strip.resize(size_t(width) * rows);
    for (int r = 0; r < rows; ++r)
      std::memcpy(&strip[size_t(r) * width], &w.shown[size_t(y + r) * imageWidth + x0], size_t(width) * 4);
    if (gSwapBytes)
      for (uint32_t& p : strip) p = __builtin_bswap32(p);
    request(xcb_put_image, d.c, uint8_t(XCB_IMAGE_FORMAT_Z_PIXMAP), w.pixmap, gc(), uint16_t(width),
            uint16_t(rows), int16_t(x0), int16_t(y), uint8_t(0), d.screen->root_depth,
            uint32_t(strip.size() * 4), reinterpret_cast<const uint8_t*>(strip.data()));
  }
}

// Brings the pixmap up to the image: only the rectangle that differs from what was sent last
// (the core repaints whole windows; most of a repaint is often unchanged). Returns that
// rectangle, empty when nothing changed.
bool sync(OwnWindow& w, int* x0, int* y0, int* x1, int* y1) {
  cairo_surface_flush(w.image);
  const int width = cairo_image_surface_get_width(w.image);
  const int height = cairo_image_surface_get_height(w.image);
  const int stride = cairo_image_surface_get_stride(w.image);
  const unsigned char* data = cairo_image_surface_get_data(w.image);
  const bool whole = !w.painted || w.shown.size() != size_t(width) * height;
  if (whole) w.shown.assign(size_t(width) * height, 0);
  *x0 = width, *y0 = height, *x1 = 0, *y1 = 0;
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
    uint32_t* old = &w.shown[size_t(y) * width];
    if (!whole && std::memcmp(row, old, size_t(width) * 4) == 0) continue;
    int first = 0, last = width - 1;
    if (!whole) {
      while (row[first] == old[first]) ++first;
      while (row[last] == old[last]) --last;
    }
    *x0 = std::min(*x0, first);
    *x1 = std::max(*x1, last + 1);
    *y0 = std::min(*y0, y);
    *y1 = y + 1;
    std::memcpy(old, row, size_t(width) * 4);
  }
  w.painted = true;
  if (*x0 >= *x1) return false;
  upload(w, *x0, *y0, *x1, *y1);
  return true;
}

void copyToWindow(OwnWindow& w, int x, int y, int width, int height) {
  request(xcb_copy_area, display().c, w.pixmap, w.window, gc(), int16_t(x), int16_t(y), int16_t(x),
          int16_t(y), uint16_t(width), uint16_t(height));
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
  if (cr) cairo_destroy(cr);
  if (!connected() || !w.image || !formatUsable()) return;
  ensurePixmap(w);
  int x0, y0, x1, y1;
  if (!sync(w, &x0, &y0, &x1, &y1)) return;  // nothing on the screen changes
  copyToWindow(w, x0, y0, x1 - x0, y1 - y0);
  xcb_flush(display().c);
}

void paintRelease(OwnWindow& w) {
  if (w.pixmap != XCB_PIXMAP_NONE && connected()) request(xcb_free_pixmap, display().c, w.pixmap);
  w.pixmap = XCB_PIXMAP_NONE;
  if (w.image) cairo_surface_destroy(w.image);
  w.image = nullptr;
  w.painted = false;
  w.shown.clear();
}

bool paintHandleExpose(const xcb_generic_event_t* event) {
  if ((event->response_type & 0x7f) != XCB_EXPOSE) return false;
  auto* e = reinterpret_cast<const xcb_expose_event_t*>(event);
  OwnWindow* w = ownByX(e->window);
  if (!w) return false;
  if (!w->image || !formatUsable()) {
    pmx::deliverExpose(w->hwnd);
    return true;
  }
  if (!w->painted || w->pixmap == XCB_PIXMAP_NONE || w->pixmapW != cairo_image_surface_get_width(w->image) ||
      w->pixmapH != cairo_image_surface_get_height(w->image)) {
    ensurePixmap(*w);
    int x0, y0, x1, y1;
    sync(*w, &x0, &y0, &x1, &y1);
  }
  copyToWindow(*w, e->x, e->y, e->width, e->height);
  return true;
}

void paintCloseDisplay() {
  gGc = XCB_NONE;
  gFormatChecked = gFormatUsable = gSwapBytes = false;
}

}  // namespace pmx::x11
