// The null driver's defaults, and a driver that cannot open.
#include <gtest/gtest.h>

#include <cstdio>

#include "core/paint.h"
#include "driver.h"

namespace {

TEST(NullDriver, FillsEveryEntryWithAHarmlessDefault) {
  pmx::setDriver(nullptr);
  const pmx::Driver& d = pmx::driver();
  EXPECT_STREQ(d.name, "null");
  SIZEL s = d.screenSize();
  EXPECT_EQ(s.cx, 1024);
  EXPECT_EQ(s.cy, 768);
  EXPECT_EQ(pmx::measureText(pmx::FontRequest{}, "a\xC3\xA9").width, 14);  // two code points
  EXPECT_EQ(pmx::measureText(pmx::FontRequest{}, "").height, 16);
  EXPECT_EQ(d.querySwitchList(nullptr, 0), 0u);
  EXPECT_FALSE(d.isForeignWindow(0x00400000));
  EXPECT_EQ(d.killProcess(1234), ULONG(ERROR_INVALID_PROCID));
  EXPECT_EQ(d.beginPaint(1, 0, 0, 10, 10), nullptr);
  EXPECT_FALSE(d.grabPointer(0x80000001)) << "no display: nothing to hold";
  LONG l = 9, r = 9, t = 9, b = 9;
  d.frameExtents(1, &l, &r, &t, &b);
  EXPECT_EQ(l + r + t + b, 0);
  const int64_t before = d.nowMs();
  d.wait(before + 5);
  EXPECT_GE(d.nowMs(), before + 5);
}

TEST(NullDriver, AnEntryTheDriverGivesIsUsedAndTheRestDefaulted) {
  static pmx::Driver partial;
  partial.name = "partial";
  partial.screenSize = [] { return SIZEL{640, 480}; };
  pmx::setDriver(&partial);
  EXPECT_EQ(pmx::driver().screenSize().cx, 640);
  EXPECT_EQ(pmx::driver().pointerPos().x, 0);
  EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN), 480);
}

TEST(NullDriver, ADriverOfAnotherVersionIsRefused) {
  static pmx::Driver wrong;
  wrong.version = pmx::kDriverVersion + 1;
  wrong.name = "future";
  pmx::setDriver(nullptr);
  testing::internal::CaptureStderr();
  pmx::setDriver(&wrong);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("driver \"future\""), std::string::npos);
  EXPECT_STREQ(pmx::driver().name, "null");
}

TEST(NullDriver, WithoutADisplayTheProgramEndsWithStatusTwo) {
  static pmx::Driver closed;
  closed.name = "closed";
  closed.open = [] {
    std::fputs("porlen: cannot open display :99\n", stderr);
    return false;
  };
  // The child runs this test alone in a fresh process: earlier tests of this one have the core
  // initialised already, and WinInitialize would not ask the driver again.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        pmx::setDriver(&closed);
        WinInitialize(0);
      },
      testing::ExitedWithCode(2), "porlen: cannot open display :99");
}

}  // namespace
