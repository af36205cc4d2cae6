// Window icons: choosing and scaling a _NET_WM_ICON image, decoding a WM_HINTS icon pixmap,
// the generic icon, and the handles that windows with the same picture share.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "driver.h"
#include "hint_icon.h"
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
      {{16, 48}, 1},          {{16, 32, 128}, 1}, {{32, 48}, 1},  // equally near: the larger one
      {{256, 64, 40, 22}, 2}, {{8}, 0},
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
      {16, 16, 1, 2, 3},    // fewer pixels than the size says
      {0, 16},              // empty image
      {100000, 100000, 0},  // absurd size
  };
  for (const auto& data : cases)
    EXPECT_TRUE(iconFromNetWmIcon(data.data(), data.size()).empty()) << data.size() << " items";
  // A good image before a truncated one still counts.
  std::vector<uint32_t> data;
  addImage(data, 16, 16, 0xFF00FF00);
  data.insert(data.end(), {48, 48, 7});
  EXPECT_EQ(centre(iconFromNetWmIcon(data.data(), data.size())), 0xFF00FF00u);
}

// ---- WM_HINTS icons: the decoding of a server image, under each layout a server may use.

namespace {

using pmx::x11::ImageLayout;

ImageLayout bitmapLayout(uint16_t width, uint16_t height, uint8_t unit, bool lsbByte, bool lsbBit) {
  ImageLayout l;
  l.depth = 1;
  l.width = width;
  l.height = height;
  l.scanlineUnit = unit;
  l.lsbByteOrder = lsbByte;
  l.lsbBitOrder = lsbBit;
  l.stride = uint32_t((width + unit - 1) / unit * (unit / 8));
  return l;
}

// Writes one pixel's bit the way a server of that layout lays it out, independently of
// bitmapBit: the unit as an integer, its bit counted from the low or the high end, then the
// unit's bytes in the server's order.
void setBit(const ImageLayout& l, std::vector<uint8_t>& data, int x, int y) {
  const unsigned unitBytes = l.scanlineUnit / 8;
  uint64_t unit = 0;
  const size_t at = size_t(y) * l.stride + size_t(x / l.scanlineUnit) * unitBytes;
  for (unsigned i = 0; i < unitBytes; ++i)
    unit |= uint64_t(data[at + i]) << (8 * (l.lsbByteOrder ? i : unitBytes - 1 - i));
  const unsigned inUnit = unsigned(x) % l.scanlineUnit;
  unit |= uint64_t(1) << (l.lsbBitOrder ? inUnit : l.scanlineUnit - 1 - inUnit);
  for (unsigned i = 0; i < unitBytes; ++i)
    data[at + i] = uint8_t(unit >> (8 * (l.lsbByteOrder ? i : unitBytes - 1 - i)));
}

}  // namespace

TEST(HintIcon, BitmapBitsUnderEveryBitAndByteOrder) {
  struct Case {
    uint8_t unit;
    bool lsbByte, lsbBit;
  } const cases[] = {{8, true, true},  {8, false, false},  {16, true, true},  {16, false, false},
                     {32, true, true}, {32, false, false}, {32, true, false}, {32, false, true}};
  // A diagonal and a column, in an odd width that leaves a partial unit at the end of each row.
  const uint16_t width = 37, height = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "unit " << int(c.unit) << " lsbByte " << c.lsbByte << " lsbBit " << c.lsbBit);
    const ImageLayout l = bitmapLayout(width, height, c.unit, c.lsbByte, c.lsbBit);
    std::vector<uint8_t> data(pmx::x11::imageBytesNeeded(l), 0);
    ASSERT_FALSE(data.empty());
    auto expected = [](int x, int y) { return x == y * 7 || x == 36; };
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (expected(x, y)) setBit(l, data, x, y);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        ASSERT_EQ(pmx::x11::bitmapBit(l, data.data(), x, y), expected(x, y)) << x << "," << y;
  }
}

TEST(HintIcon, LayoutsThatCannotBeReadNeedNoBytes) {
  ImageLayout good = bitmapLayout(16, 16, 32, true, true);
  EXPECT_EQ(pmx::x11::imageBytesNeeded(good), 64u);
  ImageLayout l = good;
  l.width = 0;
  EXPECT_EQ(pmx::x11::imageBytesNeeded(l), 0u) << "no width";
  l = good;
  l.scanlineUnit = 12;
  EXPECT_EQ(pmx::x11::imageBytesNeeded(l), 0u) << "a unit the decoder cannot step through";
  l = good;
  l.stride = 1;
  EXPECT_EQ(pmx::x11::imageBytesNeeded(l), 0u) << "a row shorter than its pixels";
  ImageLayout colour;
  colour.depth = 24;
  colour.width = 10;
  colour.height = 2;
  colour.stride = 36;
  EXPECT_EQ(pmx::x11::imageBytesNeeded(colour), 0u) << "32-bit pixels need 40 bytes a row";
  colour.stride = 40;
  EXPECT_EQ(pmx::x11::imageBytesNeeded(colour), 80u);
}

TEST(HintIcon, BitmapIsBlackOnWhiteAndTheMaskGivesAlpha) {
  const ImageLayout image = bitmapLayout(4, 2, 32, true, true);
  std::vector<uint8_t> bits(pmx::x11::imageBytesNeeded(image), 0);
  setBit(image, bits, 0, 0);
  setBit(image, bits, 1, 1);
  // The mask is smaller than the image: what it does not cover is transparent.
  const ImageLayout mask = bitmapLayout(3, 2, 32, true, true);
  std::vector<uint8_t> maskBits(pmx::x11::imageBytesNeeded(mask), 0);
  for (int x : {0, 1, 2}) setBit(mask, maskBits, x, 0);
  setBit(mask, maskBits, 1, 1);
  const std::vector<uint32_t> argb = pmx::x11::hintImageToArgb(image, bits.data(), &mask, maskBits.data());
  const std::vector<uint32_t> expected = {4, 2, 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 0xFF000000, 0, 0};
  EXPECT_EQ(argb, expected);
  // Without a mask every pixel is opaque.
  const std::vector<uint32_t> opaque = pmx::x11::hintImageToArgb(image, bits.data(), nullptr, nullptr);
  EXPECT_EQ(opaque[2 + 3], 0xFFFFFFFFu);
  EXPECT_EQ(opaque[2 + 4], 0xFFFFFFFFu);
}

TEST(HintIcon, ColourPixelsFollowTheVisualsMasksAndByteOrder) {
  ImageLayout image;
  image.depth = 24;
  image.width = 2;
  image.height = 1;
  image.stride = 8;
  // Pixel values 0x00123456 and 0x00FF0080 as the server sends them.
  const uint8_t lsb[] = {0x56, 0x34, 0x12, 0x00, 0x80, 0x00, 0xFF, 0x00};
  const uint8_t msb[] = {0x00, 0x12, 0x34, 0x56, 0x00, 0xFF, 0x00, 0x80};
  image.lsbByteOrder = true;
  EXPECT_EQ(pmx::x11::hintImageToArgb(image, lsb, nullptr, nullptr),
            (std::vector<uint32_t>{2, 1, 0xFF123456, 0xFFFF0080}));
  image.lsbByteOrder = false;
  EXPECT_EQ(pmx::x11::hintImageToArgb(image, msb, nullptr, nullptr),
            (std::vector<uint32_t>{2, 1, 0xFF123456, 0xFFFF0080}));
  // A visual with blue high and red low.
  image.lsbByteOrder = true;
  image.redMask = 0xFF;
  image.blueMask = 0xFF0000;
  EXPECT_EQ(pmx::x11::hintImageToArgb(image, lsb, nullptr, nullptr),
            (std::vector<uint32_t>{2, 1, 0xFF563412, 0xFF8000FF}));
}

// ---- The generic icon and shared handles.

TEST(GenericIcon, IsAPictureNotABlank) {
  const std::vector<uint32_t> icon = pmx::x11::genericProgramIcon();
  ASSERT_EQ(icon.size(), 1600u);
  size_t opaque = 0;
  for (uint32_t p : icon) opaque += (p >> 24) == 0xFF;
  EXPECT_GT(opaque, 400u);
  EXPECT_LT(opaque, 1600u) << "a window shape, not a filled square";
  EXPECT_NE(std::count(icon.begin(), icon.end(), icon[20 * 40 + 20]), long(icon.size()));
}

TEST(SharedIcons, OneHandlePerPictureCountedByItsHolders) {
  const size_t before = pmx::x11::sharedIconCount();
  const std::vector<uint32_t> red(1600, 0xFFFF0000), blue(1600, 0xFF0000FF);
  std::vector<uint32_t> redButOne = red;
  redButOne[1599] = 0xFF00FF00;

  const HPOINTER a = pmx::x11::acquireIcon(red);
  const HPOINTER b = pmx::x11::acquireIcon(red);
  const HPOINTER c = pmx::x11::acquireIcon(blue);
  const HPOINTER d = pmx::x11::acquireIcon(redButOne);
  ASSERT_NE(a, NULLHANDLE);
  EXPECT_EQ(a, b) << "the same picture is one handle";
  EXPECT_NE(a, c);
  EXPECT_NE(a, d) << "one pixel apart is another picture";
  EXPECT_EQ(pmx::x11::sharedIconCount(), before + 3);
  EXPECT_EQ(pmx::x11::acquireIcon(std::vector<uint32_t>(10, 0)), NULLHANDLE) << "not an icon's size";

  pmx::x11::releaseIcon(a);
  EXPECT_TRUE(pmx::iconPixels(a, nullptr, nullptr, nullptr)) << "still held once";
  pmx::x11::releaseIcon(b);
  EXPECT_FALSE(pmx::iconPixels(a, nullptr, nullptr, nullptr)) << "gone with its last holder";
  pmx::x11::releaseIcon(a);  // one release too many changes nothing
  EXPECT_TRUE(pmx::iconPixels(c, nullptr, nullptr, nullptr));
  const HPOINTER again = pmx::x11::acquireIcon(red);
  ASSERT_NE(again, NULLHANDLE);
  const ULONG* argb = nullptr;
  ASSERT_TRUE(pmx::iconPixels(again, nullptr, nullptr, &argb));
  EXPECT_EQ(argb[0], 0xFFFF0000u);
  for (HPOINTER h : {again, c, d}) pmx::x11::releaseIcon(h);
  EXPECT_EQ(pmx::x11::sharedIconCount(), before);
}
