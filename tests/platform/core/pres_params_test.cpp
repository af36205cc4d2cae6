// Presentation parameters: what a window has, what it inherits from its parents
// and, past the top, from its owner; the change reaching the windows that
// inherit; fonts named "<points>.<face>".
#include "core/pres_params.h"

#include <cstring>

#include "core_fixture.h"

namespace pmtest {
namespace {

class PresParams : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    frame = makeFrame(&client);
    dialog = make(HWND_DESKTOP, "dialog", 7, 0, 0, 200, 100, frame, 0);
    group = make(dialog, "group", 10, 0, 0, 100, 50, dialog);
    item = make(group, "item", 11, 0, 0, 20, 10, dialog);
  }
  void setColour(HWND h, ULONG id, ULONG rgb) { ASSERT_TRUE(WinSetPresParam(h, id, sizeof(rgb), &rgb)); }
  void setFont(HWND h, const char* font) {
    ASSERT_TRUE(WinSetPresParam(h, PP_FONTNAMESIZE, static_cast<ULONG>(std::strlen(font) + 1), (PVOID)font));
  }
  // The colour found for `h` (and which id held it), or -1 for none.
  long query(HWND h, ULONG id1, ULONG id2 = 0, ULONG fs = 0, ULONG* which = nullptr) {
    ULONG rgb = 0, found = 99;
    ULONG n = WinQueryPresParam(h, id1, id2, &found, sizeof(rgb), &rgb, fs);
    if (which) *which = found;
    return n == sizeof(rgb) ? static_cast<long>(rgb) : -1;
  }

 public:  // named in the case tables
  HWND frame = NULLHANDLE, client = NULLHANDLE, dialog = NULLHANDLE, group = NULLHANDLE, item = NULLHANDLE;
};

TEST_F(PresParams, AWindowHasItsOwnOrInheritsFromParentsThenFromTheOwnerOfTheTop) {
  struct Case {
    const char* what;
    HWND PresParams::*setOn;
    HWND PresParams::*askFor;
    ULONG fs;
    long expected;
  };
  const Case cases[] = {
      {"own", &PresParams::item, &PresParams::item, 0, 0x112233},
      {"from the parent", &PresParams::group, &PresParams::item, 0, 0x112233},
      {"from the grandparent", &PresParams::dialog, &PresParams::item, 0, 0x112233},
      {"past the top, from its owner", &PresParams::frame, &PresParams::item, 0, 0x112233},
      {"a client's, from its frame", &PresParams::frame, &PresParams::client, 0, 0x112233},
      {"not inherited when asked not to", &PresParams::dialog, &PresParams::item, QPF_NOINHERIT, -1},
      {"never from a child", &PresParams::item, &PresParams::dialog, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setColour(this->*c.setOn, PP_BACKGROUNDCOLOR, 0x112233);
    EXPECT_EQ(query(this->*c.askFor, PP_BACKGROUNDCOLOR, 0, c.fs), c.expected);
    EXPECT_TRUE(WinRemovePresParam(this->*c.setOn, PP_BACKGROUNDCOLOR));
    EXPECT_EQ(query(this->*c.askFor, PP_BACKGROUNDCOLOR), -1);
  }
}

TEST_F(PresParams, TheNearestHolderWinsAndTheFirstIdIsPreferredAtEachWindow) {
  setColour(dialog, PP_FOREGROUNDCOLOR, 0xffffff);
  setColour(group, PP_FOREGROUNDCOLOR, 0x000001);
  EXPECT_EQ(query(item, PP_FOREGROUNDCOLOR), 0x000001);
  // id2 found on a nearer window beats id1 further up.
  setColour(item, PP_BACKGROUNDCOLOR, 0x0000ff);
  ULONG which = 0;
  EXPECT_EQ(query(item, PP_FOREGROUNDCOLOR, PP_BACKGROUNDCOLOR, 0, &which), 0x0000ff);
  EXPECT_EQ(which, static_cast<ULONG>(PP_BACKGROUNDCOLOR));
  setColour(item, PP_FOREGROUNDCOLOR, 0x00ff00);
  EXPECT_EQ(query(item, PP_FOREGROUNDCOLOR, PP_BACKGROUNDCOLOR, 0, &which), 0x00ff00);
  EXPECT_EQ(which, static_cast<ULONG>(PP_FOREGROUNDCOLOR));
  // Removing the window's own lets the inherited one show again.
  EXPECT_TRUE(WinRemovePresParam(item, PP_FOREGROUNDCOLOR));
  EXPECT_EQ(query(item, PP_FOREGROUNDCOLOR), 0x000001);
  EXPECT_EQ(pmx::windowColour(item, PP_FOREGROUNDCOLOR), std::optional<ULONG>(0x000001));
  EXPECT_EQ(pmx::windowColour(item, 0x77), std::nullopt);
}

TEST_F(PresParams, BadCallsFailAndChangeNothing) {
  ULONG rgb = 0x123456;
  char big[300] = {};
  EXPECT_FALSE(WinSetPresParam(NULLHANDLE, PP_FOREGROUNDCOLOR, sizeof(rgb), &rgb));
  EXPECT_FALSE(WinSetPresParam(0x80012345, PP_FOREGROUNDCOLOR, sizeof(rgb),
                               &rgb));  // stale
  EXPECT_FALSE(WinSetPresParam(item, PP_FOREGROUNDCOLOR, 0, &rgb));
  EXPECT_FALSE(WinSetPresParam(item, PP_FOREGROUNDCOLOR, sizeof(rgb), nullptr));
  EXPECT_FALSE(WinSetPresParam(item, PP_FOREGROUNDCOLOR, sizeof(big), big));
  EXPECT_FALSE(WinRemovePresParam(item, PP_FOREGROUNDCOLOR));  // it has none
  EXPECT_EQ(query(item, PP_FOREGROUNDCOLOR), -1);
  // A buffer too small gets what fits; a colour asked for as a table index gets
  // nothing.
  setColour(item, PP_FOREGROUNDCOLOR, 0x123456);
  unsigned char two[2] = {};
  EXPECT_EQ(WinQueryPresParam(item, PP_FOREGROUNDCOLOR, 0, nullptr, sizeof(two), two, 0), 2u);
  EXPECT_EQ(WinQueryPresParam(item, PP_FOREGROUNDCOLOR, 0, nullptr, sizeof(rgb), &rgb, QPF_ID1COLORINDEX), 0u);
  EXPECT_EQ(WinQueryPresParam(item, PP_FOREGROUNDCOLOR, 0, nullptr, 0, &rgb, 0), 0u);
}

TEST_F(PresParams, AChangeIsAnnouncedToTheWindowAndThoseThatInheritIt) {
  setColour(item, PP_FOREGROUNDCOLOR, 0x010101);  // item keeps its own
  log().clear();
  setColour(dialog, PP_FOREGROUNDCOLOR, 0xffffff);
  std::vector<std::string> told;
  for (const Record& r : log().recordsOf(WM_PRESPARAMCHANGED)) {
    EXPECT_EQ(LONGFROMMP(r.mp1), PP_FOREGROUNDCOLOR);
    told.push_back(log().nameOf(r.hwnd));
  }
  EXPECT_EQ(told, (std::vector<std::string>{"dialog", "group"}));
}

TEST_F(PresParams, FontsAreNamedByPointsAndFace) {
  struct Case {
    const char* text;
    int points;
    const char* face;
  };
  const Case cases[] = {
      {"8.Helv", 8, "Helv"}, {"10.System VIO", 10, "System VIO"},
      {"12.", 0, ""},        {".Helv", 0, ""},
      {"Helv", 0, ""},       {"0.Helv", 0, ""},
      {"999.Helv", 0, ""},   {"-8.Helv", 0, ""},
      {"8x.Helv", 0, ""},    {"", 0, ""},
  };
  for (const Case& c : cases) {
    const pmx::FontRequest font = pmx::parseFontNameSize(c.text);
    EXPECT_EQ(font.points, c.points) << c.text;
    EXPECT_EQ(font.face, c.face) << c.text;
  }
  setFont(dialog, "8.Helv");
  EXPECT_EQ(pmx::windowFont(item), (pmx::FontRequest{8, "Helv"}));
  // Bytes without a terminator are kept as a string all the same.
  ASSERT_TRUE(WinSetPresParam(item, PP_FONTNAMESIZE, 7, (PVOID) "9.Couriers"));
  EXPECT_EQ(pmx::windowFont(item), (pmx::FontRequest{9, "Couri"}));
  EXPECT_EQ(pmx::windowFont(client), pmx::FontRequest{});
}

}  // namespace
}  // namespace pmtest
