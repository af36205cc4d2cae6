// Porlen on a scaled output of a headless sway: the frame is painted at the output's scale (not
// a scale-1 picture the compositor enlarges), a change of scale repaints it, and a click at a
// logical place lands on the row drawn there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "porlen_on_sway.h"

namespace {

// A grim PPM (P6, 255 levels): its size and its pels, three bytes each.
struct Picture {
  int width = 0, height = 0;
  std::string rgb;

  bool parse(const std::string& ppm) {
    int maxval = 0, consumed = 0;
    if (sscanf(ppm.c_str(), "P6 %d %d %d%n", &width, &height, &maxval, &consumed) != 3 || maxval != 255) return false;
    rgb = ppm.substr(size_t(consumed) + 1);  // one white space ends the header
    return width > 0 && height > 0 && rgb.size() == size_t(width) * size_t(height) * 3;
  }
  const char* at(int x, int y) const { return rgb.data() + (size_t(y) * size_t(width) + size_t(x)) * 3; }
  bool sameAt(int x0, int y0, int x1, int y1) const { return std::equal(at(x0, y0), at(x0, y0) + 3, at(x1, y1)); }
  int luminance(int x, int y) const {
    const auto* p = reinterpret_cast<const unsigned char*>(at(x, y));
    return (p[0] + p[1] + p[2]) / 3;
  }
};

std::string boxOf(const wltest::PorlenOnSwayFixture::View& v) {
  return std::to_string(v.x) + "," + std::to_string(v.y) + " " + std::to_string(v.width) + "x" +
         std::to_string(v.height);
}

// Aligned 2 x 2 blocks of pels from (x0, y0) to (x1, y1) that are not one colour. A scale-1
// picture the compositor enlarges twice (sway does so pel for pel) has none; text painted at
// scale 2 has many, along every glyph's edges.
int mixedBlocks(const Picture& p, int x0, int y0, int x1, int y1) {
  int mixed = 0;
  for (int y = y0 & ~1; y + 1 < std::min(y1, p.height); y += 2)
    for (int x = x0 & ~1; x + 1 < std::min(x1, p.width); x += 2)
      if (!p.sameAt(x, y, x + 1, y) || !p.sameAt(x, y, x, y + 1) || !p.sameAt(x, y, x + 1, y + 1)) ++mixed;
  return mixed;
}

// The list's rows are in the frame's upper half; sway's border is left out.
int rowsMixedBlocks(const Picture& p) { return mixedBlocks(p, 8, 8, p.width - 8, p.height / 2); }

class ScaleOnSway : public wltest::PorlenOnSwayFixture {
 protected:
  // Porlen's frame alone on a workspace (the whole output is its own), its title showing
  // `entries` windows. (A sanitizer's build on a loaded machine takes seconds to start.)
  void startAlone(int entries) {
    ASSERT_FALSE(sway_.swaymsg("command", "workspace 2").empty());
    startPorlen();
    ASSERT_TRUE(frameTitleBecomes("Porlen." + std::to_string(entries) + " active(0 invisible).", 20000))
        << porlenStderr();
  }

  bool setScale(int scale) {
    return !sway_.swaymsg("command", "output HEADLESS-1 scale " + std::to_string(scale)).empty();
  }

  // The frame's view (its area without sway's title bar) and its pels once they have stopped
  // changing: the same picture three times in a row, and `settled` true of it. The bound is
  // generous: on a loaded machine each of grim's pictures takes a while.
  bool settledFrame(View* view, Picture* picture, const std::function<bool(const Picture&)>& settled) {
    std::string last;
    int same = 0;
    return pollUntil(
        [&] {
          if (!viewOfApp("porlen", view)) return false;
          const std::string now = sway_.screenshot("ppm", boxOf(*view));
          same = !now.empty() && now == last ? same + 1 : 0;
          last = now;
          return same >= 2 && picture->parse(now) && settled(*picture);
        },
        20000);
  }
};

TEST_F(ScaleOnSway, TheFrameIsPaintedAtTheOutputsScaleAndAgainWhenItChanges) {
  // A floating frame of a size that fits the output at either scale: the change of scale alone,
  // with no new size, has to bring the new picture.
  ASSERT_NO_FATAL_FAILURE(
      startSession("for_window [app_id=porlen] floating enable, resize set 400 300, move position 0 0\n"));
  wltest::WlClient client;
  ASSERT_EQ(client.start(sway_, {"first window", "second window with a longer title"}), "");
  ASSERT_NO_FATAL_FAILURE(startAlone(3));
  // The pointer goes to the output's bottom-right corner, out of the pictures' way (the
  // compositor draws its cursor, at the output's scale, into what grim takes).
  ASSERT_TRUE(move(1023, 767));
  View view;
  Picture atOne;
  ASSERT_TRUE(settledFrame(&view, &atOne, [](const Picture&) { return true; })) << porlenStderr();
  EXPECT_EQ(atOne.width, view.width);
  keepScreenshot("scale-1-frame", &view);

  ASSERT_TRUE(setScale(2));
  // sway tells the frame the output's new scale and its new logical size: the frame repaints
  // at scale 2, and grim takes the output's pels, two for each logical one.
  Picture atTwo;
  const bool crisp = settledFrame(&view, &atTwo, [](const Picture& p) { return rowsMixedBlocks(p) > 200; });
  ASSERT_FALSE(atTwo.rgb.empty()) << "grim gave no picture";
  EXPECT_EQ(atTwo.width, 2 * view.width);
  EXPECT_EQ(atTwo.height, 2 * view.height);
  EXPECT_TRUE(crisp) << "the frame is a scale-1 picture enlarged: " << rowsMixedBlocks(atTwo)
                     << " blocks of 2 x 2 pels are not one colour";
  keepScreenshot("scale-2-frame", &view);

  // Over the frame the cursor is Porlen's, drawn at the scale too: a blank part of the list
  // under the pointer shows nothing but the arrow, whose edges cross blocks of 2 x 2 pels.
  // (The input tool's box has two of its units for each logical pel at scale 2.)
  View spot;
  spot.x = view.x + 100, spot.y = view.y + 160, spot.width = spot.height = 32;
  ASSERT_TRUE(move(2 * spot.x, 2 * spot.y));
  Picture cursor;
  EXPECT_TRUE(pollUntil(
      [&] {
        return cursor.parse(sway_.screenshot("ppm", boxOf(spot))) &&
               mixedBlocks(cursor, 0, 0, cursor.width, cursor.height) > 20;
      },
      20000))
      << "the cursor over the frame is a scale-1 picture enlarged: "
      << mixedBlocks(cursor, 0, 0, cursor.width, cursor.height) << " mixed blocks";
  keepScreenshot("scale-2-cursor", &spot);

  // Back at scale 1 the frame has its first size again and shows what it showed then, pel for
  // pel: a scale-2 buffer the compositor shrank would differ.
  ASSERT_TRUE(setScale(1));
  ASSERT_TRUE(move(1023, 767));  // the pointer stayed inside the smaller layout of scale 2
  Picture again;
  EXPECT_TRUE(settledFrame(&view, &again, [&](const Picture& p) { return p.rgb == atOne.rgb; }))
      << "the frame at scale 1 again differs from its first picture";
}

// Rows of text in the picture between x0 and x1: runs of pel rows that hold dark pels on a white
// background, each with its middle and the right end of its text.
struct TextRow {
  int middle, rightEnd;
};
std::vector<TextRow> textRows(const Picture& p, int x0, int x1) {
  std::vector<TextRow> rows;
  int start = -1, rightEnd = -1;
  for (int y = 0; y <= p.height; ++y) {
    int dark = -1;
    // The header, sway's title bar and the selection are not white at the row's right end.
    const bool onWhite = y < p.height && p.luminance(x1 - 1, y) == 255;
    if (onWhite)
      for (int x = x0; x < x1; ++x)
        if (p.luminance(x, y) < 100) dark = x;
    if (dark >= 0) {
      if (start < 0) start = y;
      rightEnd = std::max(rightEnd, dark);
    } else if (start >= 0) {
      rows.push_back({(start + y - 1) / 2, rightEnd});
      start = rightEnd = -1;
    }
  }
  return rows;
}

TEST_F(ScaleOnSway, AClickAtALogicalPlaceSelectsTheRowDrawnThere) {
  ASSERT_NO_FATAL_FAILURE(startSession());
  ASSERT_TRUE(setScale(2));
  // Titles of different lengths tell the rows apart: "x" is the shortest, Porlen's own the
  // longest.
  wltest::WlClient client;
  ASSERT_EQ(client.start(sway_, {"x", "a middling title"}), "");
  ASSERT_NO_FATAL_FAILURE(startAlone(3));
  // The pointer goes to the output's bottom-right corner, right of where rows are looked for:
  // the cursor would read as one more row of text.
  ASSERT_TRUE(move(1023, 767));
  View view;
  Picture picture;
  // Text rows are looked for left of the scroll bar, inside sway's border.
  const auto rowsIn = [](const Picture& p) { return textRows(p, 16, p.width - 60); };
  ASSERT_TRUE(settledFrame(&view, &picture, [&](const Picture& p) { return rowsIn(p).size() == 3; }))
      << (picture.rgb.empty() ? "the frame's picture did not settle"
                              : std::to_string(rowsIn(picture).size()) + " rows of text found")
      << porlenStderr();
  keepScreenshot("scale-2-rows", &view);
  std::vector<TextRow> rows = rowsIn(picture);
  std::vector<TextRow> byLength = rows;
  std::sort(byLength.begin(), byLength.end(), [](auto& a, auto& b) { return a.rightEnd < b.rightEnd; });
  // The lower of the two clients' rows, so that a click read at the wrong scale cannot land on
  // it by falling on the list's first row.
  const bool shortIsLower = byLength[0].middle > byLength[1].middle;
  const TextRow target = shortIsLower ? byLength[0] : byLength[1];
  const int wantClient = shortIsLower ? 0 : 1;

  // The picture has two pels for each logical one, and so has the input tool's box (the
  // output's 1024 x 768 pels over its 512 x 384 logical ones): the row's middle, at a logical
  // place the compositor hands to Porlen as such.
  client.forget();
  ASSERT_TRUE(click(2 * (view.x + view.width / 2), 2 * view.y + target.middle));
  ASSERT_TRUE(type("Return"));
  EXPECT_TRUE(client.waitFor("activated " + std::to_string(wantClient)))
      << "the click did not select the row drawn under it; the client said:\n"
      << client.transcript() << "Porlen said:\n"
      << porlenStderr();
}

}  // namespace
