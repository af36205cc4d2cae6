// What a top-level window asks of the window manager, from its kind and frame flags: the words
// of WM_NORMAL_HINTS and _MOTIF_WM_HINTS, its window type and states. The expected words are
// the protocols' own numbers, written out, so a wrong constant in the driver fails here.
#include <gtest/gtest.h>

#include <vector>

#include "frame_hints.h"

namespace {

using pmx::TopLevelKind;
using pmx::x11::FrameHints;
using pmx::x11::frameHints;
using pmx::x11::FrameShape;
using pmx::x11::NetState;
using pmx::x11::WindowType;

// WM_SIZE_HINTS flags: USPosition 1, USSize 2, PPosition 4, PSize 8, PMinSize 16, PMaxSize 32,
// PWinGravity 512.
constexpr uint32_t kPlaced = 1 | 2 | 4 | 8 | 512;
constexpr uint32_t kMin = 16, kMax = 32;

TEST(FrameHints, SizeHintsFollowTheKindAndTheSizingBorder) {
  struct Case {
    const char* name;
    TopLevelKind kind;
    ULONG flags;
    int cx, cy;
    uint32_t flagsWord;
    uint32_t minCx, minCy, maxCx, maxCy;
  };
  const Case cases[] = {
      {"a frame has the platform's minimum", TopLevelKind::Frame, FCF_TITLEBAR | FCF_SIZEBORDER, 300, 200,
       kPlaced | kMin, 96, 16, 0, 0},
      {"a frame without a sizing border still only a minimum", TopLevelKind::Frame, FCF_TITLEBAR | FCF_DLGBORDER, 300,
       200, kPlaced | kMin, 96, 16, 0, 0},
      {"a dialog with a dialog border keeps its size", TopLevelKind::Dialog, FCF_TITLEBAR | FCF_DLGBORDER, 250, 120,
       kPlaced | kMin | kMax, 250, 120, 250, 120},
      {"a dialog with a sizing border is resizable", TopLevelKind::Dialog, FCF_TITLEBAR | FCF_SIZEBORDER, 250, 120,
       kPlaced, 0, 0, 0, 0},
      {"a dialog not yet sized asks no fixed size", TopLevelKind::Dialog, FCF_TITLEBAR | FCF_DLGBORDER, 0, 0, kPlaced,
       0, 0, 0, 0},
      {"a message box is not held to its size", TopLevelKind::MessageBox, FCF_TITLEBAR | FCF_DLGBORDER, 250, 120,
       kPlaced, 0, 0, 0, 0},
      {"a pop-up menu", TopLevelKind::Menu, 0, 80, 60, kPlaced, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrameShape shape;
    shape.kind = c.kind;
    shape.frameFlags = c.flags;
    shape.x = 40;
    shape.y = 30;
    shape.clientW = c.cx;
    shape.clientH = c.cy;
    const FrameHints h = frameHints(shape);
    EXPECT_EQ(h.normal[0], c.flagsWord);
    EXPECT_EQ(h.normal[1], 40u);
    EXPECT_EQ(h.normal[2], 30u);
    EXPECT_EQ(h.normal[3], uint32_t(c.cx));
    EXPECT_EQ(h.normal[4], uint32_t(c.cy));
    EXPECT_EQ(h.normal[5], c.minCx);
    EXPECT_EQ(h.normal[6], c.minCy);
    EXPECT_EQ(h.normal[7], c.maxCx);
    EXPECT_EQ(h.normal[8], c.maxCy);
    EXPECT_EQ(h.normal[17], 1u) << "north-west gravity";
  }
}

TEST(FrameHints, MotifWordsFollowADialogsFrameFlags) {
  // Functions: resize 2, move 4, minimise 8, maximise 16, close 32. Decorations: border 2,
  // resize handles 4, title 8, menu 16, minimise 32, maximise 64.
  struct Case {
    const char* name;
    ULONG flags;
    uint32_t functions, decorations;
  };
  const Case cases[] = {
      {"title bar, system menu, dialog border", FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER, 4 | 32, 2 | 8 | 16},
      {"with a minimise button", FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_DLGBORDER, 4 | 8 | 32,
       2 | 8 | 16 | 32},
      {"no system menu: no close", FCF_TITLEBAR | FCF_DLGBORDER, 4, 2 | 8},
      {"sizing border and both buttons", FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX, 2 | 4 | 8 | 16 | 32,
       2 | 4 | 8 | 16 | 32 | 64},
      {"a thin border alone", FCF_BORDER, 4, 2},
      {"nothing asked: movable, undecorated", 0, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (TopLevelKind kind : {TopLevelKind::Dialog, TopLevelKind::MessageBox}) {
      FrameShape shape;
      shape.kind = kind;
      shape.frameFlags = c.flags;
      const FrameHints h = frameHints(shape);
      ASSERT_TRUE(h.hasMotif);
      EXPECT_EQ(h.motif[0], 1u | 2u) << "functions and decorations given";
      EXPECT_EQ(h.motif[1], c.functions);
      EXPECT_EQ(h.motif[2], c.decorations);
      EXPECT_EQ(h.motif[3], 0u);
      EXPECT_EQ(h.motif[4], 0u);
    }
  }
}

TEST(FrameHints, TypeAndStatesByKindSwitchListAndMaximised) {
  struct Case {
    const char* name;
    TopLevelKind kind;
    bool inSwitchList, maximized;
    WindowType type;
    bool motif;
    std::vector<NetState> states;
  };
  const Case cases[] = {
      {"a listed frame", TopLevelKind::Frame, true, false, WindowType::Normal, false, {}},
      {"an unlisted frame", TopLevelKind::Frame, false, false, WindowType::Normal, false, {NetState::SkipTaskbar}},
      {"a listed frame maximised",
       TopLevelKind::Frame,
       true,
       true,
       WindowType::Normal,
       false,
       {NetState::MaximizedVert, NetState::MaximizedHorz}},
      {"an unlisted frame maximised",
       TopLevelKind::Frame,
       false,
       true,
       WindowType::Normal,
       false,
       {NetState::SkipTaskbar, NetState::MaximizedVert, NetState::MaximizedHorz}},
      {"a dialog", TopLevelKind::Dialog, false, false, WindowType::Dialog, true, {NetState::SkipTaskbar}},
      {"a message box", TopLevelKind::MessageBox, false, false, WindowType::Dialog, true, {NetState::SkipTaskbar}},
      {"a pop-up menu", TopLevelKind::Menu, false, false, WindowType::PopupMenu, false, {NetState::SkipTaskbar}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrameShape shape;
    shape.kind = c.kind;
    shape.frameFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MINMAX | FCF_SIZEBORDER;
    shape.inSwitchList = c.inSwitchList;
    shape.maximized = c.maximized;
    const FrameHints h = frameHints(shape);
    EXPECT_EQ(h.type, c.type);
    EXPECT_EQ(h.hasMotif, c.motif) << "frames and menus keep the manager's decorations";
    EXPECT_EQ(h.states, c.states);
  }
}

}  // namespace
