// The program's name as the class of its windows, and names that cannot be one.
#include <cctype>
#include <cstring>

#include "core_fixture.h"
#include "dos/program_name.h"

// The program's name, given once before the display opens, is what the desktop sees.
TEST(ProgramNameTest, NamesTheWindowsClassAndRefusesWhatCannotBeAName) {
  const std::string before = pmx::programName();
  for (const char* bad : {"", "a b", "a/b", "a.b", "123456789012345678901234567890123"}) {
    EXPECT_FALSE(pmx::setProgramName(bad)) << bad;
    EXPECT_EQ(pmx::programName(), before);
  }
  EXPECT_FALSE(pmx::setProgramName(nullptr));
  ASSERT_TRUE(pmx::setProgramName("switcher-2"));
  EXPECT_EQ(pmx::programName(), "switcher-2");
  ASSERT_TRUE(pmx::setProgramName(before.c_str()));
}

TEST_F(CoreOnX11Test, WindowsCarryTheProgramsNameAsTheirClass) {
  const std::string before = pmx::programName();
  ASSERT_TRUE(pmx::setProgramName("switcher-2"));
  const HWND frame = createFrame("named", 100, 100, 300, 200, kFrameFlags, nullptr);
  ASSERT_TRUE(pmx::setProgramName(before.c_str()));
  const xcb_window_t window = pmx::x11WindowOf(frame);
  ASSERT_NE(window, 0u);
  xtest::Probe p;
  EXPECT_TRUE(p.waitUntil([&] { return p.bytes(window, "WM_CLASS") == std::string("switcher-2\0Switcher-2\0", 22); }))
      << p.bytes(window, "WM_CLASS");
}
