// What a top-level window of the core asks of the window manager, computed from what the core
// knows of it (its kind, frame flags and place) without a server: the ICCCM size hints, the
// Motif hints and the EWMH window type and states. own_windows.cpp writes them as properties.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "driver.h"

namespace pmx::x11 {

struct FrameShape {
  TopLevelKind kind = TopLevelKind::Frame;
  ULONG frameFlags = 0;          // FCF_*
  bool inSwitchList = false;     // FCF_TASKLIST
  int x = 0, y = 0;              // the frame's top-left corner, X coordinates
  int clientW = 1, clientH = 1;  // the X window's size
  bool maximized = false;
};

// WM_NORMAL_HINTS (WM_SIZE_HINTS): 18 words, flags first.
enum SizeHintFlag : uint32_t {
  kUSPosition = 1,
  kUSSize = 2,
  kPPosition = 4,
  kPSize = 8,
  kPMinSize = 16,
  kPMaxSize = 32,
  kPWinGravity = 512,
};
// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
enum MotifFlag : uint32_t { kMotifFunctions = 1, kMotifDecorations = 2 };
enum MotifFunction : uint32_t {
  kFuncResize = 2,
  kFuncMove = 4,
  kFuncMinimize = 8,
  kFuncMaximize = 16,
  kFuncClose = 32,
};
enum MotifDecoration : uint32_t {
  kDecorBorder = 2,
  kDecorResize = 4,
  kDecorTitle = 8,
  kDecorMenu = 16,
  kDecorMinimize = 32,
  kDecorMaximize = 64,
};
// _NET_WM_WINDOW_TYPE and _NET_WM_STATE, named here and made atoms by the caller.
enum class WindowType { Normal, Dialog, PopupMenu };
enum class NetState { SkipTaskbar, MaximizedVert, MaximizedHorz };

struct FrameHints {
  std::array<uint32_t, 18> normal{};
  bool hasMotif = false;  // only dialogs and message boxes: other windows keep the manager's choice
  std::array<uint32_t, 5> motif{};
  WindowType type = WindowType::Normal;
  std::vector<NetState> states;  // in the order they are written
};

FrameHints frameHints(const FrameShape& shape);

}  // namespace pmx::x11
