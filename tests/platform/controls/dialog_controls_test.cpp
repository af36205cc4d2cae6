// Static texts, buttons and entry fields in a dialog on the headless driver:
// the dialog manager's keyboard as a table (key, focus before, focus after,
// what the dialog is told), clicks, radio groups, the keys an entry field hands
// on, and how the dialog looks.
#include <cairo.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "pm/pm.h"
#include "window_fixture.h"

namespace controls_test {
namespace {

using pmx::MouseAction;

constexpr ULONG kModule = 0;  // the executable's resources
constexpr ULONG kDialogId = 7701;
constexpr ULONG kBitmapId = 7702;

enum : USHORT { kLabel = 10, kEntry = 11, kGroup = 12, kBold = 13, kLeft = 14, kRight = 15, kCentre = 16, kMouse = 19 };

const ULONG kPixels[4] = {0xff0000ff, 0xff00ff00, 0xffff0000, 0xffffffff};
const RESIMAGE kBitmap = {2, 2, kPixels};

const RESCONTROL kControls[] = {
    {WC_STATIC, "~Name:", SS_TEXT | DT_MNEMONIC | DT_VCENTER | WS_VISIBLE, 6, 90, 30, 10, kLabel, nullptr, 0, 0},
    {WC_ENTRYFIELD, "text", ES_MARGIN | WS_TABSTOP | WS_VISIBLE, 40, 90, 80, 10, kEntry, "8.Helv", 0, 0},
    {WC_STATIC, "Options", SS_GROUPBOX | WS_GROUP | WS_VISIBLE, 4, 26, 120, 60, kGroup, nullptr, 0, 0},
    {WC_BUTTON, "~Bold", BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP | WS_VISIBLE, 10, 68, 60, 10, kBold, nullptr, 0, 0},
    {WC_BUTTON, "~Left", BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP | WS_VISIBLE, 10, 54, 60, 10, kLeft, nullptr, 0, 0},
    {WC_BUTTON, "~Right", BS_AUTORADIOBUTTON | WS_VISIBLE, 10, 42, 60, 10, kRight, nullptr, 0, 0},
    {WC_BUTTON, "Ce~ntre", BS_AUTORADIOBUTTON | WS_VISIBLE, 10, 30, 60, 10, kCentre, nullptr, 0, 0},
    {WC_BUTTON, "~OK", BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_GROUP | WS_VISIBLE, 6, 6, 36, 14, DID_OK, nullptr,
     0, 0},
    {WC_BUTTON, "~Cancel", BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 46, 6, 36, 14, DID_CANCEL, nullptr, 0, 0},
    {WC_BUTTON, "~Mouse", BS_AUTOCHECKBOX | BS_NOPOINTERFOCUS | WS_TABSTOP | WS_GROUP | WS_VISIBLE, 130, 68, 50, 10,
     kMouse, nullptr, 0, 0},
    {WC_STATIC, "#7702", SS_BITMAP | WS_VISIBLE, 130, 30, 20, 20, 20, nullptr, 0, 0},
    {WC_STATIC, "A longer text that wraps in its box.", SS_TEXT | DT_WORDBREAK | DT_CENTER | WS_VISIBLE, 130, 6, 60, 20,
     21, nullptr, RES_RGB(255, 255, 255), RES_RGB(0, 0, 0)},
};
const RESDIALOG kDialog = {FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER | FCF_TASKLIST | FCF_NOMOVEWITHOWNER,
                           WS_VISIBLE,
                           "Sample",
                           10,
                           10,
                           200,
                           104,
                           sizeof(kControls) / sizeof(kControls[0]),
                           kControls,
                           "8.Helv",
                           0,
                           0};
const RESOURCE kResources[] = {{RT_DIALOG, kDialogId, &kDialog}, {RT_BITMAP, kBitmapId, &kBitmap}};

// What reached the dialog procedure.
struct Heard {
  std::vector<Notice> notices;  // WM_CONTROL and WM_COMMAND
  std::vector<USHORT> charFlags;
  bool swallowKeys = false;
};
Heard& heard() {
  static Heard h;
  return h;
}

MRESULT EXPENTRY sampleDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CONTROL:
      // The entry field's focus news are not part of what the tables look at.
      if (SHORT1FROMMP(mp1) == kEntry && (SHORT2FROMMP(mp1) == EN_SETFOCUS || SHORT2FROMMP(mp1) == EN_KILLFOCUS))
        return nullptr;
      heard().notices.push_back(Notice{msg, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)});
      return nullptr;
    case WM_COMMAND:  // kept open: the table goes on after a command
      heard().notices.push_back(Notice{msg, SHORT1FROMMP(mp1), SHORT1FROMMP(mp2)});
      return nullptr;
    case WM_CHAR:
      heard().charFlags.push_back(SHORT1FROMMP(mp1));
      if (heard().swallowKeys) return MRFROMLONG(TRUE);
      break;
    default: break;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

class DialogControls : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    heard() = Heard{};
    ASSERT_TRUE(WinRegisterResources(kModule, kResources, 2));
    dlg = WinLoadDlg(HWND_DESKTOP, frame, sampleDialogProc, kModule, kDialogId, nullptr);
    ASSERT_NE(dlg, NULLHANDLE);
    pump();
    heard().notices.clear();
  }
  void TearDown() override {
    WinDestroyWindow(dlg);
    WindowFixture::TearDown();
  }
  HWND item(USHORT id) { return WinWindowFromID(dlg, id); }
  USHORT focusId() { return WinQueryWindowUShort(WinQueryFocus(HWND_DESKTOP), QWS_ID); }
  USHORT check(USHORT id) { return SHORT1FROMMR(WinSendMsg(item(id), BM_QUERYCHECK, MPVOID, MPVOID)); }
  // A point inside an item, in the dialog's top-level coordinates.
  POINTL at(USHORT id, LONG dx = 3, LONG dy = 3) { return inTopLevel(item(id), dx, dy, dlg); }
  void mouse(MouseAction a, POINTL p) {
    headless::mouse(dlg, a, 1, p.x, p.y);
    pump();
  }
  HWND dlg = NULLHANDLE;
};

struct KeyRow {
  const char* what;
  USHORT vk;
  ULONG character;
  ULONG flags;
  USHORT focusBefore;
  USHORT focusAfter;
  std::vector<Notice> told;  // WM_CONTROL: id, code; WM_COMMAND: id, source
};

Notice control(USHORT id, USHORT code) { return Notice{WM_CONTROL, id, code}; }
Notice command(USHORT id, USHORT source) { return Notice{WM_COMMAND, id, source}; }

TEST_F(DialogControls, TheKeyboardMovesTheFocusAndPressesButtonsAsATableSays) {
  EXPECT_EQ(focusId(), kEntry) << "the focus starts on the first tab stop";
  const std::vector<KeyRow> rows = {
      {"Tab", VK_TAB, 0, 0, kEntry, kBold, {}},
      {"Tab", VK_TAB, 0, 0, kBold, kLeft, {}},
      {"Tab", VK_TAB, 0, 0, kLeft, DID_OK, {}},
      {"Tab", VK_TAB, 0, 0, DID_OK, DID_CANCEL, {}},
      {"Tab", VK_TAB, 0, 0, DID_CANCEL, kMouse, {}},
      {"Tab round the end", VK_TAB, 0, 0, kMouse, kEntry, {}},
      {"Shift+Tab round the start", VK_BACKTAB, 0, KC_SHIFT, kEntry, kMouse, {}},
      {"Space toggles a check box", VK_SPACE, ' ', 0, kMouse, kMouse, {control(kMouse, BN_CLICKED)}},
      {"Alt+letter presses its button", 0, 'b', KC_ALT, kMouse, kBold, {control(kBold, BN_CLICKED)}},
      {"arrows stay in a group of one", VK_DOWN, 0, 0, kBold, kBold, {}},
      {"Alt+letter on a radio button", 0, 'L', KC_ALT, kBold, kLeft, {control(kLeft, BN_CLICKED)}},
      {"Down moves in the radio group", VK_DOWN, 0, 0, kLeft, kRight, {control(kRight, BN_CLICKED)}},
      {"Right too", VK_RIGHT, 0, 0, kRight, kCentre, {control(kCentre, BN_CLICKED)}},
      {"Down round the group's end", VK_DOWN, 0, 0, kCentre, kLeft, {control(kLeft, BN_CLICKED)}},
      {"Up round the group's start", VK_UP, 0, 0, kLeft, kCentre, {control(kCentre, BN_CLICKED)}},
      {"a letter alone on a button", 0, 'r', 0, kCentre, kRight, {control(kRight, BN_CLICKED)}},
      {"Enter presses the default button", VK_ENTER, 0, 0, kRight, kRight, {command(DID_OK, CMDSRC_PUSHBUTTON)}},
      {"Alt+letter of a text goes to the next tab stop", 0, 'n', KC_ALT, kRight, kEntry, {}},
      {"a letter alone in an entry field is typed", 0, 'r', 0, kEntry, kEntry, {control(kEntry, EN_CHANGE)}},
      {"Enter in an entry field", VK_NEWLINE, 0, 0, kEntry, kEntry, {command(DID_OK, CMDSRC_PUSHBUTTON)}},
      {"Esc cancels", VK_ESC, 0, 0, kEntry, kEntry, {command(DID_CANCEL, CMDSRC_ACCELERATOR)}},
      {"Alt+letter of a push button", 0, 'c', KC_ALT, kEntry, DID_CANCEL, {command(DID_CANCEL, CMDSRC_PUSHBUTTON)}},
      {"Enter on a push button presses it",
       VK_ENTER,
       0,
       0,
       DID_CANCEL,
       DID_CANCEL,
       {command(DID_CANCEL, CMDSRC_PUSHBUTTON)}},
      {"Space on a push button", VK_SPACE, ' ', 0, DID_CANCEL, DID_CANCEL, {command(DID_CANCEL, CMDSRC_PUSHBUTTON)}},
      {"a letter that is nobody's mnemonic", 0, 'z', 0, DID_CANCEL, DID_CANCEL, {}},
  };
  for (const KeyRow& row : rows) {
    SCOPED_TRACE(row.what);
    ASSERT_EQ(focusId(), row.focusBefore);
    heard().notices.clear();
    headless::pressKey(row.vk, row.character, 0, row.flags);
    pump();
    EXPECT_EQ(focusId(), row.focusAfter);
    ASSERT_EQ(heard().notices.size(), row.told.size());
    for (size_t i = 0; i < row.told.size(); ++i) {
      EXPECT_EQ(heard().notices[i].msg, row.told[i].msg);
      EXPECT_EQ(heard().notices[i].id, row.told[i].id);
      EXPECT_EQ(heard().notices[i].code, row.told[i].code);
    }
  }
  // What the keys left: one radio button of the group checked, the typed letter
  // in the field.
  EXPECT_EQ(check(kBold), 1);
  EXPECT_EQ(check(kMouse), 1);
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(item(kLeft), BM_QUERYCHECKINDEX, MPVOID, MPVOID)), 1);
  EXPECT_EQ((std::vector<USHORT>{check(kLeft), check(kRight), check(kCentre)}), (std::vector<USHORT>{0, 1, 0}));
  char text[32] = {};
  WinQueryWindowText(item(kEntry), sizeof text, text);
  EXPECT_EQ(std::string(text),
            "rtext");  // typed at the caret, which starts at the beginning
}

TEST_F(DialogControls, TheMouseClicksOnReleaseOverTheButtonAndHonoursNoPointerFocus) {
  // Press on OK, leave it, let go outside: no click, and the button looks at
  // rest again.
  mouse(MouseAction::Down, at(DID_OK));
  EXPECT_EQ(focusId(), DID_OK);
  mouse(MouseAction::Move, at(kBold));
  mouse(MouseAction::Up, at(kBold));
  EXPECT_TRUE(heard().notices.empty());
  // A whole click.
  mouse(MouseAction::Down, at(DID_CANCEL));
  mouse(MouseAction::Up, at(DID_CANCEL));
  ASSERT_EQ(heard().notices.size(), 1u);
  EXPECT_EQ(heard().notices[0].msg, static_cast<ULONG>(WM_COMMAND));
  EXPECT_EQ(heard().notices[0].id, DID_CANCEL);
  // A check box that takes no focus from a click: checked, the focus stays.
  heard().notices.clear();
  mouse(MouseAction::Down, at(kMouse));
  mouse(MouseAction::Up, at(kMouse));
  EXPECT_EQ(focusId(), DID_CANCEL);
  EXPECT_EQ(check(kMouse), 1);
  // A double click toggles again and says so.
  mouse(MouseAction::DoubleClick, at(kMouse));
  mouse(MouseAction::Up, at(kMouse));
  EXPECT_EQ(check(kMouse), 0);
  ASSERT_EQ(heard().notices.size(), 2u);
  EXPECT_EQ(heard().notices[0].code, BN_CLICKED);
  EXPECT_EQ(heard().notices[1].code, BN_DBLCLICKED);
}

TEST_F(DialogControls, RadioButtonsOfAGroupCheckOneAtATimeAndTheHighlightIsApart) {
  mouse(MouseAction::Down, at(kRight));
  mouse(MouseAction::Up, at(kRight));
  EXPECT_EQ(check(kRight), 1);
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(item(kCentre), BM_QUERYCHECKINDEX, MPVOID, MPVOID)), 1);
  WinSendMsg(item(kLeft), BM_CLICK, MPFROMSHORT(TRUE), MPVOID);
  EXPECT_EQ((std::vector<USHORT>{check(kLeft), check(kRight), check(kCentre)}), (std::vector<USHORT>{1, 0, 0}));
  // The check box of another group is not touched by the radio group.
  EXPECT_EQ(check(kBold), 0);
  // BM_SETHILITE: reported, and leaves the check alone.
  EXPECT_FALSE(WinSendMsg(item(kCentre), BM_SETHILITE, MPFROMSHORT(1), MPVOID));
  EXPECT_TRUE(WinSendMsg(item(kCentre), BM_QUERYHILITE, MPVOID, MPVOID));
  EXPECT_EQ(check(kCentre), 0);
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(item(kCentre), BM_SETCHECK, MPFROMSHORT(1), MPVOID)), 0);
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(item(kCentre), BM_SETCHECK, MPFROMSHORT(0), MPVOID)), 1);
  // No radio button checked: -1.
  WinSendMsg(item(kLeft), BM_SETCHECK, MPFROMSHORT(0), MPVOID);
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(item(kLeft), BM_QUERYCHECKINDEX, MPVOID, MPVOID)), static_cast<USHORT>(-1));
}

TEST_F(DialogControls, AReadOnlyEntryFieldHandsEveryKeyToItsOwner) {
  WinSendMsg(item(kEntry), EM_SETREADONLY, MPFROMSHORT(TRUE), MPVOID);
  heard().swallowKeys = true;
  heard().charFlags.clear();
  const USHORT keys[] = {VK_BACKSPACE, VK_TAB, VK_ESC, VK_ENTER, VK_LEFT, VK_SPACE};
  for (USHORT vk : keys) headless::pressKey(vk, 0, 0x0E);
  headless::pressKey(0, 'a', 0x1E);
  pump();
  ASSERT_EQ(heard().charFlags.size(), 2 * (std::size(keys) + 1));
  for (size_t i = 0; i < heard().charFlags.size(); ++i)
    EXPECT_EQ((heard().charFlags[i] & KC_KEYUP) != 0, i % 2 == 1) << "message " << i;
  EXPECT_EQ(focusId(), kEntry);
  char text[32] = {};
  WinQueryWindowText(item(kEntry), sizeof text, text);
  EXPECT_EQ(std::string(text), "text");
}

TEST_F(DialogControls, TemplateFontsAndColoursArePresentationParameters) {
  char font[32] = {};
  EXPECT_GT(WinQueryPresParam(item(kLabel), PP_FONTNAMESIZE, 0, nullptr, sizeof font, font, 0), 0u);
  EXPECT_EQ(std::string(font), "8.Helv");  // inherited from the dialog
  ULONG rgb = 0;
  EXPECT_EQ(WinQueryPresParam(item(21), PP_BACKGROUNDCOLOR, 0, nullptr, sizeof rgb, &rgb, QPF_NOINHERIT), 4u);
  EXPECT_EQ(rgb, 0x000000u);
  EXPECT_EQ(WinQueryPresParam(item(kLabel), PP_BACKGROUNDCOLOR, 0, nullptr, sizeof rgb, &rgb, 0), 0u);
}

// Reads one pixel (0x00RRGGBB) of a PNG the headless driver wrote.
ULONG pixelAt(const std::string& path, int x, int y) {
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  ULONG value = 0xFFFFFFFF;
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS && x < cairo_image_surface_get_width(s) &&
      y < cairo_image_surface_get_height(s)) {
    cairo_surface_flush(s);
    const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    value = reinterpret_cast<const uint32_t*>(row)[x] & 0x00FFFFFF;
  }
  cairo_surface_destroy(s);
  return value;
}

TEST_F(DialogControls, AHighlightedRadioButtonLooksUnlikeACheckedOneAndTheBitmapIsDrawn) {
  const std::string dir = ::testing::TempDir();
  const std::string path = dir + "/dialog_controls_" + std::to_string(getpid()) + ".png";
  // The centre of the radio mark, in the PNG (origin top-left of the outer
  // window).
  SWP item{}, outer{};
  WinQueryWindowPos(WinWindowFromID(dlg, kCentre), &item);
  WinQueryWindowPos(dlg, &outer);
  POINTL mark = inTopLevel(WinWindowFromID(dlg, kCentre), 6, item.cy / 2, dlg);
  const int px = mark.x, py = outer.cy - 1 - mark.y;
  auto shot = [&] {
    pump();
    EXPECT_TRUE(headless::writePng(dlg, path));
    return pixelAt(path, px, py);
  };
  const ULONG rest = shot();
  // The bitmap "#7702" is drawn at its size, centred in its static: its blue
  // top-left pixel.
  SWP bitmap{};
  WinQueryWindowPos(WinWindowFromID(dlg, 20), &bitmap);
  const POINTL corner =
      inTopLevel(WinWindowFromID(dlg, 20), (bitmap.cx - 2) / 2, bitmap.cy - 1 - (bitmap.cy - 2) / 2, dlg);
  EXPECT_EQ(pixelAt(path, corner.x, outer.cy - 1 - corner.y), 0x0000FFu);
  WinSendMsg(WinWindowFromID(dlg, kCentre), BM_SETHILITE, MPFROMSHORT(1), MPVOID);
  const ULONG lit = shot();
  WinSendMsg(WinWindowFromID(dlg, kCentre), BM_SETHILITE, MPFROMSHORT(0), MPVOID);
  WinSendMsg(WinWindowFromID(dlg, kCentre), BM_SETCHECK, MPFROMSHORT(1), MPVOID);
  const ULONG checked = shot();
  std::remove(path.c_str());
  EXPECT_EQ(rest, 0xFFFFFFu);  // an empty white circle
  EXPECT_NE(lit, rest);
  EXPECT_NE(lit, checked);
  EXPECT_NE(checked, rest);
}

}  // namespace
}  // namespace controls_test
