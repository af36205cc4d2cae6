// A test of the X11 driver on a private display: Xvfb and openbox per test, the driver open.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "connection.h"
#include "probe.h"
#include "test_client.h"
#include "x11_driver.h"
#include "x_session.h"

class DesktopTest : public ::testing::Test {
 protected:
  virtual bool withWindowManager() const { return true; }

  void SetUp() override {
    if (std::string missing = xtest::missingTools(withWindowManager()); !missing.empty()) GTEST_SKIP() << missing;
    xtest::armWatchdog(90);
    ASSERT_EQ(session_.start(withWindowManager()), "");
    ASSERT_TRUE(driver().open());
    opened_ = true;
  }

  void TearDown() override {
    if (opened_) driver().close();
  }

  static const pmx::Driver& driver() { return pmx::x11Driver(); }

  // The list after reading what the server has sent so far (the program's queries take only what
  // wait() has read).
  static std::vector<SWENTRY> switchList() {
    pmx::x11::pumpEvents();
    const ULONG n = driver().querySwitchList(nullptr, 0);
    std::vector<SWENTRY> entries(n);
    const ULONG again = driver().querySwitchList(entries.data(), n);
    entries.resize(std::min(n, again));
    return entries;
  }

  static const SWENTRY* entryOf(const std::vector<SWENTRY>& entries, xcb_window_t window) {
    for (const SWENTRY& e : entries)
      if (e.swctl.hwnd == HWND(window)) return &e;
    return nullptr;
  }

  // Asks for the switch list until `condition` holds, sleeping in the driver's wait() until
  // the next event in between; false after `timeoutMs`.
  static bool waitForList(const std::function<bool(const std::vector<SWENTRY>&)>& condition, int timeoutMs = 10000) {
    const int64_t deadline = driver().nowMs() + timeoutMs;
    for (;;) {
      if (condition(switchList())) return true;
      if (driver().nowMs() >= deadline) return false;
      driver().wait(deadline);
    }
  }

  // Waits until the driver lists exactly the windows of the window manager's client list.
  bool waitForClientList(xtest::Probe& probe) {
    return waitForList([&](const std::vector<SWENTRY>& entries) {
      std::vector<xcb_window_t> clients = probe.clientList();
      if (clients.size() != entries.size()) return false;
      for (size_t i = 0; i < clients.size(); ++i)
        if (entries[i].swctl.hwnd != HWND(clients[i])) return false;
      return true;
    });
  }

  xtest::XSession session_;
  bool opened_ = false;
};
