// A test harness for the program on the headless platform: a scratch current directory, the
// settings file, the simulated desktop, the program started through its real entry on the
// program thread, the virtual clock, and what the user sees afterwards.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/program_state.h"  // resetProgramState, which the run below calls when it ends
#include "headless/headless.h"
#include "pm/pm.h"

namespace porlen_test {

using Bytes = std::vector<uint8_t>;

// The build's bin/porlen: the hook library vantrel.dll sits beside it.
std::string builtProgramPath();
// bin/ of the build, where the helper programs (pm-post-event) are.
std::string builtBinDirectory();
// The named-object scope the harness gives this test process (pm-post-event --scope takes it).
std::string namedObjectScope();

// A fresh directory, current while the object lives, removed afterwards.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string previous_;
};

// Standard error of the test process from construction to text(). A pipe, not a file, so that
// a file size limit set meanwhile does not cut what is said.
class StderrCapture {
 public:
  StderrCapture();
  ~StderrCapture();
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;
  // What was said so far; the capture ends with the first call.
  std::string text();

 private:
  void restore();
  int pipe_[2] = {-1, -1};
  int saved_ = -1;
};

// Files of the current directory.
void writeFile(const std::string& name, const Bytes& bytes);
bool fileExists(const std::string& name);
Bytes readFile(const std::string& name);

// A record of the container as the program made it, copied out with its texts.
struct RecordSeen {
  ULONG pid = 0;
  ULONG sessionId = 0;
  ULONG visibility = 0;
  std::string visibilityText;
  ULONG programType = 0;
  std::string typeText;
  HSWITCH switchHandle = 0;
  HWND window = NULLHANDLE;
  std::string title;
  ULONG flagged = 0;
  ULONG attributes = 0;  // RECORDCORE flRecordAttr
  HPOINTER icon = NULLHANDLE;
  std::string iconText;  // RECORDCORE pszIcon
};

// Where a window is and how large.
struct Placement {
  LONG x = 0, y = 0, cx = 0, cy = 0;
};

// One run of the program. The scratch directory must be current before start(). When the object
// goes, the run is ended, the simulated desktop emptied and the program's variables reset, so
// the next test of the same process starts as in a new process.
class Porlen {
 public:
  explicit Porlen(std::string programPath = builtProgramPath());
  ~Porlen();
  Porlen(const Porlen&) = delete;
  Porlen& operator=(const Porlen&) = delete;

  // Starts runProgram on the program thread and returns when it idles (in its message loop, or
  // inside a message box that waits for an answer). Standard output is captured meanwhile.
  void start();
  // What the program wrote to standard output while starting.
  const std::string& output() const { return output_; }

  // One refresh period of the virtual clock; advance(ms) for any other span.
  void tick(int ticks = 1);
  void advance(int64_t ms);

  // Runs `work` on the program thread and lets the program run until it idles again.
  void onProgram(const std::function<void()>& work);
  // Sends a message on the program thread and returns its result.
  MRESULT send(HWND hwnd, ULONG msg, MPARAM mp1 = MPVOID, MPARAM mp2 = MPVOID);
  // Chooses a command of the pop-up menu: WM_COMMAND posted to the client, as the menu does.
  void choose(USHORT command);

  // Asks the frame to close as the window manager's close button does; returns the exit status.
  int close();
  bool ended() const;

  // What the user sees.
  std::string title() const;
  Placement framePlacement() const;
  bool frameVisible() const;
  Placement containerPlacement();
  std::vector<RecordSeen> records();
  CNRINFO containerInfo();
  // The details columns in the container's order.
  std::vector<FIELDINFO> columns();

 private:
  std::string programPath_;
  std::string output_;
  bool started_ = false;
};

// The bytes of the shared block, opened by name as the hook library does; empty if it is gone.
Bytes sharedBlockBytes();

// Little-endian fields of a byte string.
uint32_t readU32(const Bytes& bytes, size_t offset);
uint16_t readU16(const Bytes& bytes, size_t offset);
void putU32(Bytes& bytes, size_t offset, uint32_t value);
void putU16(Bytes& bytes, size_t offset, uint16_t value);

// A settings file of 100 bytes: the frame's placement, the split bar and the options record.
Bytes settingsFile(LONG x, LONG y, LONG cx, LONG cy, LONG splitBar, const void* options56);

}  // namespace porlen_test
