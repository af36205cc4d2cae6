// `porlen --autostart on|off`: the desktop entry in $XDG_CONFIG_HOME/autostart that starts the
// installed launcher, written whole, never through a link and never into somebody else's
// directory; off removes it. Each test has a scratch XDG_CONFIG_HOME and HOME of its own.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "extras/autostart.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class AutostartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/porlen-autostart-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    setenv("HOME", (root / "home").c_str(), 1);
    // An installed tree: the program in libexec/porlen, the launcher in bin.
    fs::create_directories(root / "usr/libexec/porlen");
    fs::create_directories(root / "usr/bin");
    std::ofstream(root / "usr/bin/porlen") << "#!/bin/sh\n";
    fs::permissions(root / "usr/bin/porlen", fs::perms::owner_all);
    program = root / "usr/libexec/porlen/porlen";
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(root, fs::perms::owner_all, ignored);
    fs::remove_all(root, ignored);
  }
  fs::path entry() const { return root / "config/autostart/porlen.desktop"; }

  fs::path root, program;
};

TEST_F(AutostartTest, OnWritesAnEntryThatStartsTheInstalledLauncherAndOffRemovesIt) {
  EXPECT_FALSE(autostartEnabled());
  ASSERT_EQ(autostartCommand("on", program.c_str()), 0);
  ASSERT_TRUE(fs::is_regular_file(entry()));
  EXPECT_TRUE(autostartEnabled());
  const std::string text = readFile(entry());
  EXPECT_EQ(text.rfind("[Desktop Entry]\n", 0), 0u) << text;
  EXPECT_NE(text.find("\nType=Application\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nExec=" + (root / "usr/bin/porlen").string() + "\n"), std::string::npos) << text;
  // Only the entry is left in the directory: no temporary file.
  EXPECT_EQ(std::distance(fs::directory_iterator(entry().parent_path()), fs::directory_iterator()), 1);

  // On again replaces it; off removes it; off again has nothing to do and succeeds.
  ASSERT_EQ(autostartCommand("on", program.c_str()), 0);
  EXPECT_EQ(autostartCommand("off", program.c_str()), 0);
  EXPECT_FALSE(fs::exists(entry()));
  EXPECT_FALSE(autostartEnabled());
  EXPECT_EQ(autostartCommand("off", program.c_str()), 0);
}

TEST_F(AutostartTest, ChoiceOtherThanOnOrOffIsAUsageError) {
  for (const char* choice : {static_cast<const char*>(nullptr), "", "yes", "ON", "1"}) {
    EXPECT_EQ(autostartCommand(choice, program.c_str()), 2) << (choice ? choice : "(none)");
  }
  EXPECT_FALSE(fs::exists(root / "config"));
}

TEST_F(AutostartTest, WithoutAnInstalledLauncherNothingIsWritten) {
  fs::remove(root / "usr/bin/porlen");
  EXPECT_EQ(autostartCommand("on", program.c_str()), 1);
  fs::create_directory(root / "usr/bin/porlen");  // a directory is no launcher either
  EXPECT_EQ(autostartCommand("on", program.c_str()), 1);
  EXPECT_FALSE(fs::exists(root / "config"));
}

TEST_F(AutostartTest, ARelativeOrEmptyConfigHomeMeansTheHomeDotConfig) {
  for (const char* configHome : {"", "relative/config"}) {
    setenv("XDG_CONFIG_HOME", configHome, 1);
    ASSERT_EQ(autostartCommand("on", program.c_str()), 0) << configHome;
    EXPECT_TRUE(fs::is_regular_file(root / "home/.config/autostart/porlen.desktop")) << configHome;
    ASSERT_EQ(autostartCommand("off", program.c_str()), 0);
  }
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("HOME");
  char message[256];
  EXPECT_FALSE(setAutostart(TRUE, "/usr/bin/porlen", message, sizeof(message)));
  EXPECT_FALSE(fs::exists("relative"));
}

TEST_F(AutostartTest, ALinkAtTheEntryIsReplacedNotWrittenThrough) {
  fs::create_directories(entry().parent_path());
  std::ofstream(root / "victim") << "untouched\n";
  fs::create_symlink(root / "victim", entry());
  ASSERT_EQ(autostartCommand("on", program.c_str()), 0);
  EXPECT_EQ(readFile(root / "victim"), "untouched\n");
  EXPECT_FALSE(fs::is_symlink(entry()));
  EXPECT_TRUE(fs::is_regular_file(entry()));
  // Off removes the link itself, never what it points to.
  fs::remove(entry());
  fs::create_symlink(root / "victim", entry());
  ASSERT_EQ(autostartCommand("off", program.c_str()), 0);
  EXPECT_FALSE(fs::exists(fs::symlink_status(entry())));
  EXPECT_EQ(readFile(root / "victim"), "untouched\n");
}

TEST_F(AutostartTest, AnAutostartDirectoryOfSomebodyElseIsRefused) {
  // The autostart directory is a link to a directory that another user owns: as root, a
  // scratch directory given to nobody; otherwise the file system's root, which is root's.
  fs::create_directories(root / "config");
  fs::path foreign = "/";
  if (geteuid() == 0) {
    foreign = root / "foreign";
    fs::create_directory(foreign);
    ASSERT_EQ(chown(foreign.c_str(), 65534, 65534), 0);
  }
  fs::create_directory_symlink(foreign, root / "config/autostart");
  char message[512] = "";
  EXPECT_FALSE(setAutostart(TRUE, (root / "usr/bin/porlen").c_str(), message, sizeof(message)));
  EXPECT_NE(std::string(message).find("not a directory of your own"), std::string::npos) << message;
  EXPECT_FALSE(fs::exists(foreign / "porlen.desktop"));
  EXPECT_FALSE(setAutostart(FALSE, nullptr, message, sizeof(message)));
  EXPECT_EQ(autostartCommand("on", program.c_str()), 1);
}

TEST_F(AutostartTest, AnEntryThatCannotBePutInPlaceLeavesNoTemporaryFile) {
  // A non-empty directory at the entry's name: the rename fails, for root too.
  fs::create_directories(entry() / "kept");
  char message[512] = "";
  EXPECT_FALSE(setAutostart(TRUE, (root / "usr/bin/porlen").c_str(), message, sizeof(message)));
  EXPECT_NE(std::string(message).find("cannot put"), std::string::npos) << message;
  EXPECT_TRUE(fs::is_directory(entry() / "kept"));
  EXPECT_EQ(std::distance(fs::directory_iterator(entry().parent_path()), fs::directory_iterator()), 1);
  EXPECT_FALSE(autostartEnabled());
  EXPECT_EQ(autostartCommand("off", program.c_str()), 1);  // not a file to remove
  EXPECT_TRUE(fs::is_directory(entry() / "kept"));
}

// The Exec value of a launcher path: as it is when nothing in it is special to the desktop's
// parser; otherwise quoted, with the characters that quoting leaves special escaped (and each
// backslash once more, as every string value's are), and '%' doubled either way.
TEST(AutostartExecTest, PathsAreQuotedAndEscapedAsDesktopEntriesRequire) {
  const struct {
    const char* path;
    const char* exec;
  } cases[] = {
      {"/usr/bin/porlen", "/usr/bin/porlen"},
      {"/opt/por-len_1.0+x/bin/porlen", "/opt/por-len_1.0+x/bin/porlen"},
      {"/home/a b/bin/porlen", "\"/home/a b/bin/porlen\""},
      {"/home/100%/porlen", "/home/100%%/porlen"},
      {"/a\"b/porlen", "\"/a\\\\\"b/porlen\""},
      {"/a$HOME`x`/porlen", "\"/a\\\\$HOME\\\\`x\\\\`/porlen\""},
      {"/a\\b/porlen", "\"/a\\\\\\\\b/porlen\""},
      {"/it's;(here)/porlen", "\"/it's;(here)/porlen\""},
  };
  for (const auto& c : cases) {
    char value[256];
    ASSERT_TRUE(autostartExecValue(c.path, value, sizeof(value))) << c.path;
    EXPECT_STREQ(value, c.exec) << c.path;
  }
  // Control characters have no place in a one-line value: a newline would start a new key.
  for (const char* path : {"/a\nExec=rm/porlen", "/a\tb/porlen", "/a\x7f/porlen"}) {
    char value[256];
    EXPECT_FALSE(autostartExecValue(path, value, sizeof(value))) << path;
  }
  char small[8];
  EXPECT_FALSE(autostartExecValue("/usr/bin/porlen", small, sizeof(small)));
}

}  // namespace
