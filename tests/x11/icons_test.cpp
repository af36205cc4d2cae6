// Choosing and scaling a window's _NET_WM_ICON image.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "icons.h"

using pmx::x11::iconFromNetWmIcon;

namespace {

void addImage(std::vector<uint32_t>& data, uint32_t w, uint32_t h, uint32_t argb) {
  data.push_back(w);
  data.push_back(h);
  data.insert(data.end(), size_t(w) * h, argb);
}

uint32_t centre(const std::vector<uint32_t>& icon) { return icon[20 * 40 + 20]; }

}  // namespace

TEST(IconFromNetWmIcon, PicksTheImageNearestFortyPels) {
  struct Case {
    std::vector<uint32_t> sizes;  // square images, each coloured by its index
    uint32_t expectedIndex;
  } const cases[] = {
      {{16, 48}, 1},
      {{16, 32, 128}, 1},
      {{32, 48}, 1},  // equally near: the larger one
      {{256, 64, 40, 22}, 2},
      {{8}, 0},
  };
  const uint32_t colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
  for (const Case& c : cases) {
    std::vector<uint32_t> data;
    for (size_t i = 0; i < c.sizes.size(); ++i) addImage(data, c.sizes[i], c.sizes[i], colours[i]);
    const std::vector<uint32_t> icon = iconFromNetWmIcon(data.data(), data.size());
    ASSERT_EQ(icon.size(), 1600u);
    EXPECT_EQ(centre(icon), colours[c.expectedIndex]) << "first size " << c.sizes[0];
    EXPECT_EQ(icon[0], colours[c.expectedIndex]) << "a square image fills the icon";
  }
}

TEST(IconFromNetWmIcon, PremultipliesAndKeepsTheAspect) {
  std::vector<uint32_t> data;
  addImage(data, 40, 20, 0x80FF0000);  // half-transparent red, twice as wide as high
  const std::vector<uint32_t> icon = iconFromNetWmIcon(data.data(), data.size());
  ASSERT_EQ(icon.size(), 1600u);
  const uint32_t mid = centre(icon);
  EXPECT_EQ(mid >> 24, 0x80u);
  EXPECT_EQ((mid >> 16) & 0xFF, 0x80u) << "red is premultiplied by alpha";
  EXPECT_EQ(icon[0], 0u) << "the rows above the image stay transparent";
  EXPECT_EQ(icon[39 * 40 + 39], 0u) << "and the rows below it";
}

TEST(IconFromNetWmIcon, RejectsMalformedData) {
  const std::vector<std::vector<uint32_t>> cases = {
      {},
      {16},
      {16, 16, 1, 2, 3},              // fewer pixels than the size says
      {0, 16},                        // empty image
      {100000, 100000, 0},            // absurd size
  };
  for (const auto& data : cases)
    EXPECT_TRUE(iconFromNetWmIcon(data.data(), data.size()).empty()) << data.size() << " items";
  // A good image before a truncated one still counts.
  std::vector<uint32_t> data;
  addImage(data, 16, 16, 0xFF00FF00);
  data.insert(data.end(), {48, 48, 7});
  EXPECT_EQ(centre(iconFromNetWmIcon(data.data(), data.size())), 0xFF00FF00u);
}
