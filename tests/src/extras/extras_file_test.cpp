// porlen.conf as the program reads it at start and writes it at close: the extras and the hot
// key come back in the next run, what the user wrote in it survives, and prln.ini is untouched.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "activation/hook_contract.h"
#include "activation/hot_key_dialog.h"
#include "base/app_state.h"
#include "base/menu_ids.h"
#include "dialog_driver.h"
#include "extras/extras.h"
#include "extras/extras_text.h"
#include "porlen_harness.h"

using namespace porlen_test;

namespace {

std::string text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }
Bytes bytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

std::string menuText(Porlen& porlen) {
  char item[64] = "";
  porlen.onProgram(
      [&]() { WinSendMsg(hwndMenu, MM_QUERYITEMTEXT, MPFROM2SHORT(IDM_HOTKEY_TEXT, sizeof(item)), MPFROMP(item)); });
  return item;
}

// A key pressed and released in the Hot Key dialog, which has the focus.
void pressInDialog(UCHAR scan) {
  headless::runOnProgram([=]() {
    pmx::deliverKey(KC_SCANCODE, scan, 0, 0, 1);
    pmx::deliverKey(KC_SCANCODE | KC_KEYUP | KC_PREVDOWN, scan, 0, 0, 1);
  });
}

TEST(ExtrasFile, ARecordedHotKeyIsThereAfterARestartAndPrlnIniStaysAsItWas) {
  ScratchDirectory scratch;
  Bytes settingsWithoutHotKey;
  {
    Porlen porlen;
    porlen.start();
    porlen.close();
    settingsWithoutHotKey = readFile("prln.ini");
  }
  {
    Porlen porlen;
    porlen.start();
    porlen.choose(IDM_HOTKEY_SCAN);
    ASSERT_NE(openDialog(porlen, ID_HOTKEY_DIALOG), NULLHANDLE);
    for (UCHAR scan : {0x1D, 0x38, 0x19}) pressInDialog(scan);
    ASSERT_EQ(menuText(porlen), "[0x1d0x380x19]");
    porlen.close();
  }
  EXPECT_NE(text(readFile(EXTRAS_FILE_NAME)).find("\nhotKey = 29 56 25\n"), std::string::npos);
  const Bytes settings = readFile("prln.ini");
  ASSERT_EQ(settings.size(), 100u);
  // The two handles of the placement (bytes 20..27) are the run's own; everything else is as
  // without a hot key.
  EXPECT_EQ(Bytes(settings.begin() + 28, settings.end()),
            Bytes(settingsWithoutHotKey.begin() + 28, settingsWithoutHotKey.end()));
  EXPECT_EQ(Bytes(settings.begin(), settings.begin() + 20),
            Bytes(settingsWithoutHotKey.begin(), settingsWithoutHotKey.begin() + 20));

  Porlen porlen;
  porlen.start();
  const Bytes block = sharedBlockBytes();
  ASSERT_EQ(block.size(), sizeof(HookSharedBlock));
  EXPECT_EQ(block[offsetof(HookSharedBlock, hotKeyLength)], 3);
  EXPECT_EQ(Bytes(block.begin() + offsetof(HookSharedBlock, hotKeyScanCodes),
                  block.begin() + offsetof(HookSharedBlock, hotKeyScanCodes) + 3),
            (Bytes{0x1D, 0x38, 0x19}));
  EXPECT_EQ(menuText(porlen), "[0x1d0x380x19]");
  // The dialog goes on from the kept hot key, as it does within a run.
  porlen.choose(IDM_HOTKEY_SCAN);
  pressInDialog(0x2A);
  EXPECT_EQ(menuText(porlen), "[0x1d0x380x190x2a]");
}

TEST(ExtrasFile, StartTakesTheExtrasAndCloseKeepsTheUsersLines) {
  ScratchDirectory scratch;
  const std::string old =
      "# mine\n"
      "order = mru\n"
      "colour = teal\n"
      "desktops = nearby\n"
      "this line is damaged\n"
      "activateOnCallUp = on\n"
      "followPointer = on\n"
      "findAsYouType = off\n";
  writeFile(EXTRAS_FILE_NAME, bytes(old));
  testing::internal::CaptureStderr();
  Porlen porlen;
  porlen.start();
  const std::string warnings = testing::internal::GetCapturedStderr();
  EXPECT_NE(warnings.find("porlen.conf line 3: \"colour\": unknown key"), std::string::npos) << warnings;
  EXPECT_NE(warnings.find("porlen.conf line 4: a value this key cannot take"), std::string::npos) << warnings;
  EXPECT_NE(warnings.find("porlen.conf line 5: not `key = value`"), std::string::npos) << warnings;
  EXPECT_EQ(extras.order, LIST_ORDER_MRU);
  EXPECT_EQ(extras.desktops, DESKTOPS_ALL);
  EXPECT_EQ(extras.activateOnCallUp, 1u);
  EXPECT_EQ(extras.followPointer, 1u);
  EXPECT_EQ(extras.findAsYouType, 0u);
  porlen.onProgram([]() { extras.order = LIST_ORDER_SWITCHLIST; });
  porlen.close();
  EXPECT_EQ(text(readFile(EXTRAS_FILE_NAME)),
            "# mine\n"
            "order = switchlist\n"
            "colour = teal\n"
            "desktops = nearby\n"
            "this line is damaged\n"
            "activateOnCallUp = on\n"
            "followPointer = on\n"
            "findAsYouType = off\n"
            "desktops = all\n"
            "hotKey =\n");
}

TEST(ExtrasFile, ANewFileIsTheOwnersAloneAndAnExistingOneKeepsItsMode) {
  ScratchDirectory scratch;
  const mode_t previous = umask(022);
  {
    Porlen porlen;
    porlen.start();
    porlen.close();
  }
  struct stat st {};
  ASSERT_EQ(stat(EXTRAS_FILE_NAME, &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(chmod(EXTRAS_FILE_NAME, 0640), 0);
  {
    Porlen porlen;
    porlen.start();
    porlen.close();
  }
  ASSERT_EQ(stat(EXTRAS_FILE_NAME, &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  umask(previous);
}

TEST(ExtrasFile, AFileTooLargeToReadIsNotWrittenOver) {
  ScratchDirectory scratch;
  const std::string huge = "order = mru\n" + std::string(EXTRAS_MAX_FILE, '#');
  writeFile(EXTRAS_FILE_NAME, bytes(huge));
  testing::internal::CaptureStderr();
  Porlen porlen;
  porlen.start();
  const std::string warnings = testing::internal::GetCapturedStderr();
  EXPECT_NE(warnings.find("porlen.conf is larger than"), std::string::npos) << warnings;
  EXPECT_EQ(extras.order, LIST_ORDER_SWITCHLIST);
  porlen.close();
  EXPECT_EQ(text(readFile(EXTRAS_FILE_NAME)), huge);
  EXPECT_TRUE(fileExists("prln.ini"));
}

}  // namespace
