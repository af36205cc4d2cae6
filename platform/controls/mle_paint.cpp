// Geometry and painting of a multi-line entry field.
#include "controls/mle_paint.h"

#include <algorithm>

namespace pmx::controls {

namespace {
constexpr LONG kBorder = 2;
constexpr LONG kPad = 3;
}  // namespace

MleLayout layoutMle(LONG cx, LONG cy, LONG lineHeight, ULONG style) {
  MleLayout L;
  L.cx = std::max<LONG>(0, cx);
  L.cy = std::max<LONG>(0, cy);
  L.lineHeight = std::max<LONG>(1, lineHeight);
  const LONG border = (style & MLS_BORDER) ? kBorder : 0;
  Box inside{border, border, std::max<LONG>(0, L.cx - 2 * border), std::max<LONG>(0, L.cy - 2 * border)};
  if ((style & MLS_VSCROLL) && inside.cx > 2 * kScrollBarWidth) {
    L.scrollStrip = Box{inside.right() - kScrollBarWidth, inside.y, kScrollBarWidth, inside.cy};
    inside.cx -= kScrollBarWidth;
  }
  L.text = Box{inside.x + kPad, inside.y + kPad / 2, std::max<LONG>(0, inside.cx - 2 * kPad),
               std::max<LONG>(0, inside.cy - kPad)};
  L.rows = std::max<LONG>(1, L.text.cy / L.lineHeight);
  return L;
}

void paintMle(cairo_t* cr, const MleModel& model, const std::vector<TextRange>& lines, const MleLayout& L,
              const Graphics& g, const MleLook& look) {
  cairo_save(cr);
  setColour(cr, look.background);
  cairo_paint(cr);
  if (look.border) drawEdge(cr, look.palette, Box{0, 0, L.cx, L.cy}, Edge::Sunken);

  cairo_save(cr);
  cairo_rectangle(cr, L.text.x, L.text.y, L.text.cx, L.text.cy);
  cairo_clip(cr);
  setColour(cr, look.text);
  const std::string& text = model.text();
  const LONG last = std::min<LONG>(static_cast<LONG>(lines.size()), model.top() + L.rows + 1);
  for (LONG i = model.top(); i < last; ++i) {
    const TextRange& line = lines[static_cast<size_t>(i)];
    if (line.length == 0) continue;
    g.drawText(cr, L.text.x, L.text.y + (i - model.top()) * L.lineHeight,
               std::string_view(text).substr(line.start, line.length));
  }
  if (look.caret) {
    const LONG line = model.caretLine();
    if (line >= model.top() && line < model.top() + L.rows && line < static_cast<LONG>(lines.size())) {
      const TextRange& at = lines[static_cast<size_t>(line)];
      const size_t upto = std::min(model.caret(), at.start + at.length) - at.start;
      const LONG x = upto ? g.measure(std::string_view(text).substr(at.start, upto)).width : 0;
      const double y = L.text.y + (line - model.top()) * L.lineHeight;
      cairo_set_line_width(cr, 1);
      cairo_move_to(cr, L.text.x + x + 0.5, y);
      cairo_line_to(cr, L.text.x + x + 0.5, y + L.lineHeight);
      cairo_stroke(cr);
    }
  }
  cairo_restore(cr);

  if (!L.scrollStrip.empty())
    paintScrollBar(cr, layoutScrollBar(L.scrollStrip, static_cast<LONG>(lines.size()), L.rows, model.top()),
                   look.palette);
  cairo_restore(cr);
}

}  // namespace pmx::controls
