// The window manager hints of the core's top-level windows, from their kind and frame flags.
#include "frame_hints.h"

#include <xcb/xcb.h>

namespace pmx::x11 {

namespace {

bool isDialog(TopLevelKind kind) { return kind == TopLevelKind::Dialog || kind == TopLevelKind::MessageBox; }

// ICCCM WM_SIZE_HINTS: the position and size are the program's, the frame's top-left corner goes
// where asked (north-west gravity). Frames have a minimum size, so that the manager never makes
// one too small to see and grab either.
std::array<uint32_t, 18> normalHints(const FrameShape& s) {
  std::array<uint32_t, 18> hints{};
  hints[0] = kUSPosition | kUSSize | kPPosition | kPSize | kPWinGravity;
  hints[1] = uint32_t(s.x);
  hints[2] = uint32_t(s.y);
  hints[3] = uint32_t(s.clientW);
  hints[4] = uint32_t(s.clientH);
  if (s.kind == TopLevelKind::Frame) {
    hints[0] |= kPMinSize;
    hints[5] = uint32_t(kMinTopLevelClientCx);
    hints[6] = uint32_t(kMinTopLevelClientCy);
  }
  hints[17] = XCB_GRAVITY_NORTH_WEST;
  // A dialog border is not a sizing border: the window manager keeps the size (and offers no
  // maximise button).
  const bool fixed = s.kind == TopLevelKind::Dialog && !(s.frameFlags & FCF_SIZEBORDER);
  if (fixed && s.clientW > 0 && s.clientH > 0) {
    hints[0] |= kPMinSize | kPMaxSize;
    hints[5] = hints[7] = uint32_t(s.clientW);
    hints[6] = hints[8] = uint32_t(s.clientH);
  }
  return hints;
}

// A dialog's decorations and what the manager lets the user do with it follow its frame flags
// (the Motif hints, which window managers read for this): a title bar, a system menu and its
// Close, a minimise or maximise button and a sizing border only where the flags ask for them.
std::array<uint32_t, 5> motifHints(ULONG f) {
  uint32_t functions = kFuncMove, decorations = 0;
  if (f & (FCF_DLGBORDER | FCF_BORDER | FCF_SIZEBORDER)) decorations |= kDecorBorder;
  if (f & FCF_SIZEBORDER) functions |= kFuncResize, decorations |= kDecorResize;
  if (f & FCF_TITLEBAR) decorations |= kDecorTitle;
  if (f & FCF_SYSMENU) functions |= kFuncClose, decorations |= kDecorMenu;
  if (f & FCF_MINBUTTON) functions |= kFuncMinimize, decorations |= kDecorMinimize;
  if (f & FCF_MAXBUTTON) functions |= kFuncMaximize, decorations |= kDecorMaximize;
  return {kMotifFunctions | kMotifDecorations, functions, decorations, 0, 0};
}

}  // namespace

FrameHints frameHints(const FrameShape& shape) {
  FrameHints h;
  h.normal = normalHints(shape);
  if (isDialog(shape.kind)) {
    h.hasMotif = true;
    h.motif = motifHints(shape.frameFlags);
  }
  h.type = isDialog(shape.kind)               ? WindowType::Dialog
           : shape.kind == TopLevelKind::Menu ? WindowType::PopupMenu
                                              : WindowType::Normal;
  if (!shape.inSwitchList) h.states.push_back(NetState::SkipTaskbar);
  if (shape.maximized) {
    h.states.push_back(NetState::MaximizedVert);
    h.states.push_back(NetState::MaximizedHorz);
  }
  return h;
}

}  // namespace pmx::x11
