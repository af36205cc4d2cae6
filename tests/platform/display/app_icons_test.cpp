// Applications' icons from a fixture tree: desktop entries in the data directories'
// applications/, PNG files in the hicolor theme and pixmaps/, and what a hostile id, Icon= value
// or file does to the look-up.
#include "display/app_icons.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "driver.h"

namespace {

namespace fs = std::filesystem;

// Opaque colours, one for each picture, so that a test sees which file was taken.
constexpr uint32_t kRed = 0xffff0000, kGreen = 0xff00ff00, kBlue = 0xff0000ff, kGrey = 0xff808080;

class AppIcons : public testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/porlen-icons.XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    root_ = dir;
    places_.dataDirs = {root_ + "/home-data", root_ + "/local", root_ + "/system"};
    places_.home = root_ + "/home";
    pmx::text::forgetAppIcons();
  }
  void TearDown() override {
    pmx::text::forgetAppIcons();
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  void write(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  void entry(const std::string& dir, const std::string& file, const std::string& text) {
    write(dir + "/applications/" + file, text);
  }
  // A PNG of `width` x `height` pels of one colour.
  void png(const std::string& path, int width, int height, uint32_t colour) {
    fs::create_directories(fs::path(path).parent_path());
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgba(cr, ((colour >> 16) & 0xff) / 255.0, ((colour >> 8) & 0xff) / 255.0, (colour & 0xff) / 255.0,
                          (colour >> 24) / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    ASSERT_EQ(cairo_surface_write_to_png(s, path.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(s);
  }
  std::string themed(const std::string& dir, int side, const std::string& name) {
    return dir + "/icons/hicolor/" + std::to_string(side) + "x" + std::to_string(side) + "/apps/" + name + ".png";
  }
  std::string find(const std::string& appId) { return pmx::text::findAppIconFile(places_, appId, 40); }

  std::string root_;
  pmx::text::IconPlaces places_;
};

// The centre pel of a 40-pel icon, or nothing.
std::optional<uint32_t> centre(const std::vector<uint32_t>& pels) {
  if (pels.size() != 40u * 40u) return std::nullopt;
  return pels[20 * 40 + 20];
}

TEST_F(AppIcons, TheThemesPngNearestTheSizeIsTakenTheLargerOfTwoAsNear) {
  const struct {
    std::vector<int> sides;
    int taken;
  } cases[] = {{{16, 32, 48, 256}, 48}, {{16, 22, 32}, 32}, {{64, 128}, 64}, {{24, 40, 48}, 40}, {{256}, 256}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.taken);
    fs::remove_all(root_);
    entry(places_.dataDirs[2], "org.example.Editor.desktop", "[Desktop Entry]\nName=Editor\nIcon=editor\n");
    for (int side : c.sides) png(themed(places_.dataDirs[2], side, "editor"), side, side, kGrey);
    EXPECT_EQ(find("org.example.Editor"), themed(places_.dataDirs[2], c.taken, "editor"));
  }
}

TEST_F(AppIcons, TheEntryOfTheFirstDataDirectoryThatHasOneCountsAndIconsAreLookedForInEvery) {
  entry(places_.dataDirs[0], "editor.desktop", "[Desktop Entry]\nIcon=mine\n");
  entry(places_.dataDirs[2], "editor.desktop", "[Desktop Entry]\nIcon=system\n");
  png(themed(places_.dataDirs[2], 48, "system"), 48, 48, kRed);
  png(themed(places_.dataDirs[1], 32, "mine"), 32, 32, kGreen);
  png(themed(places_.dataDirs[2], 48, "mine"), 48, 48, kBlue);
  EXPECT_EQ(find("editor"), themed(places_.dataDirs[2], 48, "mine")) << "the nearer size in a later directory";
  png(themed(places_.dataDirs[1], 48, "mine"), 48, 48, kGreen);
  EXPECT_EQ(find("editor"), themed(places_.dataDirs[1], 48, "mine")) << "of one size, the earlier directory";
  png(places_.home + "/.icons/hicolor/48x48/apps/mine.png", 48, 48, kGreen);
  EXPECT_EQ(find("editor"), places_.home + "/.icons/hicolor/48x48/apps/mine.png") << "~/.icons comes first";
  // Without the theme's picture: pixmaps/.
  entry(places_.dataDirs[0], "viewer.desktop", "[Desktop Entry]\nIcon=viewer\n");
  png(places_.dataDirs[2] + "/pixmaps/viewer.png", 32, 32, kRed);
  EXPECT_EQ(find("viewer"), places_.dataDirs[2] + "/pixmaps/viewer.png");
}

TEST_F(AppIcons, AnIdWithoutAnEntryOfItsNameIsMatchedByStartupWMClass) {
  entry(places_.dataDirs[2], "a-terminal.desktop", "[Desktop Entry]\nIcon=terminal\nStartupWMClass=Term\n");
  entry(places_.dataDirs[2], "b-other.desktop", "[Desktop Entry]\nIcon=other\nStartupWMClass=Other\n");
  png(themed(places_.dataDirs[2], 32, "terminal"), 32, 32, kRed);
  png(themed(places_.dataDirs[2], 32, "other"), 32, 32, kGreen);
  EXPECT_EQ(find("Term"), themed(places_.dataDirs[2], 32, "terminal"));
  EXPECT_EQ(find("Other"), themed(places_.dataDirs[2], 32, "other"));
  EXPECT_EQ(find("term"), "") << "the class is matched as it is written";
  EXPECT_EQ(find("Nobody"), "");
}

TEST_F(AppIcons, OnlyTheIconKeyOfTheDesktopEntryGroupCounts) {
  const struct {
    const char* text;
    const char* icon;  // the picture taken, or "" for none
  } cases[] = {
      {"[Desktop Entry]\nIcon=right\n", "right"},
      {"# Icon=wrong\n[Desktop Entry]\r\nIcon[de]=wrong\r\nIcon = right \r\n", "right"},
      {"[Desktop Action New]\nIcon=wrong\n[Desktop Entry]\nName=x\n", ""},
      {"[Desktop Entry]\nName=x\n[Desktop Action New]\nIcon=wrong\n", ""},
      {"Icon=wrong\n", ""},
      {"[Desktop Entry]\nIcon=\n", ""},
      {"[Desktop Entry]\nIcon=right.png\n", "right"},
      {"[Desktop Entry]\nIcon=right.svg\n", "right"},
  };
  png(themed(places_.dataDirs[2], 48, "right"), 48, 48, kRed);
  png(themed(places_.dataDirs[2], 48, "wrong"), 48, 48, kGreen);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    entry(places_.dataDirs[2], "app.desktop", c.text);
    EXPECT_EQ(find("app"), *c.icon ? themed(places_.dataDirs[2], 48, c.icon) : "");
  }
}

// Ids and Icon= values are other programs' words: neither leads out of the directories it is
// looked up in; a path of the entry's own must be a regular PNG file.
TEST_F(AppIcons, NoIdOrIconValueLeadsOutOfItsDirectoryOrToAnythingButAPngFile) {
  const std::string system = places_.dataDirs[2];
  png(root_ + "/outside/secret.png", 32, 32, kRed);
  write(system + "/evil.desktop", "[Desktop Entry]\nIcon=" + root_ + "/outside/secret.png\n");
  entry(system, "app", "[Desktop Entry]\nIcon=" + root_ + "/outside/secret.png\n");
  png(root_ + "/elsewhere/picture.png", 32, 32, kGreen);
  png(root_ + "/elsewhere/picture.svg", 32, 32, kGreen);
  fs::create_directories(root_ + "/elsewhere/folder.png");
  ASSERT_EQ(mkfifo((root_ + "/elsewhere/fifo.png").c_str(), 0644), 0);
  png(system + "/icons/hicolor/48x48/secret.png", 48, 48, kRed);
  png(themed(system, 48, "harmless"), 48, 48, kGreen);  // so that 48x48/apps/.. leads somewhere

  EXPECT_EQ(find("../evil"), "") << "an id with a slash names no entry";
  EXPECT_EQ(find(std::string("app\0x", 5)), "") << "an id with a NUL names no entry";
  const struct {
    std::string icon;
    std::string found;
  } cases[] = {
      {"../secret", ""},
      {"../../48x48/secret", ""},
      {"..", ""},
      {root_ + "/elsewhere/picture.png", root_ + "/elsewhere/picture.png"},
      {root_ + "/elsewhere/picture.svg", ""},
      {root_ + "/elsewhere/folder.png", ""},
      {root_ + "/elsewhere/fifo.png", ""},
      {root_ + "/elsewhere/missing.png", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.icon);
    entry(system, "app.desktop", "[Desktop Entry]\nIcon=" + c.icon + "\n");
    EXPECT_EQ(find("app"), c.found);
  }
}

TEST_F(AppIcons, AnOversizedOrOddDesktopEntryIsNotRead) {
  const std::string system = places_.dataDirs[2];
  png(themed(system, 48, "big"), 48, 48, kRed);
  entry(system, "big.desktop", "[Desktop Entry]\nIcon=big\n#" + std::string(70 * 1024, 'x') + "\n");
  EXPECT_EQ(find("big"), "") << "an entry of more than 64 KiB";
  entry(system, "small.desktop", "[Desktop Entry]\nIcon=big\n#" + std::string(60 * 1024, 'x') + "\n");
  EXPECT_EQ(find("small"), themed(system, 48, "big"));
  fs::create_directories(system + "/applications/folder.desktop");
  EXPECT_EQ(find("folder"), "");
  ASSERT_EQ(mkfifo((system + "/applications/fifo.desktop").c_str(), 0644), 0);
  EXPECT_EQ(find("fifo"), "") << "a fifo is never waited on";
}

TEST_F(AppIcons, APngIsScaledIntoTheIconKeepingItsShape) {
  const std::string wide = root_ + "/wide.png";
  png(wide, 20, 10, kBlue);
  const std::vector<uint32_t> pels = pmx::text::loadPngIcon(wide, 40);
  ASSERT_EQ(pels.size(), 40u * 40u);
  EXPECT_EQ(pels[20 * 40 + 20], kBlue);
  EXPECT_EQ(pels[20 * 40 + 0], kBlue) << "as wide as the icon";
  EXPECT_EQ(pels[2 * 40 + 20] >> 24, 0u) << "above it, transparent";
  EXPECT_EQ(pels[37 * 40 + 20] >> 24, 0u) << "below it, transparent";
}

TEST_F(AppIcons, APngThatIsTooLargeBrokenOrNoFileIsRefused) {
  const std::string good = root_ + "/good.png";
  png(good, 48, 48, kRed);
  std::ifstream in(good, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(centre(pmx::text::loadPngIcon(good, 40)), kRed);

  png(root_ + "/huge.png", 2000, 8, kRed);
  std::string claimsHuge = bytes;  // a small file whose header claims 100 000 pels a side
  claimsHuge[16] = 0, claimsHuge[17] = 1, claimsHuge[18] = char(0x86), claimsHuge[19] = char(0xa0);
  write(root_ + "/claims-huge.png", claimsHuge);
  write(root_ + "/cut.png", bytes.substr(0, bytes.size() / 2));
  std::string damaged = bytes;
  for (size_t i = 41; i < damaged.size() - 12; ++i) damaged[i] = char(damaged[i] ^ 0x5a);
  write(root_ + "/damaged.png", damaged);
  write(root_ + "/text.png", "not a picture at all, but long enough to have a header of one\n");
  write(root_ + "/long.png", bytes + std::string(1024 * 1024, '\0'));
  ASSERT_EQ(mkfifo((root_ + "/fifo.png").c_str(), 0644), 0);
  for (const char* name : {"huge", "claims-huge", "cut", "damaged", "text", "long", "fifo", "missing"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(pmx::text::loadPngIcon(root_ + "/" + name + ".png", 40).empty());
  }
}

// appIcon takes its places from the environment and answers from memory once it has looked.
TEST_F(AppIcons, AnIdsIconIsLookedUpOnceAndOneHandleServesEachPicture) {
  struct Env {
    std::string name;
    std::optional<std::string> saved;
  } env[] = {{"XDG_DATA_HOME", {}}, {"XDG_DATA_DIRS", {}}, {"HOME", {}}};
  for (Env& e : env)
    if (const char* v = getenv(e.name.c_str())) e.saved = v;
  setenv("XDG_DATA_HOME", places_.dataDirs[0].c_str(), 1);
  setenv("XDG_DATA_DIRS", ("relative/ignored:" + places_.dataDirs[1] + ":" + places_.dataDirs[2] + "/").c_str(), 1);
  setenv("HOME", places_.home.c_str(), 1);
  EXPECT_EQ(pmx::text::iconPlacesFromEnvironment().dataDirs, places_.dataDirs);

  entry(places_.dataDirs[2], "org.example.One.desktop", "[Desktop Entry]\nIcon=shared\n");
  entry(places_.dataDirs[2], "org.example.Two.desktop", "[Desktop Entry]\nIcon=shared\n");
  png(themed(places_.dataDirs[2], 64, "shared"), 64, 64, kGreen);
  const HPOINTER one = pmx::text::appIcon("org.example.One");
  ASSERT_NE(one, NULLHANDLE);
  ULONG cx = 0, cy = 0;
  const ULONG* argb = nullptr;
  ASSERT_TRUE(pmx::iconPixels(one, &cx, &cy, &argb));
  EXPECT_EQ(cx, 40u);
  EXPECT_EQ(cy, 40u);
  EXPECT_EQ(argb[20 * 40 + 20], kGreen);
  EXPECT_EQ(pmx::text::appIcon("org.example.Two"), one) << "one handle for one picture";
  EXPECT_EQ(pmx::text::appIcon("org.example.None"), NULLHANDLE);

  fs::remove(places_.dataDirs[2] + "/applications/org.example.One.desktop");
  EXPECT_EQ(pmx::text::appIcon("org.example.One"), one) << "answered from memory";
  pmx::text::forgetAppIcons();
  EXPECT_EQ(pmx::text::appIcon("org.example.One"), NULLHANDLE) << "looked up again once forgotten";

  for (Env& e : env) {
    if (e.saved)
      setenv(e.name.c_str(), e.saved->c_str(), 1);
    else
      unsetenv(e.name.c_str());
  }
}

}  // namespace
