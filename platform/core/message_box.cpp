// WinMessageBox: a modal top-level window with a caption, text and buttons, run by a nested
// message loop until it is answered.
#include "core/message_box.h"

#include <cairo.h>

#include <algorithm>
#include <map>
#include <string_view>

#include "core/core_state.h"
#include "core/paint.h"

namespace pmx {
namespace {

constexpr const char* kClassName = "#pmx.MessageBox";
constexpr LONG kMargin = 12;
constexpr LONG kButtonHeight = 24;
constexpr LONG kButtonMinWidth = 72;
constexpr LONG kButtonGap = 8;
constexpr LONG kIconSize = 32;

struct Button {
  ULONG id = 0;
  std::string label;
  RECTL rect{};  // window coordinates, bottom-left origin
};

struct Box {
  MessageBoxDetails details;
  std::vector<Button> buttons;
  size_t focused = 0;  // the button Enter chooses
  int pressed = -1;    // button under a held mouse button
  std::vector<std::string> lines;
  LONG textX = 0, textTop = 0, lineHeight = 16;
  RECTL iconRect{};
};

std::map<HWND, Box>& boxes() {
  static auto* b = new std::map<HWND, Box>;
  return *b;
}

Box* findBox(HWND hwnd) {
  auto it = boxes().find(hwnd);
  return it == boxes().end() ? nullptr : &it->second;
}

std::vector<ULONG> buttonsOf(ULONG style) {
  switch (style & 0x000F) {
    case MB_OKCANCEL: return {MBID_OK, MBID_CANCEL};
    case MB_RETRYCANCEL: return {MBID_RETRY, MBID_CANCEL};
    case MB_ABORTRETRYIGNORE: return {MBID_ABORT, MBID_RETRY, MBID_IGNORE};
    case MB_YESNO: return {MBID_YES, MBID_NO};
    case MB_YESNOCANCEL: return {MBID_YES, MBID_NO, MBID_CANCEL};
    case MB_CANCEL: return {MBID_CANCEL};
    case MB_ENTER: return {MBID_ENTER};
    case MB_ENTERCANCEL: return {MBID_ENTER, MBID_CANCEL};
    default: return {MBID_OK};
  }
}

const char* labelOf(ULONG id) {
  switch (id) {
    case MBID_OK: return "OK";
    case MBID_CANCEL: return "Cancel";
    case MBID_ABORT: return "Abort";
    case MBID_RETRY: return "Retry";
    case MBID_IGNORE: return "Ignore";
    case MBID_YES: return "Yes";
    case MBID_NO: return "No";
    case MBID_ENTER: return "Enter";
    default: return "?";
  }
}

std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    size_t nl = text.find('\n', start);
    std::string line(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

// Esc: Cancel when the box has it; a box with one button takes Esc as that button.
ULONG escapeAnswer(const Box& box) {
  for (const Button& b : box.buttons)
    if (b.id == MBID_CANCEL) return MBID_CANCEL;
  return box.buttons.size() == 1 ? box.buttons[0].id : 0;
}

bool answer(HWND hwnd, ULONG mbid) {
  Box* box = findBox(hwnd);
  if (!box || box->details.answered) return false;
  if (std::none_of(box->buttons.begin(), box->buttons.end(), [mbid](const Button& b) { return b.id == mbid; }))
    return false;
  box->details.answered = true;
  box->details.answer = mbid;
  core::post(hwnd, WM_NULL, MPVOID, MPVOID);  // wakes the box's message loop
  return true;
}

int buttonAt(const Box& box, LONG x, LONG y) {
  for (size_t i = 0; i < box.buttons.size(); ++i) {
    const RECTL& r = box.buttons[i].rect;
    if (x >= r.xLeft && x < r.xRight && y >= r.yBottom && y < r.yTop) return static_cast<int>(i);
  }
  return -1;
}

// Lays the box out and returns its outer size.
SIZEL layout(HWND hwnd, Box& box) {
  core::Window* w = core::window(hwnd);
  LONG l, r, t, b;
  core::extentsOf(w, &l, &r, &t, &b);
  box.lines = splitLines(box.details.text);
  box.lineHeight = std::max(1, measureText(FontRequest{}, "Ag").height);
  LONG textWidth = 0;
  for (const auto& line : box.lines) textWidth = std::max<LONG>(textWidth, measureText(FontRequest{}, line).width);
  const LONG textHeight = static_cast<LONG>(box.lines.size()) * box.lineHeight;
  const bool hasIcon = (box.details.style & 0x00F0) != 0;
  const LONG iconSpace = hasIcon ? kIconSize + kMargin : 0;

  LONG buttonsWidth = 0;
  for (Button& button : box.buttons) {
    button.label = labelOf(button.id);
    LONG width = std::max<LONG>(kButtonMinWidth, measureText(FontRequest{}, button.label).width + 24);
    button.rect.xRight = width;  // width only, for now
    buttonsWidth += width;
  }
  buttonsWidth += kButtonGap * static_cast<LONG>(box.buttons.size() - 1);

  SIZEL screen = driver().screenSize();
  LONG contentWidth = std::max<LONG>(
      {iconSpace + textWidth, buttonsWidth, measureText(FontRequest{}, box.details.caption).width + 40, 160});
  contentWidth = std::min<LONG>(contentWidth + 2 * kMargin, std::max<LONG>(200, screen.cx - l - r));
  const LONG bodyHeight = std::max<LONG>(textHeight, hasIcon ? kIconSize : 0);
  const LONG contentHeight = kMargin + bodyHeight + kMargin + kButtonHeight + kMargin;

  // Window coordinates: the content area starts at (l, b).
  const LONG top = b + contentHeight;
  box.iconRect =
      hasIcon ? RECTL{l + kMargin, top - kMargin - kIconSize, l + kMargin + kIconSize, top - kMargin} : RECTL{};
  box.textX = l + kMargin + iconSpace;
  box.textTop = kMargin;  // from the content's top edge
  LONG x = l + (contentWidth - buttonsWidth) / 2;
  for (Button& button : box.buttons) {
    LONG width = button.rect.xRight;
    button.rect = RECTL{x, b + kMargin, x + width, b + kMargin + kButtonHeight};
    x += width + kButtonGap;
  }
  return SIZEL{contentWidth + l + r, contentHeight + t + b};
}

void paintIcon(cairo_t* cr, const Box& box, LONG windowCy) {
  const RECTL& r = box.iconRect;
  const double cx = (r.xLeft + r.xRight) / 2.0, cy = windowCy - (r.yBottom + r.yTop) / 2.0;
  const char* glyph = "i";
  double red = 0.2, green = 0.4, blue = 0.8;
  switch (box.details.style & 0x00F0) {
    case MB_ICONQUESTION: glyph = "?"; break;
    case MB_ICONEXCLAMATION: glyph = "!", red = 0.85, green = 0.6, blue = 0.1; break;
    case MB_ICONHAND: glyph = "X", red = 0.8, green = 0.15, blue = 0.15; break;
    default: break;
  }
  cairo_set_source_rgb(cr, red, green, blue);
  cairo_arc(cr, cx, cy, kIconSize / 2.0, 0, 6.2832);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  TextExtent e = measureText(FontRequest{}, glyph);
  drawText(cr, FontRequest{}, cx - e.width / 2.0, cy - e.height / 2.0, glyph);
}

void paint(HWND hwnd, Box& box) {
  RECTL rcl;
  HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &rcl);
  cairo_t* cr = paintContext(hps);
  core::Window* w = core::window(hwnd);
  if (cr && w) {
    LONG l, r, t, b;
    core::extentsOf(w, &l, &r, &t, &b);
    const LONG cy = w->cy;
    cairo_set_source_rgb(cr, 0.93, 0.93, 0.93);
    cairo_paint(cr);
    if (box.iconRect.xRight > box.iconRect.xLeft) paintIcon(cr, box, cy);
    cairo_set_source_rgb(cr, 0, 0, 0);
    double y = t + box.textTop;
    for (const auto& line : box.lines) {
      drawText(cr, FontRequest{}, box.textX, y, line);
      y += box.lineHeight;
    }
    for (size_t i = 0; i < box.buttons.size(); ++i) {
      const Button& button = box.buttons[i];
      const RECTL& br = button.rect;
      const double x0 = br.xLeft, y0 = cy - br.yTop, bw = br.xRight - br.xLeft, bh = br.yTop - br.yBottom;
      bool down = box.pressed == static_cast<int>(i);
      cairo_set_source_rgb(cr, down ? 0.8 : 0.98, down ? 0.8 : 0.98, down ? 0.8 : 0.98);
      cairo_rectangle(cr, x0, y0, bw, bh);
      cairo_fill(cr);
      cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
      cairo_set_line_width(cr, i == box.focused ? 2.0 : 1.0);
      cairo_rectangle(cr, x0 + 0.5, y0 + 0.5, bw - 1, bh - 1);
      cairo_stroke(cr);
      TextExtent e = measureText(FontRequest{}, button.label);
      cairo_set_source_rgb(cr, 0, 0, 0);
      drawText(cr, FontRequest{}, x0 + (bw - e.width) / 2.0, y0 + (bh - e.height) / 2.0, button.label);
    }
  }
  WinEndPaint(hps);
}

MRESULT EXPENTRY messageBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  Box* box = findBox(hwnd);
  if (!box) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  switch (msg) {
    case WM_PAINT: paint(hwnd, *box); return nullptr;
    case WM_BUTTON1DOWN:
      box->pressed = buttonAt(*box, static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1)));
      if (box->pressed >= 0) box->focused = static_cast<size_t>(box->pressed);
      WinInvalidateRect(hwnd, nullptr, FALSE);
      return MRFROMLONG(TRUE);
    case WM_BUTTON1UP: {
      int at = buttonAt(*box, static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1)));
      int pressed = box->pressed;
      box->pressed = -1;
      WinInvalidateRect(hwnd, nullptr, FALSE);
      if (pressed >= 0 && at == pressed) answer(hwnd, box->buttons[static_cast<size_t>(at)].id);
      return MRFROMLONG(TRUE);
    }
    case WM_CHAR: {
      const USHORT flags = SHORT1FROMMP(mp1);
      if (flags & KC_KEYUP) return MRFROMLONG(TRUE);
      const USHORT vk = (flags & KC_VIRTUALKEY) ? SHORT2FROMMP(mp2) : 0;
      const size_t n = box->buttons.size();
      switch (vk) {
        case VK_ENTER:
        case VK_NEWLINE:
        case VK_SPACE: answer(hwnd, box->buttons[box->focused].id); break;
        case VK_ESC:
          if (ULONG id = escapeAnswer(*box)) answer(hwnd, id);
          break;
        case VK_TAB:
        case VK_RIGHT: box->focused = (box->focused + 1) % n; break;
        case VK_BACKTAB:
        case VK_LEFT: box->focused = (box->focused + n - 1) % n; break;
        default: break;
      }
      WinInvalidateRect(hwnd, nullptr, FALSE);
      return MRFROMLONG(TRUE);
    }
    case WM_CLOSE:
      if (ULONG id = escapeAnswer(*box)) answer(hwnd, id);
      return nullptr;
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

namespace core {
void registerMessageBoxClass() { WinRegisterClass(state().hab, kClassName, messageBoxProc, CS_SAVEBITS, 0); }
}  // namespace core

bool messageBoxDetails(HWND box, MessageBoxDetails* out) {
  Box* b = findBox(box);
  if (!b) return false;
  if (out) *out = b->details;
  return true;
}

bool answerMessageBox(HWND box, ULONG mbid) { return answer(box, mbid); }

}  // namespace pmx

using namespace pmx;

extern "C" ULONG APIENTRY WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, ULONG idWindow,
                                        ULONG flStyle) {
  core::Core& c = core::state();
  if (!c.initialized) return MBID_ERROR;
  HWND owner = core::window(hwndOwner) ? hwndOwner : NULLHANDLE;
  TopLevelInfo info;
  info.kind = TopLevelKind::MessageBox;
  info.frameFlags = FCF_TITLEBAR | FCF_DLGBORDER | ((flStyle & MB_MOVEABLE) ? FCF_SYSMENU : 0);
  info.owner = owner;
  info.inSwitchList = false;
  HWND hwnd = core::createWindow(HWND_DESKTOP, kClassName, pszCaption ? pszCaption : "", 0, 0, 0, 0, 0, owner, HWND_TOP,
                                 idWindow, nullptr, nullptr, &info);
  if (!hwnd) return MBID_ERROR;

  Box& box = boxes()[hwnd];
  box.details.parent = hwndParent;
  box.details.owner = hwndOwner;  // as the caller gave it
  box.details.caption = pszCaption ? pszCaption : "";
  box.details.text = pszText ? pszText : "";
  box.details.style = flStyle;
  box.details.idWindow = idWindow;
  box.details.buttons = buttonsOf(flStyle);
  for (ULONG id : box.details.buttons) box.buttons.push_back(Button{id, {}, {}});
  size_t def = (flStyle & MB_DEFBUTTON3) ? 2 : (flStyle & MB_DEFBUTTON2) ? 1 : 0;
  box.focused = std::min(def, box.buttons.size() - 1);
  box.details.defaultButton = box.buttons[box.focused].id;
  SIZEL size = layout(hwnd, box);

  // Centred over the owner's window, or on the screen.
  SIZEL screen = driver().screenSize();
  LONG x = (screen.cx - size.cx) / 2, y = (screen.cy - size.cy) / 2;
  core::Window* ownerTop = core::topLevelOf(core::window(owner));
  if (ownerTop && ownerTop->topLevel && core::isShowing(ownerTop) && ownerTop->state != ShowState::Minimized) {
    x = ownerTop->x + (ownerTop->cx - size.cx) / 2;
    y = ownerTop->y + (ownerTop->cy - size.cy) / 2;
  }
  x = std::clamp<LONG>(x, 0, std::max<LONG>(0, screen.cx - size.cx));
  y = std::clamp<LONG>(y, 0, std::max<LONG>(0, screen.cy - size.cy));

  // Modal: the owner's window takes no input while the box is up.
  HWND disabled = NULLHANDLE;
  if (ownerTop && !(ownerTop->style & WS_DISABLED)) {
    disabled = ownerTop->hwnd;
    WinEnableWindow(disabled, FALSE);
  }
  core::setWindowPos(hwnd, HWND_TOP, x, y, size.cx, size.cy,
                     SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ZORDER | SWP_ACTIVATE);

  QMSG qmsg{};
  bool quit = false;
  for (;;) {
    Box* b = findBox(hwnd);
    if (!b || b->details.answered || !core::window(hwnd)) break;
    if (!WinGetMsg(c.hab, &qmsg, NULLHANDLE, 0, 0)) {
      quit = true;
      break;
    }
    WinDispatchMsg(c.hab, &qmsg);
  }
  Box* b = findBox(hwnd);
  ULONG result = (b && b->details.answered) ? b->details.answer : MBID_ERROR;
  if (disabled && core::window(disabled)) WinEnableWindow(disabled, TRUE);
  if (core::window(hwnd)) WinDestroyWindow(hwnd);
  boxes().erase(hwnd);
  // The outer loop must end too.
  if (quit) core::post(NULLHANDLE, WM_QUIT, qmsg.mp1, qmsg.mp2);
  return result;
}
