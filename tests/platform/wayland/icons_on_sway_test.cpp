// Other programs' icons in Porlen's list on a headless sway: the protocol carries none, so a
// window's application id leads to its desktop entry and the entry's icon in the hicolor theme.
#include <cairo.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "porlen_on_sway.h"

namespace {

// A colour nothing else on the output shows.
constexpr int kRed = 255, kGreen = 0, kBlue = 255;

class IconsOnSway : public wltest::PorlenOnSwayFixture {
 protected:
  void SetUp() override {
    PorlenOnSwayFixture::SetUp();
    for (auto& [name, saved] : env_)
      if (const char* v = getenv(name)) saved = v;
  }
  void TearDown() override {
    PorlenOnSwayFixture::TearDown();
    for (auto& [name, saved] : env_) {
      if (saved)
        setenv(name, saved->c_str(), 1);
      else
        unsetenv(name);
    }
  }

  // The data directory Porlen (and every client) of the session looks in: a desktop entry for
  // `appId` whose icon is a 48-pel PNG of the test's colour.
  void giveIcon(const std::string& appId) {
    const std::string data = sway_.makeUserDir("data");
    ASSERT_FALSE(data.empty());
    for (const char* dir :
         {"/applications", "/icons", "/icons/hicolor", "/icons/hicolor/48x48", "/icons/hicolor/48x48/apps"})
      ASSERT_EQ(mkdir((data + dir).c_str(), 0755), 0) << dir;
    FILE* f = fopen((data + "/applications/" + appId + ".desktop").c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs("[Desktop Entry]\nType=Application\nName=Icon test\nExec=true\nIcon=porlen-icon-test\n", f);
    ASSERT_EQ(fclose(f), 0);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 48, 48);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, kRed / 255.0, kGreen / 255.0, kBlue / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    const std::string png = data + "/icons/hicolor/48x48/apps/porlen-icon-test.png";
    ASSERT_EQ(cairo_surface_write_to_png(s, png.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(s);
    ASSERT_EQ(chmod(png.c_str(), 0644), 0);
    setenv("XDG_DATA_DIRS", data.c_str(), 1);
    setenv("XDG_DATA_HOME", (data + "/home").c_str(), 1);
  }

  std::pair<const char*, std::optional<std::string>> env_[2] = {{"XDG_DATA_DIRS", {}}, {"XDG_DATA_HOME", {}}};
  wltest::WlClient withIcon_, without_;
};

TEST_F(IconsOnSway, AWindowWhoseApplicationHasADesktopEntryShowsItsIcon) {
  ASSERT_NO_FATAL_FAILURE(startSession());
  ASSERT_NO_FATAL_FAILURE(giveIcon("org.porlen.IconTest"));
  ASSERT_EQ(without_.start(sway_, {"no icon"}, "org.porlen.NoEntry"), "");
  startPorlen();
  ASSERT_TRUE(frameTitleBecomes("Porlen.2 active(0 invisible).")) << porlenStderr();
  View frame;
  ASSERT_TRUE(viewOfApp("porlen", &frame));
  // The details view has no icon column: the icon view ("~View...", "~Icons" of the pop-up menu,
  // opened with the right button below the list's rows).
  const std::string before = sway_.screenshot("ppm");
  ASSERT_TRUE(click(frame.x + frame.width / 2, frame.y + frame.height - 40, "right"));
  ASSERT_TRUE(pollUntil([&] { return sway_.screenshot("ppm") != before; })) << "no menu came up";
  ASSERT_TRUE(typeAndSeeChange("v"));
  ASSERT_TRUE(typeAndSeeChange("i")) << "the icon view was not shown";
  // A window without an entry shows the generic icon: nothing of the colour.
  ASSERT_TRUE(viewOfApp("porlen", &frame));
  EXPECT_EQ(pelsOfColour(frame, kRed, kGreen, kBlue), 0u);

  ASSERT_EQ(withIcon_.start(sway_, {"with an icon"}, "org.porlen.IconTest"), "");
  ASSERT_TRUE(frameTitleBecomes("Porlen.3 active(0 invisible).")) << porlenStderr();
  // The icon is drawn at the list's size for it, at least 14 pels a side.
  const bool shown =
      pollUntil([&] { return viewOfApp("porlen", &frame) && pelsOfColour(frame, kRed, kGreen, kBlue) >= 14 * 14; });
  ASSERT_TRUE(keepScreenshot("frame-icons", &frame));
  ASSERT_TRUE(keepScreenshot("output-icons"));
  EXPECT_TRUE(shown) << "the entry's icon is not shown (" << pelsOfColour(frame, kRed, kGreen, kBlue)
                     << " pels of its colour); Porlen said:\n"
                     << porlenStderr();
}

}  // namespace
