// The hook library as the program uses it: loaded by name, its three exports looked up and
// called, and the named objects, created by another process, opened by its hook procedures.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "activation/hook_contract.h"
#include "child_process.h"
#include "dos/object_names.h"
#include "dos/object_scope.h"
#include "pm/pm.h"

#ifndef VANTREL_PATH
#error "VANTREL_PATH names the built hook library"
#endif

// Every mutex request of this process, the hook library's among them: the test program exports
// its own DosRequestMutexSem (ENABLE_EXPORTS), which the library's calls find first, and hands
// each request on to the platform's.
std::atomic<int> mutexRequests{0};

extern "C" APIRET APIENTRY DosRequestMutexSem(HMTX hmtx, ULONG ulTimeout) {
  using Request = APIRET (*)(HMTX, ULONG);
  static const Request platformRequest = reinterpret_cast<Request>(dlsym(RTLD_NEXT, "DosRequestMutexSem"));
  ++mutexRequests;
  return platformRequest ? platformRequest(hmtx, ulTimeout) : ERROR_INVALID_HANDLE;
}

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

// Another process creates the six objects as the program does and later closes them. The
// library, loaded and called meanwhile, must not keep them alive after that: with the names
// still held, the next program to start could create none of them and nobody would answer the
// hot key. So once the creator has closed them the names are gone, with the library still
// loaded, and a new program creates them all again.
TEST(HookLibraryTest, TheLibraryNeverKeepsTheObjectsOfAProgramThatClosedThem) {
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
      if (DosAllocSharedMem(&block, SHAREMEM_HOOK, sizeof(HookSharedBlock), PAG_READ | PAG_WRITE | PAG_COMMIT) !=
          NO_ERROR)
        return 6;
      parent.send('c');
      if (parent.receive() != 'x') return 7;
      for (HEV hev : events) DosCloseEventSem(hev);
      DosCloseMutexSem(mutex);
      DosFreeMem(block);
      return 0;
    });
    ASSERT_EQ(program.receive(), 'c');
    // The corner pel with the pointer resting there: the library arms its wake-up as well.
    QMSG msg{0x00400001, WM_MOUSEMOVE, MPFROM2SHORT(5, 5), MPVOID, 1, {5, 5}, 0};
    QMSG key{0x00400001, WM_CHAR, MPFROMSH2CH(KC_SCANCODE, 1, 0x1D), MPVOID, 2, {5, 5}, 0};
    lib.setMainHwnd(0x80000001);
    if (call == Call::PreAccel) {
      EXPECT_EQ(lib.preAccel(1, &key, PM_REMOVE), FALSE);
    } else if (call == Call::Input) {
      EXPECT_EQ(lib.input(1, &msg, PM_REMOVE), FALSE);
    }
    program.send('x');
    ASSERT_EQ(program.join(), 0);

    for (const char* name : kEventNames) {
      HEV hev = 0;
      EXPECT_EQ(DosOpenEventSem(name, &hev), ERROR_SEM_NOT_FOUND) << name;
    }
    HMTX hmtx = 0;
    EXPECT_EQ(DosOpenMutexSem(MUTEX_ACCESSMEM, &hmtx), ERROR_SEM_NOT_FOUND);
    PVOID block = nullptr;
    EXPECT_EQ(DosGetNamedSharedMem(&block, SHAREMEM_HOOK, PAG_READ), ERROR_FILE_NOT_FOUND);

    // A hook call with no program there opens nothing and keeps nothing either.
    EXPECT_EQ(lib.preAccel(1, &key, PM_REMOVE), FALSE);
    EXPECT_EQ(lib.input(1, &msg, PM_REMOVE), FALSE);
    HEV created[4] = {};
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(DosCreateEventSem(kEventNames[i], &created[i], DC_SEM_SHARED, FALSE), NO_ERROR);
    EXPECT_EQ(DosCreateMutexSem(MUTEX_ACCESSMEM, &hmtx, 0, FALSE), NO_ERROR);
    EXPECT_EQ(DosAllocSharedMem(&block, SHAREMEM_HOOK, sizeof(HookSharedBlock), PAG_READ | PAG_WRITE | PAG_COMMIT),
              NO_ERROR);
    for (HEV hev : created) DosCloseEventSem(hev);
    DosCloseMutexSem(hmtx);
    if (block) DosFreeMem(block);
    ASSERT_EQ(DosFreeModule(lib.hmod), NO_ERROR);
  }
}

// The program's side of the objects, in a process of its own: it creates the six objects with a
// hot key of Ctrl+J and the bottom-right corner, then follows the parent's orders.
//   's' / 'S': SCANINGHOTKEY posted / reset (the Hot Key dialog open / closed)
//   'm': takes the mutex and, holding it, writes Ctrl+K as the hot key; 'M': lets it go
//   'x': closes everything and ends
constexpr UCHAR kCtrl = 0x1D, kJ = 0x24, kK = 0x25;

int programSide(const ParentLink& parent, USHORT cornerPause) {
  HEV events[4] = {};
  HMTX mutex = 0;
  PVOID memory = nullptr;
  for (int i = 0; i < 4; ++i)
    if (DosCreateEventSem(kEventNames[i], &events[i], DC_SEM_SHARED, FALSE) != NO_ERROR) return 1;
  if (DosCreateMutexSem(MUTEX_ACCESSMEM, &mutex, 0, FALSE) != NO_ERROR) return 2;
  if (DosAllocSharedMem(&memory, SHAREMEM_HOOK, sizeof(HookSharedBlock), PAG_READ | PAG_WRITE | PAG_COMMIT) != NO_ERROR)
    return 3;
  auto* block = static_cast<HookSharedBlock*>(memory);
  if (DosRequestMutexSem(mutex, SEM_IMMEDIATE_RETURN) != NO_ERROR) return 4;
  block->hotKeyLength = 2;
  block->hotKeyScanCodes[0] = kCtrl;
  block->hotKeyScanCodes[1] = kJ;
  block->hotCorner = HOTCORNER_BOTTOMRIGHT;
  block->cornerPause = cornerPause;
  block->screenWidth = 1024;
  block->screenHeight = 768;
  DosReleaseMutexSem(mutex);
  parent.send('c');
  for (;;) {
    ULONG count = 0;
    switch (parent.receive()) {
      case 's': DosPostEventSem(events[1]); break;
      case 'S': DosResetEventSem(events[1], &count); break;
      case 'm':
        if (DosRequestMutexSem(mutex, SEM_IMMEDIATE_RETURN) != NO_ERROR) return 5;
        block->hotKeyScanCodes[1] = kK;
        break;
      case 'M': DosReleaseMutexSem(mutex); break;
      case 'x':
        for (HEV hev : events) DosCloseEventSem(hev);
        DosCloseMutexSem(mutex);
        DosFreeMem(memory);
        return 0;
      default: return 6;  // the parent went away
    }
    parent.send('k');
  }
}

// The parent's view: the hook procedures fed as the platform feeds them, and SHOWWINDOW_HOOK as
// the program polls it.
struct Fixture {
  HookLibrary lib;
  HEV showWindow = NULLHANDLE;
  ULONG time = 1000;

  QMSG keyMessage(UCHAR scan, bool down) {
    return QMSG{NULLHANDLE, WM_CHAR, MPFROMSH2CH(KC_SCANCODE | (down ? 0 : KC_KEYUP), 1, scan), MPVOID, time += 10,
                {5, 5},     0};
  }
  // A message as the platform hands it over with both hooks set: to the input hook first, then,
  // a key, to the pre-accelerator hook.
  void deliver(QMSG q) {
    lib.input(1, &q, PM_REMOVE);
    if (q.msg == WM_CHAR) lib.preAccel(1, &q, 0);
  }
  void key(UCHAR scan, bool down) { deliver(keyMessage(scan, down)); }
  void chord(UCHAR second) {
    key(kCtrl, true);
    key(second, true);
    key(second, false);
    key(kCtrl, false);
  }
  // The keys handed to one hook alone.
  void keyTo(PFNPREACCELHOOK hook, UCHAR scan, bool down) {
    QMSG q = keyMessage(scan, down);
    hook(1, &q, 0);
  }
  void chordTo(PFNPREACCELHOOK hook, UCHAR second) {
    keyTo(hook, kCtrl, true);
    keyTo(hook, second, true);
    keyTo(hook, second, false);
    keyTo(hook, kCtrl, false);
  }
  void pointer(PFNINPUTHOOK hook, LONG x, LONG y) {
    QMSG q{NULLHANDLE, WM_MOUSEMOVE, MPFROM2SHORT(x, y), MPVOID, time += 10, {x, y}, 0};
    hook(1, &q, PM_REMOVE);
  }
  // The posts since the last call, as the program's tick takes them.
  ULONG takePosts() {
    ULONG count = 0;
    return DosResetEventSem(showWindow, &count) == NO_ERROR ? count : 0;
  }
};

// Calls an input hook as if it were the pre-accelerator hook (same signature), to show that each
// hook recognises only its own half.
PFNPREACCELHOOK asPreAccel(PFNINPUTHOOK hook) { return reinterpret_cast<PFNPREACCELHOOK>(hook); }
PFNINPUTHOOK asInput(PFNPREACCELHOOK hook) { return reinterpret_cast<PFNINPUTHOOK>(hook); }

TEST(HookLibraryTest, HotKeyAndCornerPostShowWindowThroughTheRealObjects) {
  ASSERT_TRUE(kScoped);
  ChildProcess program([](const ParentLink& parent) { return programSide(parent, 0); });
  ASSERT_EQ(program.receive(), 'c');
  Fixture f;
  ASSERT_TRUE(f.lib.load());
  ASSERT_EQ(DosOpenEventSem(SEM_SHOWWINDOW_HOOK, &f.showWindow), NO_ERROR);
  auto order = [&](char c) {
    program.send(c);
    return program.receive() == 'k';
  };

  f.chord(kJ);
  EXPECT_EQ(f.takePosts(), 1u) << "the hot key, in the pre-accelerator hook";
  f.chordTo(asPreAccel(f.lib.input), kJ);
  EXPECT_EQ(f.takePosts(), 0u) << "keys are not the input hook's";
  f.chord(kK);
  EXPECT_EQ(f.takePosts(), 0u) << "another chord";

  // A key that went down while the pre-accelerator hook was set and came up after it was
  // released (the "d" of the menu's "~Disable hook") is seen going up by the input hook, which
  // stays set; the hot key works again once the pre-accelerator hook is back.
  constexpr UCHAR kD = 0x20;
  f.key(kD, true);
  f.keyTo(asPreAccel(f.lib.input), kD, false);
  f.chord(kJ);
  EXPECT_EQ(f.takePosts(), 1u) << "a key released while the key hook was off is not held for good";

  f.pointer(f.lib.input, 1023, 0);
  EXPECT_EQ(f.takePosts(), 1u) << "the bottom-right corner, pause 0";
  f.pointer(f.lib.input, 1023, 0);
  EXPECT_EQ(f.takePosts(), 0u) << "once per visit";
  f.pointer(asInput(f.lib.preAccel), 500, 500);
  f.pointer(asInput(f.lib.preAccel), 1023, 0);
  EXPECT_EQ(f.takePosts(), 0u) << "the pointer is not the pre-accelerator hook's";
  f.pointer(f.lib.input, 0, 0);

  ASSERT_TRUE(order('s'));
  f.chord(kJ);
  f.pointer(f.lib.input, 1023, 0);
  f.pointer(f.lib.input, 0, 0);
  EXPECT_EQ(f.takePosts(), 0u) << "nothing while the Hot Key dialog records";
  ASSERT_TRUE(order('S'));

  // The program holds the mutex in the middle of a write: the copy read before stands.
  ASSERT_TRUE(order('m'));
  f.chord(kK);
  EXPECT_EQ(f.takePosts(), 0u);
  f.chord(kJ);
  EXPECT_EQ(f.takePosts(), 1u) << "the last copy read";
  ASSERT_TRUE(order('M'));
  f.chord(kK);
  EXPECT_EQ(f.takePosts(), 1u) << "the write, once finished, is read";

  EXPECT_EQ(DosCloseEventSem(f.showWindow), NO_ERROR);
  EXPECT_EQ(DosFreeModule(f.lib.hmod), NO_ERROR);
  program.send('x');
  EXPECT_EQ(program.join(), 0);
}

// With both hooks set, the platform hands each key to the input hook and then to the
// pre-accelerator hook; the key still passes through the recogniser once, which reads the block
// (under its mutex) once: a press in the pre-accelerator hook, a release in the input hook. The
// second round fires again only because the first round's releases were seen.
TEST(HookLibraryTest, EachKeyPassesTheRecogniserOnce) {
  ASSERT_TRUE(kScoped);
  ChildProcess program([](const ParentLink& parent) { return programSide(parent, 0); });
  ASSERT_EQ(program.receive(), 'c');
  Fixture f;
  ASSERT_TRUE(f.lib.load());
  ASSERT_EQ(DosOpenEventSem(SEM_SHOWWINDOW_HOOK, &f.showWindow), NO_ERROR);
  struct Step {
    const char* what;
    UCHAR scan;
    bool down;
    ULONG posts;
  } const steps[] = {
      {"Ctrl pressed", kCtrl, true, 0},
      {"J pressed: the hot key", kJ, true, 1},
      {"J released", kJ, false, 0},
      {"Ctrl released", kCtrl, false, 0},
  };
  for (int round = 0; round < 2; ++round) {
    for (const Step& step : steps) {
      SCOPED_TRACE(std::string(step.what) + ", round " + std::to_string(round));
      const int before = mutexRequests;
      f.key(step.scan, step.down);
      EXPECT_EQ(mutexRequests - before, 1) << "the block read once";
      EXPECT_EQ(f.takePosts(), step.posts);
    }
  }
  EXPECT_EQ(DosCloseEventSem(f.showWindow), NO_ERROR);
  EXPECT_EQ(DosFreeModule(f.lib.hmod), NO_ERROR);
  program.send('x');
  EXPECT_EQ(program.join(), 0);
}

// Another process of the user damages the objects while the hooks run: garbage over the mutex,
// then the block's file cut to nothing. The hook procedures go on (the process survives), a
// damaged mutex calls nothing up, the platform says so once on stderr, and a block cut short
// reads as zeros, which hold no hot key and no corner.
TEST(HookLibraryTest, DamagedObjectsNeverBringTheProcessDown) {
  ASSERT_TRUE(kScoped);
  struct Damage {
    const char* what;
    const char* name;
    pmx::dos::NameSpace space;
    std::function<bool(int fd)> apply;
    const char* said;
  } const damages[] = {
      {"garbage over the mutex", MUTEX_ACCESSMEM, pmx::dos::NameSpace::Semaphore,
       [](int fd) {
         const uint8_t garbage[16] = {0xEF, 0xBE, 0xAD, 0xDE, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
         return pwrite(fd, garbage, sizeof garbage, sysconf(_SC_PAGESIZE)) == ssize_t(sizeof garbage);
       },
       "is damaged"},
      {"the block's file cut short", SHAREMEM_HOOK, pmx::dos::NameSpace::SharedMemory,
       [](int fd) { return ftruncate(fd, 0) == 0; }, "was cut short"},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    ChildProcess program([](const ParentLink& parent) { return programSide(parent, 0); });
    ASSERT_EQ(program.receive(), 'c');
    Fixture f;
    ASSERT_TRUE(f.lib.load());
    ASSERT_EQ(DosOpenEventSem(SEM_SHOWWINDOW_HOOK, &f.showWindow), NO_ERROR);
    f.chord(kJ);
    ASSERT_EQ(f.takePosts(), 1u) << "working before the damage";

    std::string file;
    ASSERT_EQ(pmx::dos::posixObjectName(d.name, d.space, false, &file), NO_ERROR);
    ChildProcess vandal([&](const ParentLink&) {
      const int fd = open(file.c_str(), O_RDWR | O_CLOEXEC);
      return fd >= 0 && d.apply(fd) ? 0 : 1;
    });
    ASSERT_EQ(vandal.join(), 0);

    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) {
      f.chord(kJ);
      f.pointer(f.lib.input, 1023, 0);
      f.pointer(f.lib.input, 0, 0);
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(f.takePosts(), 0u) << "nothing called up";
    const size_t first = said.find(d.said);
    EXPECT_NE(first, std::string::npos) << said;
    EXPECT_EQ(said.find(d.said, first + 1), std::string::npos) << "said once:\n" << said;

    EXPECT_EQ(DosCloseEventSem(f.showWindow), NO_ERROR);
    EXPECT_EQ(DosFreeModule(f.lib.hmod), NO_ERROR);
    program.send('x');
    EXPECT_EQ(program.join(), 0);
  }
}

// A corner with a pause fires when the pause has passed, though no input comes after the pointer
// reached it; passing through does not fire; unloading with a wake-up pending is clean.
TEST(HookLibraryTest, CornerPauseFiresWithNoFurtherInput) {
  ASSERT_TRUE(kScoped);
  ChildProcess program([](const ParentLink& parent) { return programSide(parent, 1); });
  ASSERT_EQ(program.receive(), 'c');
  Fixture f;
  ASSERT_TRUE(f.lib.load());
  ASSERT_EQ(DosOpenEventSem(SEM_SHOWWINDOW_HOOK, &f.showWindow), NO_ERROR);

  f.pointer(f.lib.input, 1023, 0);
  EXPECT_EQ(f.takePosts(), 0u) << "not before the pause";
  EXPECT_EQ(DosWaitEventSem(f.showWindow, 5000), NO_ERROR) << "the pause passed";
  EXPECT_EQ(f.takePosts(), 1u);

  f.pointer(f.lib.input, 10, 10);
  f.pointer(f.lib.input, 1023, 0);
  f.pointer(f.lib.input, 1022, 0);
  EXPECT_EQ(DosWaitEventSem(f.showWindow, 1500), ERROR_TIMEOUT) << "passed through";

  f.pointer(f.lib.input, 1023, 0);
  EXPECT_EQ(DosFreeModule(f.lib.hmod), NO_ERROR) << "with the wake-up still pending";
  EXPECT_EQ(f.takePosts(), 0u);
  EXPECT_EQ(DosCloseEventSem(f.showWindow), NO_ERROR);
  program.send('x');
  EXPECT_EQ(program.join(), 0);
}

}  // namespace
