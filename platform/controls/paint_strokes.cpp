// Strokes every control draws the same way: outlines, 3-D edges, the focus
// rectangle, and text placed in a box with its mnemonic.
#include <algorithm>
#include <cmath>

#include "controls/paint_support.h"
#include "pm/controls.h"

namespace pmx::controls {

void strokeBox(cairo_t* cr, const Box& box) {
  if (box.empty()) return;
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, box.x + 0.5, box.y + 0.5, box.cx - 1, box.cy - 1);
  cairo_stroke(cr);
}

void fillArrow(cairo_t* cr, const Box& box, double half, bool up) {
  const double cx = box.x + box.cx / 2.0, cy = box.y + box.cy / 2.0;
  const double dir = up ? -1 : 1;
  cairo_move_to(cr, cx - half, cy - dir * half / 2);
  cairo_line_to(cr, cx + half, cy - dir * half / 2);
  cairo_line_to(cr, cx, cy + dir * half / 2);
  cairo_close_path(cr);
  cairo_fill(cr);
}

void drawEdge(cairo_t* cr, const Palette& palette, const Box& box, Edge edge) {
  if (box.cx < 2 || box.cy < 2) return;
  const bool raised = edge == Edge::Raised;
  auto corner = [&](const Box& b, const Rgb& topLeft, const Rgb& bottomRight) {
    cairo_set_line_width(cr, 1);
    const double l = b.x + 0.5, t = b.y + 0.5, r = b.right() - 0.5, bt = b.bottom() - 0.5;
    setColour(cr, topLeft);
    cairo_move_to(cr, l, bt);
    cairo_line_to(cr, l, t);
    cairo_line_to(cr, r, t);
    cairo_stroke(cr);
    setColour(cr, bottomRight);
    cairo_move_to(cr, r, t);
    cairo_line_to(cr, r, bt);
    cairo_line_to(cr, l, bt);
    cairo_stroke(cr);
  };
  if (raised) {
    corner(box, palette.light, palette.darkShadow);
    corner(box.inset(1), palette.background, palette.shadow);
  } else {
    corner(box, palette.shadow, palette.light);
    corner(box.inset(1), palette.darkShadow, palette.background);
  }
}

void drawFocusRect(cairo_t* cr, const Palette& palette, const Box& box) {
  if (box.cx < 2 || box.cy < 2) return;
  cairo_save(cr);
  static const double dash[] = {1.0, 1.0};
  cairo_set_dash(cr, dash, 2, 0);
  setColour(cr, palette.focus);
  strokeBox(cr, box);
  cairo_restore(cr);
}

void drawMnemonicText(cairo_t* cr, const Graphics& g, double x, double y, const MnemonicText& text) {
  if (text.display.empty()) return;
  g.drawText(cr, x, y, text.display);
  if (!text.hasMnemonic() || text.mnemonicStart >= text.display.size()) return;
  const std::string_view display(text.display);
  const LONG before = text.mnemonicStart == 0 ? 0 : g.measure(display.substr(0, text.mnemonicStart)).width;
  const TextExtent glyph = g.measure(display.substr(text.mnemonicStart, text.mnemonicEnd - text.mnemonicStart));
  const double underline = y + glyph.ascent + 1.5;
  cairo_set_line_width(cr, 1);
  cairo_move_to(cr, x + before, underline);
  cairo_line_to(cr, x + before + glyph.width, underline);
  cairo_stroke(cr);
}

void drawTextInBox(cairo_t* cr, const Graphics& g, const Box& box, std::string_view text, ULONG dtFlags) {
  if (text.empty() || box.empty()) return;
  // Lines, each with where its mnemonic is (only one line has it).
  std::vector<MnemonicText> lines;
  const MnemonicText whole = (dtFlags & DT_MNEMONIC) ? parseMnemonic(text) : MnemonicText{std::string(text)};
  if (dtFlags & DT_WORDBREAK) {
    size_t offset = 0;
    for (std::string& line : wrapParagraphs(whole.display, box.cx, g.measure)) {
      MnemonicText l;
      const size_t at = whole.display.find(line, offset);
      const size_t start = at == std::string::npos ? offset : at;
      if (whole.hasMnemonic() && whole.mnemonicStart >= start && whole.mnemonicStart < start + line.size()) {
        l.mnemonicStart = whole.mnemonicStart - start;
        l.mnemonicEnd = whole.mnemonicEnd - start;
      }
      offset = start + line.size();
      l.display = std::move(line);
      lines.push_back(std::move(l));
    }
  } else {
    lines.push_back(whole);
  }
  const LONG lineHeight = std::max(1, g.measure("Ag").height);
  const LONG total = lineHeight * static_cast<LONG>(lines.size());
  double y = box.y;
  if (dtFlags & DT_VCENTER)
    y = box.y + (box.cy - total) / 2.0;
  else if (dtFlags & DT_BOTTOM)
    y = box.bottom() - total;
  y = std::floor(y);
  cairo_save(cr);
  cairo_rectangle(cr, box.x, box.y, box.cx, box.cy);
  cairo_clip(cr);
  for (const MnemonicText& line : lines) {
    const LONG w = textWidth(g.measure, line.display);
    double x = box.x;
    if (dtFlags & DT_CENTER)
      x = std::floor(box.x + (box.cx - w) / 2.0);
    else if (dtFlags & DT_RIGHT)
      x = box.right() - w;
    drawMnemonicText(cr, g, x, y, line);
    y += lineHeight;
  }
  cairo_restore(cr);
}

}  // namespace pmx::controls
