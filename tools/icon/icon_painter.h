// Paints the frame's icon (resource 501) with cairo at any size, from the same list of shapes
// that the program fills pel by pel at 40 x 40.
#pragma once

#include <cairo.h>

// Paints the icon into the square (0, 0)-(size, size) of cr's user space.
void paintFrameIcon(cairo_t* cr, double size);
