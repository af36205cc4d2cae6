// A small program run on the headless program thread: a frame with a logged client, a timer
// log with the virtual time of each tick, and a message loop like the real program's.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "driver.h"
#include "headless/headless.h"
#include "message_log.h"

namespace pmtest {

struct Program {
  HAB hab = NULLHANDLE;
  HWND frame = NULLHANDLE;
  HWND client = NULLHANDLE;
  std::vector<int64_t> ticks;  // virtual time of each WM_TIMER of the client
  std::function<void()> beforeLoop;
  int loopEnds = 0;
};

inline Program& program() {
  static Program p;
  return p;
}

// The program's main: frame and client, then the loop until WM_QUIT; returns 1 like Porlen.
inline int programMain() {
  Program& p = program();
  p.hab = WinInitialize(0);
  HMQ hmq = WinCreateMsgQueue(p.hab, 0);
  WinRegisterClass(p.hab, kLogged, loggingProc, 0, 0);
  MessageLog::get().react(FID_CLIENT, WM_TIMER, [&p](HWND, MPARAM, MPARAM) {
    p.ticks.push_back(headless::now());
    return MRESULT(nullptr);
  });
  ULONG fcf = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_TASKLIST;
  p.frame = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, kLogged, "Program", 0, NULLHANDLE, 501, &p.client);
  MessageLog::get().name(p.frame, "frame");
  MessageLog::get().name(p.client, "client");
  WinSetWindowPos(p.frame, HWND_TOP, 100, 100, 600, 300, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
  if (p.beforeLoop) p.beforeLoop();
  QMSG q;
  while (WinGetMsg(p.hab, &q, NULLHANDLE, 0, 0)) MessageLog::get().dispatch(p.hab, &q);
  ++p.loopEnds;
  WinDestroyWindow(p.frame);
  WinDestroyMsgQueue(hmq);
  WinTerminate(p.hab);
  return 1;
}

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MessageLog::get().reset();
    program() = Program{};
    headless::install();
  }
  void TearDown() override {
    if (!headless::programEnded()) headless::runOnProgram([] { WinPostMsg(NULLHANDLE, WM_QUIT, MPVOID, MPVOID); });
    headless::joinProgram();
  }
  void start() { headless::startProgram(programMain); }
  Program& p() { return program(); }
  MessageLog& log() { return MessageLog::get(); }
};

}  // namespace pmtest
