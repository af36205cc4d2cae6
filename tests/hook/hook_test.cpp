// The hook library as the program uses it: loaded by name, its three exports looked up and
// called, and the named objects, created by another process, opened by its hook procedures.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>

#include "activation/hook_contract.h"
#include "child_process.h"
#include "dos/object_scope.h"
#include "pm/pm.h"

#ifndef VANTREL_PATH
#error "VANTREL_PATH names the built hook library"
#endif

namespace {

using testing_support::ChildProcess;
using testing_support::ParentLink;

// This process's names are its own, so that no other test or running program shares them; the
// library, the test and the forked "program" all use the one platform library, so one scope.
const bool kScoped = pmx::setNamedObjectScope(("hooktest" + std::to_string(getpid())).c_str());

const char* const kEventNames[] = {SEM_SHOWWINDOW_HOOK, SEM_SCANINGHOTKEY, SEM_HOTKEYSCANEDTEST, SEM_FLUSHKEYMSG};

struct HookLibrary {
  HMODULE hmod = NULLHANDLE;
  PFNSETMAINHWND setMainHwnd = nullptr;
  PFNPREACCELHOOK preAccel = nullptr;
  PFNINPUTHOOK input = nullptr;

  // Loads and looks up as start-up does; false (with the reason) when something is missing.
  ::testing::AssertionResult load() {
    char reason[256] = "";
    if (DosLoadModule(reason, sizeof reason, VANTREL_PATH, &hmod) != NO_ERROR)
      return ::testing::AssertionFailure() << "cannot load: " << reason;
    PFN pfn[3] = {};
    const char* names[3] = {HOOK_EXPORT_SETMAINHWND, HOOK_EXPORT_PREACCEL, HOOK_EXPORT_INPUT};
    for (int i = 0; i < 3; ++i)
      if (DosQueryProcAddr(hmod, 0, names[i], &pfn[i]) != NO_ERROR)
        return ::testing::AssertionFailure() << "no export " << names[i];
    // Through void (*)(), the type that says "any function", as the program casts them.
    setMainHwnd = reinterpret_cast<PFNSETMAINHWND>(reinterpret_cast<void (*)()>(pfn[0]));
    preAccel = reinterpret_cast<PFNPREACCELHOOK>(reinterpret_cast<void (*)()>(pfn[1]));
    input = reinterpret_cast<PFNINPUTHOOK>(reinterpret_cast<void (*)()>(pfn[2]));
    return ::testing::AssertionSuccess();
  }
};

TEST(HookLibraryTest, KeepsTheFrameAndPassesEveryMessageOn) {
  ASSERT_TRUE(kScoped);
  HookLibrary lib;
  ASSERT_TRUE(lib.load());
  EXPECT_EQ(lib.setMainHwnd(0x80000123), 0u);
  EXPECT_EQ(lib.setMainHwnd(0x80000456), 0x80000123u) << "the frame handed over before";
  EXPECT_EQ(lib.setMainHwnd(0x80000456), 0x80000456u);

  const QMSG messages[] = {
      {0x80000456, WM_CHAR, MPFROMSH2CH(KC_KEYUP | KC_SCANCODE, 1, 0x1E), MPFROM2SHORT('a', 0), 10, {1, 2}, 0},
      {0x80000456, WM_CHAR, MPFROMSH2CH(KC_SCANCODE | KC_CTRL | KC_ALT, 1, 0x2E), MPVOID, 11, {0, 0}, 0},
      {0x00400001, WM_MOUSEMOVE, MPFROM2SHORT(0, 767), MPVOID, 12, {0, 767}, 0},
      {0x00400001, WM_BUTTON1DOWN, MPFROM2SHORT(1023, 0), MPVOID, 13, {1023, 0}, 0},
      {NULLHANDLE, 0, MPVOID, MPVOID, 0, {0, 0}, 0},
      {0xFFFFFFFF, 0xFFFFFFFF, MPFROMLONG(0xFFFFFFFF), MPFROMLONG(0xFFFFFFFF), 0xFFFFFFFF, {-1, -1}, 0xFFFFFFFF},
  };
  for (const QMSG& original : messages) {
    SCOPED_TRACE(original.msg);
    for (ULONG option : {ULONG(PM_REMOVE), ULONG(PM_NOREMOVE)}) {
      QMSG copy = original;
      EXPECT_EQ(lib.preAccel(1, &copy, option), FALSE);
      EXPECT_EQ(std::memcmp(&copy, &original, sizeof copy), 0) << "the message is left as it was";
      EXPECT_EQ(lib.input(1, &copy, option), FALSE);
      EXPECT_EQ(std::memcmp(&copy, &original, sizeof copy), 0);
    }
  }
  EXPECT_EQ(lib.preAccel(1, nullptr, 0), FALSE);
  EXPECT_EQ(lib.input(1, nullptr, 0), FALSE);
  EXPECT_EQ(DosFreeModule(lib.hmod), NO_ERROR);
}

// Another process creates the six objects as the program does and later closes them. Whether
// they outlive that close shows whether the library holds them: only a hook procedure opens them,
// and unloading the library lets them go.
TEST(HookLibraryTest, HookProceduresOpenTheObjectsAnotherProcessCreated) {
  enum class Call { SetMainHwndOnly, PreAccel, Input };
  for (const Call call : {Call::SetMainHwndOnly, Call::PreAccel, Call::Input}) {
    SCOPED_TRACE(int(call));
    HookLibrary lib;
    ASSERT_TRUE(lib.load());
    ChildProcess program([](const ParentLink& parent) {
      HEV events[4] = {};
      HMTX mutex = 0;
      PVOID block = nullptr;
      for (int i = 0; i < 4; ++i)
        if (DosCreateEventSem(kEventNames[i], &events[i], DC_SEM_SHARED, FALSE) != NO_ERROR) return 1 + i;
      if (DosCreateMutexSem(MUTEX_ACCESSMEM, &mutex, 0, FALSE) != NO_ERROR) return 5;
      if (DosAllocSharedMem(&block, SHAREMEM_HOOK, sizeof(HookSharedBlock), PAG_READ | PAG_WRITE | PAG_COMMIT) != NO_ERROR) return 6;
      parent.send('c');
      if (parent.receive() != 'x') return 7;
      for (HEV hev : events) DosCloseEventSem(hev);
      DosCloseMutexSem(mutex);
      DosFreeMem(block);
      return 0;
    });
    ASSERT_EQ(program.receive(), 'c');
    QMSG msg{0x00400001, WM_MOUSEMOVE, MPFROM2SHORT(5, 5), MPVOID, 1, {5, 5}, 0};
    lib.setMainHwnd(0x80000001);
    if (call == Call::PreAccel) {
      EXPECT_EQ(lib.preAccel(1, &msg, PM_REMOVE), FALSE);
    } else if (call == Call::Input) {
      EXPECT_EQ(lib.input(1, &msg, PM_REMOVE), FALSE);
    }
    program.send('x');
    ASSERT_EQ(program.join(), 0);

    const bool libraryHoldsThem = call != Call::SetMainHwndOnly;
    for (const char* name : kEventNames) {
      HEV hev = 0;
      const APIRET rc = DosOpenEventSem(name, &hev);
      EXPECT_EQ(rc, libraryHoldsThem ? NO_ERROR : ERROR_SEM_NOT_FOUND) << name;
      if (rc == NO_ERROR) DosCloseEventSem(hev);
    }
    HMTX hmtx = 0;
    APIRET rc = DosOpenMutexSem(MUTEX_ACCESSMEM, &hmtx);
    EXPECT_EQ(rc, libraryHoldsThem ? NO_ERROR : ERROR_SEM_NOT_FOUND);
    if (rc == NO_ERROR) {
      EXPECT_EQ(DosRequestMutexSem(hmtx, SEM_IMMEDIATE_RETURN), NO_ERROR) << "the library does not keep it";
      DosReleaseMutexSem(hmtx);
      DosCloseMutexSem(hmtx);
    }
    PVOID block = nullptr;
    rc = DosGetNamedSharedMem(&block, SHAREMEM_HOOK, PAG_READ);
    EXPECT_EQ(rc, libraryHoldsThem ? NO_ERROR : ERROR_FILE_NOT_FOUND);
    if (rc == NO_ERROR) DosFreeMem(block);

    // Unloading the library closes what it opened: the names are gone.
    ASSERT_EQ(DosFreeModule(lib.hmod), NO_ERROR);
    for (const char* name : kEventNames) {
      HEV hev = 0;
      EXPECT_EQ(DosOpenEventSem(name, &hev), ERROR_SEM_NOT_FOUND) << name;
    }
    EXPECT_EQ(DosOpenMutexSem(MUTEX_ACCESSMEM, &hmtx), ERROR_SEM_NOT_FOUND);
    EXPECT_EQ(DosGetNamedSharedMem(&block, SHAREMEM_HOOK, PAG_READ), ERROR_FILE_NOT_FOUND);
  }
}

}  // namespace
