// Loading modules and finding their exports by name, with the hook library as the module.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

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

}  // namespace
