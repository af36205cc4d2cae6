// A frame with a client window on the headless driver, for tests of the control windows. The
// test thread runs the core itself (no program thread); pump() dispatches what input queued.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "headless/headless.h"
#include "pm/pm.h"

namespace controls_test {

// What the client window received from its controls and menus.
struct Notice {
  ULONG msg = 0;
  USHORT id = 0;    // control id, or command id of WM_COMMAND
  USHORT code = 0;  // notification code, or command source
  PRECORDCORE record = nullptr;
  ULONG detail = 0;  // CN_ENTER fKey, CN_EMPHASIS mask
};

inline std::vector<Notice>& notices() {
  static std::vector<Notice> list;
  return list;
}

inline MRESULT EXPENTRY recordingClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CONTROL) {
    Notice n{msg, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)};
    if (n.code == CN_ENTER) {
      auto* e = static_cast<PNOTIFYRECORDENTER>(PVOIDFROMMP(mp2));
      n.record = e->pRecord;
      n.detail = e->fKey;
    } else if (n.code == CN_EMPHASIS) {
      auto* e = static_cast<PNOTIFYRECORDEMPHASIS>(PVOIDFROMMP(mp2));
      n.record = e->pRecord;
      n.detail = e->fEmphasisMask;
    } else if (n.code == CN_CONTEXTMENU) {
      n.record = static_cast<PRECORDCORE>(PVOIDFROMMP(mp2));
    }
    notices().push_back(n);
    return MRFROMLONG(0);
  }
  if (msg == WM_COMMAND) {
    notices().push_back(Notice{msg, SHORT1FROMMP(mp1), SHORT1FROMMP(mp2), nullptr, SHORT2FROMMP(mp2)});
    return MRFROMLONG(0);
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class WindowFixture : public ::testing::Test {
 protected:
  HAB hab = 0;
  HMQ hmq = 0;
  HWND frame = NULLHANDLE, client = NULLHANDLE;

  void SetUp() override {
    static bool installed = false;
    if (!installed) {
      headless::install();
      installed = true;
    }
    headless::setScreenSize(1024, 768);
    headless::holdPointerElsewhere(false);
    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 0);
    WinRegisterClass(hab, "ControlsTestClient", recordingClientProc, 0, 0);
    ULONG flags = FCF_TITLEBAR | FCF_SIZEBORDER;
    frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "ControlsTestClient", "controls", 0, NULLHANDLE, 0, &client);
    ASSERT_NE(frame, NULLHANDLE);
    WinSetWindowPos(frame, HWND_TOP, 20, 20, 480, 320, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
    notices().clear();
  }
  void TearDown() override {
    WinDestroyWindow(frame);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
  }
  void pump() {
    QMSG q{};
    while (WinPeekMsg(hab, &q, NULLHANDLE, 0, 0, PM_REMOVE)) WinDispatchMsg(hab, &q);
  }
  // A point of a window in the coordinates of its top-level window.
  POINTL inTopLevel(HWND hwnd, LONG x, LONG y, HWND top) {
    POINTL p{x, y};
    WinMapWindowPoints(hwnd, top, &p, 1);
    return p;
  }
  std::vector<Notice> noticesOf(USHORT code) {
    std::vector<Notice> out;
    for (const Notice& n : notices())
      if (n.msg == WM_CONTROL && n.code == code) out.push_back(n);
    return out;
  }
};

}  // namespace controls_test
