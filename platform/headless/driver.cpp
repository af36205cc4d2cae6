// The headless driver's table: virtual clock, fixed text metrics, top-level windows kept as
// state, and the simulated desktop behind the switch list and foreign windows.
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "headless/headless_state.h"

namespace headless::detail {
namespace {

bool open() { return true; }
void close() {}
int64_t nowMs() { return state().clock; }
SIZEL screenSize() { return SIZEL{state().screenCx, state().screenCy}; }
RECTL workArea() {
  const RECTL area = state().workArea;
  if (area.xRight <= area.xLeft || area.yTop <= area.yBottom) return RECTL{0, 0, state().screenCx, state().screenCy};
  return area;
}
POINTL pointerPos() { return state().pointer; }
ULONG windowDesktop(HWND hwnd) {
  auto it = state().windowDesktops.find(hwnd);
  return it != state().windowDesktops.end() ? it->second : DESKTOP_UNKNOWN;
}
ULONG currentDesktop() { return state().currentDesktop; }
ULONG queryMonitors(RECTL* out, ULONG max) {
  const State& s = state();
  if (s.monitors.empty()) {
    if (out && max > 0) *out = RECTL{0, 0, s.screenCx, s.screenCy};
    return 1;
  }
  for (ULONG i = 0; out && i < max && i < s.monitors.size(); ++i) out[i] = s.monitors[i];
  return ULONG(s.monitors.size());
}

bool createTopLevel(HWND hwnd, const TopLevelInfo& info) {
  State& s = state();
  Screen& screen = s.screens[hwnd];
  screen.state.hwnd = hwnd;
  screen.state.info = info;
  screen.state.state = ShowState::Hidden;
  s.zOrder.insert(s.zOrder.begin(), hwnd);
  if (info.inSwitchList) {
    Entry e;
    e.hswitch = s.nextSwitch++;
    e.hwnd = hwnd;
    e.pid = static_cast<PID>(getpid());
    s.entries.push_back(e);
  }
  if (info.kind == pmx::TopLevelKind::MessageBox) {
    MessageBoxShown box;
    box.hwnd = hwnd;
    s.boxes.push_back(box);
  }
  return true;
}

void destroyTopLevel(HWND hwnd) {
  State& s = state();
  refreshMessageBoxes();
  s.entries.erase(std::remove_if(s.entries.begin(), s.entries.end(), [hwnd](const Entry& e) { return e.hwnd == hwnd; }),
                  s.entries.end());
  s.zOrder.erase(std::remove(s.zOrder.begin(), s.zOrder.end(), hwnd), s.zOrder.end());
  if (s.focusedTop == hwnd) s.focusedTop = NULLHANDLE;
  if (s.pointerGrab == hwnd) s.pointerGrab = NULLHANDLE;  // a grab ends with its window
  auto it = s.screens.find(hwnd);
  if (it != s.screens.end()) {
    if (it->second.lastPaint) cairo_surface_destroy(it->second.lastPaint);
    s.screens.erase(it);
  }
}

// The simulated window manager does what it is asked, to the pel.
void placeTopLevel(HWND hwnd, const Placement& p) {
  State& s = state();
  auto it = s.screens.find(hwnd);
  if (it == s.screens.end()) return;
  Screen& screen = it->second;
  TopLevelState& t = screen.state;
  t.placements.push_back(p);
  if (p.fl & SWP_SIZE) t.cx = p.cx, t.cy = p.cy;
  if (p.fl & SWP_MOVE) t.x = p.x, t.y = p.y;
  if (p.fl & SWP_MINIMIZE) {
    screen.mode = ShowState::Minimized;
  } else if (p.fl & SWP_MAXIMIZE) {
    screen.mode = ShowState::Maximized;
    t.x = p.x, t.y = p.y, t.cx = p.cx, t.cy = p.cy;
  } else if (p.fl & SWP_RESTORE) {
    screen.mode = ShowState::Normal;
    t.x = p.x, t.y = p.y, t.cx = p.cx, t.cy = p.cy;
  }
  if (p.fl & SWP_SHOW) screen.visible = true;
  if (p.fl & SWP_HIDE) screen.visible = false;
  if (p.fl & SWP_ZORDER) {
    if (p.insertBehind == HWND_BOTTOM)
      lower(hwnd);
    else
      raise(hwnd);
  }
  updateScreenState(screen);
  if ((!screen.visible || screen.mode == ShowState::Minimized) && s.focusedTop == hwnd) s.focusedTop = NULLHANDLE;
  // A grab ends when its window can no longer be seen, as on a display.
  if ((!screen.visible || screen.mode == ShowState::Minimized) && s.pointerGrab == hwnd) s.pointerGrab = NULLHANDLE;
  if (t.info.kind == pmx::TopLevelKind::MessageBox) refreshMessageBoxes();
}

void setTitle(HWND hwnd, std::string_view utf8) {
  State& s = state();
  if (auto it = s.screens.find(hwnd); it != s.screens.end()) it->second.state.title = std::string(utf8);
  for (Entry& e : s.entries)
    if (e.hwnd == hwnd) e.title = std::string(utf8);
}

void setIcon(HWND hwnd, HPOINTER icon) {
  State& s = state();
  if (auto it = s.screens.find(hwnd); it != s.screens.end()) it->second.state.icon = icon;
  for (Entry& e : s.entries)
    if (e.hwnd == hwnd) e.icon = icon;
}

void activateTopLevel(HWND hwnd) {
  State& s = state();
  if (!s.screens.count(hwnd)) return;
  raise(hwnd);
  s.focusedTop = hwnd;
  for (auto& [h, w] : s.foreign) w.active = w.focused = false;
  stampActivation(hwnd);
}

bool grabPointer(HWND hwnd) {
  State& s = state();
  if (!hwnd) {
    s.pointerGrab = NULLHANDLE;
    return true;
  }
  auto it = s.screens.find(hwnd);
  if (s.pointerHeldElsewhere || it == s.screens.end() || !it->second.visible) return false;
  s.pointerGrab = hwnd;
  return true;
}

cairo_t* beginPaint(HWND hwnd, int, int, int, int) {  // the simulated screen keeps whole windows
  State& s = state();
  auto it = s.screens.find(hwnd);
  if (it == s.screens.end()) return nullptr;
  LONG l, r, t, b;
  frameExtents(hwnd, &l, &r, &t, &b);
  const TopLevelState& ts = it->second.state;
  int width = std::max(1, static_cast<int>(ts.cx - l - r));
  int height = std::max(1, static_cast<int>(ts.cy - t - b));
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_surface_destroy(surface);  // the context holds it now
  return cr;
}

void endPaint(HWND hwnd, cairo_t* cr) {
  if (!cr) return;
  State& s = state();
  cairo_surface_t* surface = cairo_surface_reference(cairo_get_target(cr));
  cairo_destroy(cr);
  auto it = s.screens.find(hwnd);
  if (it == s.screens.end()) {
    cairo_surface_destroy(surface);
    return;
  }
  if (it->second.lastPaint) cairo_surface_destroy(it->second.lastPaint);
  it->second.lastPaint = surface;
  ++it->second.state.paints;
}

// Fixed metrics: 7 pels per code point, 16-pel lines, ascent 12; one font for every request.
pmx::TextExtent measureText(const pmx::FontRequest&, std::string_view utf8) {
  int codePoints = 0;
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) ++codePoints;
  return pmx::TextExtent{7 * codePoints, 16, 12};
}

void drawText(cairo_t* cr, const pmx::FontRequest&, double x, double y, std::string_view utf8) {
  if (!cr || utf8.empty()) return;
  std::string text(utf8);
  cairo_save(cr);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 11.0);
  cairo_move_to(cr, x, y + 12.0);
  cairo_show_text(cr, text.c_str());
  cairo_new_path(cr);
  cairo_restore(cr);
}

void toSwentry(const Entry& e, SWENTRY* out) {
  std::memset(out, 0, sizeof(*out));
  out->hswitch = e.hswitch;
  out->swctl.hwnd = e.hwnd;
  out->swctl.hwndIcon = e.icon;
  out->swctl.idProcess = e.pid;
  out->swctl.idSession = e.session;
  out->swctl.uchVisibility = e.visibility;
  out->swctl.fbJump = SWL_JUMPABLE;
  out->swctl.bProgType = e.progType;
  // Cut to the field, never inside a UTF-8 character.
  size_t n = std::min(e.title.size(), sizeof(out->swctl.szSwtitle) - 1);
  while (n > 0 && n < e.title.size() && (static_cast<unsigned char>(e.title[n]) & 0xC0) == 0x80) --n;
  std::memcpy(out->swctl.szSwtitle, e.title.data(), n);
}

ULONG querySwitchList(SWENTRY* out, ULONG max) {
  State& s = state();
  s.switchListQueries++;
  const ULONG n = static_cast<ULONG>(s.entries.size());
  if (out)
    for (ULONG i = 0; i < std::min(n, max); ++i) toSwentry(s.entries[i], &out[i]);
  return n;
}

ForeignWindow* foreignWindow(HWND hwnd) {
  auto& f = state().foreign;
  auto it = f.find(hwnd);
  return it == f.end() ? nullptr : &it->second;
}

void makeActive(ForeignWindow& w) {
  State& s = state();
  for (auto& [h, other] : s.foreign) other.active = other.focused = false;
  w.active = w.focused = true;
  raise(w.hwnd);
  takeFocusFromOwnWindows();
  stampActivation(w.hwnd);
}

BOOL switchToProgram(HSWITCH hswitch) {
  State& s = state();
  Call call{Op::SwitchTo};
  call.hswitch = hswitch;
  auto entry =
      std::find_if(s.entries.begin(), s.entries.end(), [hswitch](const Entry& e) { return e.hswitch == hswitch; });
  BOOL ok = hswitch != 0 && entry != s.entries.end();
  if (ok) {
    call.hwnd = entry->hwnd;
    if (ForeignWindow* w = foreignWindow(entry->hwnd)) {
      w->minimized = false;
      w->visible = true;
      makeActive(*w);
    } else if (s.screens.count(entry->hwnd)) {
      raise(entry->hwnd);
    }
  }
  call.result = ok;
  s.calls.push_back(call);
  return ok;
}

bool isForeignWindow(HWND hwnd) { return foreignWindow(hwnd) != nullptr; }

BOOL setForeignWindowPos(HWND hwnd, const Placement& p) {
  State& s = state();
  Call call{Op::SetPos};
  call.hwnd = hwnd;
  call.flags = p.fl;
  ForeignWindow* w = foreignWindow(hwnd);
  if (w) {
    if (p.fl & SWP_MINIMIZE) {
      w->minimized = true;
      w->active = w->focused = false;
    } else if (p.fl & SWP_MAXIMIZE) {
      w->maximized = true;
      w->minimized = false;
      w->visible = true;
    } else if (p.fl & SWP_RESTORE) {
      w->minimized = w->maximized = false;
      w->visible = true;
    }
    if (p.fl & SWP_SHOW) w->visible = true;
    if (p.fl & SWP_HIDE) w->visible = false;
    if (p.fl & SWP_ZORDER) {
      if (p.insertBehind == HWND_BOTTOM)
        lower(hwnd);
      else
        raise(hwnd);
    }
    if (p.fl & SWP_ACTIVATE) makeActive(*w);
  }
  call.result = w ? TRUE : FALSE;
  s.calls.push_back(call);
  return call.result;
}

BOOL focusForeignWindow(HWND hwnd, ULONG fl) {
  State& s = state();
  Call call{Op::Focus};
  call.hwnd = hwnd;
  call.flags = fl;
  ForeignWindow* w = foreignWindow(hwnd);
  if (w) {
    if (fl & FC_NOSETACTIVE) {
      for (auto& [h, other] : s.foreign) other.focused = false;
      w->focused = true;
      takeFocusFromOwnWindows();
    } else {
      makeActive(*w);
    }
  }
  call.result = w ? TRUE : FALSE;
  s.calls.push_back(call);
  return call.result;
}

BOOL closeForeignWindow(HWND hwnd) {
  State& s = state();
  Call call{Op::Close};
  call.hwnd = hwnd;
  ForeignWindow* w = foreignWindow(hwnd);
  if (w) w->closeRequested = true;  // the test decides whether the window closes
  call.result = w ? TRUE : FALSE;
  s.calls.push_back(call);
  return call.result;
}

HPOINTER foreignWindowIcon(HWND hwnd) {
  State& s = state();
  Call call{Op::QueryIcon};
  call.hwnd = hwnd;
  ForeignWindow* w = foreignWindow(hwnd);
  HPOINTER icon = w ? w->icon : NULLHANDLE;
  call.result = icon;
  s.calls.push_back(call);
  return icon;
}

APIRET killProcess(PID pid) {
  State& s = state();
  Call call{Op::Kill};
  call.pid = pid;
  APIRET rc = NO_ERROR;
  auto process = s.processes.find(pid);
  bool remote = process != s.processes.end() && !process->second.empty();
  for (const auto& [h, w] : s.foreign)
    if (w.pid == pid && !w.host.empty()) remote = true;
  if (static_cast<LONG>(pid) <= 0 || process == s.processes.end() || remote) {
    rc = ERROR_INVALID_PROCID;
  } else {
    std::vector<HWND> windows;
    for (const auto& [h, w] : s.foreign)
      if (w.pid == pid) windows.push_back(h);
    for (HWND h : windows) desktop().closeWindow(h);
    s.processes.erase(process);
  }
  call.result = rc;
  s.calls.push_back(call);
  return rc;
}

void setGlobalInputFeed(bool on) { state().globalFeed = on; }
void setGlobalInputInterest(const pmx::GlobalInputInterest& interest) { state().globalInterest = interest; }

ULONG activationSerial() { return state().activeWindowPublished ? state().activationSerial : ULONG(0); }

ULONG activationStamp(HWND hwnd) {
  const State& s = state();
  auto it = s.activationStamps.find(hwnd);
  return s.activeWindowPublished && it != s.activationStamps.end() ? it->second : ULONG(0);
}

// Every entry is the headless driver's own.
const pmx::Driver kHeadlessDriver = {
    .name = "headless",
    .open = open,
    .close = close,
    .nowMs = nowMs,
    .wait = wait,
    .screenSize = screenSize,
    .pointerPos = pointerPos,
    .workArea = workArea,
    .createTopLevel = createTopLevel,
    .destroyTopLevel = destroyTopLevel,
    .placeTopLevel = placeTopLevel,
    .setTitle = setTitle,
    .setIcon = setIcon,
    .activateTopLevel = activateTopLevel,
    .grabPointer = grabPointer,
    .frameExtents = frameExtents,
    .beginPaint = beginPaint,
    .endPaint = endPaint,
    .measureTextInFont = measureText,
    .drawTextInFont = drawText,
    .querySwitchList = querySwitchList,
    .switchToProgram = switchToProgram,
    .isForeignWindow = isForeignWindow,
    .setForeignWindowPos = setForeignWindowPos,
    .focusForeignWindow = focusForeignWindow,
    .closeForeignWindow = closeForeignWindow,
    .foreignWindowIcon = foreignWindowIcon,
    .windowDesktop = windowDesktop,
    .currentDesktop = currentDesktop,
    .queryMonitors = queryMonitors,
    .killProcess = killProcess,
    .activationSerial = activationSerial,
    .activationStamp = activationStamp,
    .setGlobalInputFeed = setGlobalInputFeed,
    .setGlobalInputInterest = setGlobalInputInterest,
};

const pmx::Driver& table() { return kHeadlessDriver; }

}  // namespace

State& state() {
  static auto* s = new State;  // never destroyed: a parked program thread may outlive main
  return *s;
}

void raise(HWND hwnd) {
  auto& z = state().zOrder;
  z.erase(std::remove(z.begin(), z.end(), hwnd), z.end());
  z.insert(z.begin(), hwnd);
}

void lower(HWND hwnd) {
  auto& z = state().zOrder;
  z.erase(std::remove(z.begin(), z.end(), hwnd), z.end());
  z.push_back(hwnd);
}

void stampActivation(HWND hwnd) {
  State& s = state();
  s.activationStamps[hwnd] = ++s.activationSerial;
}

void activateForeign(HWND hwnd) {
  if (ForeignWindow* w = foreignWindow(hwnd)) {
    w->minimized = false;
    w->visible = true;
    makeActive(*w);
  }
}

void takeFocusFromOwnWindows() {
  State& s = state();
  HWND had = s.focusedTop;
  s.focusedTop = NULLHANDLE;
  if (had) pmx::deliverFocus(had, false);
}

// Frames, dialogs and message boxes get a 4-pel border and a 17-pel title bar; menus nothing.
void frameExtents(HWND hwnd, LONG* l, LONG* r, LONG* t, LONG* b) {
  const State& s = state();
  auto it = s.screens.find(hwnd);
  bool bare = it != s.screens.end() && it->second.state.info.kind == pmx::TopLevelKind::Menu;
  if (l) *l = bare ? 0 : 4;
  if (r) *r = bare ? 0 : 4;
  if (t) *t = bare ? 0 : 21;
  if (b) *b = bare ? 0 : 4;
}

void updateScreenState(Screen& s) { s.state.state = s.visible ? s.mode : ShowState::Hidden; }

}  // namespace headless::detail

namespace headless {

void install() {
  pmx::setDriver(&detail::table());
  // Text goes through cairo's toy font API, whose font caches and the fontconfig set-up behind
  // them would otherwise stay allocated at exit and read as leaks under the sanitizers.
  // fontconfig is cairo's to load; its clean-up is looked up rather than linked.
  static bool once = [] {
    return std::atexit([] {
             cairo_debug_reset_static_data();
             if (auto fcFini = reinterpret_cast<void (*)()>(dlsym(RTLD_DEFAULT, "FcFini"))) fcFini();
           }) == 0;
  }();
  (void)once;
}

void setScreenSize(LONG cx, LONG cy) {
  detail::state().screenCx = cx;
  detail::state().screenCy = cy;
}

void setWorkArea(RECTL area) { detail::state().workArea = area; }

void setPointerPos(LONG x, LONG y) { detail::state().pointer = POINTL{x, y}; }

void setMonitors(const std::vector<RECTL>& monitors) { detail::state().monitors = monitors; }
void setCurrentDesktop(ULONG desktop) { detail::state().currentDesktop = desktop; }
void setWindowDesktop(HWND hwnd, ULONG desktop) { detail::state().windowDesktops[hwnd] = desktop; }

int64_t now() {
  std::lock_guard lock(detail::state().mutex);
  return detail::state().clock;
}

void jumpClock(int64_t ms) {
  detail::State& s = detail::state();
  std::lock_guard lock(s.mutex);
  if (ms > 0) s.clock += ms;
  s.target = std::max(s.target, s.clock);
}

const TopLevelState* topLevel(HWND hwnd) {
  auto& screens = detail::state().screens;
  auto it = screens.find(hwnd);
  return it == screens.end() ? nullptr : &it->second.state;
}

}  // namespace headless
