// Porlen on a private headless sway, for the end-to-end tests.
#include "porlen_on_sway.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace wltest {

namespace {

// The JSON object of the tree's view whose `key` is `value`: from its opening brace to where its
// own fields end (its "nodes" list, which sway writes after the name and the application id).
// Empty when there is none.
std::string viewObject(const std::string& tree, const std::string& key, const std::string& value) {
  const size_t at = tree.find("\"" + key + "\": \"" + value + "\"");
  if (at == std::string::npos) return "";
  // The view's fields before the name are flat (no nested objects but its rects), so the nearest
  // "id" before it opens the view.
  const size_t begin = tree.rfind("{\n", tree.rfind("\"id\": ", at));
  const size_t end = tree.find("\"nodes\": ", at);
  if (begin == std::string::npos) return "";
  return tree.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

int intField(const std::string& object, size_t from, const char* name) {
  const std::string key = std::string("\"") + name + "\": ";
  const size_t at = object.find(key, from);
  return at == std::string::npos ? -1 : atoi(object.c_str() + at + key.size());
}

bool boolField(const std::string& object, const char* name) {
  return object.find(std::string("\"") + name + "\": true") != std::string::npos;
}

bool parseView(const std::string& object, PorlenOnSwayFixture::View* view) {
  const size_t rect = object.find("\"rect\": {");
  if (object.empty() || rect == std::string::npos) return false;
  view->x = intField(object, rect, "x");
  view->y = intField(object, rect, "y");
  view->width = intField(object, rect, "width");
  view->height = intField(object, rect, "height");
  view->focused = boolField(object, "focused");
  view->visible = boolField(object, "visible");
  const size_t name = object.find("\"name\": \"");
  if (name != std::string::npos) {
    const size_t begin = name + 9;
    size_t end = begin;
    while (end < object.size() && object[end] != '"') end += object[end] == '\\' ? 2 : 1;
    view->name = object.substr(begin, end - begin);
  }
  return view->width > 0 && view->height > 0;
}

// The pels of a binary PPM ("P6", 8 bits a channel), or of the box of it; empty when it is not one.
std::string ppmPels(const std::string& ppm, const PorlenOnSwayFixture::View* box = nullptr) {
  int width = 0, height = 0, maximum = 0, used = 0;
  if (sscanf(ppm.c_str(), "P6 %d %d %d%n", &width, &height, &maximum, &used) != 3 || maximum != 255) return "";
  const size_t start = size_t(used) + 1, row = size_t(width) * 3;
  if (ppm.size() < start + row * size_t(height)) return "";
  if (!box) return ppm.substr(start);
  std::string pels;
  for (int y = std::max(box->y, 0); y < std::min(box->y + box->height, height); ++y) {
    const int x0 = std::max(box->x, 0), x1 = std::min(box->x + box->width, width);
    if (x1 > x0) pels.append(ppm, start + size_t(y) * row + size_t(x0) * 3, size_t(x1 - x0) * 3);
  }
  return pels;
}

}  // namespace

std::string fileBytes(const std::string& path) {
  std::string bytes;
  if (FILE* f = fopen(path.c_str(), "rb")) {
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
    fclose(f);
  }
  return bytes;
}

void PorlenOnSwayFixture::SetUp() {
  const std::string missing = missingTools();
  if (!missing.empty()) GTEST_SKIP() << missing;
  if (!testproc::onPath("grim")) GTEST_SKIP() << "grim is not installed";
}

void PorlenOnSwayFixture::TearDown() {
  if (porlen_ > 0) terminate(porlen_);
}

void PorlenOnSwayFixture::startSession(const std::string& extraConfig) {
  ASSERT_EQ(sway_.start(extraConfig), "");
  home_ = sway_.makeUserDir("porlen-home");
  ASSERT_FALSE(home_.empty());
  // The seat's pointer and keyboard exist before Porlen starts, as a desktop's do.
  ASSERT_EQ(input_.startTool(sway_, PORLEN_WLINPUT_PATH, {}), "");
}

void PorlenOnSwayFixture::startPorlen(const std::vector<std::string>& args) {
  const std::string log = fileIn("stderr");
  const int err = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  porlen_ = sway_.spawnClient(PORLEN_PATH, args, -1, -1, home_.c_str(), err);
  close(err);
  ASSERT_GT(porlen_, 0);
}

void PorlenOnSwayFixture::closePorlen() {
  ASSERT_FALSE(sway_.swaymsg("command", "[app_id=porlen] kill").empty());
  const int status = waitExit(porlen_, 10000);
  porlen_ = -1;
  ASSERT_NE(status, -1) << "Porlen did not end";
  EXPECT_TRUE(WIFEXITED(status)) << "Porlen ended by signal " << WTERMSIG(status) << "; it said:\n" << porlenStderr();
}

bool PorlenOnSwayFixture::pollUntil(const std::function<bool()>& done, int timeoutMs) {
  const int64_t deadline = monotonicMs() + timeoutMs;
  do {
    if (done()) return true;
    usleep(20 * 1000);
  } while (monotonicMs() < deadline);
  return done();
}

bool PorlenOnSwayFixture::viewNamed(const std::string& name, View* view) const {
  return parseView(viewObject(sway_.swaymsg("get_tree"), "name", name), view);
}

bool PorlenOnSwayFixture::viewOfApp(const std::string& appId, View* view) const {
  return parseView(viewObject(sway_.swaymsg("get_tree"), "app_id", appId), view);
}

bool PorlenOnSwayFixture::frameFocused() const {
  // The frame is the first view of Porlen's application id that sway lists.
  View frame;
  return viewOfApp("porlen", &frame) && frame.focused;
}

bool PorlenOnSwayFixture::frameTitleBecomes(const std::string& title, int timeoutMs) const {
  const std::string needle = "\"name\": \"" + title + "\"";
  return pollUntil([&] { return sway_.swaymsg("get_tree").find(needle) != std::string::npos; }, timeoutMs);
}

bool PorlenOnSwayFixture::typeAndSeeChange(const std::string& key) {
  const std::string before = sway_.screenshot("ppm");
  if (before.empty() || !type(key)) return false;
  return pollUntil([&] {
    const std::string now = sway_.screenshot("ppm");
    return !now.empty() && now != before;
  });
}

bool PorlenOnSwayFixture::keepScreenshot(const std::string& name, const View* box) const {
  std::string geometry;
  if (box)
    geometry = std::to_string(box->x) + "," + std::to_string(box->y) + " " + std::to_string(box->width) + "x" +
               std::to_string(box->height);
  const std::string png = sway_.screenshot("png", geometry);
  if (png.empty()) return false;
  const std::string dir = PORLEN_WL_SCREENSHOT_DIR;
  if (system(("mkdir -p '" + dir + "'").c_str()) != 0) return false;
  FILE* f = fopen((dir + "/" + name + ".png").c_str(), "wb");
  if (!f) return false;
  const bool ok = fwrite(png.data(), 1, png.size(), f) == png.size();
  return fclose(f) == 0 && ok;
}

bool PorlenOnSwayFixture::boxChangedFrom(const std::string& before, const View& box) const {
  const std::string was = ppmPels(before, &box);
  if (was.empty()) return false;
  return pollUntil([&] {
    const std::string now = ppmPels(sway_.screenshot("ppm"), &box);
    return !now.empty() && now != was;
  });
}

size_t PorlenOnSwayFixture::pelsOfColour(const View& box, int red, int green, int blue) const {
  const std::string pels = ppmPels(sway_.screenshot("ppm"), &box);
  size_t n = 0;
  for (size_t i = 0; i + 2 < pels.size(); i += 3)
    n += (uint8_t(pels[i]) == red && uint8_t(pels[i + 1]) == green && uint8_t(pels[i + 2]) == blue) ? 1 : 0;
  return n;
}

bool PorlenOnSwayFixture::writeFileIn(const std::string& name, const std::string& bytes) const {
  struct stat home {};
  if (stat(home_.c_str(), &home) != 0) return false;
  const std::string path = fileIn(name);
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
  ok = fchown(fd, home.st_uid, home.st_gid) == 0 && ok;
  return close(fd) == 0 && ok;
}

std::string PorlenOnSwayFixture::porlenStderr() const { return fileBytes(fileIn("stderr")); }

}  // namespace wltest
