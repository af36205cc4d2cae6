// The hot corners as layer-shell surfaces.
#include "corners.h"

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdio>

#include "connection.h"
#include "dos/program_name.h"
#include "protocols/wlr_protocols.h"

namespace pmx::wl {
namespace {

struct Corner {
  wl_surface* surface = nullptr;
  zwlr_layer_surface_v1* layer = nullptr;
  wl_buffer* buffer = nullptr;
  bool shown = false;
};

// Top left, top right, bottom right, bottom left: the order of the X11 driver's corners.
std::array<Corner, 4> gCorners;
bool gWatching = false;
bool gSaidNoLayerShell = false;

constexpr uint32_t kAnchors[4] = {
    ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT,
    ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT,
    ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT,
    ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM | ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT,
};

// One transparent pel: a surface takes the pointer only where it has shown a buffer.
wl_buffer* transparentPel() {
  const int fd = memfd_create("porlen-corner", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, 4) != 0) {
    if (fd >= 0) close(fd);
    return nullptr;
  }
  wl_shm_pool* pool = wl_shm_create_pool(display().shm, fd, 4);
  wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, 1, 1, 4, WL_SHM_FORMAT_ARGB8888);
  wl_shm_pool_destroy(pool);
  close(fd);
  return buffer;
}

void onConfigure(void* data, zwlr_layer_surface_v1* layer, uint32_t serial, uint32_t, uint32_t) {
  Corner& c = *static_cast<Corner*>(data);
  wlr::ackConfigure(layer, serial);
  if (!c.buffer) c.buffer = transparentPel();
  if (!c.buffer) return;
  wl_surface_attach(c.surface, c.buffer, 0, 0);
  wl_surface_damage_buffer(c.surface, 0, 0, 1, 1);
  wl_surface_commit(c.surface);
  c.shown = true;
}

void destroyCorner(Corner& c) {
  if (c.layer) wlr::destroy(c.layer);
  if (c.surface) wl_surface_destroy(c.surface);
  if (c.buffer) wl_buffer_destroy(c.buffer);
  c = Corner{};
}

// The compositor took a corner away (its output went): it is made again at the next watch.
void onClosed(void* data, zwlr_layer_surface_v1*) { destroyCorner(*static_cast<Corner*>(data)); }

const zwlr_layer_surface_v1_listener layerListener = {onConfigure, onClosed};

int cornerOf(wl_surface* surface) {
  if (!gWatching || !surface) return -1;
  for (size_t i = 0; i < gCorners.size(); i++)
    if (gCorners[i].surface == surface) return int(i);
  return -1;
}

// A corner's pel, and the pel one step inside it, in the platform's coordinates.
POINTL cornerPoint(int corner, int inset) {
  const LONG right = screenWidth() - 1, top = screenHeight() - 1;
  switch (corner) {
    case 0: return {inset, top - inset};
    case 1: return {right - inset, top - inset};
    case 2: return {right - inset, inset};
    default: return {inset, inset};
  }
}

}  // namespace

void cornersWatch(bool on) {
  if (!connected() || on == gWatching) return;
  Display& d = display();
  if (on && !d.layerShell) {
    if (!gSaidNoLayerShell)
      fprintf(stderr, "%s: the compositor offers no layer-shell: the hot corner cannot be watched\n",
              pmx::programName().c_str());
    gSaidNoLayerShell = true;
    return;
  }
  if (on) {
    for (size_t i = 0; i < gCorners.size(); i++) {
      Corner& c = gCorners[i];
      c.surface = wl_compositor_create_surface(d.compositor);
      c.layer =
          wlr::getLayerSurface(d.layerShell, c.surface, nullptr, ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "porlen-corner");
      wlr::addListener(c.layer, &layerListener, &c);
      wlr::setSize(c.layer, 1, 1);
      wlr::setAnchor(c.layer, kAnchors[i]);
      wlr::setExclusiveZone(c.layer, -1);  // the screen's very corner, whatever panels reserve
      wlr::setKeyboardInteractivity(c.layer, 0);
      wl_surface_commit(c.surface);
    }
  } else {
    for (Corner& c : gCorners) destroyCorner(c);
  }
  gWatching = on;
  flush();
}

bool cornersPointerEnter(wl_surface* surface, POINTL* at) {
  const int corner = cornerOf(surface);
  if (corner < 0) return false;
  *at = cornerPoint(corner, 0);
  return true;
}

bool cornersPointerLeave(wl_surface* surface, POINTL* at) {
  const int corner = cornerOf(surface);
  if (corner < 0) return false;
  *at = cornerPoint(corner, 1);
  return true;
}

int cornersShown() {
  int n = 0;
  for (const Corner& c : gCorners) n += gWatching && c.shown;
  return n;
}

void cornersForget() {
  gCorners = {};
  gWatching = false;
}

}  // namespace pmx::wl
