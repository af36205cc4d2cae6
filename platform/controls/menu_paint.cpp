// Painting of pop-up menus.
#include "controls/menu_paint.h"

namespace pmx::controls {

namespace {

void checkMark(cairo_t* cr, const Box& box) {
  const double s = std::min(box.cx, box.cy) * 0.5;
  const double cx = box.x + box.cx / 2.0, cy = box.y + box.cy / 2.0;
  cairo_set_line_width(cr, 2);
  cairo_move_to(cr, cx - s * 0.5, cy);
  cairo_line_to(cr, cx - s * 0.1, cy + s * 0.4);
  cairo_line_to(cr, cx + s * 0.55, cy - s * 0.45);
  cairo_stroke(cr);
}

void arrow(cairo_t* cr, const Box& box) {
  const double h = std::min(box.cx, box.cy) * 0.35;
  const double cx = box.x + box.cx / 2.0, cy = box.y + box.cy / 2.0;
  cairo_move_to(cr, cx - h / 2, cy - h);
  cairo_line_to(cr, cx + h / 2, cy);
  cairo_line_to(cr, cx - h / 2, cy + h);
  cairo_close_path(cr);
  cairo_fill(cr);
}

}  // namespace

Palette menuPalette() {
  Palette p;
  p.background = Rgb{0.95, 0.95, 0.95};
  p.text = Rgb{0, 0, 0};
  p.disabledText = Rgb{0.55, 0.55, 0.55};
  p.selection = Rgb{0.16, 0.36, 0.72};
  p.selectionText = Rgb{1, 1, 1};
  p.frame = Rgb{0.45, 0.45, 0.45};
  p.shadow = Rgb{0.65, 0.65, 0.65};
  return p;
}

void paintMenu(cairo_t* cr, const MenuModel& menu, const MenuLayout& L, const Graphics& g, const Palette& p) {
  cairo_save(cr);
  setColour(cr, p.background);
  cairo_paint(cr);
  setColour(cr, p.frame);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, 0.5, 0.5, L.cx - 1, L.cy - 1);
  cairo_stroke(cr);
  for (size_t i = 0; i < menu.count() && i < L.items.size(); ++i) {
    const MenuEntry& entry = menu.at(i);
    const Box& box = L.items[i];
    if (isSeparator(entry)) {
      setColour(cr, p.shadow);
      cairo_move_to(cr, box.x + 4, box.y + box.cy / 2 + 0.5);
      cairo_line_to(cr, box.right() - 4, box.y + box.cy / 2 + 0.5);
      cairo_stroke(cr);
      continue;
    }
    const bool disabled = entry.item.afAttribute & MIA_DISABLED;
    const bool lit = static_cast<int>(i) == menu.highlighted;
    if (lit) {
      setColour(cr, p.selection);
      fillBox(cr, box);
    }
    if (disabled)
      setColour(cr, p.disabledText);
    else if (lit)
      setColour(cr, p.selectionText);
    else
      setColour(cr, p.text);
    if (entry.item.afAttribute & MIA_CHECKED) checkMark(cr, Box{box.x, box.y, L.checkWidth, box.cy});
    std::string left = entry.text, right;
    if (size_t tab = left.find('\t'); tab != std::string::npos) {
      right = left.substr(tab + 1);
      left.erase(tab);
    }
    const MnemonicText label = parseMnemonic(left);
    const LONG textHeight = g.measure("Ay").height;
    const double y = box.y + (box.cy - textHeight) / 2.0;
    drawMnemonicText(cr, g, box.x + L.checkWidth, y, label);
    if (!right.empty()) {
      const MnemonicText accel = parseMnemonic(right);
      drawMnemonicText(cr, g, box.right() - L.arrowWidth - g.measure(accel.display).width, y, accel);
    }
    if (entry.item.afStyle & MIS_SUBMENU) arrow(cr, Box{box.right() - L.arrowWidth, box.y, L.arrowWidth, box.cy});
  }
  cairo_restore(cr);
}

}  // namespace pmx::controls
