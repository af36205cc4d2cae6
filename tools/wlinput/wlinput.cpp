// porlen-wlinput: a pointer and a keyboard of a Wayland compositor's seat, for tests, through the
// virtual-pointer and virtual-keyboard protocols. It keeps both devices while it runs, so a
// client started after it finds them on the seat from its start (a device that appears later
// reaches a client only once the client has asked for it, and what it sends before is lost).
//
//   porlen-wlinput [--extent W H]
//
// Prints "ready" once the devices exist. Commands on stdin, one a line, each answered by "ok"
// once the compositor has seen it (a round trip), or "error <why>":
//   move X Y           click X Y [left|right|middle]      key NAME...
//   wheel X Y N        N notches of the vertical wheel (negative: up) with the pointer at X, Y
// X and Y are pels of a W by H box (default 1024 by 768) that the compositor maps onto its
// outputs. NAME is an XKB key symbol name ("Return", "Down", "a", "greater": a shifted symbol is
// typed with Shift held); "key" presses and releases each in turn; a name of the form "ctrl+alt+p"
// holds the modifiers named before the last one.
// End of input ends it with status 0; status 2 when the compositor lacks either protocol.
#include <fcntl.h>
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "wlr_protocols.h"

namespace {

wl_display* display;
wl_seat* seat;
zwlr_virtual_pointer_manager_v1* pointerManager;
zwp_virtual_keyboard_manager_v1* keyboardManager;
zwlr_virtual_pointer_v1* pointer;
zwp_virtual_keyboard_v1* keyboard;
xkb_keymap* keymap;
uint32_t width = 1024, height = 768, now = 1;

void onGlobal(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
  if (strcmp(interface, wl_seat_interface.name) == 0 && !seat)
    seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  else if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
    pointerManager = static_cast<zwlr_virtual_pointer_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, version < 2 ? version : 2));
  else if (strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
    keyboardManager = static_cast<zwp_virtual_keyboard_manager_v1*>(
        wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
}
void onGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener registryListener = {onGlobal, onGlobalRemove};

// The keyboard's keymap: XKB's default ("us"), handed to the compositor as text in a memfd.
bool sendKeymap() {
  xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  xkb_rule_names names{};
  keymap = context ? xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS) : nullptr;
  if (!keymap) return false;
  char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
  const size_t size = strlen(text) + 1;
  const int fd = memfd_create("porlen-wlinput-keymap", MFD_CLOEXEC);
  const bool ok = fd >= 0 && write(fd, text, size) == ssize_t(size);
  free(text);
  if (ok) wlr::keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, uint32_t(size));
  if (fd >= 0) close(fd);
  return ok;
}

// The key code (XKB's) whose first level gives `sym`, or 0; else the one whose second (shifted)
// level gives it, with *shifted set: ">" is Shift and the key of ".".
xkb_keycode_t codeOf(xkb_keysym_t sym, bool* shifted) {
  for (xkb_level_index_t level = 0; level < 2; level++) {
    for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap); code <= xkb_keymap_max_keycode(keymap); code++) {
      const xkb_keysym_t* syms = nullptr;
      const int n = xkb_keymap_key_get_syms_by_level(keymap, code, 0, level, &syms);
      for (int i = 0; i < n; i++) {
        if (syms[i] == sym) {
          *shifted = level == 1;
          return code;
        }
      }
    }
  }
  return 0;
}

uint32_t modifierBit(const std::string& name) {
  const char* xkbName = name == "shift"   ? XKB_MOD_NAME_SHIFT
                        : name == "ctrl"  ? XKB_MOD_NAME_CTRL
                        : name == "alt"   ? XKB_MOD_NAME_ALT
                        : name == "super" ? XKB_MOD_NAME_LOGO
                                          : nullptr;
  if (!xkbName) return 0;
  const xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap, xkbName);
  return index == XKB_MOD_INVALID ? 0 : 1u << index;
}

std::string pressKey(const std::string& chord) {
  std::vector<std::string> parts;
  std::stringstream in(chord);
  for (std::string part; std::getline(in, part, '+');) parts.push_back(part);
  if (parts.empty()) return "empty key";
  uint32_t mods = 0;
  for (size_t i = 0; i + 1 < parts.size(); i++) {
    const uint32_t bit = modifierBit(parts[i]);
    if (!bit) return "unknown modifier " + parts[i];
    mods |= bit;
  }
  const xkb_keysym_t sym = xkb_keysym_from_name(parts.back().c_str(), XKB_KEYSYM_NO_FLAGS);
  bool shifted = false;
  const xkb_keycode_t code = sym == XKB_KEY_NoSymbol ? 0 : codeOf(sym, &shifted);
  if (!code) return "no key gives " + parts.back();
  if (shifted) mods |= modifierBit("shift");
  if (mods) wlr::modifiers(keyboard, mods, 0, 0, 0);
  wlr::key(keyboard, now++, code - 8, 1);
  wlr::key(keyboard, now++, code - 8, 0);
  if (mods) wlr::modifiers(keyboard, 0, 0, 0, 0);
  return "";
}

uint32_t buttonNamed(const std::string& name) {
  return name == "right" ? BTN_RIGHT : name == "middle" ? BTN_MIDDLE : BTN_LEFT;
}

std::string run(const std::string& line) {
  std::stringstream in(line);
  std::string verb;
  in >> verb;
  if (verb == "move" || verb == "click") {
    uint32_t x = 0, y = 0;
    std::string button = "left";
    if (!(in >> x >> y)) return "move and click take X Y";
    in >> button;
    wlr::motionAbsolute(pointer, now++, x, y, width, height);
    wlr::frame(pointer);
    if (verb == "click") {
      wlr::button(pointer, now++, buttonNamed(button), 1);
      wlr::frame(pointer);
      wlr::button(pointer, now++, buttonNamed(button), 0);
      wlr::frame(pointer);
    }
    return "";
  }
  if (verb == "wheel") {
    // wheel X Y N: N notches of the vertical wheel (positive: down) with the pointer at X, Y.
    uint32_t x = 0, y = 0;
    int notches = 0;
    if (!(in >> x >> y >> notches)) return "wheel takes X Y NOTCHES";
    wlr::motionAbsolute(pointer, now++, x, y, width, height);
    wlr::frame(pointer);
    wlr::axisSource(pointer, 0);  // a wheel
    // 15 units a notch, as a mouse wheel's 15 degrees come through libinput.
    wlr::axisDiscrete(pointer, now++, 0, wl_fixed_from_int(15 * notches), notches);
    wlr::frame(pointer);
    return "";
  }
  if (verb == "key") {
    for (std::string chord; in >> chord;)
      if (std::string why = pressKey(chord); !why.empty()) return why;
    return "";
  }
  return "unknown command " + verb;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && strcmp(argv[1], "--extent") == 0) {
    width = uint32_t(atoi(argv[2]));
    height = uint32_t(atoi(argv[3]));
  }
  display = wl_display_connect(nullptr);
  if (!display) {
    fprintf(stderr, "porlen-wlinput: cannot connect to the Wayland display\n");
    return 2;
  }
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &registryListener, nullptr);
  wl_display_roundtrip(display);
  if (!seat || !pointerManager || !keyboardManager) {
    fprintf(stderr, "porlen-wlinput: the compositor offers no virtual pointer or keyboard\n");
    return 2;
  }
  pointer = wlr::createVirtualPointer(pointerManager, seat);
  keyboard = wlr::createVirtualKeyboard(keyboardManager, seat);
  if (!sendKeymap()) {
    fprintf(stderr, "porlen-wlinput: cannot make a keymap\n");
    return 2;
  }
  wl_display_roundtrip(display);
  std::cout << "ready" << std::endl;
  for (std::string line; std::getline(std::cin, line);) {
    const std::string why = run(line);
    if (wl_display_roundtrip(display) < 0) return 1;
    std::cout << (why.empty() ? "ok" : "error " + why) << std::endl;
  }
  wlr::destroy(keyboard);
  wlr::destroy(pointer);
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return 0;
}
