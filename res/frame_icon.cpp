// Icon 501, the frame's icon: a small window list, drawn in code. A dark rounded panel with a
// title strip and three list rows, each with a coloured session mark; the middle row selected.
#include "resource_table.h"

ULONG frameIconPixels[FRAME_ICON_SIZE * FRAME_ICON_SIZE];

static void fillRect(ULONG* pixels, int x0, int y0, int x1, int y1, ULONG argb) {
  for (int y = y0; y < y1; y++) {
    for (int x = x0; x < x1; x++) pixels[y * FRAME_ICON_SIZE + x] = argb;
  }
}

// Whether (x, y) lies inside a rectangle whose corners are rounded with the given radius.
static bool insideRounded(int x, int y, int x0, int y0, int x1, int y1, int radius) {
  if (x < x0 || x >= x1 || y < y0 || y >= y1) return false;
  int cx = x < x0 + radius ? x0 + radius : (x >= x1 - radius ? x1 - radius - 1 : x);
  int cy = y < y0 + radius ? y0 + radius : (y >= y1 - radius ? y1 - radius - 1 : y);
  int dx = x - cx, dy = y - cy;
  return dx * dx + dy * dy <= radius * radius;
}

void drawFrameIcon(ULONG* pixels) {
  const ULONG panel = 0xFF2B3A55, strip = 0xFF4A6FA5, selection = 0xFF3D7BD9;
  const ULONG text = 0xFFDDE3EC, selectedText = 0xFFFFFFFF;
  const ULONG marks[3] = {0xFFF0A030, 0xFF50C070, 0xFFE05A5A};
  for (int y = 0; y < FRAME_ICON_SIZE; y++) {
    for (int x = 0; x < FRAME_ICON_SIZE; x++) {
      pixels[y * FRAME_ICON_SIZE + x] = insideRounded(x, y, 2, 2, 38, 38, 6) ? panel : 0x00000000;
    }
  }
  fillRect(pixels, 5, 5, 35, 10, strip);
  for (int row = 0; row < 3; row++) {
    int top = 13 + row * 8;
    bool selected = row == 1;
    if (selected) fillRect(pixels, 4, top - 2, 36, top + 7, selection);
    fillRect(pixels, 7, top, 12, top + 5, marks[row]);
    fillRect(pixels, 15, top + 1, 33 - row * 4, top + 4, selected ? selectedText : text);
  }
}
