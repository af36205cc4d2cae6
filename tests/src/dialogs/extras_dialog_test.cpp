// The Extras dialog: opened once from the pop-up menu's last item, it shows the extras, sets each
// one with the mouse and with the keyboard, and only OK and Apply change them.
#include "dialogs/extras_dialog.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "base/app_state.h"
#include "base/menu_ids.h"
#include "dialog_driver.h"
#include "extras/extras.h"
#include "porlen_harness.h"

using namespace porlen_test;

namespace {

// The state of the five extras as the dialog's controls or the record hold them.
struct Choices {
  bool findAsYouType, mru, activateOnCallUp, currentDesktop, followPointer;
  bool operator==(const Choices& o) const {
    return findAsYouType == o.findAsYouType && mru == o.mru && activateOnCallUp == o.activateOnCallUp &&
           currentDesktop == o.currentDesktop && followPointer == o.followPointer;
  }
};
std::ostream& operator<<(std::ostream& out, const Choices& c) {
  return out << "{find " << c.findAsYouType << ", mru " << c.mru << ", activate " << c.activateOnCallUp
             << ", current desktop " << c.currentDesktop << ", follow " << c.followPointer << "}";
}

const Choices kDefaults = {true, false, false, false, false};
const Choices kAllChanged = {false, true, true, true, true};

Choices recorded() {
  return {extras.findAsYouType != 0, extras.order == LIST_ORDER_MRU, extras.activateOnCallUp != 0,
          extras.desktops == DESKTOPS_CURRENT, extras.followPointer != 0};
}

class ExtrasDialog : public testing::Test {
 protected:
  void SetUp() override { porlen.start(); }

  HWND dialog() { return openDialog(porlen, ID_EXTRAS_DIALOG); }
  void open() {
    porlen.choose(IDM_EXTRAS);
    ASSERT_NE(dialog(), NULLHANDLE);
  }
  bool checked(USHORT id) {
    bool on = false;
    HWND d = dialog();
    porlen.onProgram([&]() { on = LONGFROMMR(WinSendDlgItemMsg(d, id, BM_QUERYCHECK, MPVOID, MPVOID)) != 0; });
    return on;
  }
  Choices shown() {
    // Each pair of radio buttons has exactly one checked.
    EXPECT_NE(checked(ID_EXTRAS_ORDER_SWITCHLIST), checked(ID_EXTRAS_ORDER_MRU));
    EXPECT_NE(checked(ID_EXTRAS_DESKTOPS_ALL), checked(ID_EXTRAS_DESKTOPS_CURRENT));
    return {checked(ID_EXTRAS_FIND_AS_YOU_TYPE), checked(ID_EXTRAS_ORDER_MRU), checked(ID_EXTRAS_ACTIVATE_ON_CALL_UP),
            checked(ID_EXTRAS_DESKTOPS_CURRENT), checked(ID_EXTRAS_FOLLOW_POINTER)};
  }
  // A key as the keyboard sends it to the window with the focus; `alt` holds Alt down.
  void key(USHORT vkey, char character, bool alt = false) {
    ULONG flags = KC_SCANCODE | (alt ? KC_ALT : 0);
    if (vkey) flags |= KC_VIRTUALKEY;
    if (character) flags |= KC_CHAR;
    headless::runOnProgram([=]() {
      pmx::deliverKey(flags, 0x10, ULONG(character), vkey, 1);
      pmx::deliverKey(flags | KC_KEYUP | KC_PREVDOWN, 0x10, ULONG(character), vkey, 1);
    });
  }
  void clickAllChoices() {
    HWND d = dialog();
    for (USHORT id : {ID_EXTRAS_FIND_AS_YOU_TYPE, ID_EXTRAS_ORDER_MRU, ID_EXTRAS_DESKTOPS_CURRENT,
                      ID_EXTRAS_ACTIVATE_ON_CALL_UP, ID_EXTRAS_FOLLOW_POINTER})
      press(porlen, d, id);
  }

  ScratchDirectory scratch;
  Porlen porlen;
};

TEST_F(ExtrasDialog, TheMenusLastItemOpensItOnceAndItShowsTheExtras) {
  porlen.onProgram([]() {
    extras.order = LIST_ORDER_MRU;
    extras.followPointer = 1;
  });
  open();
  const HWND first = dialog();
  porlen.choose(IDM_EXTRAS);
  EXPECT_EQ(dialog(), first);
  EXPECT_EQ(switchEntriesTitled("Porlen::Extras"), 1);
  EXPECT_EQ(shown(), (Choices{true, true, false, false, true}));
}

TEST_F(ExtrasDialog, OkAndApplyTakeTheMouseChoicesAndCancelNone) {
  struct Case {
    const char* name;
    USHORT button;
    Choices after;
    bool staysOpen;
  } cases[] = {
      {"cancel", ID_EXTRAS_CANCEL, kDefaults, false},
      {"apply", ID_EXTRAS_APPLY, kAllChanged, true},
      {"ok", ID_EXTRAS_OK, kAllChanged, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    porlen.onProgram([]() { resetExtras(&extras); });
    open();
    clickAllChoices();
    EXPECT_EQ(shown(), kAllChanged);
    EXPECT_EQ(recorded(), kDefaults);  // nothing taken before a button says so
    press(porlen, dialog(), c.button);
    EXPECT_EQ(recorded(), c.after);
    EXPECT_EQ(dialog() != NULLHANDLE, c.staysOpen);
    EXPECT_EQ(extrasDialogOpen != 0, c.staysOpen);
    if (c.staysOpen) press(porlen, dialog(), ID_EXTRAS_CANCEL);
    ASSERT_EQ(dialog(), NULLHANDLE);
  }
}

TEST_F(ExtrasDialog, EveryExtraIsSetWithTheKeyboard) {
  open();
  // Alt with each mnemonic: the check boxes toggle, the radio buttons are chosen.
  for (char mnemonic : {'f', 'r', 't', 'k', 'p'}) key(0, mnemonic, true);
  EXPECT_EQ(shown(), kAllChanged);
  key(0, 'a', true);  // apply
  EXPECT_EQ(recorded(), kAllChanged);
  // The arrows move within a pair and choose: from "most recently used" back to the list's order.
  key(0, 'r', true);
  key(VK_UP, 0);
  EXPECT_FALSE(checked(ID_EXTRAS_ORDER_MRU));
  // Esc cancels what was not applied.
  key(VK_ESC, 0);
  EXPECT_EQ(dialog(), NULLHANDLE);
  EXPECT_EQ(recorded(), kAllChanged);
  // Enter is OK.
  open();
  key(0, 's', true);
  key(VK_NEWLINE, 0);
  EXPECT_EQ(dialog(), NULLHANDLE);
  EXPECT_FALSE(recorded().mru);
}

TEST_F(ExtrasDialog, ClosedWithTheMainWindow) {
  open();
  porlen.close();
  EXPECT_TRUE(porlen.ended());
  EXPECT_EQ(switchEntriesTitled("Porlen::Extras"), 0);
}

// "E~xtras..." is reached by a letter no other item of the menu's top level uses.
TEST_F(ExtrasDialog, TheExtrasItemsMnemonicIsItsOwn) {
  std::multiset<char> letters;
  const LONG count = LONGFROMMR(porlen.send(hwndMenu, MM_QUERYITEMCOUNT));
  ASSERT_GT(count, 0);
  for (SHORT position = 0; position < count; ++position) {
    const USHORT id = SHORT1FROMMR(porlen.send(hwndMenu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(position)));
    char text[64] = {};
    porlen.onProgram([&]() { WinSendMsg(hwndMenu, MM_QUERYITEMTEXT, MPFROM2SHORT(id, sizeof(text)), MPFROMP(text)); });
    const char* tilde = strchr(text, '~');
    if (tilde == nullptr || tilde[1] == '\0') continue;
    letters.insert(char(tolower((unsigned char)tilde[1])));
  }
  EXPECT_EQ(letters.count('x'), 1u);
}

}  // namespace
