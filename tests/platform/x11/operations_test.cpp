// What the driver does to windows of other programs, checked on the display itself.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "connection.h"
#include "desktop_fixture.h"
#include "icons.h"

namespace {

pmx::Placement placement(ULONG fl, HWND behind = HWND_TOP) {
  pmx::Placement p;
  p.fl = fl;
  p.insertBehind = behind;
  return p;
}

}  // namespace

class OperationsTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    client_ = std::make_unique<xtest::TestClient>(
        std::vector<std::string>{"--icon", "--window", "lower", "--window", "upper"});
    ASSERT_TRUE(client_->ready());
    probe_ = std::make_unique<xtest::Probe>();
    ASSERT_TRUE(probe_->waitUntil([&] { return probe_->clientList().size() == 2; }));
    ASSERT_TRUE(waitForClientList(*probe_));
    for (xcb_window_t w : client_->windows()) probe_->watch(w);
  }

  void TearDown() override {
    probe_.reset();
    client_.reset();
    DesktopTest::TearDown();
  }

  xcb_window_t lower() const { return client_->windows()[0]; }
  xcb_window_t upper() const { return client_->windows()[1]; }

  std::unique_ptr<xtest::TestClient> client_;
  std::unique_ptr<xtest::Probe> probe_;
};

TEST_F(OperationsTest, MinimiseAndRestore) {
  xtest::Probe& p = *probe_;
  ASSERT_EQ(p.wmState(lower()), 1u);
  EXPECT_TRUE(driver().setForeignWindowPos(HWND(lower()), placement(SWP_MINIMIZE, HWND_BOTTOM)));
  EXPECT_TRUE(p.waitUntil([&] { return p.wmState(lower()) == 3; })) << "ICCCM iconic state";
  EXPECT_TRUE(p.hasState(lower(), "_NET_WM_STATE_HIDDEN"));
  EXPECT_EQ(p.wmState(upper()), 1u) << "only the one window";

  // Restoring acts on what the driver knows of the window: the server has sent it the state
  // change before the probe could read it, and the driver reads pending events first.
  EXPECT_TRUE(driver().setForeignWindowPos(HWND(lower()), placement(SWP_RESTORE | SWP_SHOW)));
  EXPECT_TRUE(p.waitUntil([&] { return p.wmState(lower()) == 1; }));
  EXPECT_FALSE(p.hasState(lower(), "_NET_WM_STATE_HIDDEN"));
}

TEST_F(OperationsTest, MaximiseAndRestore) {
  xtest::Probe& p = *probe_;
  auto maximised = [&] {
    return p.hasState(upper(), "_NET_WM_STATE_MAXIMIZED_VERT") && p.hasState(upper(), "_NET_WM_STATE_MAXIMIZED_HORZ");
  };
  EXPECT_TRUE(driver().setForeignWindowPos(HWND(upper()), placement(SWP_MAXIMIZE, HWND_BOTTOM)));
  EXPECT_TRUE(p.waitUntil(maximised));

  EXPECT_TRUE(driver().setForeignWindowPos(HWND(upper()), placement(SWP_RESTORE)));
  EXPECT_TRUE(p.waitUntil([&] {
    return !p.hasState(upper(), "_NET_WM_STATE_MAXIMIZED_VERT") && !p.hasState(upper(), "_NET_WM_STATE_MAXIMIZED_HORZ");
  }));

  // Restoring a window in its normal state sends nothing (flagged windows get it every tick).
  switchList();
  const uint64_t before = pmx::x11RequestCount();
  EXPECT_TRUE(driver().setForeignWindowPos(HWND(upper()), placement(SWP_RESTORE)));
  EXPECT_EQ(pmx::x11RequestCount(), before);
}

TEST_F(OperationsTest, RaiseToTheTopOfTheStack) {
  xtest::Probe& p = *probe_;
  auto topmost = [&] {
    const std::vector<xcb_window_t> stack = p.stackingList();
    return stack.empty() ? xcb_window_t(XCB_WINDOW_NONE) : stack.back();
  };
  ASSERT_EQ(topmost(), upper());
  EXPECT_TRUE(driver().setForeignWindowPos(HWND(lower()), placement(SWP_ZORDER, HWND_TOP)));
  EXPECT_TRUE(p.waitUntil([&] { return topmost() == lower(); }));
  EXPECT_TRUE(driver().setForeignWindowPos(HWND(lower()), placement(SWP_ZORDER, HWND_BOTTOM)));
  EXPECT_TRUE(p.waitUntil([&] { return topmost() == upper(); }));
}

// A flagged window is raised on every refresh tick. While it is above every other window, the
// raise sends nothing at all; once a window comes over it, the first tick that has read the
// restack raises it.
TEST_F(OperationsTest, RaiseOnEveryTickSendsNothingWhileTheWindowIsOnTop) {
  xtest::Probe& p = *probe_;
  auto topmost = [&] {
    const std::vector<xcb_window_t> stack = p.stackingList();
    return stack.empty() ? xcb_window_t(XCB_WINDOW_NONE) : stack.back();
  };
  auto moveTo = [&](xcb_window_t w, int x, int y) {
    const uint32_t xy[] = {uint32_t(x), uint32_t(y)};
    xcb_configure_window(p.connection(), w, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, xy);
    xcb_flush(p.connection());
    int gx = 0, gy = 0, cx = 0, cy = 0;
    // The manager puts its frame's corner there, the window inside it by the decoration's size.
    return p.waitUntil(
        [&] { return p.geometry(w, &gx, &gy, &cx, &cy) && std::abs(gx - x) < 40 && std::abs(gy - y) < 40; }, 10000, 20);
  };
  // The upper window lies right over the lower one.
  ASSERT_TRUE(moveTo(lower(), 100, 100));
  ASSERT_TRUE(moveTo(upper(), 130, 130));
  ASSERT_EQ(topmost(), upper());
  const pmx::Placement flagRaise = placement(SWP_ZORDER | SWP_SHOW | SWP_RESTORE);
  auto tick = [&] {
    const uint64_t before = pmx::x11RequestCount();
    EXPECT_TRUE(driver().setForeignWindowPos(HWND(lower()), flagRaise));
    return pmx::x11RequestCount() - before;
  };
  // A tick that has read the events of the last one's raise sends nothing; then no tick does.
  auto settles = [&] { return p.waitUntil([&] { return tick() == 0; }, 10000, 20); };
  auto ticksSendNothing = [&] {
    for (int i = 0; i < 10; ++i)
      if (tick() != 0) return false;
    return true;
  };

  EXPECT_GT(tick(), 0u) << "covered: raised";
  ASSERT_TRUE(p.waitUntil([&] { return topmost() == lower(); }));
  ASSERT_TRUE(settles()) << "every tick raises the window that is already on top";
  EXPECT_TRUE(ticksSendNothing());
  EXPECT_EQ(topmost(), lower());

  // Another window comes over it: the next ticks raise it again.
  p.sendToManager(upper(), "_NET_ACTIVE_WINDOW", {2, 0, 0, 0, 0});
  ASSERT_TRUE(p.waitUntil([&] { return topmost() == upper(); }));
  bool raised = false;
  EXPECT_TRUE(p.waitUntil(
      [&] {
        raised = tick() > 0 || raised;
        return raised && topmost() == lower();
      },
      10000, 20))
      << "a covered window is not raised";
  ASSERT_TRUE(settles());
  EXPECT_TRUE(ticksSendNothing());
}

// The program's own frame floating on top is raised on every tick too. While it shows above
// every other window the raise sends nothing; it goes out again when another program's window
// comes over the frame, when the frame was minimised, and at once after a request of ours that
// the manager will answer by raising another window (a switch to another program, which a click
// on the list makes right before the list raises itself): the order read so far still shows the
// frame on top then, but the manager's raise of the other window comes first.
TEST_F(OperationsTest, OwnFrameKeptOnTopIsRaisedOnlyWhenSomethingMayCoverIt) {
  xtest::Probe& p = *probe_;
  const HWND frame = HWND(0x80000101);
  pmx::TopLevelInfo info;
  info.frameFlags = FCF_TITLEBAR | FCF_SIZEBORDER;
  ASSERT_TRUE(driver().createTopLevel(frame, info));
  pmx::Placement shown = placement(SWP_MOVE | SWP_SIZE | SWP_SHOW);
  shown.x = 50, shown.y = 50, shown.cx = 600, shown.cy = 500;  // over both clients
  driver().placeTopLevel(frame, shown);
  const xcb_window_t own = pmx::x11WindowOf(frame);
  ASSERT_NE(own, 0u);
  ASSERT_TRUE(p.waitUntil([&] { return p.wmState(own) == 1; }));
  auto topmost = [&] {
    const std::vector<xcb_window_t> stack = p.stackingList();
    return stack.empty() ? xcb_window_t(XCB_WINDOW_NONE) : stack.back();
  };
  const pmx::Placement floatRaise = placement(SWP_ZORDER | SWP_SHOW | SWP_RESTORE);
  auto tick = [&] {
    const uint64_t before = pmx::x11RequestCount();
    driver().placeTopLevel(frame, floatRaise);
    return pmx::x11RequestCount() - before;
  };
  auto ticksSendNothing = [&] {
    for (int i = 0; i < 10; ++i)
      if (tick() != 0) return false;
    return true;
  };
  // Ticks until the frame is on top and a tick has read so: then no tick sends anything.
  auto settlesOnTop = [&] {
    return p.waitUntil(
        [&] {
          pmx::x11::pumpEvents();
          return tick() == 0 && topmost() == own;
        },
        10000, 20);
  };
  ASSERT_TRUE(settlesOnTop()) << "every tick raises the frame that is already on top";
  EXPECT_TRUE(ticksSendNothing());

  struct Cover {
    const char* what;
    std::function<bool()> cover;  // false: the case could not be set up
    bool raisedAtOnce;            // the next tick raises, whatever the events read so far say
  };
  const Cover covers[] = {
      {"another program activates a window",
       [&] {
         p.sendToManager(upper(), "_NET_ACTIVE_WINDOW", {2, 0, 0, 0, 0});
         return p.waitUntil([&] { return topmost() == upper(); });
       },
       false},
      {"the list switches to another program", [&] { return driver().focusForeignWindow(HWND(upper()), 0) != 0; },
       true},
      {"the frame minimised and called up",
       [&] {
         driver().placeTopLevel(frame, placement(SWP_MINIMIZE));
         return p.waitUntil([&] { return p.wmState(own) == 3; });
       },
       true},
  };
  for (const Cover& c : covers) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(c.cover());
    if (c.raisedAtOnce) {
      EXPECT_GT(tick(), 0u) << "not raised right after";
      // Once the manager has done all that was asked, the frame is on top with no tick more. (A
      // round trip of the driver's first: the server has handed the manager our requests before
      // the probe's.)
      pmx::x11::currentServerTime();
      ASSERT_TRUE(p.syncWithWindowManager());
      EXPECT_TRUE(p.waitUntil([&] { return p.wmState(own) == 1 && topmost() == own; }, 5000, 20))
          << "the frame was left under window " << topmost();
    }
    EXPECT_TRUE(settlesOnTop()) << "a covered frame is not raised";
    EXPECT_TRUE(ticksSendNothing());
  }
  driver().destroyTopLevel(frame);
}

TEST_F(OperationsTest, FocusWithoutActivationAndWithIt) {
  xtest::Probe& p = *probe_;
  auto topmost = [&] { return p.stackingList().back(); };
  ASSERT_EQ(topmost(), upper());
  EXPECT_TRUE(driver().focusForeignWindow(HWND(lower()), FC_NOSETACTIVE));
  EXPECT_TRUE(p.waitUntil([&] { return p.inputFocus() == lower(); }));
  EXPECT_EQ(topmost(), upper()) << "the focus alone does not raise";

  EXPECT_TRUE(driver().focusForeignWindow(HWND(upper()), FC_NOSETACTIVE));
  EXPECT_TRUE(p.waitUntil([&] { return p.inputFocus() == upper(); }));
  EXPECT_TRUE(driver().focusForeignWindow(HWND(lower()), 0));
  EXPECT_TRUE(p.waitUntil([&] { return p.activeWindow() == lower() && topmost() == lower(); }))
      << "an ordinary focus change activates and raises";
}

TEST_F(OperationsTest, SwitchToProgramActivatesAndChangesDesktop) {
  xtest::Probe& p = *probe_;
  ASSERT_GE(p.longs(p.root(), "_NET_NUMBER_OF_DESKTOPS").at(0), 2u);
  // Put the lower window on the second desktop, as a pager would.
  p.sendToManager(lower(), "_NET_WM_DESKTOP", {1, 2, 0, 0, 0});
  ASSERT_TRUE(p.waitUntil([&] { return p.longs(lower(), "_NET_WM_DESKTOP") == std::vector<uint32_t>{1}; }));
  ASSERT_EQ(p.currentDesktop(), 0u);

  // The driver knows the window and its new desktop before switching.
  const SWENTRY* entry = nullptr;
  std::vector<SWENTRY> entries;
  ASSERT_TRUE(waitForList([&](const std::vector<SWENTRY>& l) {
    entries = l;
    entry = entryOf(entries, lower());
    return entry != nullptr && driver().windowDesktop(HWND(lower())) == 1;
  }));
  EXPECT_TRUE(driver().switchToProgram(entry->hswitch));
  EXPECT_TRUE(p.waitUntil([&] { return p.currentDesktop() == 1 && p.activeWindow() == lower(); }));
  EXPECT_EQ(driver().switchToProgram(0x7fff0000), FALSE) << "a stale handle fails";
}

TEST_F(OperationsTest, CloseAsksTheProgramPolitely) {
  EXPECT_TRUE(driver().closeForeignWindow(HWND(upper())));
  EXPECT_TRUE(client_->waitForLine("closed 1")) << "the client got WM_DELETE_WINDOW";
  EXPECT_TRUE(
      waitForList([&](const std::vector<SWENTRY>& l) { return l.size() == 1 && l[0].swctl.hwnd == HWND(lower()); }));
  EXPECT_TRUE(client_->running()) << "closing a window does not end the program";
}

TEST_F(OperationsTest, IconNearestFortyPels) {
  const uint32_t* pixels = pmx::x11ForeignIconPixels(HWND(lower()));
  ASSERT_NE(pixels, nullptr);
  // The client offers 16 x 16 red and 48 x 48 blue; 48 is nearer 40.
  for (int i : {0, 20 * 40 + 20, 40 * 40 - 1}) EXPECT_EQ(pixels[i], 0xFF0000FFu) << "pixel " << i;
  EXPECT_EQ(pmx::x11ForeignIconPixels(HWND(0x7ffffff0)), nullptr);

  // As an icon handle of the platform, made once and kept while the property stays.
  const HPOINTER icon = driver().foreignWindowIcon(HWND(lower()));
  ASSERT_NE(icon, NULLHANDLE);
  ULONG cx = 0, cy = 0;
  const ULONG* argb = nullptr;
  ASSERT_TRUE(pmx::iconPixels(icon, &cx, &cy, &argb));
  EXPECT_EQ(cx, 40u);
  EXPECT_EQ(cy, 40u);
  EXPECT_EQ(argb[20 * 40 + 20], 0xFF0000FFu);
  EXPECT_EQ(driver().foreignWindowIcon(HWND(lower())), icon);

  // The program changes its icon: the next answer has the new one.
  std::vector<uint32_t> green{40, 40};
  green.insert(green.end(), 1600, 0xFF00FF00);
  probe_->setLongs(lower(), "_NET_WM_ICON", XCB_ATOM_CARDINAL, green);
  ASSERT_TRUE(probe_->waitUntil([&] { return probe_->longs(lower(), "_NET_WM_ICON").size() == 1602; }));
  const HPOINTER changed = driver().foreignWindowIcon(HWND(lower()));
  ASSERT_TRUE(pmx::iconPixels(changed, &cx, &cy, &argb));
  EXPECT_EQ(argb[20 * 40 + 20], 0xFF00FF00u);
  EXPECT_EQ(driver().foreignWindowIcon(HWND(upper())), icon) << "the other window still has the blue one";
}

// Icon handles are the platform's memory: windows with the same picture share one handle, which
// goes when the last window holding it leaves the list (a desktop where windows come and go kept
// every one before). A handle made before the icon changed keeps its picture until then, for
// whoever holds it.
TEST_F(OperationsTest, IconHandlesAreSharedAndGoWithTheirLastWindow) {
  const HPOINTER first = driver().foreignWindowIcon(HWND(lower()));
  ASSERT_NE(first, NULLHANDLE);
  EXPECT_EQ(driver().foreignWindowIcon(HWND(upper())), first) << "both windows show the same picture";
  std::vector<uint32_t> green{40, 40};
  green.insert(green.end(), 1600, 0xFF00FF00);
  probe_->setLongs(lower(), "_NET_WM_ICON", XCB_ATOM_CARDINAL, green);
  ASSERT_TRUE(probe_->waitUntil([&] { return probe_->longs(lower(), "_NET_WM_ICON").size() == 1602; }));
  const HPOINTER second = driver().foreignWindowIcon(HWND(lower()));
  ASSERT_NE(second, NULLHANDLE);
  ASSERT_NE(second, first);
  const ULONG* argb = nullptr;
  ASSERT_TRUE(pmx::iconPixels(first, nullptr, nullptr, &argb));
  EXPECT_EQ(argb[20 * 40 + 20], 0xFF0000FFu) << "the older handle keeps its picture";
  EXPECT_EQ(driver().foreignWindowIcon(HWND(upper())), first);

  const xcb_window_t gone = lower();
  ASSERT_TRUE(client_->command("close 0"));
  ASSERT_TRUE(waitForList([&](const std::vector<SWENTRY>& l) { return !entryOf(l, gone); }));
  // The handles go when the manager's list drops the window, which may come after it is gone.
  ASSERT_TRUE(probe_->waitUntil([&] {
    const std::vector<xcb_window_t> listed = probe_->clientList();
    return std::find(listed.begin(), listed.end(), gone) == listed.end();
  }));
  switchList();  // the driver reads the list again (its change was sent to it before the probe)
  EXPECT_FALSE(pmx::iconPixels(second, nullptr, nullptr, nullptr)) << "only the closed window had it";
  EXPECT_TRUE(pmx::iconPixels(first, nullptr, nullptr, nullptr)) << "the other window still holds it";
  EXPECT_EQ(driver().foreignWindowIcon(HWND(gone)), NULLHANDLE);
}

TEST_F(OperationsTest, StaleAndSpecialHandlesFailQuietly) {
  const HWND bogus[] = {NULLHANDLE,  HWND_DESKTOP,     HWND_OBJECT,      HWND_TOP,
                        HWND_BOTTOM, HWND(0x80000005), HWND(0x7ffffff0), HWND(probe_->root())};
  for (HWND h : bogus) {
    SCOPED_TRACE(h);
    EXPECT_FALSE(driver().isForeignWindow(h));
    EXPECT_FALSE(driver().setForeignWindowPos(h, placement(SWP_MINIMIZE)));
    EXPECT_FALSE(driver().focusForeignWindow(h, 0));
    EXPECT_FALSE(driver().closeForeignWindow(h));
    EXPECT_EQ(driver().foreignWindowIcon(h), NULLHANDLE);
  }
  EXPECT_TRUE(driver().isForeignWindow(HWND(lower())));
  EXPECT_EQ(pmx::x11LoggedErrorCount(), 0u);
}

TEST_F(OperationsTest, ErrorsAboutVanishedWindowsAreExpectedNotLogged) {
  xtest::Probe& p = *probe_;
  // An unmapped window cannot take the focus: the server answers BadMatch.
  const xcb_window_t unmapped = p.createWindow(false);
  ASSERT_TRUE(driver().isForeignWindow(HWND(unmapped)));
  const uint64_t expectedBefore = pmx::x11ExpectedErrorCount();
  EXPECT_TRUE(driver().focusForeignWindow(HWND(unmapped), FC_NOSETACTIVE));
  // A window that goes between the driver's check and its request: BadWindow.
  const xcb_window_t doomed = p.createWindow(true);
  ASSERT_TRUE(driver().isForeignWindow(HWND(doomed)));
  p.destroyWindow(doomed);
  driver().setForeignWindowPos(HWND(doomed), placement(SWP_ZORDER, HWND_TOP));
  // Both errors come back as events; the driver reads them while it waits.
  const int64_t deadline = driver().nowMs() + 10000;
  while (pmx::x11ExpectedErrorCount() < expectedBefore + 1 && driver().nowMs() < deadline) driver().wait(deadline);
  EXPECT_GE(pmx::x11ExpectedErrorCount(), expectedBefore + 1);
  EXPECT_EQ(pmx::x11LoggedErrorCount(), 0u);
  p.destroyWindow(unmapped);

  // The same error about a window of our own connection is a fault of ours: logged.
  xcb_generic_error_t own{};
  own.error_code = XCB_WINDOW;
  own.major_code = XCB_COPY_AREA;
  own.resource_id = pmx::x11::display().helper;
  testing::internal::CaptureStderr();
  pmx::x11::handleError(&own);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("BadWindow"), std::string::npos);
  EXPECT_EQ(pmx::x11LoggedErrorCount(), 1u);
}

// Windows without _NET_WM_ICON: the icon pixmap and mask of WM_HINTS, as window managers draw
// them, and a generic picture for a window that names no icon at all; never a blank. Without a
// window manager (openbox writes an icon of its own into _NET_WM_ICON of windows that have
// none): the test plays its part by giving the windows WM_STATE.
class NoManagerIconTest : public DesktopTest {
 protected:
  bool withWindowManager() const override { return false; }

  // Starts the client with two windows and waits until the driver lists both.
  void startClient(std::vector<std::string> args) {
    loggedErrors_ = pmx::x11LoggedErrorCount();  // other tests of the process may have logged some
    args.insert(args.end(), {"--window", "one", "--window", "two"});
    client_ = std::make_unique<xtest::TestClient>(args);
    ASSERT_TRUE(client_->ready());
    probe_ = std::make_unique<xtest::Probe>();  // on the test's display, which SetUp started
    const xcb_atom_t wmState = probe_->atom("WM_STATE");
    for (xcb_window_t w : client_->windows()) probe_->setLongs(w, "WM_STATE", wmState, {1, 0});
    ASSERT_TRUE(waitForList([](const std::vector<SWENTRY>& l) { return l.size() == 2; }));
  }

  static bool isGeneric(const ULONG* argb) {
    const std::vector<uint32_t> generic = pmx::x11::genericProgramIcon();
    return std::equal(generic.begin(), generic.end(), argb);
  }

  std::unique_ptr<xtest::Probe> probe_;
  std::unique_ptr<xtest::TestClient> client_;
  uint64_t loggedErrors_ = 0;
};

struct HintIconCase {
  const char* name;
  const char* kind;     // porlen-testclient --hint-icon, or "" for none
  uint32_t setPixel;    // the top-left quarter (in the mask, and set in a bitmap)
  uint32_t clearPixel;  // the bottom-left quarter (in the mask, clear in a bitmap)
};

class HintIconTest : public NoManagerIconTest, public testing::WithParamInterface<HintIconCase> {};

TEST_P(HintIconTest, IconFromTheHintsOrTheGenericOne) {
  std::vector<std::string> args;
  if (*GetParam().kind) args = {"--hint-icon", GetParam().kind};
  startClient(args);
  if (HasFatalFailure()) return;

  const HPOINTER icon = driver().foreignWindowIcon(HWND(client_->windows()[0]));
  ASSERT_NE(icon, NULLHANDLE);
  ULONG cx = 0, cy = 0;
  const ULONG* argb = nullptr;
  ASSERT_TRUE(pmx::iconPixels(icon, &cx, &cy, &argb));
  ASSERT_EQ(cx, 40u);
  ASSERT_EQ(cy, 40u);
  if (*GetParam().kind) {
    // 16 x 16 scaled to 40: the quarters' middles, away from the blurred edges.
    EXPECT_EQ(argb[10 * 40 + 10], GetParam().setPixel);
    EXPECT_EQ(argb[30 * 40 + 10], GetParam().clearPixel);
    EXPECT_EQ(argb[10 * 40 + 30], 0u) << "outside the mask: transparent";
    EXPECT_EQ(argb[30 * 40 + 30], 0u);
  } else {
    EXPECT_TRUE(isGeneric(argb));
  }
  EXPECT_EQ(driver().foreignWindowIcon(HWND(client_->windows()[1])), icon) << "one handle for both windows";
  EXPECT_EQ(pmx::x11LoggedErrorCount(), loggedErrors_);
}

INSTANTIATE_TEST_SUITE_P(Kinds, HintIconTest,
                         testing::Values(HintIconCase{"Bitmap", "bitmap", 0xFF000000, 0xFFFFFFFF},
                                         HintIconCase{"ScreenDepthPixmap", "pixmap", 0xFF00FF00, 0xFF00FF00},
                                         HintIconCase{"NoIconAtAll", "", 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The icon pixmap is the other client's: hints that name pixmaps that do not exist (freed, or
// never made) give an expected error and the generic picture. A change of the hints is followed.
TEST_F(NoManagerIconTest, HintsNamingNoPixmapGiveTheGenericIconAndChangesAreFollowed) {
  startClient({"--hint-icon", "bitmap"});
  if (HasFatalFailure()) return;
  const xcb_window_t w = client_->windows()[0];
  const HPOINTER fromHints = driver().foreignWindowIcon(HWND(w));
  const ULONG* argb = nullptr;
  ASSERT_TRUE(pmx::iconPixels(fromHints, nullptr, nullptr, &argb));
  ASSERT_FALSE(isGeneric(argb));

  probe_->watch(w);
  probe_->setLongs(w, "WM_HINTS", XCB_ATOM_WM_HINTS, {(1u << 2) | (1u << 5), 0, 0, 0x1fe00001, 0, 0, 0, 0x1fe00002, 0});
  ASSERT_TRUE(probe_->waitUntil([&] { return probe_->longs(w, "WM_HINTS")[3] == 0x1fe00001; }));
  switchList();  // the driver reads the change
  const HPOINTER icon = driver().foreignWindowIcon(HWND(w));
  ASSERT_TRUE(pmx::iconPixels(icon, nullptr, nullptr, &argb));
  EXPECT_TRUE(isGeneric(argb));
  EXPECT_TRUE(pmx::iconPixels(fromHints, nullptr, nullptr, nullptr)) << "the other window still shows it";
  EXPECT_EQ(pmx::x11LoggedErrorCount(), loggedErrors_) << "errors about the other client's pixmaps are expected";
}
