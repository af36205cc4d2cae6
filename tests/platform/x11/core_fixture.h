// The core running on the X11 driver on a private display: a frame with a client that records
// what reaches it and paints itself red.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pm/pm.h"
#include "probe.h"
#include "x11_driver.h"
#include "x_session.h"

// The flags of the frames the tests make: title bar, system menu, sizing border, minimise and
// maximise buttons, and a switch-list entry.
constexpr ULONG kFrameFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX | FCF_TASKLIST;

struct ClientLog {
  std::vector<QMSG> messages;  // WM_CHAR, WM_COMMAND, mouse and WM_CLOSE, in order
  int paints = 0;
  double red = 1, green = 0, blue = 0;  // what WM_PAINT fills the client with
  bool greenSquare = false;             // and a 6 x 6 green square at (5, 5) from the top-left
};
ClientLog& clientLog();

// An input hook that records what it sees, for the tests of the global input feed.
inline std::vector<QMSG>& hookLog() {
  static std::vector<QMSG> log;
  return log;
}
inline BOOL EXPENTRY recordingInputHook(HAB, PQMSG q, ULONG) {
  hookLog().push_back(*q);
  return FALSE;
}
// Hooks are registered as the platform's generic procedure type.
inline PFN asHook(PFNINPUTHOOK hook) { return reinterpret_cast<PFN>(reinterpret_cast<void (*)()>(hook)); }

class CoreOnX11Test : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The window manager the display runs (a command line).
  virtual std::vector<std::string> windowManager() const { return xtest::kOpenbox; }

  // A frame with the test client, placed at (x, y) with outer size cx x cy and shown.
  HWND createFrame(const char* title, LONG x, LONG y, LONG cx, LONG cy, ULONG fcf, HWND* client);
  // Runs the message loop (and painting) until `condition` holds; false after `timeoutMs`.
  bool runUntil(const std::function<bool()>& condition, int timeoutMs = 10000);
  // Runs the program until a round trip of the driver's own brings in nothing that it answers:
  // all the server had for it is taken in (the exposures of a map or an uncovering come in
  // pieces), and what it sent in answer brought nothing more. False when it never settles.
  bool settle();
  // The same once the window manager has also done all it was asked before (it answers a later
  // question), repeated while the program sent anything meanwhile. Not while the corners are
  // watched: the manager answers by building a frame for a moment, a new window on the root,
  // and the corners rise above every new window, so each question makes the program send again.
  bool settleWithWindowManager();
  // Runs a command such as xdotool against the display and waits for it.
  static bool run(const std::string& program, const std::vector<std::string>& args);
  bool messageSeen(ULONG msg) const;

  xtest::XSession session_;
  // Asks the window manager whether it is done (syncWithWindowManager); its window is made at
  // set-up, before any the test looks at.
  std::unique_ptr<xtest::Probe> managerSync_;
  HAB hab_ = NULLHANDLE;
  HMQ hmq_ = NULLHANDLE;
  std::vector<HWND> frames_;
};
