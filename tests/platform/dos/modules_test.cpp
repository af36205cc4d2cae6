// Loading modules and finding their exports by name, with the hook library as the module.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "child_process.h"
#include "pm/dos.h"

#ifndef VANTREL_PATH
#error "VANTREL_PATH names the built hook library"
#endif

namespace {

TEST(ModulesTest, TheHookLibraryLoadsAndShowsItsThreeExports) {
  HMODULE hmod = NULLHANDLE;
  ASSERT_EQ(DosLoadModule(nullptr, 0, VANTREL_PATH, &hmod), NO_ERROR);
  ASSERT_NE(hmod, NULLHANDLE);
  for (const char* name : {"setmainhwnd", "hookPreAccel", "hookInPut"}) {
    PFN pfn = nullptr;
    EXPECT_EQ(DosQueryProcAddr(hmod, 0, name, &pfn), NO_ERROR) << name;
    EXPECT_NE(pfn, nullptr) << name;
  }
  struct {
    const char* what;
    ULONG ordinal;
    const char* name;
  } missing[] = {
      {"no such export", 0, "hookNothing"},
      {"defined by a library it depends on, not by the module", 0, "DosOpen"},
      {"internal to the module", 0, "_ZN7vantrel11hookObjectsEv"},
      {"by ordinal", 1, nullptr},
      {"empty name", 0, ""},
  };
  for (const auto& m : missing) {
    PFN pfn = reinterpret_cast<PFN>(1);
    EXPECT_EQ(DosQueryProcAddr(hmod, m.ordinal, m.name, &pfn), ERROR_PROC_NOT_FOUND) << m.what;
    EXPECT_EQ(pfn, nullptr) << m.what;
  }
  EXPECT_EQ(DosFreeModule(hmod), NO_ERROR);
  PFN pfn = nullptr;
  EXPECT_EQ(DosQueryProcAddr(hmod, 0, "setmainhwnd", &pfn), ERROR_INVALID_HANDLE);
  EXPECT_EQ(DosFreeModule(hmod), ERROR_INVALID_HANDLE);
  EXPECT_EQ(DosFreeModule(0x4D123456), ERROR_INVALID_HANDLE);
}

// The reason goes into the caller's buffer, cut to its size, never past it.
TEST(ModulesTest, AModuleThatCannotLoadGivesItsReasonWithinTheBuffer) {
  const std::string notALibrary = "/tmp/porlen-not-a-library-" + std::to_string(getpid()) + ".dll";
  std::ofstream(notALibrary) << "plain text, not an ELF object\n";
  struct {
    const char* what;
    std::string path;
    const char* mentions;
  } cases[] = {{"missing file", "/nonexistent/dir/vantrel.dll", "/nonexistent/dir/vantrel.dll"},
               {"not a shared object", notALibrary, notALibrary.c_str()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HMODULE hmod = 0xDEAD;
    char reason[512];
    std::memset(reason, 'X', sizeof reason);
    EXPECT_EQ(DosLoadModule(reason, sizeof reason, c.path.c_str(), &hmod), ERROR_MOD_NOT_FOUND);
    EXPECT_EQ(hmod, NULLHANDLE);
    ASSERT_NE(std::memchr(reason, '\0', sizeof reason), nullptr);
    EXPECT_NE(std::strstr(reason, c.mentions), nullptr) << reason;

    char small[12];
    std::memset(small, 'X', sizeof small);
    EXPECT_EQ(DosLoadModule(small, 8, c.path.c_str(), &hmod), ERROR_MOD_NOT_FOUND);
    EXPECT_EQ(std::strlen(small), 7u);
    EXPECT_EQ(std::string(small + 8, 4), "XXXX") << "nothing written past the 8 bytes given";

    std::memset(small, 'X', sizeof small);
    EXPECT_EQ(DosLoadModule(small, 0, c.path.c_str(), &hmod), ERROR_MOD_NOT_FOUND);
    EXPECT_EQ(std::string(small, sizeof small), std::string(sizeof small, 'X'));
  }
  EXPECT_EQ(DosLoadModule(nullptr, 0, nullptr, nullptr), ERROR_INVALID_PARAMETER);
  std::remove(notALibrary.c_str());
}

// A library cut short (a copy that stopped half way, a full disk) is a missing module with its
// reason, never a crash in the loader; the whole file, copied the same way, loads.
TEST(ModulesTest, ALibraryCutShortIsMissingAndNeverCrashes) {
  std::ifstream in(VANTREL_PATH, std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(whole.size(), 4096u);
  // The copies sit beside a copy of the platform library, which the hook library links.
  char dir[] = "/tmp/porlen-cut-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string platform =
      std::string(VANTREL_PATH).substr(0, std::string(VANTREL_PATH).rfind('/')) + "/libpmplatform.so";
  {
    std::ifstream from(platform, std::ios::binary);
    std::ofstream(std::string(dir) + "/libpmplatform.so", std::ios::binary) << from.rdbuf();
  }
  const std::string copy = std::string(dir) + "/vantrel.dll";
  // From 4096 to 12000 the cut falls inside the segments that the loader maps.
  const size_t lengths[] = {
      0, 4, 63, 64, 65, 4096, 6000, 9000, 12000, whole.size() / 2, whole.size() - 4096, whole.size() - 1};
  for (size_t length : lengths) {
    SCOPED_TRACE("first " + std::to_string(length) + " of " + std::to_string(whole.size()) + " bytes");
    std::remove(copy.c_str());  // a new file each time: the loader keeps mapped ones by inode
    std::ofstream(copy, std::ios::binary).write(whole.data(), std::streamsize(length));
    HMODULE hmod = 0xDEAD;
    char reason[512] = {};
    EXPECT_EQ(DosLoadModule(reason, sizeof reason, copy.c_str(), &hmod), ERROR_MOD_NOT_FOUND);
    EXPECT_EQ(hmod, NULLHANDLE);
    EXPECT_NE(std::strstr(reason, copy.c_str()), nullptr) << reason;
  }
  std::remove(copy.c_str());
  std::ofstream(copy, std::ios::binary).write(whole.data(), std::streamsize(whole.size()));
  HMODULE hmod = NULLHANDLE;
  char reason[512] = {};
  EXPECT_EQ(DosLoadModule(reason, sizeof reason, copy.c_str(), &hmod), NO_ERROR) << reason;
  EXPECT_NE(hmod, NULLHANDLE);
  EXPECT_EQ(DosFreeModule(hmod), NO_ERROR);
  std::remove(copy.c_str());
  std::remove((std::string(dir) + "/libpmplatform.so").c_str());
  rmdir(dir);
}

// A library written over in place (as cp onto an installed file does) while it is loaded and in
// use: the process keeps calling the module it loaded, which is unchanged, and a load after the
// write gets the new file (here no library at all, named by its own path). Loading the same
// unchanged file twice gives one module, with one state.
TEST(ModulesTest, ALibraryWrittenOverInPlaceKeepsServingWhatWasLoaded) {
  char dir[] = "/tmp/porlen-replaced-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string built = VANTREL_PATH;
  const std::string copy = std::string(dir) + "/vantrel.dll";
  const std::string notALibrary = std::string(dir) + "/notes.txt";
  std::ofstream(notALibrary) << std::string(100000, 'x');
  for (const char* file : {"vantrel.dll", "libpmplatform.so"}) {
    const std::string from = built.substr(0, built.rfind('/')) + "/" + file;
    ASSERT_EQ(std::system(("cp '" + from + "' '" + dir + "/'").c_str()), 0);
  }

  testing_support::ChildProcess user([&](const testing_support::ParentLink&) {
    HMODULE first = NULLHANDLE, second = NULLHANDLE;
    if (DosLoadModule(nullptr, 0, copy.c_str(), &first) != NO_ERROR) return 1;
    if (DosLoadModule(nullptr, 0, copy.c_str(), &second) != NO_ERROR) return 2;
    PFN pfn[2] = {};
    if (DosQueryProcAddr(first, 0, "setmainhwnd", &pfn[0]) != NO_ERROR) return 3;
    if (DosQueryProcAddr(second, 0, "setmainhwnd", &pfn[1]) != NO_ERROR) return 3;
    using SetMain = ULONG (*)(HWND);
    auto setMain = reinterpret_cast<SetMain>(reinterpret_cast<void (*)()>(pfn[0]));
    auto setMainAgain = reinterpret_cast<SetMain>(reinterpret_cast<void (*)()>(pfn[1]));
    setMain(0x80000001);
    if (setMainAgain(0x80000002) != 0x80000001) return 4;  // one module, one state
    // cp writes into the file itself: truncated, then the new bytes.
    if (std::system(("cp '" + notALibrary + "' '" + copy + "'").c_str()) != 0) return 5;
    for (HWND hwnd = 0x80000003; hwnd < 0x80000100; ++hwnd)
      if (setMain(hwnd) != hwnd - 1) return 6;
    HMODULE third = NULLHANDLE;
    char reason[512] = {};
    if (DosLoadModule(reason, sizeof reason, copy.c_str(), &third) != ERROR_MOD_NOT_FOUND) return 7;
    if (!std::strstr(reason, copy.c_str()) || std::strstr(reason, "/proc/")) return 8;
    if (DosFreeModule(first) != NO_ERROR || DosFreeModule(second) != NO_ERROR) return 9;
    return 0;
  });
  EXPECT_EQ(user.join(), 0) << "exit code, or 128 + the signal that ended it";
  std::system(("rm -rf '" + std::string(dir) + "'").c_str());
}

}  // namespace
