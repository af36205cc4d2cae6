// porlen-export-icon FILE.png: writes the frame's icon (resource 501) as a PNG, for the desktop
// entry that the install target puts beside the program.
#include <cairo.h>

#include <cstdio>

#include "resource_table.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: porlen-export-icon FILE.png\n");
    return 2;
  }
  static ULONG pixels[FRAME_ICON_SIZE * FRAME_ICON_SIZE];
  drawFrameIcon(pixels);
  // The resource's pixels are cairo's own format: premultiplied ARGB, 32 bits, rows top first.
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(pixels), CAIRO_FORMAT_ARGB32, FRAME_ICON_SIZE, FRAME_ICON_SIZE,
      FRAME_ICON_SIZE * 4);
  const cairo_status_t status = cairo_surface_write_to_png(surface, argv[1]);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "porlen-export-icon: cannot write %s: %s\n", argv[1], cairo_status_to_string(status));
    return 1;
  }
  return 0;
}
