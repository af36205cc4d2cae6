// A fixture that runs the built program in a scratch directory of its own on a private Xvfb with
// openbox, and reads what it does through the X server: its title, its frame's place, the rows
// it paints, its memory.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "probe.h"
#include "test_client.h"
#include "x_session.h"

namespace e2e {

// A frame's outer rectangle (decoration included) in the platform's coordinates: origin at the
// screen's bottom-left corner, y up.
struct OuterRect {
  int x = 0, y = 0, cx = 0, cy = 0;
};
std::ostream& operator<<(std::ostream& out, const OuterRect& r);

// Record 1 of prln.ini: the frame's placement as the program saved it.
struct SavedPlacement {
  size_t fileSize = 0;
  OuterRect rect;
};
bool readSavedPlacement(const std::string& path, SavedPlacement* out);

// VmRSS of a process in KiB, or -1 when it cannot be read.
long residentKib(pid_t pid);

// The wait status as words, for failure messages.
std::string describeStatus(int status);

class ProgramFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts bin/porlen (or another build of the program) in the scratch directory and waits
  // (bounded) for its frame and for the first status title.
  void startProgram(const std::string& program = PORLEN_PROGRAM_PATH);
  // Waits (bounded) for the program to end; its wait status or -1. The pid is given up then.
  int waitProgramExit(int timeoutMs);
  bool programRunning() const;

  // The program's title, and the one it should show for what the X server lists now:
  // "Porlen.N active(M invisible)." with N the entries of _NET_CLIENT_LIST and M those that
  // ask to be left out of task lists.
  std::string title();
  std::string expectedTitle();
  static std::string statusTitle(size_t entries, size_t invisible);
  size_t listedWindows();
  bool listed(xcb_window_t window);

  // The frame's outer rectangle as the X server and the window manager show it.
  bool frameOuterRect(OuterRect* out);
  // Asks the window manager (as a pager does) to keep the frame above normal windows, so that
  // windows opened later never cover the rows that are read from its pixels.
  void keepFrameAbove();
  // Rows of the list painted in the frame: bands of text in the first column below the column
  // titles. Only rows in view are seen (about ten in the frame's first size); -1 when the
  // window's pixels cannot be read.
  int paintedRows();
  // The middle line of each of those rows, in the frame's client window (top-left origin);
  // `readable` is false when the window's pixels cannot be read.
  std::vector<int> rowMiddles(bool* readable);

  // Checks `condition` now and after each event of the probe, at the latest every `intervalMs`
  // (for what events do not announce, such as painting), at most `timeoutMs` long.
  bool pollUntil(const std::function<bool()>& condition, int timeoutMs, int intervalMs = 10);

  // What the program wrote to stdout and stderr.
  std::string programLog();
  // Lines of the log that report X errors or sanitizer findings.
  std::vector<std::string> programFaults();

  std::string settingsPath() const { return workDir_ + "/prln.ini"; }

  // Pels of a window (0xRRGGBB, rows top first) in a box of its own coordinates; empty when
  // they cannot be read (the window is gone, or the box is not inside it).
  std::vector<uint32_t> readPixels(xcb_window_t window, int x, int y, int width, int height);

  // Starts the program with its standard output and error closed, as some launchers do.
  bool closeStandardStreams_ = false;
  // The X server SetUp starts; a fixture that resizes the screen sets Xvnc in its constructor.
  xtest::XServer server_ = xtest::XServer::Xvfb;

  xtest::XSession session_;
  std::unique_ptr<xtest::Probe> probe_;
  std::vector<std::unique_ptr<xtest::TestClient>> clients_;
  std::string workDir_;
  pid_t program_ = -1;
  xcb_window_t frame_ = XCB_WINDOW_NONE;
  int screenWidth_ = 0, screenHeight_ = 0;

 private:
  xcb_window_t findFrame();
};

}  // namespace e2e
