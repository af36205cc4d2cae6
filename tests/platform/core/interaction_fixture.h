// The fixture of the interaction tests: a shown, active frame with a logged client, and a child
// of the client owned by the frame, as the program's container is.
#pragma once

#include "core_fixture.h"

namespace pmtest {

class Interaction : public CoreTest {
 protected:
  // A shown, active frame 600x300 at (100, 100) with a logged client and a child at
  // (10, 20) 50x30 in the client, owned by the frame like the program's container.
  void SetUp() override {
    CoreTest::SetUp();
    frame = makeFrame(&client);
    log().fallback(frame, WinSubclassWindow(frame, loggingProc));
    ASSERT_TRUE(WinSetWindowPos(frame, HWND_TOP, 100, 100, 600, 300, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE));
    child = make(client, "child", 502, 10, 20, 50, 30, frame);
    pump(hab);
    log().clear();
  }
  SWP pos(HWND h) {
    SWP swp{};
    WinQueryWindowPos(h, &swp);
    return swp;
  }
  HWND frame = NULLHANDLE, client = NULLHANDLE, child = NULLHANDLE;
};

}  // namespace pmtest
