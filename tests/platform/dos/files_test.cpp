// DosOpen, DosRead, DosWrite and DosClose on real files in a scratch directory, including the
// replacing open that never leaves a part-written file behind.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "dos/file_problem.h"
#include "dos/temporary_files.h"
#include "pm/dos.h"

namespace {

using testing_support::ChildProcess;
using testing_support::ParentLink;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/porlen-files-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { (void)!std::system(("rm -rf '" + dir_ + "'").c_str()); }

  std::string path(const std::string& name) const { return dir_ + "/" + name; }

  void writeFile(const std::string& name, const std::string& bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
  std::string readFile(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool exists(const std::string& name) const {
    struct stat st {};
    return lstat(path(name).c_str(), &st) == 0;
  }
  // Names in the scratch directory: shows that no temporary file is left over.
  std::set<std::string> listing() const {
    std::set<std::string> names;
    DIR* d = opendir(dir_.c_str());
    while (dirent* e = readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.insert(e->d_name);
    closedir(d);
    return names;
  }

  std::string dir_;
};

constexpr ULONG kReadMode = OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE;
constexpr ULONG kWriteMode = OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE;
constexpr ULONG kSettingsWrite = OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_REPLACE_IF_EXISTS;
constexpr ULONG kSettingsRead = OPEN_ACTION_FAIL_IF_NEW | OPEN_ACTION_OPEN_IF_EXISTS;

struct OpenCase {
  const char* what;
  bool fileExists;
  ULONG openFlags;
  ULONG openMode;
  APIRET rc;
  ULONG action;
  const char* contentAfterClose;  // null: the file must not exist
};

TEST_F(FilesTest, OpenActionsGiveTheirResultAndLeaveTheRightFile) {
  const OpenCase cases[] = {
      {"missing, fail if new", false, kSettingsRead, kReadMode, ERROR_FILE_NOT_FOUND, 0, nullptr},
      {"existing, open if exists", true, kSettingsRead, kReadMode, NO_ERROR, FILE_EXISTED, "old"},
      {"existing, fail if exists", true, OPEN_ACTION_FAIL_IF_EXISTS | OPEN_ACTION_CREATE_IF_NEW, kWriteMode,
       ERROR_OPEN_FAILED, 0, "old"},
      {"missing, create", false, OPEN_ACTION_FAIL_IF_EXISTS | OPEN_ACTION_CREATE_IF_NEW, kWriteMode, NO_ERROR,
       FILE_CREATED, ""},
      {"missing, open or create", false, OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_CREATE_IF_NEW, kWriteMode, NO_ERROR,
       FILE_CREATED, ""},
      {"existing, replace", true, kSettingsWrite, kWriteMode, NO_ERROR, FILE_TRUNCATED, ""},
      {"missing, replace or create", false, kSettingsWrite, kWriteMode, NO_ERROR, FILE_CREATED, ""},
      {"missing, replace only", false, OPEN_ACTION_REPLACE_IF_EXISTS, kWriteMode, ERROR_FILE_NOT_FOUND, 0, nullptr},
      {"no action at all", true, OPEN_ACTION_FAIL_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW, kWriteMode,
       ERROR_INVALID_PARAMETER, 0, "old"},
      {"unknown action", true, 0x0003, kWriteMode, ERROR_INVALID_PARAMETER, 0, "old"},
      {"bad access", true, kSettingsRead, 0x0003 | OPEN_SHARE_DENYNONE, ERROR_INVALID_ACCESS, 0, "old"},
      {"no share mode", true, kSettingsRead, OPEN_ACCESS_READONLY, ERROR_INVALID_PARAMETER, 0, "old"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ::unlink(path("f").c_str());
    if (c.fileExists) writeFile("f", "old");
    HFILE hf = 0xDEAD;
    ULONG action = 0xDEAD;
    EXPECT_EQ(DosOpen(path("f").c_str(), &hf, &action, 0, FILE_NORMAL, c.openFlags, c.openMode, nullptr), c.rc);
    if (c.rc == NO_ERROR) {
      EXPECT_NE(hf, NULLHANDLE);
      EXPECT_EQ(action, c.action);
      EXPECT_EQ(DosClose(hf), NO_ERROR);
    } else {
      EXPECT_EQ(hf, NULLHANDLE);
    }
    if (c.contentAfterClose) {
      EXPECT_EQ(readFile("f"), c.contentAfterClose);
    } else {
      EXPECT_FALSE(exists("f"));
    }
  }
}

TEST_F(FilesTest, MissingDirectoryIsAPathError) {
  HFILE hf = 0;
  ULONG action = 0;
  EXPECT_EQ(DosOpen(path("no/such/f").c_str(), &hf, &action, 0, 0, kSettingsRead, kReadMode, nullptr),
            ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(DosOpen(path("no/such/f").c_str(), &hf, &action, 1, 0, kSettingsWrite, kWriteMode, nullptr),
            ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(DosOpen(dir_.c_str(), &hf, &action, 0, 0, kSettingsRead, kReadMode, nullptr), ERROR_ACCESS_DENIED);
}

// The settings file is read as three records; a short file ends early without an error.
TEST_F(FilesTest, ReadStopsAtTheEndOfTheFileWithoutError) {
  writeFile("f", std::string(40, 'x'));
  HFILE hf = 0;
  ULONG action = 0;
  ASSERT_EQ(DosOpen(path("f").c_str(), &hf, &action, 1, FILE_READONLY, kSettingsRead, kReadMode, nullptr), NO_ERROR);
  struct Step {
    ULONG asked, got;
  } steps[] = {{36, 36}, {4, 4}, {60, 0}, {60, 0}};
  for (const auto& s : steps) {
    std::vector<char> buffer(s.asked, '\0');
    ULONG got = 0xDEAD;
    EXPECT_EQ(DosRead(hf, buffer.data(), s.asked, &got), NO_ERROR);
    EXPECT_EQ(got, s.got);
    for (ULONG i = got; i < s.asked; ++i) ASSERT_EQ(buffer[i], '\0') << "bytes past the end stay as they were";
  }
  EXPECT_EQ(DosClose(hf), NO_ERROR);
}

TEST_F(FilesTest, WrittenRecordsReplaceTheInitialSize) {
  writeFile("prln.ini", std::string(150, 'o'));
  HFILE hf = 0;
  ULONG action = 0;
  ASSERT_EQ(DosOpen(path("prln.ini").c_str(), &hf, &action, 1, FILE_NORMAL, kSettingsWrite, kWriteMode, nullptr),
            NO_ERROR);
  std::string expected;
  for (ULONG length : {36u, 4u, 60u}) {
    const std::string record(length, char('a' + length % 26));
    ULONG written = 0;
    EXPECT_EQ(DosWrite(hf, record.data(), length, &written), NO_ERROR);
    EXPECT_EQ(written, length);
    expected += record;
  }
  EXPECT_EQ(readFile("prln.ini"), std::string(150, 'o')) << "the old file stays until the close";
  EXPECT_EQ(DosClose(hf), NO_ERROR);
  EXPECT_EQ(readFile("prln.ini"), expected);
  EXPECT_EQ(listing(), std::set<std::string>{"prln.ini"}) << "no temporary file is left";
}

// A write that fails part of the way: the file size limit stops the second record half way.
// The replacing close must then keep the old file, byte for byte, and report the failure; the
// same steps without the limit show that the new file would otherwise have replaced it.
TEST_F(FilesTest, AWriteThatFailsHalfWayKeepsTheOldFileWhole) {
  std::string old;
  for (int i = 0; i < 100; ++i) old += char(0x80 + i);
  struct Case {
    const char* what;
    rlim_t sizeLimit;
    bool oldSurvives;
  } cases[] = {{"limit cuts the second record", 50, true},
               {"limit cuts the first record", 10, true},
               {"no limit", RLIM_INFINITY, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile("prln.ini", old);
    const std::string target = path("prln.ini");
    ChildProcess child([&](const ParentLink&) {
      signal(SIGXFSZ, SIG_IGN);
      rlimit limit{c.sizeLimit, c.sizeLimit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 90;
      HFILE hf = 0;
      ULONG action = 0;
      if (DosOpen(target.c_str(), &hf, &action, 1, FILE_NORMAL, kSettingsWrite, kWriteMode, nullptr) != NO_ERROR)
        return 91;
      const std::string first(36, 'n'), second(64, 'N');
      ULONG written = 0;
      const APIRET rc1 = DosWrite(hf, first.data(), 36, &written);
      const APIRET rc2 = DosWrite(hf, second.data(), 64, &written);
      const APIRET closeRc = DosClose(hf);
      const bool anyFailed = rc1 != NO_ERROR || rc2 != NO_ERROR;
      if (anyFailed != (closeRc != NO_ERROR)) return 92;  // the close reports what the writes met
      if (c.sizeLimit == 50 && (rc1 != NO_ERROR || rc2 != ERROR_DISK_FULL || written != 14)) return 93;
      return 0;
    });
    EXPECT_EQ(child.join(), 0);
    if (c.oldSurvives) {
      EXPECT_EQ(readFile("prln.ini"), old);
    } else {
      EXPECT_EQ(readFile("prln.ini"), std::string(36, 'n') + std::string(64, 'N'));
    }
    EXPECT_EQ(listing(), std::set<std::string>{"prln.ini"});
  }
}

TEST_F(FilesTest, ReplacingKeepsPermissionsAndSymbolicLinks) {
  writeFile("real.ini", "old contents");
  ASSERT_EQ(chmod(path("real.ini").c_str(), 0640), 0);
  ASSERT_EQ(symlink("real.ini", path("link.ini").c_str()), 0);
  HFILE hf = 0;
  ULONG action = 0;
  ASSERT_EQ(DosOpen(path("link.ini").c_str(), &hf, &action, 0, FILE_NORMAL, kSettingsWrite, kWriteMode, nullptr),
            NO_ERROR);
  EXPECT_EQ(action, FILE_TRUNCATED);
  ULONG written = 0;
  ASSERT_EQ(DosWrite(hf, "new", 3, &written), NO_ERROR);
  ASSERT_EQ(DosClose(hf), NO_ERROR);

  struct stat st {};
  ASSERT_EQ(lstat(path("link.ini").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link is kept, the file it leads to is replaced";
  EXPECT_EQ(readFile("real.ini"), "new");
  ASSERT_EQ(stat(path("real.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  const mode_t oldMask = umask(027);
  ASSERT_EQ(DosOpen(path("fresh.ini").c_str(), &hf, &action, 0, FILE_NORMAL, kSettingsWrite, kWriteMode, nullptr),
            NO_ERROR);
  EXPECT_EQ(action, FILE_CREATED);
  EXPECT_FALSE(exists("fresh.ini")) << "a new file appears only when it is complete";
  ASSERT_EQ(DosClose(hf), NO_ERROR);
  umask(oldMask);
  ASSERT_EQ(stat(path("fresh.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u) << "the user's alone";
  EXPECT_EQ(listing(), (std::set<std::string>{"fresh.ini", "link.ini", "real.ini"}));
}

// A file DosOpen creates is the user's alone whatever the umask allows, replaced or written in
// place; read-only when asked for. A file that exists keeps its mode when it is replaced.
TEST_F(FilesTest, NewFilesAreTheUsersAloneAndOldOnesKeepTheirMode) {
  const mode_t oldMask = umask(0);
  struct {
    const char* name;
    ULONG openFlags;
    ULONG attribute;
    mode_t mode;
  } const cases[] = {
      {"replaced.ini", kSettingsWrite, FILE_NORMAL, 0600},
      {"in-place.ini", OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_OPEN_IF_EXISTS, FILE_NORMAL, 0600},
      {"exclusive.ini", OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_FAIL_IF_EXISTS, FILE_NORMAL, 0600},
      {"read-only.ini", kSettingsWrite, FILE_READONLY, 0400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HFILE hf = 0;
    ULONG action = 0;
    ASSERT_EQ(DosOpen(path(c.name).c_str(), &hf, &action, 0, c.attribute, c.openFlags, kWriteMode, nullptr), NO_ERROR);
    ASSERT_EQ(DosClose(hf), NO_ERROR);
    struct stat st {};
    ASSERT_EQ(stat(path(c.name).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.mode);
  }
  writeFile("shared.ini", "old");
  ASSERT_EQ(chmod(path("shared.ini").c_str(), 0644), 0);
  HFILE hf = 0;
  ULONG action = 0;
  ASSERT_EQ(DosOpen(path("shared.ini").c_str(), &hf, &action, 0, FILE_NORMAL, kSettingsWrite, kWriteMode, nullptr),
            NO_ERROR);
  ASSERT_EQ(DosClose(hf), NO_ERROR);
  umask(oldMask);
  struct stat st {};
  ASSERT_EQ(stat(path("shared.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u) << "kept as the user chose it";
}

// What is under the name, said in words where the return code cannot tell it.
TEST_F(FilesTest, AFailedOpenSaysWhatIsUnderTheName) {
  ASSERT_EQ(mkdir(path("dir").c_str(), 0700), 0);
  ASSERT_EQ(symlink("/dev/null", path("link-to-device").c_str()), 0);
  ASSERT_EQ(symlink("nowhere.ini", path("dangling").c_str()), 0);
  ASSERT_EQ(symlink("missing-dir/x.ini", path("dangling-dir").c_str()), 0);
  writeFile("plain.ini", "x");
  struct {
    const char* name;
    bool replace;
    APIRET rc;
    const char* problem;  // null: none beyond the return code
  } const cases[] = {
      {"dir", false, ERROR_ACCESS_DENIED, "not a regular file"},
      {"dir", true, ERROR_ACCESS_DENIED, "not a regular file"},
      {"link-to-device", false, ERROR_ACCESS_DENIED, "not a regular file"},
      {"link-to-device", true, ERROR_ACCESS_DENIED, "not a regular file"},
      {"dangling", false, ERROR_FILE_NOT_FOUND, "a dangling symbolic link"},
      {"dangling", true, ERROR_PATH_NOT_FOUND, "a dangling symbolic link"},
      {"dangling-dir", true, ERROR_PATH_NOT_FOUND, "a dangling symbolic link"},
      {"missing.ini", false, ERROR_FILE_NOT_FOUND, nullptr},
      {"plain.ini", false, NO_ERROR, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.replace ? ", replace" : ", read"));
    HFILE hf = 0;
    ULONG action = 0;
    const APIRET rc = DosOpen(path(c.name).c_str(), &hf, &action, 1, FILE_NORMAL,
                              c.replace ? kSettingsWrite : kSettingsRead, c.replace ? kWriteMode : kReadMode, nullptr);
    EXPECT_EQ(rc, c.rc);
    const char* problem = pmx::lastFileProblem();
    EXPECT_STREQ(problem, c.problem);
    if (rc == NO_ERROR) DosClose(hf);
  }
  EXPECT_FALSE(exists("nowhere.ini")) << "nothing created through the dangling link";
  EXPECT_EQ(listing(), (std::set<std::string>{"dangling", "dangling-dir", "dir", "link-to-device", "plain.ini"}));
}

// Only regular files are opened. A fifo would block the opener until someone writes (or
// reads) it; a device takes whatever is written to it. Each open runs in a child with an alarm,
// so a hang fails the case instead of the whole test.
TEST_F(FilesTest, WhatIsNotARegularFileIsNeitherOpenedNorWritten) {
  ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
  ASSERT_EQ(symlink(path("fifo").c_str(), path("link-to-fifo").c_str()), 0);
  ASSERT_EQ(symlink("/dev/null", path("link-to-device").c_str()), 0);
  ASSERT_EQ(mkdir(path("dir").c_str(), 0700), 0);
  struct Case {
    const char* name;
    ULONG openFlags;
    ULONG openMode;
  } opens[] = {{"read", kSettingsRead, kReadMode},
               {"replace", kSettingsWrite, kWriteMode},
               {"write in place", OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_OPEN_IF_EXISTS, kWriteMode},
               {"write only in place", OPEN_ACTION_OPEN_IF_EXISTS, OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE}};
  for (const char* name : {"fifo", "link-to-fifo", "link-to-device", "dir"}) {
    for (const auto& c : opens) {
      SCOPED_TRACE(std::string(name) + ", " + c.name);
      const std::string target = path(name);
      ChildProcess child([&](const ParentLink&) {
        alarm(5);
        HFILE hf = 0;
        ULONG action = 0;
        const APIRET rc = DosOpen(target.c_str(), &hf, &action, 1, FILE_NORMAL, c.openFlags, c.openMode, nullptr);
        if (rc != ERROR_ACCESS_DENIED) return 90;
        return hf == NULLHANDLE ? 0 : 91;
      });
      EXPECT_EQ(child.join(), 0);
    }
  }
  struct stat st {};
  ASSERT_EQ(lstat(path("fifo").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  ASSERT_EQ(lstat(path("link-to-device").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(listing(), (std::set<std::string>{"dir", "fifo", "link-to-device", "link-to-fifo"}))
      << "no temporary file left behind";
}

// A link that another user owns (in a shared, sticky directory anyone may write to) never leads
// a replacing write or a read anywhere, directly or as a later link in a chain; the user's own
// links do.
// Only root can make a link that another user owns (given to nobody here).
TEST_F(FilesTest, ReplacingNeverWritesThroughAnotherUsersLink) {
  if (geteuid() != 0) GTEST_SKIP() << "making a link owned by another user needs root";
  writeFile("victim.ini", "the victim's own bytes");
  const std::string foreignLink = path("foreign-link");
  ASSERT_EQ(symlink(path("victim.ini").c_str(), foreignLink.c_str()), 0);
  ASSERT_EQ(lchown(foreignLink.c_str(), 65534, 65534), 0);
  const std::string before = readFile("victim.ini");
  ASSERT_EQ(symlink(foreignLink.c_str(), path("own-link-to-foreign").c_str()), 0);
  ASSERT_EQ(symlink("victim.ini", path("own-link").c_str()), 0);

  for (const std::string& through : {foreignLink, path("own-link-to-foreign")}) {
    SCOPED_TRACE(through);
    HFILE hf = 0;
    ULONG action = 0;
    EXPECT_EQ(DosOpen(through.c_str(), &hf, &action, 1, FILE_NORMAL, kSettingsWrite, kWriteMode, nullptr),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(hf, NULLHANDLE);
    std::ifstream in(foreignLink, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(), before) << "the file behind the link is untouched";
  }
  EXPECT_EQ(readFile("victim.ini"), "the victim's own bytes");

  // Nor does it lead a read to a file that the other user chose: the read is refused, and says why.
  for (const std::string& through : {foreignLink, path("own-link-to-foreign")}) {
    SCOPED_TRACE("read through " + through);
    HFILE hf = 0;
    ULONG action = 0;
    EXPECT_EQ(DosOpen(through.c_str(), &hf, &action, 0, FILE_NORMAL, kSettingsRead, kReadMode, nullptr),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(hf, NULLHANDLE);
    EXPECT_STREQ(pmx::lastFileProblem(), "a symbolic link that another user owns");
  }

  // The user's own link keeps working.
  HFILE hf = 0;
  ULONG action = 0, written = 0;
  ASSERT_EQ(DosOpen(path("own-link").c_str(), &hf, &action, 1, FILE_NORMAL, kSettingsWrite, kWriteMode, nullptr),
            NO_ERROR);
  ASSERT_EQ(DosWrite(hf, "mine", 4, &written), NO_ERROR);
  ASSERT_EQ(DosClose(hf), NO_ERROR);
  EXPECT_EQ(readFile("victim.ini"), "mine");
}

TEST_F(FilesTest, HandlesAreCheckedAndKeepTheirAccess) {
  writeFile("f", "0123456789");
  HFILE reader = 0, writer = 0;
  ULONG action = 0, n = 0;
  char buffer[4] = {};
  ASSERT_EQ(DosOpen(path("f").c_str(), &reader, &action, 0, 0, kSettingsRead, kReadMode, nullptr), NO_ERROR);
  ASSERT_EQ(DosOpen(path("f").c_str(), &writer, &action, 0, 0, OPEN_ACTION_OPEN_IF_EXISTS,
                    OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE, nullptr),
            NO_ERROR);
  EXPECT_EQ(DosWrite(reader, "x", 1, &n), ERROR_ACCESS_DENIED);
  EXPECT_EQ(DosRead(writer, buffer, 4, &n), ERROR_ACCESS_DENIED);
  EXPECT_EQ(DosWrite(writer, "ab", 2, &n), NO_ERROR);
  EXPECT_EQ(DosClose(writer), NO_ERROR);
  EXPECT_EQ(readFile("f"), "ab23456789") << "an open without replace writes in place";
  EXPECT_EQ(DosClose(reader), NO_ERROR);

  for (HFILE stale : {reader, writer, HFILE(0), HFILE(1), HFILE(0x46000999), HFILE(0xFFFFFFFF)}) {
    SCOPED_TRACE(stale);
    EXPECT_EQ(DosRead(stale, buffer, 4, &n), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosWrite(stale, "x", 1, &n), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosClose(stale), ERROR_INVALID_HANDLE);
  }
}

// The temporary files of a replacing write that never reached its DosClose: those whose writer
// died are swept at the next start; a write still going on, in this process or another, keeps its
// own; names that are not such temporaries of the file are left alone.
TEST_F(FilesTest, TemporariesOfADeadWriterAreSweptAndLiveOnesKept) {
  writeFile("prln.ini", "old");
  // A writer killed before its close, as a second signal used to end the program.
  ChildProcess killed([this](const ParentLink& parent) {
    HFILE h = NULLHANDLE;
    ULONG action = 0;
    if (DosOpen(path("prln.ini").c_str(), &h, &action, 0, FILE_NORMAL, kSettingsWrite, kWriteMode, nullptr) != NO_ERROR)
      return 1;
    ULONG written = 0;
    DosWrite(h, "new", 3, &written);
    parent.send('w');
    parent.receive();
    return 0;
  });
  ASSERT_EQ(killed.receive(), 'w');
  killed.killHard();
  // A writer of this process in the middle of its write, and one in another live process.
  HFILE live = NULLHANDLE;
  ULONG action = 0;
  ASSERT_EQ(DosOpen(path("prln.ini").c_str(), &live, &action, 0, FILE_NORMAL, kSettingsWrite, kWriteMode, nullptr),
            NO_ERROR);
  ChildProcess writing([this](const ParentLink& parent) {
    HFILE h = NULLHANDLE;
    ULONG action = 0;
    if (DosOpen(path("prln.ini").c_str(), &h, &action, 0, FILE_NORMAL, kSettingsWrite, kWriteMode, nullptr) != NO_ERROR)
      return 1;
    parent.send('w');
    parent.receive();
    return DosClose(h) == NO_ERROR ? 0 : 2;
  });
  ASSERT_EQ(writing.receive(), 'w');
  // Names that only look alike: another file's temporary, and a link under a temporary's name.
  writeFile(".other.ini.tmp-0123456789ab", "x");
  ASSERT_EQ(symlink(path("prln.ini").c_str(), path(".prln.ini.tmp-link").c_str()), 0);
  const size_t before = listing().size();
  ASSERT_EQ(before, 6u) << "prln.ini, three temporaries, and the two look-alikes";

  EXPECT_EQ(pmx::removeAbandonedTemporaries(path("prln.ini").c_str()), 1);
  EXPECT_EQ(listing().size(), before - 1);
  EXPECT_TRUE(exists(".other.ini.tmp-0123456789ab"));
  EXPECT_TRUE(exists(".prln.ini.tmp-link"));
  EXPECT_EQ(readFile("prln.ini"), "old");

  // Both live writes still complete.
  ULONG written = 0;
  ASSERT_EQ(DosWrite(live, "mine", 4, &written), NO_ERROR);
  EXPECT_EQ(DosClose(live), NO_ERROR);
  EXPECT_EQ(readFile("prln.ini"), "mine");
  writing.send('c');
  EXPECT_EQ(writing.join(), 0);
  EXPECT_EQ(listing(), (std::set<std::string>{"prln.ini", ".other.ini.tmp-0123456789ab", ".prln.ini.tmp-link"}));
  EXPECT_EQ(pmx::removeAbandonedTemporaries(path("prln.ini").c_str()), 0);
}

}  // namespace
