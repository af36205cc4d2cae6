// Every dialog of Porlen on a headless sway, worked from the keyboard alone: opened through the
// pop-up menu (the right button over the list, then the menu's keys), changed with the dialog's
// keys, closed with a key, and what it changed found in prln.ini or porlen.conf once Porlen ends.
#include <regex>
#include <string>
#include <vector>

#include "porlen_on_sway.h"

namespace {

// Where the settings file keeps the options record, and the fields the dialogs change.
constexpr size_t kOptionsAt = 40;
constexpr size_t kHotCornerAt = kOptionsAt + 20, kColumnFlagsAt = kOptionsAt + 36, kSplitColumnAt = kOptionsAt + 40,
                 kColumnOrderAt = kOptionsAt + 44, kTitleLayoutAt = kOptionsAt + 52;

// Bytes of prln.ini from `at`.
struct Bytes {
  size_t at;
  std::string bytes;
};
std::string le16(unsigned v) { return std::string{char(v & 0xff), char(v >> 8 & 0xff)}; }
std::string le32(uint32_t v) { return le16(v & 0xffff) + le16(v >> 16); }

// The frame's title: the status text with one entry (the frame's), then what the title layout adds.
const std::string kStatus = R"(Porlen\.1 active\(0 invisible\)\.)";
const std::string kDateThenTime = kStatus + R"( [A-Z][a-z]{2} [A-Z][a-z]{2} [ \d]\d \d{4}\. \d\d:\d\d\.)";

// What a first run writes for the fields above.
const std::vector<Bytes> kUnchanged = {{kHotCornerAt, le16(0)},
                                       {kColumnFlagsAt, le32(0x10111111)},
                                       {kSplitColumnAt, le16(3)},
                                       {kColumnOrderAt, le32(0x543210)},
                                       {kTitleLayoutAt, std::string("\0\0\0c", 4)}};

struct DialogCase {
  const char* name;
  const char* title;
  std::vector<std::string> menuKeys;  // after the right click over the list
  std::vector<std::string> work;      // keys typed into the dialog; each group seen on the
                                      // output before the next is typed
  std::string close;                  // the key that closes it
  std::string frameTitle;             // the frame's title after the dialog closed (a pattern)
  std::vector<Bytes> settings;        // prln.ini after Porlen ended
  std::vector<std::string> extras;    // lines porlen.conf holds after Porlen ended
};
void PrintTo(const DialogCase& c, std::ostream* out) { *out << c.name; }

// sway's own binding closes the focused window: the keyboard's way out of a dialog with no button.
const char* kCloseBinding = "bindsym Mod4+Shift+q kill\n";

class DialogsOnSway : public wltest::PorlenOnSwayFixture, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(DialogsOnSway, OpensFromTheMenuWorksFromTheKeyboardAndCloses) {
  const DialogCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(startSession(kCloseBinding));
  startPorlen();
  ASSERT_TRUE(frameTitleBecomes("Porlen.1 active(0 invisible).")) << porlenStderr();
  View frame;
  ASSERT_TRUE(viewOfApp("porlen", &frame));
  ASSERT_TRUE(keepScreenshot("frame", &frame));

  // The right button below the list's rows opens the pop-up menu at the pointer; each key but
  // the last is seen on the output (an item highlighted, a submenu opened) before the next.
  const std::string before = sway_.screenshot("ppm");
  ASSERT_TRUE(click(frame.x + frame.width / 2, frame.y + frame.height - 40, "right"));
  ASSERT_TRUE(pollUntil([&] { return sway_.screenshot("ppm") != before; })) << "no menu came up";
  for (size_t i = 0; i + 1 < c.menuKeys.size(); ++i) ASSERT_TRUE(typeAndSeeChange(c.menuKeys[i])) << c.menuKeys[i];
  ASSERT_TRUE(type(c.menuKeys.back()));

  View dialog;
  ASSERT_TRUE(pollUntil([&] { return viewNamed(c.title, &dialog) && dialog.focused; }))
      << c.title << " did not open with the keyboard; Porlen said:\n"
      << porlenStderr();
  // Its own entry in the list: the frame's title counts it.
  EXPECT_TRUE(frameTitleBecomes("Porlen.2 active(0 invisible)."));
  ASSERT_TRUE(boxChangedFrom(before, dialog)) << "the dialog was not drawn";
  ASSERT_TRUE(keepScreenshot(std::string("dialog-") + c.name, &dialog));

  // Each group of keys is seen on the output before the next is typed, so that a group that
  // changes nothing is named.
  for (const std::string& keys : c.work) ASSERT_TRUE(typeAndSeeChange(keys)) << keys << " changed nothing";
  ASSERT_TRUE(type(c.close));
  EXPECT_TRUE(pollUntil([&] { return !viewNamed(c.title, &dialog); })) << c.title << " did not close";
  // The dialog's entry gone from the list, and the title as the dialog left its layout.
  const std::regex title(c.frameTitle);
  EXPECT_TRUE(pollUntil([&] { return viewOfApp("porlen", &frame) && std::regex_match(frame.name, title); }))
      << frame.name << " does not match " << c.frameTitle;

  ASSERT_NO_FATAL_FAILURE(closePorlen());
  const std::string file = wltest::fileBytes(fileIn("prln.ini"));
  ASSERT_EQ(file.size(), 100u) << porlenStderr();
  for (const Bytes& b : c.settings) EXPECT_EQ(file.substr(b.at, b.bytes.size()), b.bytes) << "prln.ini at " << b.at;
  const std::string extras = wltest::fileBytes(fileIn("porlen.conf"));
  for (const std::string& line : c.extras)
    EXPECT_NE(extras.find("\n" + line + "\n"), std::string::npos) << "porlen.conf lacks " << line << ":\n" << extras;
}

std::vector<Bytes> with(std::vector<Bytes> base, const std::vector<Bytes>& changed) {
  for (const Bytes& c : changed) {
    bool replaced = false;
    for (Bytes& b : base)
      if (b.at == c.at) b = c, replaced = true;
    if (!replaced) base.push_back(c);
  }
  return base;
}

INSTANTIATE_TEST_SUITE_P(Keyboard, DialogsOnSway,
                         ::testing::Values(
                             // The one button has the focus: Enter and Space press it.
                             DialogCase{"Statistics",
                                        "Porlen::Statistics",
                                        {"Down", "Down", "Down", "Down", "Return"},
                                        {},
                                        "Return",
                                        kStatus,
                                        kUnchanged,
                                        {}},
                             DialogCase{"About", "Porlen::About", {"a"}, {}, "space", kStatus, kUnchanged, {}},
                             // "Available" has the focus, its cursor on "Time": Space selects it and Alt+">" shows it;
                             // back in "Available" "Date" is shown the same way and Alt+"a" applies; in "Shown" Down
                             // and Space select "Date" and Alt+"l" moves it first; three Shift+Tab reach "~ok", which
                             // Enter presses.
                             DialogCase{"SetupTitlebar",
                                        "Porlen::Setup Titlebar",
                                        {"v", "t"},
                                        {"space", "alt+greater", "shift+Tab shift+Tab", "space", "alt+greater", "alt+a",
                                         "Tab Tab Tab", "Down", "space", "alt+l", "shift+Tab shift+Tab shift+Tab"},
                                        "Return",
                                        kDateThenTime,
                                        with(kUnchanged, {{kTitleLayoutAt, std::string("dt\0\0", 4)}}),
                                        {}},
                             // "sesid" hidden (Alt+"<") and "hwnd" moved in front of "vis" (Alt+"l"); Alt+"o" keeps it.
                             DialogCase{"SetupList",
                                        "Porlen::Setup List",
                                        {"v", "s"},
                                        {"Tab Tab Tab Tab Tab Tab Tab Tab", "Down", "space", "alt+less",
                                         "Tab Tab Tab Tab Tab", "Down Down Down Down", "space", "alt+l"},
                                        "alt+o",
                                        kStatus,
                                        with(kUnchanged, {{kColumnFlagsAt, le32(0x10111101)},
                                                          {kSplitColumnAt, le16(2)},
                                                          {kColumnOrderAt, le32(0x342100)}}),
                                        {}},
                             // The same typed ahead, up to each button's mnemonic in one burst: each key reaches the
                             // control the keys before it moved the focus to. (A button's command is posted behind
                             // the keys already queued, so keys that must see its effect wait for the output.)
                             DialogCase{"SetupListTypedAhead",
                                        "Porlen::Setup List",
                                        {"v", "s"},
                                        {"Tab Tab Tab Tab Tab Tab Tab Tab Down space alt+less",
                                         "Tab Tab Tab Tab Tab Down Down Down Down space alt+l"},
                                        "alt+o",
                                        kStatus,
                                        with(kUnchanged, {{kColumnFlagsAt, le32(0x10111101)},
                                                          {kSplitColumnAt, le16(2)},
                                                          {kColumnOrderAt, le32(0x342100)}}),
                                        {}},
                             // The first corner button has the focus: Space chooses the bottom-left corner. Esc closes
                             // the dialog, the change already kept.
                             DialogCase{"Activation",
                                        "Porlen::Activation",
                                        {"n"},
                                        {"space"},
                                        "Escape",
                                        kStatus,
                                        with(kUnchanged, {{kHotCornerAt, le16(4)}}),
                                        {}},
                             // Every key is recorded, Esc and Enter too, so the compositor's binding closes it; the
                             // keys are recorded by their scan codes (Ctrl 29, Shift 42, J 36), as on X11.
                             DialogCase{"HotKey",
                                        "Porlen::Hot Key",
                                        {"h", "s"},
                                        {"Control_L", "Shift_L", "j"},
                                        "super+shift+q",
                                        kStatus,
                                        kUnchanged,
                                        {"hotKey = 29 42 36"}},
                             // "Find as you type" (on) has the focus: Space clears it; Alt+"r" chooses the recent-first
                             // order, Alt+"k" takes the keyboard on a call-up; Enter presses "~ok", which keeps them.
                             DialogCase{"Extras",
                                        "Porlen::Extras",
                                        {"x"},
                                        {"space", "alt+r", "alt+k"},
                                        "Return",
                                        kStatus,
                                        kUnchanged,
                                        {"findAsYouType = off", "order = mru", "activateOnCallUp = on"}}),
                         [](const ::testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.name); });

}  // namespace
