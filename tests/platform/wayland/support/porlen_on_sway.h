// Porlen started on a private headless sway with the seat's pointer and keyboard, and what a test
// reads back from the compositor: its tree (titles, focus, places) and its output's pels.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <functional>
#include <string>

#include "sway_session.h"
#include "wl_client.h"

namespace wltest {

class PorlenOnSwayFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the session with `extraConfig` appended to sway's configuration, then the input tool.
  void startSession(const std::string& extraConfig = "");
  // Starts Porlen in its home directory (where it keeps prln.ini and porlen.conf), stderr kept.
  void startPorlen(const std::vector<std::string>& args = {});
  // Ends Porlen as the compositor's close does and waits for it: its files are then written.
  void closePorlen();

  // Polls `done` until it holds or `timeoutMs` pass: sway tells no client when another's window
  // changes, so its tree and output are asked again.
  static bool pollUntil(const std::function<bool()>& done, int timeoutMs = 5000);

  // The tree's view named exactly `name`, or with the application id `appId`: its "rect" and
  // whether it has the focus and is shown. False when there is no such view.
 public:
  struct View {
    int x = 0, y = 0, width = 0, height = 0;
    bool focused = false, visible = false;
    std::string name;  // as sway writes it in JSON (escapes kept)
  };

 protected:
  bool viewNamed(const std::string& name, View* view) const;
  bool viewOfApp(const std::string& appId, View* view) const;
  bool frameFocused() const;
  // The frame's view waited for until sway names it `title`.
  bool frameTitleBecomes(const std::string& title, int timeoutMs = 5000) const;

  // Input through the virtual pointer and keyboard; each answered once the compositor has it.
  bool click(int x, int y, const char* button = "left") {
    return input_.command("click " + std::to_string(x) + " " + std::to_string(y) + " " + button);
  }
  bool move(int x, int y) { return input_.command("move " + std::to_string(x) + " " + std::to_string(y)); }
  bool type(const std::string& keys) { return input_.command("key " + keys); }
  // Presses `key` and waits until the output's pels change (a menu opened, an item highlighted):
  // what follows then reaches what the key opened.
  bool typeAndSeeChange(const std::string& key);

  // A PNG of the box (the whole output when empty) kept as `name`.png in the screenshot folder.
  bool keepScreenshot(const std::string& name, const View* box = nullptr) const;
  // How many pels of the output in `box` are exactly of the colour red, green, blue (0..255 each).
  size_t pelsOfColour(const View& box, int red, int green, int blue) const;
  // Waits until the output shows something else in `box` than the whole-output PPM `before` did:
  // sway lists a new window before its output has drawn it.
  bool boxChangedFrom(const std::string& before, const View& box) const;

  std::string fileIn(const std::string& name) const { return home_ + "/" + name; }
  // Writes a file of Porlen's home directory, owned by the user Porlen runs as.
  bool writeFileIn(const std::string& name, const std::string& bytes) const;
  std::string porlenStderr() const;

  SwaySession sway_;
  WlClient input_;
  std::string home_;
  pid_t porlen_ = -1;
};

// A file's bytes; empty when it cannot be read.
std::string fileBytes(const std::string& path);

}  // namespace wltest
