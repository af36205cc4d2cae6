// Find as you type: characters typed into the list narrow it by title, whatever the case; the
// band shows the text; Backspace, Esc, the keys that keep their meaning, the visible-only view
// together with the text, and windows that come or are renamed while text is typed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/app_state.h"
#include "base/menu_ids.h"
#include "extras/extras.h"
#include "porlen_harness.h"
#include "switchlist/title_match.h"
#include "switchlist/typed_text.h"

using namespace porlen_test;
using headless::Call;
using headless::desktop;
using headless::Op;

namespace {

using Titles = std::vector<std::string>;

class TypedText : public testing::Test {
 protected:
  void SetUp() override {
    mail = desktop().openWindow("Firefox - Mail", 2001);
    shell = desktop().openWindow("xterm: ~/src", 2002);
    street = desktop().openWindow("STRASSE map", 2003);
    notes = desktop().openWindow("Notes", 2004, SWL_INVISIBLE);
    editor = desktop().openWindow("Editor", 2005);
  }
  void start() {
    porlen.start();
    porlen.tick();
    porlen.onProgram([] { WinSetFocus(HWND_DESKTOP, hwndContainer); });
  }
  // Types UTF-8 text one character at a time, as the keyboard delivers it.
  void type(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
      unsigned char c = text[i];
      ULONG cp;
      size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
      for (size_t k = 1; k < n; k++) cp = (cp << 6) | (text[i + k] & 0x3F);
      headless::pressKey(cp == ' ' ? VK_SPACE : 0, cp);
      i += n;
    }
  }
  // The records shown, but the program's own, whose title is the status title.
  Titles shown() {
    Titles out;
    for (const RecordSeen& r : porlen.records())
      if (!(r.attributes & CRA_FILTERED) && r.window != hwndFrame) out.push_back(r.title);
    return out;
  }
  Titles selected() {
    Titles out;
    for (const RecordSeen& r : porlen.records())
      if (r.attributes & CRA_SELECTED) out.push_back(r.title);
    return out;
  }
  // The band's text, or "" when the band is not shown.
  std::string band() {
    CNRINFO info = porlen.containerInfo();
    if (!(info.flWindowAttr & CA_CONTAINERTITLE)) return "";
    return info.pszCnrTitle ? info.pszCnrTitle : "(no text)";
  }
  std::string frameTitleText() { return porlen.title(); }
  ScratchDirectory scratch;
  Porlen porlen;
  HWND mail = NULLHANDLE, shell = NULLHANDLE, street = NULLHANDLE, notes = NULLHANDLE, editor = NULLHANDLE;
};

// Typing narrows step by step, the band shows what was typed, the first match is the one
// selected entry, and Enter acts on it; the frame's title is left alone.
TEST_F(TypedText, TypingNarrowsSelectsTheFirstMatchAndEnterGoesToIt) {
  start();
  const std::string title = frameTitleText();
  ASSERT_EQ(shown().size(), 5u);
  struct Step {
    const char* typed;
    Titles shown;
  };
  const Step steps[] = {
      {"r", {"Firefox - Mail", "xterm: ~/src", "STRASSE map", "Editor"}},
      {"a", {"STRASSE map"}},  // "ra": only STRASSE, whatever the case
      {"s", {"STRASSE map"}},
  };
  std::string typed;
  for (const Step& s : steps) {
    type(s.typed);
    typed += s.typed;
    EXPECT_EQ(shown(), s.shown) << typed;
    EXPECT_EQ(selected(), Titles{s.shown.front()}) << typed;
    EXPECT_EQ(band(), "Find: " + typed);
  }
  EXPECT_EQ(frameTitleText(), title);
  desktop().clearCalls();
  headless::pressKey(VK_NEWLINE, '\r');
  ASSERT_FALSE(desktop().calls().empty());
  EXPECT_EQ(desktop().calls().front().op, Op::Focus);
  EXPECT_EQ(desktop().calls().front().hwnd, street);
}

// Backspace takes back one character (a whole UTF-8 one); Esc clears the text, the band goes
// and every record is shown again; Esc and Backspace with nothing typed change nothing.
TEST_F(TypedText, BackspaceWidensAndEscClears) {
  start();
  type("ß");
  EXPECT_EQ(shown(), Titles{"STRASSE map"});
  EXPECT_EQ(band(), "Find: ß");
  headless::pressKey(VK_BACKSPACE, '\b');
  EXPECT_EQ(band(), "");
  EXPECT_EQ(shown().size(), 5u);
  type("xt");
  EXPECT_EQ(shown(), Titles{"xterm: ~/src"});
  headless::pressKey(VK_BACKSPACE, '\b');
  EXPECT_EQ(band(), "Find: x");
  EXPECT_EQ(shown(), (Titles{"Firefox - Mail", "xterm: ~/src"}));
  EXPECT_EQ(selected(), Titles{"Firefox - Mail"});  // the first match again
  headless::pressKey(VK_ESC, 0x1b);
  EXPECT_EQ(band(), "");
  EXPECT_EQ(shown().size(), 5u);
  EXPECT_EQ(selected(), Titles{"Firefox - Mail"});  // the match stays selected
  EXPECT_EQ(typedText[0], 0);
  headless::pressKey(VK_ESC, 0x1b);
  headless::pressKey(VK_BACKSPACE, '\b');
  EXPECT_EQ(band(), "");
  EXPECT_EQ(shown().size(), 5u);
}

// Arrows, Home and End move among the records shown; Space selects the cursored record while
// nothing is typed and is typed text once something is; Ctrl and Alt keys are not text.
TEST_F(TypedText, NavigationKeysKeepTheirMeaning) {
  start();
  headless::pressKey(VK_SPACE, ' ');
  EXPECT_EQ(band(), "");
  EXPECT_EQ(shown().size(), 5u);
  type("e");
  const Titles matches = {"Firefox - Mail", "xterm: ~/src", "STRASSE map", "Notes", "Editor"};
  EXPECT_EQ(shown(), matches);
  headless::pressKey(VK_DOWN);
  EXPECT_EQ(selected(), Titles{"xterm: ~/src"});
  headless::pressKey(VK_END);  // the program's own record, whose status title has an "e"
  ASSERT_EQ(selected().size(), 1u);
  EXPECT_EQ(porlen.records().back().window, hwndFrame);
  EXPECT_TRUE(porlen.records().back().attributes & CRA_SELECTED);
  headless::pressKey(VK_HOME);
  EXPECT_EQ(selected(), Titles{"Firefox - Mail"});
  headless::pressKey(0, 'm', 0, KC_CTRL);
  headless::pressKey(0, 'm', 0, KC_ALT);
  EXPECT_EQ(band(), "Find: e");
  type(" m");
  EXPECT_EQ(shown(), Titles{"STRASSE map"});
  EXPECT_EQ(band(), "Find: e m");
}

// A window that comes, or is renamed into or out of the match, is narrowed at the very tick the
// list learns of it; a selected record that still matches stays selected.
TEST_F(TypedText, WindowsThatComeOrAreRenamedAreNarrowedAtTheNextTick) {
  start();
  type("mail");
  EXPECT_EQ(shown(), Titles{"Firefox - Mail"});
  desktop().openWindow("Inbox - MAIL", 2010);
  desktop().openWindow("Calculator", 2011);
  desktop().setTitle(editor, "Mailer");
  porlen.tick();
  EXPECT_EQ(shown(), (Titles{"Firefox - Mail", "Mailer", "Inbox - MAIL"}));
  EXPECT_EQ(selected(), Titles{"Firefox - Mail"});
  desktop().setTitle(mail, "Firefox - News");
  porlen.tick();
  EXPECT_EQ(shown(), (Titles{"Mailer", "Inbox - MAIL"}));
  EXPECT_EQ(selected(), Titles{"Mailer"});  // the selected one went: the first match is
}

// The visible-only view and the text narrow together: an invisible entry that matches stays
// hidden while invisible entries are hidden, and comes back when they are shown; the band
// survives the view commands, which replace the container's attributes.
TEST_F(TypedText, TheVisibleOnlyViewAndTheTextNarrowTogether) {
  start();
  porlen.choose(IDM_SHOW_INVISIBLE);  // hide the invisible entries
  type("no");
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(band(), "Find: no");
  porlen.choose(IDM_SHOW_INVISIBLE);  // show them again
  EXPECT_EQ(shown(), Titles{"Notes"});
  porlen.choose(IDM_ICONS);
  EXPECT_EQ(band(), "Find: no");
  EXPECT_EQ(porlen.containerInfo().flWindowAttr & (CV_ICON | CV_TEXT), ULONG(CV_ICON | CV_TEXT));
  porlen.choose(IDM_SHOW_INVISIBLE);
  headless::pressKey(VK_ESC, 0x1b);
  EXPECT_EQ(shown().size(), 4u);  // all but the invisible one
}

TEST_F(TypedText, OffInTheExtrasTypedKeysAreNotText) {
  extras.findAsYouType = 0;
  start();
  type("mail");
  EXPECT_EQ(band(), "");
  EXPECT_EQ(shown().size(), 5u);
}

// Text longer than the buffer keeps what fits, on a character boundary.
TEST_F(TypedText, TextBeyondItsRoomIsDropped) {
  start();
  for (int i = 0; i < 2 * TYPED_TEXT_SIZE; i++) type("é");
  EXPECT_LT(strlen(typedText), size_t(TYPED_TEXT_SIZE));
  EXPECT_EQ(strlen(typedText) % 2, 0u);
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(band().substr(0, 8), "Find: é");
}

struct FoldCase {
  const char* title;
  const char* typed;
  bool found;
};

class TitleFolding : public testing::TestWithParam<FoldCase> {};

TEST_P(TitleFolding, MatchesWithoutRegardToCase) {
  CHAR folded[FOLDED_TITLE_SIZE];
  foldTitle(GetParam().typed, folded, sizeof(folded));
  EXPECT_EQ(titleContainsFolded(GetParam().title, folded) != FALSE, GetParam().found)
      << GetParam().title << " / " << GetParam().typed;
}

INSTANTIATE_TEST_SUITE_P(Unicode, TitleFolding,
                         testing::Values(FoldCase{"STRASSE map", "straße", true},  // ß folds to ss
                                         FoldCase{"Straße", "STRASSE", true}, FoldCase{"Straße", "strase", false},
                                         FoldCase{"ΣΊΣΥΦΟΣ", "σίσυφος", true},  // final sigma
                                         FoldCase{"Москва — Почта", "ПОЧТА", true},
                                         FoldCase{"ǅemal", "ǆ", true},           // title case
                                         FoldCase{"ﬁle manager", "FILE", true},  // a ligature
                                         FoldCase{"日本語のテキスト", "テキスト", true},
                                         FoldCase{"שלום עולם", "עולם", true}, FoldCase{"Editor", "edit", true},
                                         FoldCase{"Editor", "tide", false}, FoldCase{"Editor", "", true},
                                         FoldCase{"bad \xff\xfe bytes", "BYTES", true}));

// A folded title that would not fit its room is cut on a character boundary.
TEST(TitleFoldingRoom, ACutFoldNeverEndsInsideACharacter) {
  CHAR folded[8];
  ULONG n = foldTitle("ßßßßß", folded, sizeof(folded));  // "ssssssssss" would need 11 bytes
  EXPECT_EQ(n, 7u);
  EXPECT_STREQ(folded, "sssssss");
  n = foldTitle("ЖЖЖЖЖ", folded, sizeof(folded));  // two bytes each: three fit
  EXPECT_EQ(n, 6u);
  EXPECT_STREQ(folded, "жжж");
}

}  // namespace
