// A dialog-like owner for tests of the dialog controls: a child window of the fixture's client
// that records what its controls tell it (WM_CONTROL) and the keys they hand on (WM_CHAR), and
// can answer a notification by asking the control something, as dialog procedures do.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <cairo.h>

#include "window_fixture.h"

namespace controls_test {

struct OwnerEvent {
  ULONG msg = 0;
  USHORT id = 0;
  USHORT code = 0;   // notification code, or the virtual key of a WM_CHAR
  USHORT flags = 0;  // KC_* of a WM_CHAR
  USHORT character = 0;
  bool operator==(const OwnerEvent&) const = default;
};

inline std::vector<OwnerEvent>& ownerEvents() {
  static std::vector<OwnerEvent> list;
  return list;
}
// Called for every WM_CONTROL before it is recorded.
inline std::function<void(HWND control, USHORT code)>& onNotify() {
  static std::function<void(HWND, USHORT)> f;
  return f;
}

inline MRESULT EXPENTRY recordingOwnerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CONTROL) {
    ownerEvents().push_back(OwnerEvent{msg, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)});
    if (onNotify()) onNotify()(WinWindowFromID(hwnd, SHORT1FROMMP(mp1)), SHORT2FROMMP(mp1));
    return MRFROMLONG(0);
  }
  if (msg == WM_CHAR) {
    const USHORT flags = SHORT1FROMMP(mp1);
    if (!(flags & KC_KEYUP))
      ownerEvents().push_back(OwnerEvent{msg, 0, (flags & KC_VIRTUALKEY) ? SHORT2FROMMP(mp2) : USHORT(0),
                                         static_cast<USHORT>(flags & (KC_ALT | KC_CTRL | KC_SHIFT)),
                                         SHORT1FROMMP(mp2)});
    return MRFROMLONG(TRUE);
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class OwnerFixture : public WindowFixture {
 protected:
  HWND owner = NULLHANDLE;

  void SetUp() override {
    WindowFixture::SetUp();
    ownerEvents().clear();
    onNotify() = nullptr;
    WinRegisterClass(hab, "ControlsTestOwner", recordingOwnerProc, 0, 0);
    owner = WinCreateWindow(client, "ControlsTestOwner", "", WS_VISIBLE, 0, 0, 470, 290, client, HWND_TOP, 1, nullptr,
                            nullptr);
    ASSERT_NE(owner, NULLHANDLE);
  }
  void TearDown() override {
    onNotify() = nullptr;
    WindowFixture::TearDown();
  }
  HWND create(PCSZ cls, ULONG style, LONG x, LONG y, LONG cx, LONG cy, USHORT id) {
    return WinCreateWindow(owner, cls, "", WS_VISIBLE | style, x, y, cx, cy, owner, HWND_TOP, id, nullptr, nullptr);
  }
  // A point of a control (its own coordinates, origin bottom-left) in the frame's.
  void clickAt(HWND control, LONG x, LONG y, ULONG kc = 0) {
    POINTL p = inTopLevel(control, x, y, frame);
    headless::click(frame, p.x, p.y, 1, kc);
    pump();
  }
  void mouseAt(HWND control, headless::MouseAction action, LONG x, LONG y) {
    POINTL p = inTopLevel(control, x, y, frame);
    headless::mouse(frame, action, 1, p.x, p.y);
    pump();
  }
  void wheelAt(HWND control, LONG x, LONG y, int notches) {
    POINTL p = inTopLevel(control, x, y, frame);
    headless::wheel(frame, p.x, p.y, notches);
    pump();
  }
  void key(USHORT vk, ULONG character = 0, ULONG kc = 0) {
    headless::pressKey(vk, character, 0, kc);
    pump();
  }
  void type(char c) { key(0, static_cast<unsigned char>(c)); }
  std::vector<USHORT> codes() {
    std::vector<USHORT> out;
    for (const OwnerEvent& e : ownerEvents())
      if (e.msg == WM_CONTROL) out.push_back(e.code);
    return out;
  }
  std::vector<USHORT> keysHandedOn() {
    std::vector<USHORT> out;
    for (const OwnerEvent& e : ownerEvents())
      if (e.msg == WM_CHAR) out.push_back(e.code ? e.code : e.character);
    return out;
  }
};

// A PNG that writePng wrote of a top-level window, read back to look at its pels.
class Picture {
 public:
  explicit Picture(const std::string& png) : surface_(cairo_image_surface_create_from_png(png.c_str())) {
    cairo_surface_flush(surface_);
  }
  ~Picture() { cairo_surface_destroy(surface_); }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  bool loaded() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
  // The colour (0xRRGGBB) at (x, y), origin bottom-left of the window's outer frame; all ones
  // outside the picture.
  ULONG pel(LONG x, LONG yFromBottom) const {
    if (!loaded()) return 0xFFFFFFFF;
    const int w = cairo_image_surface_get_width(surface_), h = cairo_image_surface_get_height(surface_);
    const int y = h - 1 - static_cast<int>(yFromBottom);
    if (x < 0 || y < 0 || x >= w || y >= h) return 0xFFFFFFFF;
    const unsigned char* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
  }

 private:
  cairo_surface_t* surface_;
};

}  // namespace controls_test
