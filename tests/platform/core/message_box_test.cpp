// The modal message box: its nested loop, scripted and late answers, keys and clicks, its
// place on the screen, and WM_QUIT arriving while it is up.
#include <cairo.h>

#include <cstdio>

#include "program_fixture.h"

namespace pmtest {
namespace {

class MessageBox : public ProgramTest {
 protected:
  // Runs WinMessageBox on the program thread; returns once the program is idle (inside the box,
  // or after it when it was answered at once).
  void showBox(HWND owner, ULONG style, const char* text = "Line one\nLine two") {
    headless::runOnProgram([=, this] {
      result = WinMessageBox(HWND_DESKTOP, owner, text, "Caption", 77, style);
      returned = true;
    });
  }
  HWND openBox() const {
    const auto& boxes = headless::messageBoxes();
    return boxes.empty() ? NULLHANDLE : boxes.back().hwnd;
  }
  ULONG result = 0;
  bool returned = false;
};

TEST_F(MessageBox, AScriptedAnswerEndsTheBoxAtOnceAndIsRecorded) {
  start();
  headless::scriptMessageBoxAnswer(MBID_NO);
  showBox(p().frame, MB_YESNO | MB_ICONQUESTION);
  ASSERT_TRUE(returned);
  EXPECT_EQ(result, ULONG(MBID_NO));
  ASSERT_EQ(headless::messageBoxes().size(), 1u);
  const headless::MessageBoxShown& box = headless::messageBoxes()[0];
  EXPECT_EQ(box.caption, "Caption");
  EXPECT_EQ(box.text, "Line one\nLine two");
  EXPECT_EQ(box.style, ULONG(MB_YESNO | MB_ICONQUESTION));
  EXPECT_EQ(box.idWindow, 77u);
  EXPECT_EQ(box.parent, HWND_DESKTOP);
  EXPECT_EQ(box.owner, p().frame);
  EXPECT_TRUE(box.answered);
  EXPECT_EQ(box.answer, ULONG(MBID_NO));
  EXPECT_FALSE(WinIsWindow(0, box.hwnd));
  EXPECT_FALSE(headless::messageBoxOpen());
}

// Answered while the program idles inside it: the program's timers keep running meanwhile,
// its frame takes no input, and the box is not a switch-list entry.
TEST_F(MessageBox, WhileOpenTheProgramKeepsTickingAndItsOwnerIsDisabled) {
  p().beforeLoop = [] { WinStartTimer(program().hab, program().client, 1, 300); };
  start();
  const size_t entries = headless::desktop().entries().size();
  showBox(p().frame, MB_YESNOCANCEL);
  ASSERT_FALSE(returned);
  ASSERT_TRUE(headless::messageBoxOpen());
  HWND box = openBox();
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), box);
  EXPECT_FALSE(WinIsWindowEnabled(p().frame));
  EXPECT_EQ(headless::desktop().entries().size(), entries);
  EXPECT_FALSE(headless::topLevel(box)->info.inSwitchList);
  EXPECT_EQ(headless::topLevel(box)->info.kind, pmx::TopLevelKind::MessageBox);
  // Centred over the owner's frame.
  const headless::TopLevelState* t = headless::topLevel(box);
  EXPECT_EQ(t->x, 100 + (600 - t->cx) / 2);
  EXPECT_EQ(t->y, 100 + (300 - t->cy) / 2);

  headless::advance(900);
  EXPECT_EQ(p().ticks.size(), 3u);
  // The user clicks the owner's title bar: the box keeps the activation and comes forward.
  headless::userFocus(p().frame, true);
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), box);
  EXPECT_EQ(headless::desktop().topWindow(), box);
  EXPECT_FALSE(headless::answerMessageBox(MBID_OK));  // not one of its buttons
  EXPECT_TRUE(headless::messageBoxOpen());
  EXPECT_TRUE(headless::answerMessageBox(MBID_CANCEL));
  EXPECT_TRUE(returned);
  EXPECT_EQ(result, ULONG(MBID_CANCEL));
  EXPECT_TRUE(WinIsWindowEnabled(p().frame));
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), p().frame);
  EXPECT_FALSE(headless::answerMessageBox(MBID_OK));  // none open
}

TEST_F(MessageBox, WithoutAnOwnerItIsCentredOnTheScreen) {
  start();
  showBox(HWND_DESKTOP, MB_OK);
  const headless::TopLevelState* t = headless::topLevel(openBox());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->x, (1024 - t->cx) / 2);
  EXPECT_EQ(t->y, (768 - t->cy) / 2);
  EXPECT_TRUE(WinIsWindowEnabled(p().frame));
  // Wide enough for its longest line at 7 pels per character, plus its margins.
  EXPECT_GE(t->cx, 7 * 8 + 24);
  headless::answerMessageBox(MBID_OK);
  EXPECT_EQ(result, ULONG(MBID_OK));
}

struct KeyCase {
  ULONG style;
  USHORT key;
  ULONG expected;  // 0: the box stays open
};

class MessageBoxKeys : public MessageBox, public testing::WithParamInterface<KeyCase> {};

TEST_P(MessageBoxKeys, EnterTakesTheDefaultButtonEscTheCancelOne) {
  start();
  showBox(p().frame, GetParam().style);
  headless::pressKey(GetParam().key);
  if (GetParam().expected) {
    EXPECT_TRUE(returned);
    EXPECT_EQ(result, GetParam().expected);
  } else {
    EXPECT_FALSE(returned);
    EXPECT_TRUE(headless::messageBoxOpen());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MessageBoxKeys,
    testing::Values(KeyCase{MB_OK, VK_ENTER, MBID_OK}, KeyCase{MB_OK, VK_ESC, MBID_OK},
                    KeyCase{MB_OKCANCEL, VK_ESC, MBID_CANCEL}, KeyCase{MB_YESNO, VK_ENTER, MBID_YES},
                    KeyCase{MB_YESNO | MB_DEFBUTTON2, VK_NEWLINE, MBID_NO}, KeyCase{MB_YESNO, VK_ESC, 0},
                    KeyCase{MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, VK_ENTER, MBID_IGNORE},
                    KeyCase{MB_ABORTRETRYIGNORE, VK_ESC, 0}, KeyCase{MB_RETRYCANCEL, VK_ESC, MBID_CANCEL},
                    KeyCase{MB_ENTERCANCEL, VK_ENTER, MBID_ENTER}, KeyCase{MB_CANCEL, VK_ENTER, MBID_CANCEL}));

TEST_F(MessageBox, TabMovesTheDefaultAndAClickOnAButtonAnswers) {
  start();
  showBox(p().frame, MB_OKCANCEL);
  headless::pressKey(VK_TAB);
  headless::pressKey(VK_ENTER);
  EXPECT_EQ(result, ULONG(MBID_CANCEL));

  returned = false;
  showBox(HWND_DESKTOP, MB_OK);
  HWND box = openBox();
  const headless::TopLevelState* t = headless::topLevel(box);
  // The one button is centred at the bottom, 12 pels above the 4-pel border, 24 pels high.
  headless::click(box, t->cx / 2, 4 + 12 + 12);
  EXPECT_TRUE(returned);
  EXPECT_EQ(result, ULONG(MBID_OK));
}

TEST_F(MessageBox, AClickBesideTheButtonsAndTheCloseButtonOfAYesNoBoxDoNothing) {
  start();
  showBox(p().frame, MB_YESNO);
  HWND box = openBox();
  headless::click(box, 6, 6);
  headless::requestClose(box);
  EXPECT_FALSE(returned);
  headless::answerMessageBox(MBID_YES);
  EXPECT_EQ(result, ULONG(MBID_YES));
}

TEST_F(MessageBox, QuitInsideTheBoxEndsItAndTheOuterLoop) {
  start();
  showBox(p().frame, MB_OK);
  ASSERT_TRUE(headless::messageBoxOpen());
  headless::runOnProgram([] { WinPostMsg(NULLHANDLE, WM_QUIT, MPVOID, MPVOID); });
  EXPECT_TRUE(returned);
  EXPECT_EQ(result, ULONG(MBID_ERROR));
  EXPECT_TRUE(headless::programEnded());
  EXPECT_EQ(p().loopEnds, 1);
}

TEST_F(MessageBox, ABoxIsDrawnWithItsTextAndButtons) {
  start();
  showBox(p().frame, MB_OKCANCEL | MB_ICONEXCLAMATION);
  std::string path = testing::TempDir() + "/message_box.png";
  ASSERT_TRUE(headless::writePng(openBox(), path));
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
  cairo_surface_flush(s);
  // Dark pels (text, button frames) inside the box's content.
  int dark = 0;
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  for (int y = 22; y < h - 4; ++y)
    for (int x = 4; x < w - 4; ++x) {
      auto* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s));
      if ((row[x] & 0xFF) < 0x60 && ((row[x] >> 8) & 0xFF) < 0x60) ++dark;
    }
  EXPECT_GT(dark, 100);
  cairo_surface_destroy(s);
  std::remove(path.c_str());
}

}  // namespace
}  // namespace pmtest
