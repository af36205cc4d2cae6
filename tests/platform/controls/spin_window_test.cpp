// The spin button window: limits, value and SPBM_QUERYVALUE into a caller's buffer, the arrows
// (clicked and held), Up and Down, typed digits with an owner that reads the value at every
// change, and keys handed on to the owner.
#include <cstring>
#include <string>
#include <vector>

#include "owner_fixture.h"

using controls_test::OwnerEvent;
using controls_test::ownerEvents;

namespace {

constexpr LONG kCx = 60, kCy = 20;
constexpr USHORT kId = 522;

class SpinWindow : public controls_test::OwnerFixture {
 protected:
  HWND spin = NULLHANDLE;
  void make(ULONG style) {
    spin = create(WC_SPINBUTTON, style, 20, 20, kCx, kCy, kId);
    ASSERT_NE(spin, NULLHANDLE);
  }
  void SetUp() override {
    OwnerFixture::SetUp();
    make(SPBS_MASTER | SPBS_NUMERICONLY | SPBS_FASTSPIN | WS_TABSTOP);
  }
  MRESULT send(ULONG msg, MPARAM mp1, MPARAM mp2 = MPVOID) { return WinSendMsg(spin, msg, mp1, mp2); }
  LONG value() {
    LONG v = -12345;
    send(SPBM_QUERYVALUE, &v, MPFROM2SHORT(0, SPBQ_DONOTUPDATE));
    return v;
  }
  // The arrows sit at the right: the upper half spins up, the lower half down.
  void clickUp() { clickAt(spin, kCx - 4, kCy - 4); }
  void clickDown() { clickAt(spin, kCx - 4, 3); }
};

TEST_F(SpinWindow, LimitsValueAndQueriesIntoTheCallersBuffer) {
  EXPECT_TRUE(LONGFROMMR(send(SPBM_SETLIMITS, MPFROMLONG(99), MPFROMLONG(0))));
  EXPECT_TRUE(LONGFROMMR(send(SPBM_SETCURRENTVALUE, MPFROMLONG(42))));
  EXPECT_EQ(value(), 42);
  LONG upper = 0, lower = -1;
  EXPECT_TRUE(LONGFROMMR(send(SPBM_QUERYLIMITS, &upper, &lower)));
  EXPECT_EQ(upper, 99);
  EXPECT_EQ(lower, 0);

  // cch characters of buffer take at most cch - 1 and a zero; nothing past them is touched.
  struct Case {
    USHORT cch;
    std::string text;
  } cases[] = {{3, "42"}, {2, "4"}, {1, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cch);
    char buffer[8];
    std::memset(buffer, 'Z', sizeof buffer);
    EXPECT_TRUE(LONGFROMMR(send(SPBM_QUERYVALUE, buffer, MPFROM2SHORT(c.cch, SPBQ_UPDATEIFVALID))));
    EXPECT_EQ(std::string(buffer), c.text);
    EXPECT_EQ(buffer[c.cch], 'Z');
  }
  EXPECT_FALSE(LONGFROMMR(send(SPBM_SETCURRENTVALUE, MPFROMLONG(150))));
  EXPECT_EQ(value(), 99) << "a value above the limits is taken as the upper limit";
  EXPECT_FALSE(LONGFROMMR(send(SPBM_SETLIMITS, MPFROMLONG(0), MPFROMLONG(10))));
  EXPECT_TRUE(LONGFROMMR(send(SPBM_SPINDOWN, MPFROMLONG(9))));
  EXPECT_EQ(value(), 90);
  EXPECT_EQ(codes(), (std::vector<USHORT>{SPBN_CHANGE})) << "only the spin is a change to tell";
}

TEST_F(SpinWindow, ArrowsAndKeysSpinWithinTheLimits) {
  send(SPBM_SETLIMITS, MPFROMLONG(99), MPFROMLONG(0));
  send(SPBM_SETCURRENTVALUE, MPFROMLONG(98));
  clickUp();
  EXPECT_EQ(value(), 99);
  EXPECT_EQ(codes(), (std::vector<USHORT>{SPBN_SETFOCUS, SPBN_UPARROW, SPBN_CHANGE, SPBN_ENDSPIN}));
  ownerEvents().clear();
  clickUp();
  EXPECT_EQ(value(), 99);
  EXPECT_EQ(codes(), (std::vector<USHORT>{SPBN_UPARROW, SPBN_ENDSPIN})) << "no change at the upper limit";

  struct Step {
    USHORT vk;
    LONG value;
    bool change;
  } steps[] = {{VK_DOWN, 98, true}, {VK_UP, 99, true}, {VK_UP, 99, false}};
  for (const Step& s : steps) {
    ownerEvents().clear();
    key(s.vk);
    EXPECT_EQ(value(), s.value);
    const std::vector<USHORT> got = codes();
    EXPECT_EQ(std::count(got.begin(), got.end(), USHORT(SPBN_CHANGE)), s.change ? 1 : 0);
  }
  send(SPBM_SETCURRENTVALUE, MPFROMLONG(1));
  clickDown();
  clickDown();
  EXPECT_EQ(value(), 0) << "never below the lower limit";
}

// The owner reads the value into a three-character buffer at every change, as a dialog does.
TEST_F(SpinWindow, TypedDigitsWithAnOwnerThatReadsEveryChange) {
  send(SPBM_SETLIMITS, MPFROMLONG(99), MPFROMLONG(0));
  send(SPBM_SETCURRENTVALUE, MPFROMLONG(5));
  std::vector<std::string> read;
  controls_test::onNotify() = [&](HWND control, USHORT code) {
    if (code != SPBN_CHANGE) return;
    char buffer[3] = {};
    WinSendMsg(control, SPBM_QUERYVALUE, buffer, MPFROM2SHORT(sizeof buffer, SPBQ_UPDATEIFVALID));
    read.push_back(buffer);
  };
  WinSetFocus(HWND_DESKTOP, spin);
  type('7');
  type('3');
  type('1');  // a third digit does not fit the limits
  type('x');
  EXPECT_EQ(read, (std::vector<std::string>{"7", "73"}));
  EXPECT_EQ(value(), 73);
  key(VK_BACKSPACE);
  key(VK_BACKSPACE);
  EXPECT_EQ(read.back(), "");
  EXPECT_EQ(value(), 7) << "an empty field keeps the last number";
  ownerEvents().clear();
  key(VK_TAB, '\t');
  key(VK_ESC);
  key(VK_NEWLINE, '\r');
  EXPECT_EQ(keysHandedOn(), (std::vector<USHORT>{VK_TAB, VK_ESC, VK_NEWLINE}));
  // Leaving the field shows the value again.
  WinSetFocus(HWND_DESKTOP, owner);
  char buffer[4] = {};
  send(SPBM_QUERYVALUE, buffer, MPFROM2SHORT(sizeof buffer, SPBQ_DONOTUPDATE));
  EXPECT_STREQ(buffer, "7");
  const std::vector<USHORT> got = codes();
  EXPECT_EQ(got.back(), SPBN_KILLFOCUS);
}

TEST_F(SpinWindow, HeldArrowRepeatsAndFastSpinSpeedsUp) {
  const auto held = [&](ULONG style) {
    WinDestroyWindow(spin);
    make(style);
    send(SPBM_SETLIMITS, MPFROMLONG(999), MPFROMLONG(0));
    mouseAt(spin, headless::MouseAction::Down, kCx - 4, kCy - 4);
    // The test runs the core itself: the clock moves, then due timers are dispatched.
    headless::advance(400);
    pump();
    for (int i = 0; i < 30; ++i) {
      headless::advance(60);
      pump();
    }
    mouseAt(spin, headless::MouseAction::Up, kCx - 4, kCy - 4);
    return value();
  };
  const LONG slow = held(SPBS_MASTER | SPBS_NUMERICONLY);
  const LONG fast = held(SPBS_MASTER | SPBS_NUMERICONLY | SPBS_FASTSPIN);
  EXPECT_EQ(slow, 32) << "the click, then a repeat after 400 ms and every 60 ms";
  EXPECT_GT(fast, 2 * slow);
  const LONG after = value();
  headless::advance(1000);
  pump();
  EXPECT_EQ(value(), after) << "letting go stops the spin";
}

}  // namespace
