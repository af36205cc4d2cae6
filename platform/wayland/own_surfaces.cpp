// The core's top-level windows as Wayland surfaces.
#include "own_surfaces.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "connection.h"
#include "dos/call_up_trace.h"
#include "dos/clock.h"
#include "dos/program_name.h"
#include "foreign_toplevels.h"
#include "surface_scale.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace pmx::wl {

namespace {

// A shared-memory buffer for its surface's logical size at a scale; the compositor reads it until
// it releases it.
struct Buffer {
  wl_buffer* buffer = nullptr;
  void* data = nullptr;
  size_t size = 0;
  int width = 0, height = 0;  // in the buffer's pels: the logical size times `scale`
  int32_t scale = 1;
  bool busy = false;  // attached and not yet released
};

// A surface holds at most this many buffers: one shown, one being painted, one the compositor
// may still be reading.
constexpr size_t kMaxBuffers = 3;

// Buffers beside the one shown are kept this long after a surface's last paint, for the paints
// of a burst (typing, scrolling) to reuse; an idle window then holds only what it shows. A
// frame that a tiling compositor gives the whole output needs 3 MB a buffer.
constexpr int64_t kSpareBufferKeepMs = 1000;

}  // namespace

struct OwnSurface {
  HWND hwnd = NULLHANDLE;
  TopLevelInfo info;
  std::string title;
  // The placement as the core knows it: the compositor tells no client where its windows are,
  // so the core's own positions stand; sizes follow the compositor's configure. x and y are the
  // outer position, decoration included (decorationOf); cx and cy the surface's size.
  LONG x = 0, y = 0, cx = 1, cy = 1;
  bool wantVisible = false;
  bool minimized = false, maximized = false;
  wl_surface* surface = nullptr;
  xdg_surface* xsurface = nullptr;
  xdg_toplevel* toplevel = nullptr;
  xdg_popup* popup = nullptr;
  zxdg_toplevel_decoration_v1* decoration = nullptr;
  bool configured = false;
  bool grabbed = false;
  uint64_t mapSequence = 0;                     // when its toplevel was made, for pairing with the compositor's list
  HWND listName = NULLHANDLE;                   // the compositor's name for it, once paired
  int32_t pendingWidth = 0, pendingHeight = 0;  // the toplevel's configure, applied at the surface's
  std::vector<std::unique_ptr<Buffer>> buffers;
  Buffer* newest = nullptr;    // what the surface shows
  Buffer* painting = nullptr;  // between beginPaint and endPaint
  int paintX = 0, paintY = 0, paintCx = 0, paintCy = 0;
  int64_t lastPaintMs = 0;             // when a buffer was last committed
  int geometryCx = 0, geometryCy = 0;  // the window geometry last told the compositor
  std::vector<wl_output*> outputs;     // the outputs the compositor shows the surface on
  int32_t scale = 1;                   // the scale the next buffer is painted at
  int32_t committedScale = 1;          // the buffer scale the surface was last given
};

namespace {

std::unordered_map<HWND, std::unique_ptr<OwnSurface>> gByHwnd;
std::vector<HWND> gOrder;          // creation order
OwnSurface* gLastInput = nullptr;  // the window the user used last
bool gSaidNoStacking = false;
uint64_t gMapSequence = 0;

// Pairs the compositor's not yet paired windows of our application, oldest first, with our
// toplevels that have none, oldest first; forgets pairs whose window the compositor dropped.
void pairWithList() {
  std::vector<OwnSurface*> waiting;
  for (auto& [hwnd, s] : gByHwnd) {
    if (s->listName && !foreignToplevels().find(s->listName)) s->listName = NULLHANDLE;
    if (s->toplevel && !s->listName) waiting.push_back(s.get());
  }
  if (waiting.empty()) return;
  std::sort(waiting.begin(), waiting.end(), [](auto* a, auto* b) { return a->mapSequence < b->mapSequence; });
  std::vector<SWENTRY> entries(foreignToplevels().size() + 1);
  const ULONG n = foreignToplevels().query(entries.data(), ULONG(entries.size()));
  size_t next = 0;
  for (ULONG i = 0; i < n && next < waiting.size(); i++) {
    const Toplevel* t = foreignToplevels().find(entries[i].swctl.hwnd);
    if (!t || t->appId != ownAppId()) continue;
    bool paired = false;
    for (auto& [hwnd, s] : gByHwnd) paired = paired || s->listName == t->hwnd;
    if (!paired) waiting[next++]->listName = t->hwnd;
  }
}

OwnSurface* byHwnd(HWND hwnd) {
  auto it = gByHwnd.find(hwnd);
  return it == gByHwnd.end() ? nullptr : it->second.get();
}

// The decoration around a toplevel as the core counts it in a frame's outer size. The compositor
// draws it (server-side) or nobody does (a compositor that leaves decoration to its clients: our
// windows then show none), and it tells no client its size; a frame expects a window manager's
// border and title bar around its client, and sizes what it holds from its outer size, so they
// are counted as a usual border of 4 pels and title bar of 21. The surface is the client alone:
// what the frame holds starts at the surface's top. Pop-up menus have none.
struct Decoration {
  LONG left = 0, right = 0, top = 0, bottom = 0;
};
Decoration decorationOf(const OwnSurface& s) {
  if (s.info.kind == TopLevelKind::Menu) return {};
  return {4, 4, 21, 4};
}
LONG outerCx(const OwnSurface& s) {
  const Decoration d = decorationOf(s);
  return s.cx + d.left + d.right;
}
LONG outerCy(const OwnSurface& s) {
  const Decoration d = decorationOf(s);
  return s.cy + d.top + d.bottom;
}

void onBufferRelease(void* data, wl_buffer*) { static_cast<Buffer*>(data)->busy = false; }
const wl_buffer_listener bufferListener = {onBufferRelease};

void freeBuffer(Buffer& b) {
  if (b.buffer) wl_buffer_destroy(b.buffer);
  if (b.data) munmap(b.data, b.size);
  b = Buffer{};
}

std::unique_ptr<Buffer> newBuffer(int width, int height, int32_t scale) {
  auto b = std::make_unique<Buffer>();
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
  b->size = size_t(stride) * size_t(height);
  if (stride <= 0 || b->size > size_t(INT32_MAX)) return nullptr;  // more than one pool can hold
  const int fd = memfd_create("porlen-surface", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, off_t(b->size)) != 0) {
    if (fd >= 0) close(fd);
    return nullptr;
  }
  b->data = mmap(nullptr, b->size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (b->data == MAP_FAILED) {
    b->data = nullptr;
    close(fd);
    return nullptr;
  }
  wl_shm_pool* pool = wl_shm_create_pool(display().shm, fd, int32_t(b->size));
  b->buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_ARGB8888);
  wl_shm_pool_destroy(pool);
  close(fd);
  wl_buffer_add_listener(b->buffer, &bufferListener, b.get());
  b->width = width;
  b->height = height;
  b->scale = scale;
  return b;
}

// Whether a buffer fits the surface's logical size at the scale it paints at now.
bool fits(const Buffer& b, const OwnSurface& s) {
  return b.scale == s.scale && b.width == s.cx * s.scale && b.height == s.cy * s.scale;
}

// A buffer of the surface's size and scale that the compositor is not reading, or null.
Buffer* freeBufferFor(OwnSurface& s) {
  // Buffers of another size or scale are of no more use once the compositor lets them go.
  std::erase_if(s.buffers, [&s](std::unique_ptr<Buffer>& b) {
    if (b->busy || fits(*b, s)) return false;
    if (s.newest == b.get()) s.newest = nullptr;
    freeBuffer(*b);
    return true;
  });
  for (auto& b : s.buffers)
    if (!b->busy && b.get() != s.newest && fits(*b, s)) return b.get();
  if (s.buffers.size() < kMaxBuffers) {
    if (auto b = newBuffer(s.cx * s.scale, s.cy * s.scale, s.scale)) {
      s.buffers.push_back(std::move(b));
      return s.buffers.back().get();
    }
  }
  // The compositor holds every buffer: paint over the one it shows (it may tear, never grow).
  return s.newest && fits(*s.newest, s) ? s.newest : nullptr;
}

// The scale of an output we know, 1 for one we do not.
int32_t outputScale(wl_output* output) {
  for (const Output& o : display().outputs)
    if (o.output == output) return o.scale;
  return 1;
}

// The scale the surface paints at: the largest of its outputs' (set_buffer_scale needs version
// 3 of the surface), lowered where its buffer would not fit in memory.
int32_t wantedScale(const OwnSurface& s) {
  if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(s.surface)) < WL_SURFACE_SET_BUFFER_SCALE_SINCE_VERSION)
    return 1;
  std::vector<int32_t> scales;
  for (wl_output* o : s.outputs) scales.push_back(outputScale(o));
  return std::max(1, fittingScale(s.cx, s.cy, surfaceScale(scales, s.scale)));
}

// A change of scale repaints the whole surface at the new one.
void rescale(OwnSurface& s) {
  if (!s.surface) return;
  const int32_t scale = wantedScale(s);
  if (scale == s.scale) return;
  s.scale = scale;
  if (s.configured) pmx::deliverExpose(s.hwnd, 0, 0, s.cx, s.cy);
}

void onSurfaceEnter(void* data, wl_surface*, wl_output* output) {
  OwnSurface& s = *static_cast<OwnSurface*>(data);
  if (std::find(s.outputs.begin(), s.outputs.end(), output) == s.outputs.end()) s.outputs.push_back(output);
  rescale(s);
}
void onSurfaceLeave(void* data, wl_surface*, wl_output* output) {
  OwnSurface& s = *static_cast<OwnSurface*>(data);
  std::erase(s.outputs, output);
  rescale(s);
}
const wl_surface_listener wlSurfaceListener = {onSurfaceEnter, onSurfaceLeave};

void reportConfigure(OwnSurface& s) {
  const ShowState state = !s.wantVisible ? ShowState::Hidden
                          : s.minimized  ? ShowState::Minimized
                          : s.maximized  ? ShowState::Maximized
                                         : ShowState::Normal;
  pmx::deliverConfigure(s.hwnd, s.x, s.y, outerCx(s), outerCy(s), state);
}

void onSurfaceConfigure(void* data, xdg_surface* xsurface, uint32_t serial) {
  OwnSurface& s = *static_cast<OwnSurface*>(data);
  xdg_surface_ack_configure(xsurface, serial);
  const bool first = !s.configured;
  s.configured = true;
  bool resized = false;
  if (s.pendingWidth > 0 && s.pendingHeight > 0 && (s.pendingWidth != s.cx || s.pendingHeight != s.cy)) {
    // The compositor chose the size (a tiling layout, a maximise): the top edge stays where the
    // core has it, as it does for a frame whose window manager resizes it.
    s.y += s.cy - s.pendingHeight;
    s.cx = s.pendingWidth;
    s.cy = s.pendingHeight;
    s.scale = wantedScale(s);
    resized = true;
  }
  if (resized) reportConfigure(s);
  if (first || resized) pmx::deliverExpose(s.hwnd, 0, 0, s.cx, s.cy);
}
const xdg_surface_listener surfaceListener = {onSurfaceConfigure};

void onToplevelConfigure(void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array* states) {
  OwnSurface& s = *static_cast<OwnSurface*>(data);
  s.pendingWidth = width;
  s.pendingHeight = height;
  bool maximized = false;
  const auto* values = static_cast<const uint32_t*>(states->data);
  for (size_t i = 0; i < states->size / sizeof(uint32_t); i++)
    if (values[i] == XDG_TOPLEVEL_STATE_MAXIMIZED) maximized = true;
  if (maximized != s.maximized) {
    s.maximized = maximized;
    reportConfigure(s);
  }
}
void onToplevelClose(void* data, xdg_toplevel*) { pmx::deliverCloseRequest(static_cast<OwnSurface*>(data)->hwnd); }
void onConfigureBounds(void*, xdg_toplevel*, int32_t, int32_t) {}
void onCapabilities(void*, xdg_toplevel*, wl_array*) {}
const xdg_toplevel_listener toplevelListener = {onToplevelConfigure, onToplevelClose, onConfigureBounds,
                                                onCapabilities};

void onPopupConfigure(void*, xdg_popup*, int32_t, int32_t, int32_t, int32_t) {}
// The compositor ended the pop-up (a press outside it): the menu hears of a press far outside
// itself and ends as it does for one on X11.
void onPopupDone(void* data, xdg_popup*) {
  OwnSurface& s = *static_cast<OwnSurface*>(data);
  s.grabbed = false;
  pmx::deliverMouse(s.hwnd, pmx::MouseAction::Down, 1, -30000, -30000, 0);
  pmx::deliverMouse(s.hwnd, pmx::MouseAction::Up, 1, -30000, -30000, 0);
}
void onPopupRepositioned(void*, xdg_popup*, uint32_t) {}
const xdg_popup_listener popupListener = {onPopupConfigure, onPopupDone, onPopupRepositioned};

OwnSurface* popupParent(const OwnSurface& popup) {
  if (OwnSurface* owner = byHwnd(popup.info.owner); owner && owner->xsurface) return owner;
  if (gLastInput && gLastInput != &popup && gLastInput->xsurface) return gLastInput;
  for (HWND h : gOrder)
    if (OwnSurface* s = byHwnd(h); s && s != &popup && s->toplevel) return s;
  return nullptr;
}

void unmap(OwnSurface& s) {
  if (gLastInput == &s) gLastInput = nullptr;
  if (s.decoration) zxdg_toplevel_decoration_v1_destroy(s.decoration);
  if (s.toplevel) xdg_toplevel_destroy(s.toplevel);
  if (s.popup) xdg_popup_destroy(s.popup);
  if (s.xsurface) xdg_surface_destroy(s.xsurface);
  if (s.surface) wl_surface_destroy(s.surface);
  for (auto& b : s.buffers) freeBuffer(*b);
  s.buffers.clear();
  s.newest = s.painting = nullptr;
  s.decoration = nullptr;
  s.toplevel = nullptr;
  s.popup = nullptr;
  s.xsurface = nullptr;
  s.surface = nullptr;
  s.configured = s.grabbed = false;
  s.listName = NULLHANDLE;
  s.geometryCx = s.geometryCy = 0;
  s.outputs.clear();
}

void map(OwnSurface& s) {
  Display& d = display();
  OwnSurface* parent = s.info.kind == TopLevelKind::Menu ? popupParent(s) : nullptr;
  if (s.info.kind == TopLevelKind::Menu && !parent) return;  // a pop-up needs a window to belong to
  s.surface = wl_compositor_create_surface(d.compositor);
  wl_surface_add_listener(s.surface, &wlSurfaceListener, &s);
  // Until the compositor says which outputs show the surface, the largest scale of them all
  // is the best guess: one HiDPI screen then needs no second first paint.
  std::vector<int32_t> scales;
  for (const Output& o : d.outputs) scales.push_back(o.scale);
  s.scale = surfaceScale(scales, 1);
  s.scale = wantedScale(s);
  s.committedScale = 1;
  s.xsurface = xdg_wm_base_get_xdg_surface(d.wmBase, s.surface);
  xdg_surface_add_listener(s.xsurface, &surfaceListener, &s);
  if (parent) {
    // The core placed the menu on its desktop; the compositor places pop-ups against their
    // parent, so the offset between the two is what carries over.
    xdg_positioner* positioner = xdg_wm_base_create_positioner(d.wmBase);
    xdg_positioner_set_size(positioner, std::max<LONG>(1, s.cx), std::max<LONG>(1, s.cy));
    const Decoration around = decorationOf(*parent);
    const int32_t relX = s.x - (parent->x + around.left);
    const int32_t relY = (parent->y + outerCy(*parent) - around.top) - (s.y + s.cy);
    xdg_positioner_set_anchor_rect(positioner, std::clamp(relX, 0, int32_t(parent->cx) - 1),
                                   std::clamp(relY, 0, int32_t(parent->cy) - 1), 1, 1);
    xdg_positioner_set_anchor(positioner, XDG_POSITIONER_ANCHOR_TOP_LEFT);
    xdg_positioner_set_gravity(positioner, XDG_POSITIONER_GRAVITY_BOTTOM_RIGHT);
    xdg_positioner_set_constraint_adjustment(positioner, XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_X |
                                                             XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_Y |
                                                             XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_FLIP_Y);
    s.popup = xdg_surface_get_popup(s.xsurface, parent->xsurface, positioner);
    xdg_positioner_destroy(positioner);
    xdg_popup_add_listener(s.popup, &popupListener, &s);
    if (d.seat && d.lastSerial) {
      xdg_popup_grab(s.popup, d.seat, d.lastSerial);
      s.grabbed = true;
    }
  } else {
    s.toplevel = xdg_surface_get_toplevel(s.xsurface);
    s.mapSequence = ++gMapSequence;
    xdg_toplevel_add_listener(s.toplevel, &toplevelListener, &s);
    xdg_toplevel_set_app_id(s.toplevel, ownAppId());
    xdg_toplevel_set_title(s.toplevel, s.title.c_str());
    if (OwnSurface* owner = byHwnd(s.info.owner); owner && owner->toplevel && s.info.kind != TopLevelKind::Frame)
      xdg_toplevel_set_parent(s.toplevel, owner->toplevel);
    if (s.info.kind == TopLevelKind::Frame) {
      xdg_toplevel_set_min_size(s.toplevel, kMinTopLevelClientCx, kMinTopLevelClientCy);
    } else {
      // Dialogs and message boxes keep the size their layout gives them.
      xdg_toplevel_set_min_size(s.toplevel, s.cx, s.cy);
      xdg_toplevel_set_max_size(s.toplevel, s.cx, s.cy);
    }
    if (d.decorations) {
      s.decoration = zxdg_decoration_manager_v1_get_toplevel_decoration(d.decorations, s.toplevel);
      zxdg_toplevel_decoration_v1_set_mode(s.decoration, ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
    }
    if (s.maximized) xdg_toplevel_set_maximized(s.toplevel);
  }
  wl_surface_commit(s.surface);  // no buffer yet: the compositor answers with a configure
  flush();
}

}  // namespace

OwnSurface* ownBySurface(wl_surface* surface) {
  for (auto& [hwnd, s] : gByHwnd)
    if (s->surface == surface) return s.get();
  return nullptr;
}

HWND ownHwnd(const OwnSurface& s) { return s.hwnd; }
int32_t ownScale(const OwnSurface& s) { return s.scale; }

POINTL ownPointInWindow(const OwnSurface& s, double surfaceX, double surfaceY) {
  const Decoration d = decorationOf(s);
  return {d.left + LONG(std::floor(surfaceX)), d.bottom + s.cy - 1 - LONG(std::floor(surfaceY))};
}

void ownFrameExtents(HWND hwnd, LONG* left, LONG* right, LONG* top, LONG* bottom) {
  const OwnSurface* s = byHwnd(hwnd);
  const Decoration d = s ? decorationOf(*s) : Decoration{};
  if (left) *left = d.left;
  if (right) *right = d.right;
  if (top) *top = d.top;
  if (bottom) *bottom = d.bottom;
}

const char* ownAppId() { return pmx::programName().c_str(); }

bool ownCreate(HWND hwnd, const TopLevelInfo& info) {
  auto s = std::make_unique<OwnSurface>();
  s->hwnd = hwnd;
  s->info = info;
  gByHwnd[hwnd] = std::move(s);
  gOrder.push_back(hwnd);
  return true;
}

void ownDestroy(HWND hwnd) {
  OwnSurface* s = byHwnd(hwnd);
  if (!s) return;
  if (connected()) {
    unmap(*s);
    flush();
  }
  gOrder.erase(std::remove(gOrder.begin(), gOrder.end(), hwnd), gOrder.end());
  gByHwnd.erase(hwnd);
}

void ownPlace(HWND hwnd, const Placement& p) {
  OwnSurface* s = byHwnd(hwnd);
  if (!s || !connected()) return;
  if (p.fl & SWP_MOVE) s->x = p.x, s->y = p.y;
  if (p.fl & SWP_SIZE) {
    const Decoration d = decorationOf(*s);
    const LONG cx = std::max<LONG>(1, p.cx - d.left - d.right), cy = std::max<LONG>(1, p.cy - d.top - d.bottom);
    const bool changed = cx != s->cx || cy != s->cy;
    s->cx = cx;
    s->cy = cy;
    if (s->surface) s->scale = wantedScale(*s);
    if (changed && s->configured) pmx::deliverExpose(hwnd, 0, 0, s->cx, s->cy);
  }
  if (p.fl & SWP_HIDE) {
    s->wantVisible = false;
    unmap(*s);
  }
  if (p.fl & SWP_SHOW) s->wantVisible = true;
  if (p.fl & SWP_MINIMIZE) {
    s->minimized = true;
    if (s->toplevel) xdg_toplevel_set_minimized(s->toplevel);
    reportConfigure(*s);
  } else if (p.fl & SWP_MAXIMIZE) {
    s->maximized = true;
    s->minimized = false;
    if (s->toplevel) xdg_toplevel_set_maximized(s->toplevel);
  } else if (p.fl & SWP_RESTORE) {
    if (s->toplevel && s->maximized) xdg_toplevel_unset_maximized(s->toplevel);
    // xdg-shell has no way back from minimised: the compositor's list of windows has.
    if (s->minimized) {
      if (const HWND listed = ownListName(hwnd)) foreignRestore(listed);
    }
    s->maximized = s->minimized = false;
  }
  if (s->wantVisible && !s->surface) map(*s);
  if ((p.fl & SWP_ZORDER) && s->toplevel && !gSaidNoStacking) {
    // A Wayland client cannot stack its windows above others without activating them.
    gSaidNoStacking = true;
    fprintf(stderr, "%s: the compositor keeps the stacking order: windows are not kept above others\n",
            pmx::programName().c_str());
  }
  flush();
}

void ownSetTitle(HWND hwnd, std::string_view utf8) {
  OwnSurface* s = byHwnd(hwnd);
  if (!s || s->title == utf8) return;
  s->title.assign(utf8);
  if (s->toplevel) {
    xdg_toplevel_set_title(s->toplevel, s->title.c_str());
    flush();
  }
}

void ownActivate(HWND hwnd) {
  OwnSurface* s = byHwnd(hwnd);
  if (!s || !s->toplevel) return;
  // A client activates its own window the way a taskbar does: through the compositor's list.
  const HWND listed = ownListName(hwnd);
  if (listed && foreignActivate(listed, display().seat)) {
    s->minimized = false;
    pmx::traceCallUp("raise sent");  // for the call-up benchmark (PORLEN_TRACE_CALLUP)
    flush();
  }
}

bool ownGrabPointer(HWND hwnd) {
  if (!hwnd) return true;  // the grab goes with the pop-up
  OwnSurface* s = byHwnd(hwnd);
  return s && s->popup && s->grabbed;
}

cairo_t* ownBeginPaint(HWND hwnd, int x, int y, int cx, int cy) {
  OwnSurface* s = byHwnd(hwnd);
  if (!s || !s->surface || !s->configured || s->painting) return nullptr;
  const PelRect area = clipToSurface(PelRect{x, y, cx, cy}, int32_t(s->cx), int32_t(s->cy));
  if (area.empty()) return nullptr;
  Buffer* b = freeBufferFor(*s);
  if (!b) return nullptr;
  // The new buffer starts as what the surface shows, so that only the area changes.
  if (b != s->newest) {
    if (s->newest && s->newest->scale == b->scale && s->newest->width == b->width && s->newest->height == b->height)
      memcpy(b->data, s->newest->data, b->size);
    else
      memset(b->data, 0xff, b->size);
  }
  cairo_surface_t* image =
      cairo_image_surface_create_for_data(static_cast<unsigned char*>(b->data), CAIRO_FORMAT_ARGB32, b->width,
                                          b->height, cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, b->width));
  // The painters work in logical pels; cairo puts `scale` of the buffer's pels in each of them.
  cairo_surface_set_device_scale(image, b->scale, b->scale);
  cairo_t* cr = cairo_create(image);
  cairo_surface_destroy(image);
  cairo_rectangle(cr, area.x, area.y, area.cx, area.cy);
  cairo_clip(cr);
  s->painting = b;
  s->paintX = area.x, s->paintY = area.y, s->paintCx = area.cx, s->paintCy = area.cy;
  return cr;
}

void ownEndPaint(HWND hwnd, cairo_t* cr) {
  OwnSurface* s = byHwnd(hwnd);
  if (cr) {
    cairo_surface_flush(cairo_get_target(cr));
    cairo_destroy(cr);
  }
  if (!s || !s->painting || !s->surface) return;
  Buffer* b = s->painting;
  s->painting = nullptr;
  // The window is the whole buffer (in logical pels): told again whenever its size changes, as
  // the compositor may keep the first size it saw for placing the window and routing the pointer.
  const int logicalCx = b->width / b->scale, logicalCy = b->height / b->scale;
  if (logicalCx != s->geometryCx || logicalCy != s->geometryCy) {
    xdg_surface_set_window_geometry(s->xsurface, 0, 0, logicalCx, logicalCy);
    s->geometryCx = logicalCx, s->geometryCy = logicalCy;
  }
  // A new scale takes effect with the commit that brings the buffer painted at it.
  if (b->scale != s->committedScale) {
    wl_surface_set_buffer_scale(s->surface, b->scale);
    s->committedScale = b->scale;
  }
  wl_surface_attach(s->surface, b->buffer, 0, 0);
  const PelRect damage = bufferArea(PelRect{s->paintX, s->paintY, s->paintCx, s->paintCy}, b->scale);
  wl_surface_damage_buffer(s->surface, damage.x, damage.y, damage.cx, damage.cy);
  wl_surface_commit(s->surface);
  b->busy = true;
  s->newest = b;
  s->lastPaintMs = monotonicMs();
  flush();
}

namespace {

// A buffer that may go: neither shown, nor painted into, nor read by the compositor.
bool spare(const OwnSurface& s, const Buffer& b) { return !b.busy && &b != s.newest && &b != s.painting; }

}  // namespace

int64_t ownSpareBuffersDueMs() {
  int64_t due = -1;
  for (auto& [hwnd, s] : gByHwnd) {
    const bool hasSpare = std::any_of(s->buffers.begin(), s->buffers.end(), [&](auto& b) { return spare(*s, *b); });
    if (hasSpare && (due < 0 || s->lastPaintMs + kSpareBufferKeepMs < due)) due = s->lastPaintMs + kSpareBufferKeepMs;
  }
  return due;
}

void ownFreeSpareBuffers(int64_t nowMs) {
  for (auto& [hwnd, s] : gByHwnd) {
    if (nowMs < s->lastPaintMs + kSpareBufferKeepMs) continue;
    std::erase_if(s->buffers, [&s](std::unique_ptr<Buffer>& b) {
      if (!spare(*s, *b)) return false;
      freeBuffer(*b);
      return true;
    });
  }
}

size_t ownBuffersHeld(HWND hwnd) {
  OwnSurface* s = byHwnd(hwnd);
  return s ? s->buffers.size() : 0;
}

bool ownShownSize(HWND hwnd, int* cx, int* cy) {
  OwnSurface* s = byHwnd(hwnd);
  if (!s || !s->surface || !s->newest) return false;
  *cx = s->geometryCx, *cy = s->geometryCy;
  return true;
}

std::vector<ListedOwn> ownListed() {
  std::vector<ListedOwn> out;
  for (HWND h : gOrder)
    if (OwnSurface* s = byHwnd(h); s && s->info.inSwitchList) out.push_back({h, s->title});
  return out;
}

HWND ownListName(HWND hwnd) {
  pairWithList();
  OwnSurface* s = byHwnd(hwnd);
  return s ? s->listName : NULLHANDLE;
}

HWND ownByListName(HWND listed) {
  pairWithList();
  for (auto& [hwnd, s] : gByHwnd)
    if (s->listName == listed) return hwnd;
  return NULLHANDLE;
}

void ownOutputsChanged() {
  for (auto& [hwnd, s] : gByHwnd) rescale(*s);
}

void ownOutputGone(wl_output* output) {
  for (auto& [hwnd, s] : gByHwnd) std::erase(s->outputs, output);
  ownOutputsChanged();
}

void ownNoteInput(OwnSurface* s) {
  if (s && s->toplevel) gLastInput = s;
}

void ownCloseAll() {
  for (auto& [hwnd, s] : gByHwnd) unmap(*s);
  gByHwnd.clear();
  gOrder.clear();
  gLastInput = nullptr;
}

}  // namespace pmx::wl
