// Our tables of the wlroots protocols against a real compositor: a headless sway lists a
// client's windows through foreign-toplevel management, acts on them, and configures a
// layer-shell surface, all through the interface tables of our own.
#include "foreign_toplevels.h"

#include <gtest/gtest.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "protocols/wlr_protocols.h"
#include "sway_session.h"
#include "wl_client.h"

namespace {

using namespace pmx::wl;

class ForeignToplevelsOnSway : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = wltest::missingTools();
    if (!missing.empty()) GTEST_SKIP() << missing;
    ASSERT_EQ(sway_.start(), "");
    display_ = wl_display_connect(nullptr);
    ASSERT_NE(display_, nullptr);
    registry_ = wl_display_get_registry(display_);
    static const wl_registry_listener listener = {
        [](void* data, wl_registry*, uint32_t name, const char* interface, uint32_t version) {
          static_cast<ForeignToplevelsOnSway*>(data)->globals_[interface] = {name, version};
        },
        [](void*, wl_registry*, uint32_t) {}};
    wl_registry_add_listener(registry_, &listener, this);
    ASSERT_GE(wl_display_roundtrip(display_), 0);
  }

  void TearDown() override {
    foreignToplevelsClose();
    if (seat_) wl_seat_destroy(seat_);
    if (registry_) wl_registry_destroy(registry_);
    if (display_) wl_display_disconnect(display_);
  }

  void bindToplevels() {
    ASSERT_TRUE(globals_.count(zwlr_foreign_toplevel_manager_v1_interface.name));
    const auto [name, version] = globals_[zwlr_foreign_toplevel_manager_v1_interface.name];
    foreignToplevelsBind(registry_, name, version);
    const auto [seatName, seatVersion] = globals_[wl_seat_interface.name];
    seat_ = static_cast<wl_seat*>(wl_registry_bind(registry_, seatName, &wl_seat_interface, 1));
    sync();
  }

  // Two round trips: the compositor's answers to what we sent, and the events they caused.
  void sync() {
    ASSERT_GE(wl_display_roundtrip(display_), 0);
    ASSERT_GE(wl_display_roundtrip(display_), 0);
  }

  HWND named(const std::string& title) {
    std::vector<SWENTRY> entries(foreignToplevels().size() + 1);
    const ULONG n = foreignToplevels().query(entries.data(), ULONG(entries.size()));
    for (ULONG i = 0; i < n; i++)
      if (title == entries[i].swctl.szSwtitle) return entries[i].swctl.hwnd;
    return NULLHANDLE;
  }

  std::vector<std::string> listed() {
    std::vector<SWENTRY> entries(foreignToplevels().size() + 1);
    const ULONG n = foreignToplevels().query(entries.data(), ULONG(entries.size()));
    std::vector<std::string> out;
    for (ULONG i = 0; i < n; i++) out.push_back(entries[i].swctl.szSwtitle);
    return out;
  }

  wltest::SwaySession sway_;
  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_seat* seat_ = nullptr;
  std::map<std::string, std::pair<uint32_t, uint32_t>> globals_;
};

TEST_F(ForeignToplevelsOnSway, TheCompositorOffersTheProtocolsAtLeastAtTheVersionsOurTablesSpeak) {
  for (const wl_interface* ours : {&zwlr_foreign_toplevel_manager_v1_interface, &zwlr_layer_shell_v1_interface}) {
    ASSERT_TRUE(globals_.count(ours->name)) << ours->name;
    EXPECT_GE(globals_[ours->name].second, uint32_t(ours->version)) << ours->name;
  }
  // The handle and the layer surface come with their managers at the same version.
  EXPECT_EQ(zwlr_foreign_toplevel_handle_v1_interface.version, zwlr_foreign_toplevel_manager_v1_interface.version);
  EXPECT_EQ(zwlr_layer_surface_v1_interface.version, zwlr_layer_shell_v1_interface.version);
}

TEST_F(ForeignToplevelsOnSway, AClientsWindowsAreListedRenamedAndGoneAsTheCompositorSays) {
  bindToplevels();
  wltest::WlClient client;
  ASSERT_EQ(client.start(sway_, {"alpha", "beta", "Ελληνικά"}), "");
  sync();
  EXPECT_EQ(listed(), (std::vector<std::string>{"alpha", "beta", "Ελληνικά"}));
  ASSERT_NE(foreignToplevels().find(named("beta")), nullptr);
  EXPECT_EQ(foreignToplevels().find(named("beta"))->appId, "porlen-wlclient");

  ASSERT_TRUE(client.command("title 1 gamma"));
  sync();
  EXPECT_EQ(listed(), (std::vector<std::string>{"alpha", "gamma", "Ελληνικά"}));

  ASSERT_TRUE(client.command("close 0"));
  sync();
  EXPECT_EQ(listed(), (std::vector<std::string>{"gamma", "Ελληνικά"}));
}

// A storm of windows opened, renamed and closed: the list ends as the compositor's own tree.
TEST_F(ForeignToplevelsOnSway, TheListFollowsAStormOfWindowsToTheCompositorsTree) {
  bindToplevels();
  wltest::WlClient client;
  ASSERT_EQ(client.start(sway_, {}), "");
  std::vector<bool> open;
  unsigned seed = 12345;
  auto next = [&seed](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  for (int step = 0; step < 200; step++) {
    const unsigned pick = open.empty() ? 0 : next(3);
    if (pick == 0 || open.size() < 5) {
      ASSERT_TRUE(client.command("open storm " + std::to_string(open.size())));
      open.push_back(true);
    } else {
      const unsigned i = next(unsigned(open.size()));
      if (!open[i]) continue;
      if (pick == 1) {
        ASSERT_TRUE(client.command("title " + std::to_string(i) + " renamed " + std::to_string(step)));
      } else {
        ASSERT_TRUE(client.command("close " + std::to_string(i)));
        open[i] = false;
      }
    }
  }
  sync();
  // sway's tree names every window the client still has open: the list names the same ones.
  const std::string tree = sway_.swaymsg("get_tree");
  std::vector<std::string> fromTree;
  for (size_t at = 0; (at = tree.find("\"app_id\": \"porlen-wlclient\"", at)) != std::string::npos; at++) {
    const size_t name = tree.rfind("\"name\": \"", at);
    const size_t begin = name + 9, end = tree.find('"', begin);
    fromTree.push_back(tree.substr(begin, end - begin));
  }
  std::vector<std::string> fromList = listed();
  std::sort(fromTree.begin(), fromTree.end());
  std::sort(fromList.begin(), fromList.end());
  EXPECT_EQ(fromList, fromTree);
  EXPECT_EQ(fromList.size(), size_t(std::count(open.begin(), open.end(), true)));
  EXPECT_GE(fromList.size(), 20u) << "the storm left too few windows to tell anything";
}

TEST_F(ForeignToplevelsOnSway, ActivateAndCloseReachTheWindowTheyName) {
  bindToplevels();
  wltest::WlClient client;
  ASSERT_EQ(client.start(sway_, {"one", "two", "three"}), "");
  sync();
  // sway makes the newest window the active one; activating the first moves it there.
  ASSERT_TRUE(client.waitFor("activated 2"));
  const HWND one = named("one");
  ASSERT_TRUE(foreignActivate(one, seat_));
  sync();
  EXPECT_TRUE(client.waitFor("activated 0")) << "the client's own window was not made active";
  EXPECT_TRUE(foreignToplevels().find(one)->state & kToplevelActivated);
  EXPECT_FALSE(foreignToplevels().find(named("three"))->state & kToplevelActivated);

  ASSERT_TRUE(foreignClose(named("two")));
  sync();
  EXPECT_TRUE(client.waitFor("closed 1")) << "the close reached another window, or none";
  sync();
  EXPECT_EQ(listed(), (std::vector<std::string>{"one", "three"}));
  EXPECT_FALSE(foreignClose(HWND(0x7ffffff0))) << "a name that is not listed is refused";
}

TEST_F(ForeignToplevelsOnSway, ALayerSurfaceIsConfiguredThroughOurTables) {
  ASSERT_TRUE(globals_.count(zwlr_layer_shell_v1_interface.name));
  ASSERT_TRUE(globals_.count(wl_compositor_interface.name));
  auto* compositor = static_cast<wl_compositor*>(
      wl_registry_bind(registry_, globals_[wl_compositor_interface.name].first, &wl_compositor_interface, 4));
  auto* shell = static_cast<zwlr_layer_shell_v1*>(wl_registry_bind(
      registry_, globals_[zwlr_layer_shell_v1_interface.name].first, &zwlr_layer_shell_v1_interface, 4));
  wl_surface* surface = wl_compositor_create_surface(compositor);
  zwlr_layer_surface_v1* layer =
      wlr::getLayerSurface(shell, surface, nullptr, ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "porlen-test");
  struct Seen {
    uint32_t serial = 0, width = 0, height = 0;
    bool configured = false;
  } seen;
  static const zwlr_layer_surface_v1_listener listener = {
      [](void* data, zwlr_layer_surface_v1*, uint32_t serial, uint32_t w, uint32_t h) {
        *static_cast<Seen*>(data) = {serial, w, h, true};
      },
      [](void*, zwlr_layer_surface_v1*) {}};
  wlr::addListener(layer, &listener, &seen);
  wlr::setSize(layer, 1, 1);
  wlr::setAnchor(layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
  wlr::setExclusiveZone(layer, -1);
  wlr::setMargin(layer, 0, 0, 0, 0);
  wlr::setKeyboardInteractivity(layer, 0);
  wl_surface_commit(surface);
  sync();
  ASSERT_TRUE(seen.configured) << "the compositor did not configure the surface (or refused a request)";
  EXPECT_EQ(seen.width, 1u);
  EXPECT_EQ(seen.height, 1u);
  wlr::ackConfigure(layer, seen.serial);
  sync();
  EXPECT_EQ(wl_display_get_error(display_), 0) << "a request was sent in a form the compositor refused";
  wlr::destroy(layer);
  wl_surface_destroy(surface);
  wlr::destroy(shell);
  wl_compositor_destroy(compositor);
}

}  // namespace
