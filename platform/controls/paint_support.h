// What the controls' painting needs from the platform (text and icons), passed
// in so that the painting of a model can also run on a plain cairo surface,
// without a window; and the strokes every control draws the same way (3-D
// edges, the focus rectangle, a label with its mnemonic).
#pragma once

#include <cairo.h>

#include <functional>
#include <string_view>

#include "controls/control_text.h"
#include "controls/geometry.h"
#include "controls/palette.h"

namespace pmx::controls {

struct Graphics {
  TextMeasure measure;
  // Draws text with its top-left corner at (x, y) in the current source colour.
  std::function<void(cairo_t*, double, double, std::string_view)> drawText;
  // The pixels of an icon: premultiplied ARGB, rows top first; false for an
  // unknown handle.
  std::function<bool(HPOINTER, ULONG*, ULONG*, const ULONG**)> iconPixels;
};

// The platform's text (in `font`; no font: the driver's own) and icons.
Graphics platformGraphics(const FontRequest& font = {});

// Draws an icon scaled into `box`; nothing for an unknown handle.
void drawIcon(cairo_t* cr, const Graphics& graphics, HPOINTER icon, const Box& box);
// Draws premultiplied ARGB pixels (rows top first) at their size, centred in
// `box` and clipped to it.
void drawPixels(cairo_t* cr, ULONG cx, ULONG cy, const ULONG* argb, const Box& box);

// Draws text at (x, y) but paints only within the row from `top` to
// `top + height`: a title from another program may stack combining marks far
// above or below its line, and they must not cover the rows around it.
// Sideways the clip stays as it was.
inline void drawTextInRow(cairo_t* cr, const Graphics& graphics, LONG top, LONG height, double x, double y,
                          std::string_view text) {
  double x1, y1, x2, y2;
  cairo_save(cr);
  cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
  cairo_rectangle(cr, x1, top, x2 - x1, height);
  cairo_clip(cr);
  graphics.drawText(cr, x, y, text);
  cairo_restore(cr);
}

inline void setColour(cairo_t* cr, double r, double g, double b) { cairo_set_source_rgb(cr, r, g, b); }
inline void fillBox(cairo_t* cr, const Box& box) {
  cairo_rectangle(cr, box.x, box.y, box.cx, box.cy);
  cairo_fill(cr);
}

// A filled triangle centred in `box`, pointing up or down, `half` pels from its
// tip's axis to either base corner (the arrow of a scroll bar or spin button).
void fillArrow(cairo_t* cr, const Box& box, double half, bool up);

// A one-pel outline just inside `box`.
void strokeBox(cairo_t* cr, const Box& box);
// 3-D edges two pels wide: raised (a button at rest) or sunken (a field, a
// pressed button).
enum class Edge { Raised, Sunken };
void drawEdge(cairo_t* cr, const Palette& palette, const Box& box, Edge edge);
// The dotted rectangle that shows which control has the keyboard focus.
void drawFocusRect(cairo_t* cr, const Palette& palette, const Box& box);

// Draws a text with its mnemonic underlined, its top-left corner at (x, y), in
// the current colour.
void drawMnemonicText(cairo_t* cr, const Graphics& g, double x, double y, const MnemonicText& text);

// Text in a box as DT_* flags ask: DT_LEFT/DT_CENTER/DT_RIGHT,
// DT_TOP/DT_VCENTER/DT_BOTTOM, DT_WORDBREAK (lines broken to the box's width,
// line ends honoured) and DT_MNEMONIC (a "~" marks the underlined letter).
// Clipped to the box; drawn in the current colour.
void drawTextInBox(cairo_t* cr, const Graphics& g, const Box& box, std::string_view text, ULONG dtFlags);

}  // namespace pmx::controls
