// Windows' processes from sway's tree: found once per window, and the tree asked for again only
// for windows whose process is not known yet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "window_pids.h"

namespace {

using pmx::wl::NamedWindow;
using pmx::wl::SwayView;
using pmx::wl::WindowProcesses;

// sway's tree as a test sets it, and how often it was asked for.
struct FakeTree {
  std::vector<SwayView> views;
  bool answers = true;
  int asked = 0;
  WindowProcesses::AskTree asker() {
    return [this](std::vector<SwayView>* out) {
      ++asked;
      *out = views;
      return answers;
    };
  }
};

const HWND kMail = 0x10000, kNotes = 0x10001, kTwin1 = 0x10002, kTwin2 = 0x10003;

TEST(WindowProcesses, ARenamedWindowKeepsItsProcessAndCostsNoQuestion) {
  FakeTree tree;
  tree.views = {{101, "term", "mail"}, {103, "editor", "notes"}};
  WindowProcesses processes;
  processes.update({{kMail, "term", "mail"}, {kNotes, "editor", "notes"}}, tree.asker(), nullptr);
  EXPECT_EQ(tree.asked, 1);
  EXPECT_EQ(processes.pidOf(kMail), 101);
  EXPECT_EQ(processes.pidOf(kNotes), 103);

  // The tree now says the new title; it is not asked: the window's process is known.
  tree.views[0].title = "mail (3)";
  processes.update({{kMail, "term", "mail (3)"}, {kNotes, "editor", "notes"}}, tree.asker(), nullptr);
  EXPECT_EQ(tree.asked, 1);
  EXPECT_EQ(processes.pidOf(kMail), 101);

  // A window that goes takes its process along; one that comes is looked for.
  tree.views.push_back({104, "term", "shell"});
  const HWND kShell = 0x10004;
  processes.update({{kMail, "term", "mail (3)"}, {kShell, "term", "shell"}}, tree.asker(), nullptr);
  EXPECT_EQ(tree.asked, 2);
  EXPECT_EQ(processes.pidOf(kNotes), 0);
  EXPECT_EQ(processes.pidOf(kShell), 104);
}

TEST(WindowProcesses, WindowsAlikeStayUnknownUntilTheirNamesTellThemApart) {
  FakeTree tree;
  tree.views = {{201, "term", "twin"}, {202, "term", "twin"}};
  WindowProcesses processes;
  std::vector<NamedWindow> alike;
  processes.update({{kTwin1, "term", "twin"}, {kTwin2, "term", "twin"}}, tree.asker(), &alike);
  EXPECT_EQ(processes.pidOf(kTwin1), 0);
  EXPECT_EQ(processes.pidOf(kTwin2), 0);
  ASSERT_EQ(alike.size(), 2u);
  EXPECT_EQ(alike[0].hwnd, kTwin1);

  // Nothing changed: the tree is not asked again.
  processes.update({{kTwin1, "term", "twin"}, {kTwin2, "term", "twin"}}, tree.asker(), nullptr);
  EXPECT_EQ(tree.asked, 1);

  // One renamed: both told apart by a fresh tree.
  tree.views[1].title = "twin 2";
  processes.update({{kTwin1, "term", "twin"}, {kTwin2, "term", "twin 2"}}, tree.asker(), nullptr);
  EXPECT_EQ(tree.asked, 2);
  EXPECT_EQ(processes.pidOf(kTwin1), 201);
  EXPECT_EQ(processes.pidOf(kTwin2), 202);
}

TEST(WindowProcesses, WithoutATreeEveryProcessIsUnknownAndAskedForOnlyOnChange) {
  FakeTree tree;
  tree.answers = false;
  tree.views = {{101, "term", "mail"}};  // what a failed answer may hold is not believed
  WindowProcesses processes;
  processes.update({{kMail, "term", "mail"}}, tree.asker(), nullptr);
  processes.update({{kMail, "term", "mail"}}, tree.asker(), nullptr);
  EXPECT_EQ(tree.asked, 1);
  EXPECT_EQ(processes.pidOf(kMail), 0);
  tree.answers = true;
  processes.update({{kMail, "term", "mail 2"}}, tree.asker(), nullptr);
  EXPECT_EQ(tree.asked, 2);
  EXPECT_EQ(processes.pidOf(kMail), 0) << "the tree names no window \"mail 2\"";
}

}  // namespace
