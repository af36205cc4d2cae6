// A core on the headless driver, called directly from the test's thread, with a logged class.
#pragma once

#include <gtest/gtest.h>

#include "driver.h"
#include "headless/headless.h"
#include "message_log.h"

namespace pmtest {

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MessageLog::get().reset();
    headless::install();
    headless::resetDesktop();  // each test starts on an empty simulated desktop
    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 0);
    ASSERT_TRUE(WinRegisterClass(hab, kLogged, loggingProc, 0, 16));
  }

  // Windows, timers, queued messages and classes go with the core, so the next test of the
  // same process starts from nothing.
  void TearDown() override {
    if (hmq) WinDestroyMsgQueue(hmq);
    if (hab) WinTerminate(hab);
  }

  MessageLog& log() { return MessageLog::get(); }

  // A logged window, named for the tables.
  HWND make(HWND parent, const std::string& name, ULONG id, LONG x = 0, LONG y = 0, LONG cx = 10, LONG cy = 10,
            HWND owner = NULLHANDLE, ULONG style = WS_VISIBLE, HWND behind = HWND_TOP) {
    HWND h = WinCreateWindow(parent, kLogged, name.c_str(), style, x, y, cx, cy, owner, behind, id, nullptr, nullptr);
    if (h) log().name(h, name);
    return h;
  }

  // A frame with a logged client ("frame", "client"), FCF flags as given.
  HWND makeFrame(HWND* client, ULONG fcf = FCF_TITLEBAR | FCF_SIZEBORDER | FCF_TASKLIST, ULONG style = 0,
                 ULONG idResources = 1) {
    HWND frame = WinCreateStdWindow(HWND_DESKTOP, style, &fcf, kLogged, "Title", 0, NULLHANDLE, idResources, client);
    log().name(frame, "frame");
    if (client) log().name(*client, "client");
    return frame;
  }

  HAB hab = NULLHANDLE;
  HMQ hmq = NULLHANDLE;
};

}  // namespace pmtest
