// What the program shows on a real desktop: a screenshot of its frame holds the painted list.
#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <string>

#include "dialog_fixture.h"

namespace e2e {
namespace {

class ScreenshotTest : public ProgramFixture {};

TEST_F(ScreenshotTest, TheFrameShowsTheList) {
  clients_.push_back(std::make_unique<xtest::TestClient>(std::vector<std::string>{
      "--icon", "--window", "Editor", "--window", "Terminal", "--window", "Tool", "--skip-taskbar"}));
  ASSERT_TRUE(clients_.back()->ready());
  ASSERT_TRUE(probe_->waitUntil([&] { return listedWindows() == 3; }));
  ASSERT_NO_FATAL_FAILURE(startProgram());
  ASSERT_NO_FATAL_FAILURE(keepFrameAbove());
  ASSERT_TRUE(probe_->waitUntil([&] { return title() == expectedTitle(); })) << title();
  ASSERT_TRUE(pollUntil([&] { return paintedRows() == 4; }, 5000)) << "rows: " << paintedRows();

  mkdir(PORLEN_SCREENSHOT_DIR, 0755);
  const std::string path = std::string(PORLEN_SCREENSHOT_DIR) + "/ScreenshotTest.TheFrameShowsTheList.list.png";
  ASSERT_TRUE(xtest::screenshot(path));

  // The frame's inside (the program's own pixels, not the manager's decoration) as the
  // screenshot holds it.
  int x, y, width, height;
  ASSERT_TRUE(probe_->geometry(frame_, &x, &y, &width, &height));
  cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
  ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
  const int stride = cairo_image_surface_get_stride(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  ASSERT_LE(x + width, cairo_image_surface_get_width(image));
  ASSERT_LE(y + height, cairo_image_surface_get_height(image));
  std::set<uint32_t> colours;
  for (int row = y; row < y + height; ++row)
    for (int column = x; column < x + width; ++column)
      colours.insert(reinterpret_cast<const uint32_t*>(data + size_t(row) * stride)[column] & 0xFFFFFF);
  cairo_surface_destroy(image);
  // Background, text, its anti-aliased edges, the column titles' and the scroll bar's shades.
  EXPECT_GE(colours.size(), 8u) << "distinct colours inside the frame: " << colours.size();
  std::printf("distinct colours inside the frame: %zu; screenshot %s\n", colours.size(), path.c_str());
}

// A program that sets its icon after its window was listed: the icon view shows the new icon at
// the next tick. Its picture (porlen-testclient's 48-pel one) is pure blue, a colour the generic
// icon and the rest of the frame do not have.
class IconViewTest : public DialogFixture {};

TEST_F(IconViewTest, ShowsAnIconSetLater) {
  clients_.push_back(std::make_unique<xtest::TestClient>(std::vector<std::string>{"--window", "Late icon"}));
  ASSERT_TRUE(clients_.back()->ready());
  ASSERT_TRUE(probe_->waitUntil([&] { return listedWindows() == 1; }));
  ASSERT_NO_FATAL_FAILURE(startOnDesktop());
  // Pels of the frame that pass a test.
  const auto pels = [&](bool (*test)(uint32_t)) {
    int x, y, width, height;
    if (!probe_->geometry(frame_, &x, &y, &width, &height)) return -1;
    const std::vector<uint32_t> all = readPixels(frame_, 0, 0, width, height);
    if (all.empty()) return -1;
    return int(std::count_if(all.begin(), all.end(), test));
  };
  const auto bluePels = [&] { return pels([](uint32_t p) { return p == 0x0000FFu; }); };
  // The icons' title bars (the generic one's, the program's own) are blue-grey: the view is
  // painted.
  const auto iconsPainted = [&] {
    return pels([](uint32_t p) { return (p & 0xFF) > ((p >> 16) & 0xFF) + 60 && p != 0x0000FFu; }) > 0;
  };
  const auto shot = [&](const char* name) {
    mkdir(PORLEN_SCREENSHOT_DIR, 0755);
    EXPECT_TRUE(xtest::screenshot(std::string(PORLEN_SCREENSHOT_DIR) + "/IconViewTest." + name + ".png"));
  };
  ASSERT_TRUE(openFromMenu({"v", "i"}));  // View, Icons
  // The generic icon is painted (its title-bar blue is not pure blue).
  ASSERT_TRUE(pollUntil(iconsPainted, 5000));
  EXPECT_EQ(bluePels(), 0);
  shot("generic");

  ASSERT_TRUE(clients_.back()->command("icon 0"));
  EXPECT_TRUE(pollUntil([&] { return bluePels() > 0; }, 5000)) << "the new icon is painted";
  shot("new");
}

}  // namespace
}  // namespace e2e
