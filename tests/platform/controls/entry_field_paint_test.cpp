// The entry field's painter on a plain image surface: where the text goes for each alignment,
// the clip to the text area when a long text is scrolled to its caret, the selection's band and
// the caret only while focused (and the caret only when editable), the disabled text colour and
// the sunken border of ES_MARGIN.
#include "controls/entry_field_paint.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "test_metrics.h"

using namespace pmx::controls;
using controls_test::kCharWidth;
using controls_test::kLineHeight;

namespace {

constexpr int kWidth = 100, kHeight = 24;
// Each character is drawn as a block narrower than its advance, so the two pels between blocks
// show what lies under the text (the field or the selection's band).
constexpr int kGlyphWidth = 5;

uint32_t argb(const Rgb& c) {
  auto byte = [](double v) { return static_cast<uint32_t>(v * 255 + 0.5); };
  return 0xFF000000u | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

class EntryFieldPaint : public ::testing::Test {
 protected:
  EntryFieldPaint() {
    graphics.measure = controls_test::fixedMeasure;
    graphics.drawText = [](cairo_t* cr, double x, double y, std::string_view text) {
      int i = 0;
      for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) fillBox(cr, Box{LONG(x) + kCharWidth * i++, LONG(y), kGlyphWidth, kLineHeight});
    };
    // Colours told apart by their pixels.
    look.palette.fieldText = Rgb::fromRgb(0x101010);
    look.palette.selection = Rgb::fromRgb(0x2040a0);
    look.palette.selectionText = Rgb::fromRgb(0x00c000);
    look.palette.disabledText = Rgb::fromRgb(0x909090);
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
  }
  ~EntryFieldPaint() override { cairo_surface_destroy(surface); }

  void paint() {
    cairo_t* cr = cairo_create(surface);
    paintEntryField(cr, model, Box{0, 0, kWidth, kHeight}, graphics, look);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
  }
  uint32_t pixel(int x, int y) const {
    const auto* data = cairo_image_surface_get_data(surface);
    return reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(surface))[x];
  }
  // The columns [first, last] of the text row that hold `colour`; first > last when none.
  std::pair<int, int> columnsOf(const Rgb& colour, int row) const {
    int first = kWidth, last = -1;
    for (int x = 0; x < kWidth; ++x)
      if (pixel(x, row) == argb(colour)) first = std::min(first, x), last = std::max(last, x);
    return {first, last};
  }
  int textRow() const { return kTextTop + kLineHeight / 2; }

  // The text's line in a 24-pel field: centred in the text area (which starts 1 or 3 pels in).
  static constexpr int kTextTop = 5;
  EntryFieldModel model;
  Graphics graphics;
  EntryFieldLook look;
  cairo_surface_t* surface = nullptr;
};

TEST_F(EntryFieldPaint, TextSitsWhereItsAlignmentSays) {
  struct Case {
    const char* what;
    ULONG style;
    int left;  // the text's first column
  } const cases[] = {
      {"left, no margin: one pel in", 0, 1},
      {"centred in the 98 pels inside", ES_CENTER, 39},
      {"right, ending one pel in", ES_RIGHT, 99 - 3 * kCharWidth},
      {"right, inside the margin", ES_RIGHT | ES_MARGIN, 97 - 3 * kCharWidth},
      {"left, inside the margin", ES_MARGIN, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    model.setText("abc");
    look.style = c.style;
    paint();
    const auto [first, last] = columnsOf(look.palette.fieldText, textRow());
    EXPECT_EQ(first, c.left);
    EXPECT_EQ(last, c.left + 2 * kCharWidth + kGlyphWidth - 1);
    EXPECT_EQ(pixel(c.left, kTextTop), argb(look.palette.fieldText));
    EXPECT_EQ(pixel(c.left, kTextTop - 1), argb(look.palette.field)) << "the line starts at its top";
  }
}

TEST_F(EntryFieldPaint, LongTextScrolledToItsCaretStaysInsideTheTextArea) {
  model.setText(std::string(20, 'x'));  // 140 pels, caret at the end
  const LONG scroll = model.scrollToCaret(graphics.measure, entryTextArea(Box{0, 0, kWidth, kHeight}, 0).cx);
  ASSERT_EQ(scroll, 20 * kCharWidth - 98 + 1);
  look.focused = true;
  paint();
  // The first visible block is cut at the area's edge; nothing is drawn on the pel outside it.
  EXPECT_EQ(pixel(0, textRow()), argb(look.palette.field));
  const auto [first, last] = columnsOf(look.palette.fieldText, textRow());
  EXPECT_EQ(first, 1);
  // The caret, one pel past the last block, is the last thing drawn at the right.
  EXPECT_EQ(last, 1 - scroll + 20 * kCharWidth);
  EXPECT_LE(last, 98);
  EXPECT_EQ(pixel(99, textRow()), argb(look.palette.field));
}

TEST_F(EntryFieldPaint, SelectionShowsOnlyWhileFocused) {
  model.setText("abcdef");
  model.select(1, 4);  // "bcd": pels 7 to 28 of the text, which starts at 1
  for (bool focused : {true, false}) {
    SCOPED_TRACE(focused ? "focused" : "not focused");
    look.focused = focused;
    paint();
    const auto band = columnsOf(look.palette.selection, textRow());
    const auto selectedText = columnsOf(look.palette.selectionText, textRow());
    if (focused) {
      EXPECT_EQ(band.first, 1 + kCharWidth + kGlyphWidth) << "the gap after the selection's first block";
      EXPECT_EQ(band.second, 1 + 4 * kCharWidth - 1);
      EXPECT_EQ(selectedText.first, 1 + kCharWidth);
      EXPECT_EQ(selectedText.second, 1 + 3 * kCharWidth + kGlyphWidth - 1);
      // The text around it keeps its colour.
      EXPECT_EQ(pixel(1, textRow()), argb(look.palette.fieldText));
      EXPECT_EQ(pixel(1 + 4 * kCharWidth, textRow()), argb(look.palette.fieldText));
    } else {
      EXPECT_GT(band.first, band.second) << "no band";
      EXPECT_GT(selectedText.first, selectedText.second) << "no selected text";
      EXPECT_EQ(pixel(1 + kCharWidth, textRow()), argb(look.palette.fieldText));
    }
  }
}

TEST_F(EntryFieldPaint, CaretOnlyWhenFocusedAndEditable) {
  struct Case {
    const char* what;
    bool focused;
    ULONG modelStyle;
    bool caret;
  } const cases[] = {
      {"focused, editable", true, 0, true},
      {"focused, read-only", true, ES_READONLY, false},
      {"not focused", false, 0, false},
  };
  const int caretColumn = 1 + 2 * kCharWidth;  // after "ab", in the gap past the last block
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    model = EntryFieldModel(c.modelStyle);
    model.setText("ab");
    look.focused = c.focused;
    paint();
    EXPECT_EQ(pixel(caretColumn, textRow()) == argb(look.palette.fieldText), c.caret);
  }
}

TEST_F(EntryFieldPaint, DisabledTextIsGreyed) {
  model.setText("ab");
  look.enabled = false;
  paint();
  EXPECT_EQ(pixel(1, textRow()), argb(look.palette.disabledText));
  const auto normal = columnsOf(look.palette.fieldText, textRow());
  EXPECT_GT(normal.first, normal.second);
}

TEST_F(EntryFieldPaint, MarginDrawsASunkenBorder) {
  for (ULONG style : {ULONG(0), ULONG(ES_MARGIN)}) {
    SCOPED_TRACE(style ? "ES_MARGIN" : "no margin");
    look.style = style;
    paint();
    const bool margin = style != 0;
    EXPECT_EQ(pixel(0, kHeight / 2) == argb(look.palette.shadow), margin) << "outer left edge";
    EXPECT_EQ(pixel(1, kHeight / 2) == argb(look.palette.darkShadow), margin) << "inner left edge";
    EXPECT_EQ(pixel(kWidth - 2, kHeight / 2) == argb(look.palette.background), margin) << "inner right edge";
  }
}

}  // namespace
