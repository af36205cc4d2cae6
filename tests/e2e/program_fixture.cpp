// The built program on a private desktop: starting it in a scratch directory with its output
// kept, and reading its title, place, painted rows and memory through the X server and /proc.
#include "program_fixture.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace e2e {

std::ostream& operator<<(std::ostream& out, const OuterRect& r) {
  return out << "(x " << r.x << ", y " << r.y << ", cx " << r.cx << ", cy " << r.cy << ")";
}

static int32_t littleEndianLong(const unsigned char* p) {
  return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

bool readSavedPlacement(const std::string& path, SavedPlacement* out) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  out->fileSize = bytes.size();
  if (bytes.size() < 36) return false;
  // The SWP: fl, cy, cx, y, x, ...
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  out->rect.cy = littleEndianLong(p + 4);
  out->rect.cx = littleEndianLong(p + 8);
  out->rect.y = littleEndianLong(p + 12);
  out->rect.x = littleEndianLong(p + 16);
  return true;
}

long residentKib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

std::string describeStatus(int status) {
  if (status == -1) return "still running";
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return std::string("killed by signal ") + strsignal(WTERMSIG(status));
  return "wait status " + std::to_string(status);
}

// Runs `program` in `dir` with stdout and stderr appended to `logPath` (or closed); it dies with
// the test.
static pid_t spawnLogged(const std::string& program, const std::string& dir, const std::string& logPath,
                         bool closeStreams) {
  const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (log < 0) return -1;
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);
    if (closeStreams) {
      close(1);
      close(2);
    } else {
      dup2(log, 1);
      dup2(log, 2);
    }
    if (chdir(dir.c_str()) != 0) _exit(125);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(log);
  return pid;
}

void ProgramFixture::SetUp() {
  if (std::string missing = xtest::missingTools(true, server_); !missing.empty()) GTEST_SKIP() << missing;
  xtest::armWatchdog(150);
  ASSERT_EQ(session_.start(true, server_), "");
  probe_ = std::make_unique<xtest::Probe>();
  ASSERT_TRUE(probe_->ok());
  screenHeight_ = xcb_setup_roots_iterator(xcb_get_setup(probe_->connection())).data->height_in_pixels;
  screenWidth_ = xcb_setup_roots_iterator(xcb_get_setup(probe_->connection())).data->width_in_pixels;
  char dir[] = "/tmp/porlen-e2e-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  workDir_ = dir;
}

void ProgramFixture::TearDown() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  if (!session_.displayName().empty()) {
    mkdir(PORLEN_SCREENSHOT_DIR, 0755);
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    xtest::screenshot(std::string(PORLEN_SCREENSHOT_DIR) + "/" + name + ".png");
  }
  if (program_ > 0) {
    xtest::terminate(program_);
    program_ = -1;
  }
  if (HasFailure() && !workDir_.empty()) std::printf("the program's output:\n%s\n", programLog().c_str());
  clients_.clear();
  probe_.reset();
  session_.stop();
  if (!workDir_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(workDir_, ignored);
  }
}

xcb_window_t ProgramFixture::findFrame() {
  for (xcb_window_t w : probe_->clientList())
    if (probe_->bytes(w, "WM_CLASS") == std::string("porlen\0Porlen\0", 14)) return w;
  return XCB_WINDOW_NONE;
}

void ProgramFixture::startProgram(const std::string& program) {
  frame_ = XCB_WINDOW_NONE;
  program_ = spawnLogged(program, workDir_, workDir_ + "/porlen.log", closeStandardStreams_);
  ASSERT_GT(program_, 0);
  ASSERT_TRUE(probe_->waitUntil([&] { return (frame_ = findFrame()) != XCB_WINDOW_NONE; }, 20000))
      << "the program's frame was not listed by the window manager";
  probe_->watch(frame_);  // its title changes wake the waits
  ASSERT_TRUE(probe_->waitUntil([&] { return title().rfind("Porlen.", 0) == 0; }, 10000)) << "title: " << title();
}

int ProgramFixture::waitProgramExit(int timeoutMs) {
  const int status = xtest::waitExit(program_, timeoutMs);
  if (status != -1) program_ = -1;
  return status;
}

bool ProgramFixture::programRunning() const { return program_ > 0 && kill(program_, 0) == 0; }

std::string ProgramFixture::title() { return frame_ ? probe_->bytes(frame_, "_NET_WM_NAME") : std::string(); }

std::string ProgramFixture::statusTitle(size_t entries, size_t invisible) {
  return "Porlen." + std::to_string(entries) + " active(" + std::to_string(invisible) + " invisible).";
}

std::string ProgramFixture::expectedTitle() {
  const std::vector<xcb_window_t> list = probe_->clientList();
  size_t invisible = 0;
  for (xcb_window_t w : list) invisible += probe_->hasState(w, "_NET_WM_STATE_SKIP_TASKBAR") ? 1 : 0;
  return statusTitle(list.size(), invisible);
}

size_t ProgramFixture::listedWindows() { return probe_->clientList().size(); }

bool ProgramFixture::listed(xcb_window_t window) {
  for (xcb_window_t w : probe_->clientList())
    if (w == window) return true;
  return false;
}

bool ProgramFixture::frameOuterRect(OuterRect* out) {
  int x, y, width, height;
  if (!probe_->geometry(frame_, &x, &y, &width, &height)) return false;
  const std::vector<uint32_t> extents = probe_->longs(frame_, "_NET_FRAME_EXTENTS");  // l, r, t, b
  if (extents.size() != 4) return false;
  out->cx = width + int(extents[0] + extents[1]);
  out->cy = height + int(extents[2] + extents[3]);
  out->x = x - int(extents[0]);
  out->y = screenHeight_ - (y - int(extents[2]) + out->cy);
  return true;
}

void ProgramFixture::keepFrameAbove() {
  probe_->sendToManager(frame_, "_NET_WM_STATE", {1, probe_->atom("_NET_WM_STATE_ABOVE"), 0, 2, 0});
  ASSERT_TRUE(probe_->waitUntil([&] { return probe_->hasState(frame_, "_NET_WM_STATE_ABOVE"); }));
}

std::vector<uint32_t> ProgramFixture::readPixels(xcb_window_t window, int x, int y, int width, int height) {
  xcb_connection_t* c = probe_->connection();
  xcb_get_image_reply_t* r = xcb_get_image_reply(c,
                                                 xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, int16_t(x),
                                                               int16_t(y), uint16_t(width), uint16_t(height), ~0u),
                                                 nullptr);
  std::vector<uint32_t> pixels;
  if (r && xcb_get_image_data_length(r) >= width * height * 4) {
    const uint8_t* p = xcb_get_image_data(r);
    pixels.resize(size_t(width) * height);
    for (size_t i = 0; i < pixels.size(); ++i)  // 32 bpp, least significant byte first
      pixels[i] = uint32_t(p[4 * i]) | uint32_t(p[4 * i + 1]) << 8 | uint32_t(p[4 * i + 2]) << 16;
  }
  free(r);
  return pixels;
}

std::vector<int> ProgramFixture::rowMiddles(bool* readable) {
  *readable = false;
  int x, y, width, height;
  if (!probe_->geometry(frame_, &x, &y, &width, &height)) return {};
  // A strip at the left of the first column (the pid): the first figures of every row's text.
  constexpr int kLeft = 2, kWidth = 24;
  if (width < kLeft + kWidth) return {};
  const std::vector<uint32_t> strip = readPixels(frame_, kLeft, 0, kWidth, height);
  if (strip.empty()) return {};
  *readable = true;
  auto inked = [&](int line) {
    for (int i = 0; i < kWidth; ++i) {
      const uint32_t p = strip[size_t(line) * kWidth + i];
      const int luminance = (299 * int(p >> 16 & 0xFF) + 587 * int(p >> 8 & 0xFF) + 114 * int(p & 0xFF)) / 1000;
      if (luminance < 110) return true;
    }
    return false;
  };
  std::vector<int> middles;
  int bandTop = -1;
  for (int line = 0; line <= height; ++line) {
    const bool ink = line < height && inked(line);
    if (ink && bandTop < 0) bandTop = line;
    if (!ink && bandTop >= 0) {
      middles.push_back((bandTop + line - 1) / 2);
      bandTop = -1;
    }
  }
  if (!middles.empty()) middles.erase(middles.begin());  // the first band is the column's title
  return middles;
}

int ProgramFixture::paintedRows() {
  bool readable = false;
  const std::vector<int> rows = rowMiddles(&readable);
  return readable ? int(rows.size()) : -1;
}

bool ProgramFixture::pollUntil(const std::function<bool()>& condition, int timeoutMs, int intervalMs) {
  const int64_t deadline = xtest::monotonicMs() + timeoutMs;
  pollfd pfd{xcb_get_file_descriptor(probe_->connection()), POLLIN, 0};
  for (;;) {
    if (condition()) return true;
    while (xcb_generic_event_t* e = xcb_poll_for_event(probe_->connection())) free(e);
    const int64_t remaining = deadline - xtest::monotonicMs();
    if (remaining <= 0 || !probe_->ok()) return condition();
    poll(&pfd, 1, int(std::min<int64_t>(remaining, intervalMs)));
  }
}

std::string ProgramFixture::programLog() {
  std::ifstream log(workDir_ + "/porlen.log");
  std::stringstream text;
  text << log.rdbuf();
  return text.str();
}

std::vector<std::string> ProgramFixture::programFaults() {
  std::vector<std::string> faults;
  std::istringstream log(programLog());
  std::string line;
  while (std::getline(log, line))
    if (line.find("porlen: X error") != std::string::npos || line.find("Sanitizer") != std::string::npos ||
        line.find("runtime error") != std::string::npos)
      faults.push_back(line);
  return faults;
}

}  // namespace e2e
