// Icon 501, the frame's icon: a small window list, drawn in code. A dark rounded panel with a
// title strip and three list rows, each with a coloured session mark; the middle row selected.
// The picture is a list of shapes on the icon's 40-pel grid: the program fills them pel by pel,
// and the exporter draws the same list with cairo at any size (tools/icon).
#include "resource_table.h"

ULONG frameIconPixels[FRAME_ICON_SIZE * FRAME_ICON_SIZE];

namespace {

const ULONG panel = 0xFF2B3A55, strip = 0xFF4A6FA5, selection = 0xFF3D7BD9;
const ULONG text = 0xFFDDE3EC, selectedText = 0xFFFFFFFF;
const ULONG marks[3] = {0xFFF0A030, 0xFF50C070, 0xFFE05A5A};

// Row r of the list starts at 13 + 8r; the middle one is selected.
#define ROW_TOP(r) (13 + (r)*8)

const FRAMEICONSHAPE shapes[] = {
    {2, 2, 38, 38, 6, panel},
    {5, 5, 35, 10, 0, strip},
    {7, ROW_TOP(0), 12, ROW_TOP(0) + 5, 0, marks[0]},
    {15, ROW_TOP(0) + 1, 33, ROW_TOP(0) + 4, 0, text},
    {4, ROW_TOP(1) - 2, 36, ROW_TOP(1) + 7, 0, selection},
    {7, ROW_TOP(1), 12, ROW_TOP(1) + 5, 0, marks[1]},
    {15, ROW_TOP(1) + 1, 29, ROW_TOP(1) + 4, 0, selectedText},
    {7, ROW_TOP(2), 12, ROW_TOP(2) + 5, 0, marks[2]},
    {15, ROW_TOP(2) + 1, 25, ROW_TOP(2) + 4, 0, text},
};

// Whether the pel (x, y) lies inside a rectangle whose corners are rounded with the given radius.
bool insideShape(int x, int y, const FRAMEICONSHAPE& s) {
  if (x < s.x0 || x >= s.x1 || y < s.y0 || y >= s.y1) return false;
  const int r = s.radius;
  int cx = x < s.x0 + r ? s.x0 + r : (x >= s.x1 - r ? s.x1 - r - 1 : x);
  int cy = y < s.y0 + r ? s.y0 + r : (y >= s.y1 - r ? s.y1 - r - 1 : y);
  int dx = x - cx, dy = y - cy;
  return dx * dx + dy * dy <= r * r;
}

}  // namespace

const FRAMEICONSHAPE* frameIconShapes(ULONG* count) {
  *count = sizeof(shapes) / sizeof(shapes[0]);
  return shapes;
}

void drawFrameIcon(ULONG* pixels) {
  for (int i = 0; i < FRAME_ICON_SIZE * FRAME_ICON_SIZE; i++) pixels[i] = 0x00000000;
  for (const FRAMEICONSHAPE& s : shapes) {
    for (int y = s.y0; y < s.y1; y++) {
      for (int x = s.x0; x < s.x1; x++) {
        if (insideShape(x, y, s)) pixels[y * FRAME_ICON_SIZE + x] = s.argb;
      }
    }
  }
}
