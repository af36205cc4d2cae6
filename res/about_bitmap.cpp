// Bitmap 505, shown twice by the About dialog: three stacked windows on a dark tile, the front
// one with a highlighted title bar and a switching arrow over the stack. Drawn in code from a
// palette of nine colours.
#include "resource_table.h"

ULONG aboutBitmapPixels[ABOUT_BITMAP_CX * ABOUT_BITMAP_CY];

namespace {

const ULONG kTile = 0xFF141C2B, kEdge = 0xFF8FA3C2, kBackWindow = 0xFF2E4263, kMiddleWindow = 0xFF3E5A86;
const ULONG kFrontWindow = 0xFFE8EDF5, kTitle = 0xFF3D7BD9, kLine = 0xFF9AA8BD, kArrow = 0xFFF0A030;

void fill(ULONG* pixels, int x0, int y0, int x1, int y1, ULONG argb) {
  for (int y = y0; y < y1; y++) {
    for (int x = x0; x < x1; x++) pixels[y * ABOUT_BITMAP_CX + x] = argb;
  }
}

// A window: a one-pel edge, a title strip, and a body of the given colour.
void window(ULONG* pixels, int x0, int y0, int x1, int y1, ULONG body, ULONG title) {
  fill(pixels, x0, y0, x1, y1, kEdge);
  fill(pixels, x0 + 1, y0 + 1, x1 - 1, y0 + 6, title);
  fill(pixels, x0 + 1, y0 + 6, x1 - 1, y1 - 1, body);
}

}  // namespace

void drawAboutBitmap(ULONG* pixels) {
  fill(pixels, 0, 0, ABOUT_BITMAP_CX, ABOUT_BITMAP_CY, kTile);
  window(pixels, 20, 6, 48, 28, kBackWindow, kBackWindow);
  window(pixels, 13, 14, 41, 36, kMiddleWindow, kMiddleWindow);
  window(pixels, 6, 22, 34, 46, kFrontWindow, kTitle);
  for (int row = 0; row < 3; row++) fill(pixels, 10, 32 + row * 4, 30 - row * 5, 34 + row * 4, kLine);
  // The arrow: a shaft from the back window down the right side, its head pointing left at the
  // front window.
  fill(pixels, 44, 30, 47, 42, kArrow);
  fill(pixels, 38, 40, 47, 43, kArrow);
  for (int i = 0; i < 4; i++) fill(pixels, 35 + i, 41 - i, 36 + i, 42 + i, kArrow);
}
