// The hot key's last key grabbed on the root window, for every Caps Lock and Num Lock state.
#include "hot_key_grab.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "connection.h"
#include "dos/call_up_trace.h"
#include "dos/program_name.h"
#include "keyboard.h"

namespace pmx::x11 {
namespace {

struct Grab {
  std::vector<xcb_keycode_t> chord;  // keycodes in the order pressed; the last one is grabbed
  uint16_t modifiers = 0;            // of the chord's modifier keys
  std::array<uint16_t, 4> lockMasks{};
  bool held = false;
  bool down = false;  // the grabbed key is down: its release ends the chord
};

Grab gGrab;
std::vector<xcb_keycode_t> gRefusedChord;  // the chord stderr last spoke of

// The modifier bit of each keycode (0: not a modifier), and the bit Num Lock sets.
struct ModifierMap {
  std::array<uint16_t, 256> bitOf{};
  uint16_t numLock = 0;
};

ModifierMap modifierMap() {
  ModifierMap map;
  Display& d = display();
  xcb_get_modifier_mapping_reply_t* reply =
      xcb_get_modifier_mapping_reply(d.c, request(xcb_get_modifier_mapping, d.c), nullptr);
  if (!reply) return map;
  const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(reply);
  const int perModifier = reply->keycodes_per_modifier;
  for (int mod = 0; mod < 8; ++mod) {
    for (int i = 0; i < perModifier; ++i) {
      const xcb_keycode_t code = codes[mod * perModifier + i];
      if (!code) continue;
      if (!map.bitOf[code]) map.bitOf[code] = uint16_t(1u << mod);
      if (baseKeysym(code) == XKB_KEY_Num_Lock) map.numLock = uint16_t(1u << mod);
    }
  }
  free(reply);
  return map;
}

void ungrabAll() {
  if (!gGrab.held) return;
  Display& d = display();
  const xcb_keycode_t key = gGrab.chord.back();
  for (uint16_t lock : gGrab.lockMasks) request(xcb_ungrab_key, d.c, key, d.root, uint16_t(gGrab.modifiers | lock));
  gGrab.held = false;
}

}  // namespace

bool hotKeyGrab(const UCHAR* scanCodes, int length) {
  if (!connected()) return false;
  Display& d = display();
  std::vector<xcb_keycode_t> chord;
  for (int i = 0; i < length; ++i) chord.push_back(xcb_keycode_t(scanCodes[i] + 8));
  if (gGrab.held && chord == gGrab.chord) return true;
  ungrabAll();
  gGrab = Grab{};
  if (chord.size() < 2) {
    xcb_flush(d.c);
    return false;
  }
  // Modifier keys first, then one key that is none: what a grab can express. Caps Lock and Num
  // Lock are states the grab covers, not keys of a chord.
  const ModifierMap map = modifierMap();
  uint16_t modifiers = 0;
  for (size_t i = 0; i + 1 < chord.size(); ++i) {
    const uint16_t bit = map.bitOf[chord[i]];
    if (!bit || bit == XCB_MOD_MASK_LOCK || bit == map.numLock) return false;
    modifiers |= bit;
  }
  if (map.bitOf[chord.back()]) return false;
  gGrab.chord = chord;
  gGrab.modifiers = modifiers;
  gGrab.lockMasks = {0, uint16_t(XCB_MOD_MASK_LOCK), map.numLock, uint16_t(XCB_MOD_MASK_LOCK | map.numLock)};
  std::vector<xcb_void_cookie_t> cookies;
  for (uint16_t lock : gGrab.lockMasks)
    cookies.push_back(request(xcb_grab_key_checked, d.c, uint8_t(0), d.root, uint16_t(modifiers | lock), chord.back(),
                              uint8_t(XCB_GRAB_MODE_ASYNC), uint8_t(XCB_GRAB_MODE_ASYNC)));
  bool refused = false;
  for (xcb_void_cookie_t cookie : cookies) {
    if (xcb_generic_error_t* error = xcb_request_check(d.c, cookie)) {
      // BadAccess: another client holds this key with these modifiers.
      if (error->error_code != XCB_ACCESS) handleError(error);
      refused = true;
      free(error);
    }
  }
  gGrab.held = true;
  if (refused) {
    ungrabAll();  // the parts we got would hold the key in some lock states only
    gGrab = Grab{};
    if (gRefusedChord != chord)
      std::fprintf(stderr,
                   "%s: another program holds the hot key's last key; the hot key still works, but that key "
                   "also reaches the program with the focus\n",
                   pmx::programName().c_str());
    gRefusedChord = chord;
    xcb_flush(d.c);
    return false;
  }
  gRefusedChord.clear();
  xcb_flush(d.c);
  return true;
}

bool hotKeyGrabEvent(const xcb_key_press_event_t& e, void (*deliver)(xcb_keycode_t keycode, bool down)) {
  if (!gGrab.held || e.event != display().root || e.detail != gGrab.chord.back()) return false;
  const uint8_t type = e.response_type & 0x7f;
  display().lastUserTime = e.time;
  if (type == XCB_KEY_PRESS) {
    pmx::traceCallUp("input read");
    // The modifiers are down already (the grab matched them): the hooks see the chord whole, in
    // its order. A held key repeats as presses: only the first is the chord.
    if (!gGrab.down)
      for (xcb_keycode_t code : gGrab.chord) deliver(code, true);
    gGrab.down = true;
  } else if (gGrab.down) {
    gGrab.down = false;
    for (auto it = gGrab.chord.rbegin(); it != gGrab.chord.rend(); ++it) deliver(*it, false);
  }
  return true;
}

void hotKeyGrabForget() {
  gGrab = Grab{};
  gRefusedChord.clear();
}

}  // namespace pmx::x11
