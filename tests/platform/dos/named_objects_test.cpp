// Named event and mutex semaphores and named shared memory within one process: names, counts,
// ownership, handles and the objects' files.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "blocked_wait.h"
#include "child_process.h"
#include "dos/display_name.h"
#include "dos/object_names.h"
#include "dos/object_scope.h"
#include "dos/program_name.h"
#include "pm/dos.h"

namespace {

// Names private to this test process, so that tests can run side by side.
std::string semName(const char* leaf) { return "\\SEM32\\PRLNTEST\\P" + std::to_string(getpid()) + "\\" + leaf; }
std::string memName(const char* leaf) { return "\\SHAREMEM\\PRLNTEST\\P" + std::to_string(getpid()) + "\\" + leaf; }

// The files of this user's objects on this display whose names hold `token`.
std::vector<std::string> objectFiles(const std::string& token) {
  std::vector<std::string> found;
  std::string dir;
  if (pmx::dos::objectDirectory(false, &dir) != NO_ERROR) return found;
  DIR* d = opendir(dir.c_str());
  while (dirent* e = d ? readdir(d) : nullptr)
    if (std::strstr(e->d_name, token.c_str())) found.push_back(dir + "/" + e->d_name);
  if (d) closedir(d);
  return found;
}

TEST(ObjectNamesTest, NamesAreCheckedForEveryKindOfObject) {
  const std::string tooLong = "\\SEM32\\" + std::string(300, 'A');
  const std::string longest = "\\SEM32\\" + std::string(200 - 7, 'A');
  struct {
    std::string name;
    APIRET rc;
  } cases[] = {
      {"\\SEM32\\PRLNTEST\\OK" + std::to_string(getpid()), NO_ERROR},
      {"SEM32\\X", ERROR_INVALID_NAME},
      {"\\SEM32", ERROR_INVALID_NAME},
      {"\\SEM32\\", ERROR_INVALID_NAME},
      {"\\SEM32\\A\\\\B", ERROR_INVALID_NAME},
      {"\\SEM32\\A\\", ERROR_INVALID_NAME},
      {"\\SHAREMEM\\A", ERROR_INVALID_NAME},
      {"/SEM32/A", ERROR_INVALID_NAME},
      {"\\SEM32\\A*B", ERROR_INVALID_NAME},
      {"\\SEM32\\A/B", ERROR_INVALID_NAME},
      {"\\SEM32\\A\nB", ERROR_INVALID_NAME},
      {"", ERROR_INVALID_NAME},
      {tooLong, ERROR_FILENAME_EXCED_RANGE},
      {longest + "A", ERROR_FILENAME_EXCED_RANGE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HEV hev = 0xDEAD;
    HMTX hmtx = 0xDEAD;
    EXPECT_EQ(DosCreateEventSem(c.name.c_str(), &hev, DC_SEM_SHARED, FALSE), c.rc);
    if (c.rc == NO_ERROR) {
      EXPECT_EQ(DosCloseEventSem(hev), NO_ERROR);
    } else {
      EXPECT_EQ(hev, NULLHANDLE);
      EXPECT_EQ(DosOpenEventSem(c.name.c_str(), &hev), c.rc);
    }
    EXPECT_EQ(DosCreateMutexSem(c.name.c_str(), &hmtx, 0, FALSE), c.rc);
    if (c.rc == NO_ERROR) {
      EXPECT_EQ(DosCloseMutexSem(hmtx), NO_ERROR);
    }

    // The same name under the shared-memory prefix.
    std::string asMemory = c.name;
    if (asMemory.rfind("\\SEM32\\", 0) == 0)
      asMemory.replace(0, 7, "\\SHAREMEM\\");
    else if (asMemory.rfind("\\SHAREMEM\\", 0) == 0)
      asMemory.replace(0, 10, "\\SEM32\\");
    PVOID p = nullptr;
    const APIRET rc = DosAllocSharedMem(&p, asMemory.c_str(), 64, PAG_READ | PAG_WRITE);
    EXPECT_EQ(rc, c.rc) << asMemory;
    if (rc == NO_ERROR) {
      EXPECT_EQ(DosFreeMem(p), NO_ERROR);
    }
  }
  HEV hev = 0;
  EXPECT_EQ(DosCreateEventSem(longest.c_str(), &hev, 0, FALSE), NO_ERROR) << "200 bytes fit";
  EXPECT_EQ(DosCloseEventSem(hev), NO_ERROR);
}

TEST(ObjectNamesTest, CaseOfLettersDoesNotMatter) {
  const std::string name = semName("MixedCase");
  std::string lower = name;
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  HEV created = 0, opened = 0;
  ASSERT_EQ(DosCreateEventSem(name.c_str(), &created, DC_SEM_SHARED, FALSE), NO_ERROR);
  ASSERT_EQ(DosOpenEventSem(lower.c_str(), &opened), NO_ERROR);
  HEV duplicate = 0;
  EXPECT_EQ(DosCreateEventSem(lower.c_str(), &duplicate, DC_SEM_SHARED, FALSE), ERROR_DUPLICATE_NAME);
  ASSERT_EQ(DosPostEventSem(opened), NO_ERROR);
  ULONG count = 0;
  EXPECT_EQ(DosQueryEventSem(created, &count), NO_ERROR);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(DosCloseEventSem(created), NO_ERROR);
  EXPECT_EQ(DosCloseEventSem(opened), NO_ERROR);
}

// Names that differ in more than the case of letters are different objects, however their bytes
// are written into a file name ('.', '%' and spaces escaped, '\' between components).
TEST(ObjectNamesTest, NamesThatDifferOnlyInHowTheyAreWrittenStayApart) {
  struct {
    const char* created;
    const char* other;
  } const cases[] = {
      {"A.B", "A\\B"}, {"A%2EB", "A.B"},       {"A%5CB", "A\\B"}, {"A B", "A%20B"},
      {"A_B", "A-B"},  {"\xC3\xA9", "%C3%A9"}, {"x%", "X%25"},    {"AB", "A\\B"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.created) + " / " + c.other);
    const std::string created = semName(c.created), other = semName(c.other);
    HEV first = 0, opened = 0, second = 0;
    ASSERT_EQ(DosCreateEventSem(created.c_str(), &first, DC_SEM_SHARED, FALSE), NO_ERROR);
    EXPECT_EQ(DosOpenEventSem(other.c_str(), &opened), ERROR_SEM_NOT_FOUND);
    ASSERT_EQ(DosCreateEventSem(other.c_str(), &second, DC_SEM_SHARED, FALSE), NO_ERROR);
    EXPECT_EQ(DosCloseEventSem(second), NO_ERROR);
    // The name as created still opens its own object.
    EXPECT_EQ(DosOpenEventSem(created.c_str(), &opened), NO_ERROR);
    if (opened) {
      EXPECT_EQ(DosCloseEventSem(opened), NO_ERROR);
    }
    EXPECT_EQ(DosCloseEventSem(first), NO_ERROR);
  }
}
// A scope keeps one set of names apart from another: the same name in two scopes is two objects,
// and a scope that could reach into the mapped name is refused.
TEST(ObjectNamesTest, ScopesKeepSetsOfNamesApart) {
  const std::string name = semName("Scoped");
  HEV unscoped = 0, scoped = 0, opened = 0;
  ASSERT_EQ(DosCreateEventSem(name.c_str(), &unscoped, DC_SEM_SHARED, FALSE), NO_ERROR);
  ASSERT_TRUE(pmx::setNamedObjectScope(("t" + std::to_string(getpid())).c_str()));
  EXPECT_EQ(DosOpenEventSem(name.c_str(), &opened), ERROR_SEM_NOT_FOUND);
  ASSERT_EQ(DosCreateEventSem(name.c_str(), &scoped, DC_SEM_SHARED, FALSE), NO_ERROR);
  ASSERT_EQ(DosPostEventSem(scoped), NO_ERROR);
  ASSERT_TRUE(pmx::setNamedObjectScope(""));
  ULONG count = 99;
  EXPECT_EQ(DosQueryEventSem(unscoped, &count), NO_ERROR);
  EXPECT_EQ(count, 0u);
  for (const char* bad : {"a.b", "a/b", "..", "x y", "123456789012345678901234567890123"})
    EXPECT_FALSE(pmx::setNamedObjectScope(bad)) << bad;
  EXPECT_EQ(DosCloseEventSem(scoped), NO_ERROR);
  EXPECT_EQ(DosCloseEventSem(unscoped), NO_ERROR);
}

// Objects are this user's alone whatever the umask, and go when their last holder closes them.
TEST(ObjectFilesTest, ObjectsAreMode0600AndRemovedByTheLastClose) {
  const std::string token = "P" + std::to_string(getpid()) + ".FILES_";
  const mode_t oldMask = umask(0);
  HEV hev = 0, second = 0;
  HMTX hmtx = 0;
  PVOID mem = nullptr;
  ASSERT_EQ(DosCreateEventSem(semName("FILES_EV").c_str(), &hev, DC_SEM_SHARED, FALSE), NO_ERROR);
  ASSERT_EQ(DosCreateMutexSem(semName("FILES_MX").c_str(), &hmtx, 0, FALSE), NO_ERROR);
  ASSERT_EQ(DosAllocSharedMem(&mem, memName("FILES_MEM").c_str(), 276, PAG_READ | PAG_WRITE | PAG_COMMIT), NO_ERROR);
  umask(oldMask);
  const auto files = objectFiles(token);
  ASSERT_EQ(files.size(), 3u);
  for (const auto& f : files) {
    struct stat st {};
    ASSERT_EQ(stat(f.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u) << f;
    EXPECT_EQ(st.st_uid, geteuid()) << f;
  }
  ASSERT_EQ(DosOpenEventSem(semName("FILES_EV").c_str(), &second), NO_ERROR);
  EXPECT_EQ(DosCloseEventSem(hev), NO_ERROR);
  EXPECT_EQ(objectFiles(token).size(), 3u) << "still held through the second handle";
  EXPECT_EQ(DosCloseEventSem(second), NO_ERROR);
  EXPECT_EQ(DosCloseMutexSem(hmtx), NO_ERROR);
  EXPECT_EQ(DosFreeMem(mem), NO_ERROR);
  EXPECT_TRUE(objectFiles(token).empty());
  EXPECT_EQ(DosOpenEventSem(semName("FILES_EV").c_str(), &hev), ERROR_SEM_NOT_FOUND);
  EXPECT_EQ(DosOpenMutexSem(semName("FILES_MX").c_str(), &hmtx), ERROR_SEM_NOT_FOUND);
  EXPECT_EQ(DosGetNamedSharedMem(&mem, memName("FILES_MEM").c_str(), PAG_READ), ERROR_FILE_NOT_FOUND);
}

// A name somebody else put in place (here: with a foreign owner, or open to everybody) is not
// used as it is.
TEST(ObjectFilesTest, PlantedObjectsAreRefusedOrTakenOver) {
  const std::string name = semName("PLANTED");
  HEV hev = 0;
  ASSERT_EQ(DosCreateEventSem(name.c_str(), &hev, DC_SEM_SHARED, FALSE), NO_ERROR);
  const auto files = objectFiles("P" + std::to_string(getpid()) + ".PLANTED");
  ASSERT_EQ(files.size(), 1u);
  const std::string file = files[0];
  ASSERT_EQ(DosCloseEventSem(hev), NO_ERROR);

  // Left behind with mode 0666 by nobody alive: taken over, and made 0600. (The directory went
  // with the last object in it.)
  const std::string dir = file.substr(0, file.rfind('/'));
  ASSERT_TRUE(mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST);
  int fd = open(file.c_str(), O_CREAT | O_RDWR | O_EXCL, 0666);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(fchmod(fd, 0666), 0);
  close(fd);
  ASSERT_EQ(DosCreateEventSem(name.c_str(), &hev, DC_SEM_SHARED, FALSE), NO_ERROR);
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  ASSERT_EQ(DosCloseEventSem(hev), NO_ERROR);

  if (geteuid() != 0) GTEST_SKIP() << "planting a file of another user needs root";
  ASSERT_TRUE(mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST);
  fd = open(file.c_str(), O_CREAT | O_RDWR | O_EXCL, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(fchown(fd, 4242, 4242), 0);
  close(fd);
  EXPECT_EQ(DosCreateEventSem(name.c_str(), &hev, DC_SEM_SHARED, FALSE), ERROR_ACCESS_DENIED);
  EXPECT_EQ(DosOpenEventSem(name.c_str(), &hev), ERROR_ACCESS_DENIED);
  unlink(file.c_str());
}

TEST(EventSemTest, PostResetQueryAndWait) {
  HEV hev = 0;
  ASSERT_EQ(DosCreateEventSem(semName("EV").c_str(), &hev, DC_SEM_SHARED, FALSE), NO_ERROR);
  ULONG count = 99;
  struct Step {
    const char* what;
    int op;  // 0 query, 1 post, 2 reset, 3 wait now
    APIRET rc;
    ULONG count;
  } steps[] = {
      {"created reset", 0, NO_ERROR, 0},
      {"wait on reset", 3, ERROR_TIMEOUT, 0},
      {"reset when reset", 2, ERROR_ALREADY_RESET, 0},
      {"post", 1, NO_ERROR, 0},
      {"count 1", 0, NO_ERROR, 1},
      {"post again", 1, NO_ERROR, 0},
      {"post a third time", 1, NO_ERROR, 0},
      {"count 3", 0, NO_ERROR, 3},
      {"wait on posted", 3, NO_ERROR, 0},
      {"wait leaves the count", 0, NO_ERROR, 3},
      {"reset gives the count", 2, NO_ERROR, 3},
      {"count 0", 0, NO_ERROR, 0},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    switch (s.op) {
      case 0:
        EXPECT_EQ(DosQueryEventSem(hev, &count), s.rc);
        EXPECT_EQ(count, s.count);
        break;
      case 1: EXPECT_EQ(DosPostEventSem(hev), s.rc); break;
      case 2:
        EXPECT_EQ(DosResetEventSem(hev, &count), s.rc);
        EXPECT_EQ(count, s.count);
        break;
      case 3: EXPECT_EQ(DosWaitEventSem(hev, SEM_IMMEDIATE_RETURN), s.rc); break;
    }
  }
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(DosWaitEventSem(hev, 50), ERROR_TIMEOUT);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));

  // Posted once this thread sleeps in its wait: the post wakes a sleeping waiter.
  const pid_t self = gettid();
  std::thread poster([hev, self] {
    EXPECT_TRUE(testing_support::waitUntilSleepsInFutex(getpid(), self));
    DosPostEventSem(hev);
  });
  EXPECT_EQ(DosWaitEventSem(hev, SEM_INDEFINITE_WAIT), NO_ERROR);
  poster.join();
  EXPECT_EQ(DosCloseEventSem(hev), NO_ERROR);

  ASSERT_EQ(DosCreateEventSem(nullptr, &hev, 0, TRUE), NO_ERROR) << "unnamed, created posted";
  EXPECT_EQ(DosQueryEventSem(hev, &count), NO_ERROR);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(DosCloseEventSem(hev), NO_ERROR);
}

TEST(EventSemTest, ThePostCountStopsAt65535) {
  HEV hev = 0;
  ASSERT_EQ(DosCreateEventSem(nullptr, &hev, 0, FALSE), NO_ERROR);
  for (int i = 0; i < 65535; ++i) ASSERT_EQ(DosPostEventSem(hev), NO_ERROR) << i;
  EXPECT_EQ(DosPostEventSem(hev), ERROR_TOO_MANY_POSTS);
  ULONG count = 0;
  EXPECT_EQ(DosResetEventSem(hev, &count), NO_ERROR);
  EXPECT_EQ(count, 65535u);
  EXPECT_EQ(DosCloseEventSem(hev), NO_ERROR);
}

TEST(SemaphoreHandlesTest, StaleAndForeignHandlesAreRefused) {
  HEV hev = 0;
  HMTX hmtx = 0;
  ASSERT_EQ(DosCreateEventSem(semName("H_EV").c_str(), &hev, DC_SEM_SHARED, FALSE), NO_ERROR);
  ASSERT_EQ(DosCreateMutexSem(semName("H_MX").c_str(), &hmtx, 0, FALSE), NO_ERROR);
  // A name holds one object: an event's name is no mutex, and the other way round.
  HEV wrongEv = 0;
  HMTX wrongMx = 0;
  EXPECT_EQ(DosOpenMutexSem(semName("H_EV").c_str(), &wrongMx), ERROR_SEM_NOT_FOUND);
  EXPECT_EQ(DosOpenEventSem(semName("H_MX").c_str(), &wrongEv), ERROR_SEM_NOT_FOUND);
  EXPECT_EQ(DosCreateMutexSem(semName("H_EV").c_str(), &wrongMx, 0, FALSE), ERROR_DUPLICATE_NAME);
  EXPECT_EQ(DosOpenEventSem(semName("NOSUCH").c_str(), &wrongEv), ERROR_SEM_NOT_FOUND);

  ULONG count = 0;
  PID pid = 0;
  TID tid = 0;
  EXPECT_EQ(DosPostEventSem(hmtx), ERROR_INVALID_HANDLE) << "a mutex is no event";
  EXPECT_EQ(DosRequestMutexSem(hev, 0), ERROR_INVALID_HANDLE) << "an event is no mutex";
  ASSERT_EQ(DosCloseEventSem(hev), NO_ERROR);
  ASSERT_EQ(DosCloseMutexSem(hmtx), NO_ERROR);
  for (ULONG stale : {hev, hmtx, ULONG(0), ULONG(0xFFFFFFFF)}) {
    SCOPED_TRACE(stale);
    EXPECT_EQ(DosPostEventSem(stale), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosResetEventSem(stale, &count), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosQueryEventSem(stale, &count), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosWaitEventSem(stale, 0), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosCloseEventSem(stale), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosRequestMutexSem(stale, 0), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosReleaseMutexSem(stale), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosQueryMutexSem(stale, &pid, &tid, &count), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosCloseMutexSem(stale), ERROR_INVALID_HANDLE);
  }
}

TEST(MutexSemTest, OwnershipNestingAndOtherThreads) {
  HMTX hmtx = 0;
  ASSERT_EQ(DosCreateMutexSem(semName("MX").c_str(), &hmtx, 0, FALSE), NO_ERROR);
  PID pid = 1;
  TID tid = 1;
  ULONG count = 1;
  EXPECT_EQ(DosQueryMutexSem(hmtx, &pid, &tid, &count), NO_ERROR);
  EXPECT_EQ(pid, 0u);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(DosReleaseMutexSem(hmtx), ERROR_NOT_OWNER);

  ASSERT_EQ(DosRequestMutexSem(hmtx, SEM_IMMEDIATE_RETURN), NO_ERROR);
  ASSERT_EQ(DosRequestMutexSem(hmtx, SEM_INDEFINITE_WAIT), NO_ERROR);
  EXPECT_EQ(DosQueryMutexSem(hmtx, &pid, &tid, &count), NO_ERROR);
  EXPECT_EQ(pid, PID(getpid()));
  EXPECT_EQ(tid, TID(gettid()));
  EXPECT_EQ(count, 2u);

  auto fromOtherThread = [&hmtx](ULONG timeout) {
    APIRET rc = 0;
    std::thread([&] {
      rc = DosRequestMutexSem(hmtx, timeout);
      if (rc == NO_ERROR) DosReleaseMutexSem(hmtx);
    }).join();
    return rc;
  };
  EXPECT_EQ(fromOtherThread(SEM_IMMEDIATE_RETURN), ERROR_TIMEOUT);
  EXPECT_EQ(fromOtherThread(30), ERROR_TIMEOUT);
  EXPECT_EQ(DosCloseMutexSem(hmtx), ERROR_SEM_BUSY) << "owned by this thread";

  EXPECT_EQ(DosReleaseMutexSem(hmtx), NO_ERROR);
  EXPECT_EQ(fromOtherThread(SEM_IMMEDIATE_RETURN), ERROR_TIMEOUT) << "one request still stands";
  EXPECT_EQ(DosReleaseMutexSem(hmtx), NO_ERROR);
  EXPECT_EQ(fromOtherThread(SEM_IMMEDIATE_RETURN), NO_ERROR);
  EXPECT_EQ(DosReleaseMutexSem(hmtx), ERROR_NOT_OWNER);

  // A waiter that gets it once the owner lets go.
  ASSERT_EQ(DosRequestMutexSem(hmtx, 0), NO_ERROR);
  APIRET waited = 99;
  std::atomic<pid_t> waiterTid{0};
  std::thread waiter([&] {
    waiterTid = gettid();
    waited = DosRequestMutexSem(hmtx, 10000);
    if (waited == NO_ERROR) DosReleaseMutexSem(hmtx);
  });
  while (waiterTid.load() == 0) std::this_thread::yield();
  EXPECT_TRUE(testing_support::waitUntilSleepsInFutex(getpid(), waiterTid.load()))
      << "the waiter sleeps in its request";
  EXPECT_EQ(DosReleaseMutexSem(hmtx), NO_ERROR);
  waiter.join();
  EXPECT_EQ(waited, NO_ERROR);
  EXPECT_EQ(DosCloseMutexSem(hmtx), NO_ERROR);

  ASSERT_EQ(DosCreateMutexSem(nullptr, &hmtx, 0, TRUE), NO_ERROR) << "unnamed, created owned";
  EXPECT_EQ(DosQueryMutexSem(hmtx, &pid, &tid, &count), NO_ERROR);
  EXPECT_EQ(pid, PID(getpid()));
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(fromOtherThread(0), ERROR_TIMEOUT);
  EXPECT_EQ(DosReleaseMutexSem(hmtx), NO_ERROR);
  EXPECT_EQ(DosCloseMutexSem(hmtx), NO_ERROR);
}

TEST(MutexSemTest, AThreadThatEndsHoldingItLeavesItToTheNext) {
  HMTX hmtx = 0;
  ASSERT_EQ(DosCreateMutexSem(semName("MX_DIED").c_str(), &hmtx, 0, FALSE), NO_ERROR);
  TID ownerTid = 0;
  std::thread([&] {
    ASSERT_EQ(DosRequestMutexSem(hmtx, 0), NO_ERROR);
    ownerTid = TID(gettid());
  }).join();
  PID pid = 0;
  TID tid = 0;
  ULONG count = 0;
  EXPECT_EQ(DosQueryMutexSem(hmtx, &pid, &tid, &count), ERROR_SEM_OWNER_DIED);
  EXPECT_EQ(tid, ownerTid);
  EXPECT_EQ(DosCloseMutexSem(hmtx), NO_ERROR) << "its owner is gone, so nothing holds it here";
  ASSERT_EQ(DosOpenMutexSem(semName("MX_DIED").c_str(), &hmtx), ERROR_SEM_NOT_FOUND);

  ASSERT_EQ(DosCreateMutexSem(semName("MX_DIED").c_str(), &hmtx, 0, FALSE), NO_ERROR);
  std::thread([&] { ASSERT_EQ(DosRequestMutexSem(hmtx, 0), NO_ERROR); }).join();
  EXPECT_EQ(DosRequestMutexSem(hmtx, SEM_IMMEDIATE_RETURN), ERROR_SEM_OWNER_DIED);
  EXPECT_EQ(DosQueryMutexSem(hmtx, &pid, &tid, &count), NO_ERROR);
  EXPECT_EQ(tid, TID(gettid())) << "the requester owns it now";
  EXPECT_EQ(DosReleaseMutexSem(hmtx), NO_ERROR);
  EXPECT_EQ(DosRequestMutexSem(hmtx, SEM_IMMEDIATE_RETURN), NO_ERROR) << "and it works as before";
  EXPECT_EQ(DosReleaseMutexSem(hmtx), NO_ERROR);
  EXPECT_EQ(DosCloseMutexSem(hmtx), NO_ERROR);
}

TEST(SharedMemTest, ZeroFilledAndSeenThroughEveryMapping) {
  PVOID created = nullptr, opened = nullptr;
  ASSERT_EQ(DosAllocSharedMem(&created, memName("BLOCK").c_str(), 276, PAG_READ | PAG_WRITE | PAG_COMMIT), NO_ERROR);
  const auto* bytes = static_cast<const unsigned char*>(created);
  for (int i = 0; i < 276; ++i) ASSERT_EQ(bytes[i], 0) << i;
  ASSERT_EQ(DosGetNamedSharedMem(&opened, memName("block").c_str(), PAG_READ | PAG_WRITE), NO_ERROR);
  EXPECT_NE(opened, created);
  std::memcpy(created, "hot key", 8);
  EXPECT_STREQ(static_cast<const char*>(opened), "hot key");

  PVOID again = nullptr;
  EXPECT_EQ(DosAllocSharedMem(&again, memName("BLOCK").c_str(), 276, PAG_READ | PAG_WRITE), ERROR_DUPLICATE_NAME);
  EXPECT_EQ(again, nullptr);
  EXPECT_EQ(DosAllocSharedMem(&again, memName("X").c_str(), 0, PAG_READ | PAG_WRITE), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosAllocSharedMem(&again, memName("X").c_str(), 16, PAG_COMMIT), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosGetNamedSharedMem(&again, memName("NOSUCH").c_str(), PAG_READ), ERROR_FILE_NOT_FOUND);

  EXPECT_EQ(DosFreeMem(created), NO_ERROR);
  EXPECT_STREQ(static_cast<const char*>(opened), "hot key") << "held through the other mapping";
  EXPECT_EQ(DosFreeMem(opened), NO_ERROR);
  EXPECT_EQ(DosFreeMem(opened), ERROR_INVALID_ADDRESS);
  EXPECT_EQ(DosGetNamedSharedMem(&again, memName("BLOCK").c_str(), PAG_READ), ERROR_FILE_NOT_FOUND);
}

TEST(SharedMemTest, AReadOnlyMappingCannotBeWritten) {
  PVOID created = nullptr, readOnly = nullptr;
  ASSERT_EQ(DosAllocSharedMem(&created, memName("RO").c_str(), 64, PAG_READ | PAG_WRITE), NO_ERROR);
  ASSERT_EQ(DosGetNamedSharedMem(&readOnly, memName("RO").c_str(), PAG_READ), NO_ERROR);
  EXPECT_DEATH(static_cast<volatile char*>(readOnly)[0] = 1, "");
  EXPECT_EQ(DosFreeMem(readOnly), NO_ERROR);
  EXPECT_EQ(DosFreeMem(created), NO_ERROR);
}

// Where the objects live: one directory per user and display, private to the user. The fixture
// gives each test its own runtime directory and puts DISPLAY and XDG_RUNTIME_DIR back after.
class ObjectPlaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"}) {
      const char* v = std::getenv(name);
      saved_.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
    }
    char pattern[] = "/tmp/pm-objects-test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    runtime_ = pattern;
    setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    setenv("DISPLAY", ":7", 1);
  }
  void TearDown() override {
    pmx::setDisplayKind(pmx::DisplayKind::X11);
    for (const auto& [name, value] : saved_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
    std::system(("rm -rf '" + runtime_ + "'").c_str());
  }
  std::string runtime_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(ObjectPlaceTest, EachDisplayHasItsOwnObjects) {
  const std::string name = semName("DISPLAYED");
  HEV first = 0, second = 0, opened = 0;
  ASSERT_EQ(DosCreateEventSem(name.c_str(), &first, DC_SEM_SHARED, FALSE), NO_ERROR);
  std::string dir;
  ASSERT_EQ(pmx::dos::objectDirectory(false, &dir), NO_ERROR);
  EXPECT_EQ(dir.rfind(runtime_ + "/", 0), 0u) << dir << ": in the user's runtime directory";
  for (const std::string& level : {dir.substr(0, dir.rfind('/')), dir}) {
    struct stat st {};
    ASSERT_EQ(lstat(level.c_str(), &st), 0) << level;
    EXPECT_TRUE(S_ISDIR(st.st_mode)) << level;
    EXPECT_EQ(st.st_mode & 07777, 0700u) << level;
  }

  struct {
    const char* display;
    bool same;
  } cases[] = {{":7.0", true}, {"unix:7", true}, {":7.1", true}, {":8", false}, {"remote:7", false}, {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.display);
    setenv("DISPLAY", c.display, 1);
    EXPECT_EQ(DosOpenEventSem(name.c_str(), &opened), c.same ? NO_ERROR : ERROR_SEM_NOT_FOUND);
    if (opened) {
      EXPECT_EQ(DosCloseEventSem(opened), NO_ERROR);
    }
    opened = 0;
    if (c.same) continue;
    // Another display's program creates the same name for itself and posts it.
    ASSERT_EQ(DosCreateEventSem(name.c_str(), &second, DC_SEM_SHARED, FALSE), NO_ERROR);
    ASSERT_EQ(DosPostEventSem(second), NO_ERROR);
    EXPECT_EQ(DosCloseEventSem(second), NO_ERROR);
  }
  ULONG count = 99;
  EXPECT_EQ(DosQueryEventSem(first, &count), NO_ERROR);
  EXPECT_EQ(count, 0u) << "no other display's post reached this one";
  EXPECT_EQ(DosCloseEventSem(first), NO_ERROR);
}

// X11's directory names stay as they always were (users' objects must not move), and a
// compositor's never meet an X server's.
TEST_F(ObjectPlaceTest, DisplayDirectoriesAreNamedByTheKindOfDisplay) {
  struct {
    pmx::DisplayKind kind;
    const char* display;
    const char* wayland;
    const char* last;  // the directory's last level
  } cases[] = {
      {pmx::DisplayKind::X11, ":7", "wayland-1", "display%3A7"},
      {pmx::DisplayKind::X11, "host.example:10.2", nullptr, "displayhost%2Eexample%3A10"},
      {pmx::DisplayKind::X11, nullptr, "wayland-1", "no-display"},
      {pmx::DisplayKind::Wayland, ":7", "wayland-1", "wayland-wayland-1"},
      {pmx::DisplayKind::Wayland, ":7", "/run/other/wayland-1", "wayland-%2Frun%2Fother%2Fwayland-1"},
      {pmx::DisplayKind::Wayland, ":7", nullptr, "no-wayland-display"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.display ? c.display : "-") + " / " + (c.wayland ? c.wayland : "-"));
    pmx::setDisplayKind(c.kind);
    c.display ? setenv("DISPLAY", c.display, 1) : unsetenv("DISPLAY");
    c.wayland ? setenv("WAYLAND_DISPLAY", c.wayland, 1) : unsetenv("WAYLAND_DISPLAY");
    EXPECT_EQ(pmx::dos::displayOfObjects(), c.last);
    std::string dir;
    ASSERT_EQ(pmx::dos::objectDirectory(true, &dir), NO_ERROR);
    EXPECT_EQ(dir, runtime_ + "/" + pmx::programName() + "/" + c.last);
  }
}

// A compositor's socket named bare or by its path in the runtime directory is one display; any
// other socket is another, and so is the X server, whatever DISPLAY says.
TEST_F(ObjectPlaceTest, EachWaylandDisplayHasItsOwnObjects) {
  pmx::setDisplayKind(pmx::DisplayKind::Wayland);
  setenv("WAYLAND_DISPLAY", "wayland-3", 1);
  const std::string name = semName("COMPOSITOR");
  HEV first = 0, second = 0, opened = 0;
  ASSERT_EQ(DosCreateEventSem(name.c_str(), &first, DC_SEM_SHARED, FALSE), NO_ERROR);
  const std::string inRuntime = runtime_ + "/wayland-3", slashes = runtime_ + "//wayland-3";
  const std::string elsewhere = "/tmp/wayland-3";
  struct {
    pmx::DisplayKind kind;
    const char* wayland;
    bool same;
  } cases[] = {{pmx::DisplayKind::Wayland, inRuntime.c_str(), true},
               {pmx::DisplayKind::Wayland, slashes.c_str(), true},
               {pmx::DisplayKind::Wayland, "wayland-4", false},
               {pmx::DisplayKind::Wayland, elsewhere.c_str(), false},
               {pmx::DisplayKind::Wayland, "", false},
               {pmx::DisplayKind::X11, "wayland-3", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wayland);
    pmx::setDisplayKind(c.kind);
    setenv("WAYLAND_DISPLAY", c.wayland, 1);
    EXPECT_EQ(DosOpenEventSem(name.c_str(), &opened), c.same ? NO_ERROR : ERROR_SEM_NOT_FOUND);
    if (opened) {
      EXPECT_EQ(DosCloseEventSem(opened), NO_ERROR);
    }
    opened = 0;
    if (c.same) continue;
    ASSERT_EQ(DosCreateEventSem(name.c_str(), &second, DC_SEM_SHARED, FALSE), NO_ERROR);
    ASSERT_EQ(DosPostEventSem(second), NO_ERROR);
    EXPECT_EQ(DosCloseEventSem(second), NO_ERROR);
  }
  pmx::setDisplayKind(pmx::DisplayKind::Wayland);
  setenv("WAYLAND_DISPLAY", "wayland-3", 1);
  ULONG count = 99;
  EXPECT_EQ(DosQueryEventSem(first, &count), NO_ERROR);
  EXPECT_EQ(count, 0u) << "no other display's post reached this one";
  EXPECT_EQ(DosCloseEventSem(first), NO_ERROR);
}

// A socket's path longer than a file name can hold still names a directory of its own: two
// such paths that differ only at their end do not share one.
TEST_F(ObjectPlaceTest, LongWaylandPathsStayApart) {
  pmx::setDisplayKind(pmx::DisplayKind::Wayland);
  // Dots are escaped to three bytes each: a path within a socket's limit of 108 bytes escapes
  // to more than 255.
  const std::string stem = "/tmp/" + std::string(95, '.');
  std::string dirs[2];
  for (int i = 0; i < 2; i++) {
    setenv("WAYLAND_DISPLAY", (stem + std::to_string(i)).c_str(), 1);
    const std::string last = pmx::dos::displayOfObjects();
    EXPECT_LE(last.size(), size_t(NAME_MAX));
    EXPECT_EQ(last.find('%', last.size() - 19), std::string::npos) << last << ": no half escape before the hash";
    ASSERT_EQ(pmx::dos::objectDirectory(true, &dirs[i]), NO_ERROR);
  }
  EXPECT_NE(dirs[0], dirs[1]);
}

// A directory somebody else prepared where ours goes is never used, and the user is told.
TEST_F(ObjectPlaceTest, DirectoriesNotPrivateToTheUserAreRefusedWithAMessage) {
  const std::string ours = runtime_ + "/" + pmx::programName();
  const std::string elsewhere = runtime_ + "/elsewhere";
  ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
  struct Case {
    const char* what;
    std::function<bool()> prepare;
    const char* said;
  };
  std::vector<Case> cases = {
      {"open to everybody", [&] { return mkdir(ours.c_str(), 0700) == 0 && chmod(ours.c_str(), 0777) == 0; },
       "is open to other users (mode 0777)"},
      {"readable by the group", [&] { return mkdir(ours.c_str(), 0700) == 0 && chmod(ours.c_str(), 0750) == 0; },
       "is open to other users (mode 0750)"},
      {"a symbolic link", [&] { return symlink(elsewhere.c_str(), ours.c_str()) == 0; }, "is a symbolic link"},
      {"a file", [&] { return close(open(ours.c_str(), O_CREAT | O_WRONLY, 0600)) == 0; }, "is not a directory"},
  };
  if (geteuid() == 0)
    cases.push_back({"another user's",
                     [&] { return mkdir(ours.c_str(), 0700) == 0 && chown(ours.c_str(), 4242, 4242) == 0; },
                     "belongs to user 4242"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::system(("rm -rf '" + ours + "'").c_str());
    ASSERT_TRUE(c.prepare());
    testing::internal::CaptureStderr();
    HEV hev = 0xDEAD;
    HMTX hmtx = 0xDEAD;
    PVOID mem = reinterpret_cast<PVOID>(1);
    EXPECT_EQ(DosCreateEventSem(semName("REFUSED").c_str(), &hev, DC_SEM_SHARED, FALSE), ERROR_ACCESS_DENIED);
    EXPECT_EQ(DosCreateMutexSem(semName("REFUSED_MX").c_str(), &hmtx, 0, FALSE), ERROR_ACCESS_DENIED);
    EXPECT_EQ(DosAllocSharedMem(&mem, memName("REFUSED").c_str(), 64, PAG_READ | PAG_WRITE), ERROR_ACCESS_DENIED);
    EXPECT_EQ(DosOpenEventSem(semName("REFUSED").c_str(), &hev), ERROR_ACCESS_DENIED);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(hev, NULLHANDLE);
    EXPECT_EQ(hmtx, NULLHANDLE);
    EXPECT_EQ(mem, nullptr);
    EXPECT_NE(said.find(ours + " " + c.said), std::string::npos) << said;
    EXPECT_NE(said.find("cannot create the named object"), std::string::npos) << said;
  }
  DIR* d = opendir(elsewhere.c_str());
  ASSERT_NE(d, nullptr);
  int entries = 0;
  while (dirent* e = readdir(d)) entries += e->d_name[0] != '.';
  closedir(d);
  EXPECT_EQ(entries, 0) << "nothing made through the link";
}

// A runtime directory that is not the user's private one, or that cannot be written, or is no
// absolute path, is passed over for /dev/shm, where the user's own directory is private in turn;
// stderr names the runtime directory and says why.
TEST_F(ObjectPlaceTest, AnUnusableRuntimeDirectoryFallsBackWithAMessage) {
  struct Case {
    const char* what;
    std::function<std::string()> prepare;  // gives XDG_RUNTIME_DIR
    const char* said;
  };
  std::vector<Case> cases = {
      {"open to everybody",
       [&] {
         chmod(runtime_.c_str(), 0777);
         return runtime_;
       },
       "is open to other users (mode 0777)"},
      {"relative", [] { return std::string("run/user"); }, "is not an absolute path"},
      {"missing", [&] { return runtime_ + "/missing"; }, "does not exist"},
  };
  // Root writes into a directory of mode 0500 all the same: there it is usable.
  if (geteuid() != 0)
    cases.push_back({"read-only",
                     [&] {
                       chmod(runtime_.c_str(), 0500);
                       return runtime_;
                     },
                     "is not writable"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    chmod(runtime_.c_str(), 0700);
    const std::string runtime = c.prepare();
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    testing::internal::CaptureStderr();
    HEV hev = 0;
    ASSERT_EQ(DosCreateEventSem(semName("FALLBACK").c_str(), &hev, DC_SEM_SHARED, FALSE), NO_ERROR);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("XDG_RUNTIME_DIR " + runtime + " is not usable: it " + c.said), std::string::npos) << said;
    std::string dir;
    ASSERT_EQ(pmx::dos::objectDirectory(false, &dir), NO_ERROR);
    EXPECT_EQ(dir.rfind("/dev/shm/" + pmx::programName() + "-" + std::to_string(geteuid()) + "/display", 0), 0u) << dir;
    EXPECT_EQ(objectFiles("FALLBACK").size(), 1u);
    EXPECT_EQ(DosCloseEventSem(hev), NO_ERROR);
  }
  chmod(runtime_.c_str(), 0700);
}

// Without a runtime directory the objects go to /dev/shm/<program>-<uid>, a name that another
// user can make first. Then they go to a name of the user's that nobody can guess, kept in the
// user's home so that every process of the user finds it; when that name is taken in turn, a new
// one is chosen. Without a home, stderr says what to do. The test runs under a program name of
// its own, so that it meets no other test's directories.
TEST_F(ObjectPlaceTest, ATakenDirectoryInDevShmIsReplacedByAPrivateName) {
  const std::string savedName = pmx::programName();
  ASSERT_TRUE(pmx::setProgramName(("pmtest" + std::to_string(getpid())).c_str()));
  unsetenv("XDG_RUNTIME_DIR");
  const char* oldHome = std::getenv("HOME");
  const std::string savedHome = oldHome ? oldHome : "";
  setenv("HOME", runtime_.c_str(), 1);
  const std::string usual = "/dev/shm/" + pmx::programName() + "-" + std::to_string(geteuid());
  const std::string record = runtime_ + "/." + pmx::programName() + "-objects";
  const std::string elsewhere = runtime_ + "/elsewhere";
  ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);

  struct Case {
    const char* what;
    std::function<bool(const std::string&)> take;
    const char* said;
  };
  std::vector<Case> takes = {
      {"a link", [&](const std::string& d) { return symlink(elsewhere.c_str(), d.c_str()) == 0; },
       "is a symbolic link"},
      {"open to everybody",
       [](const std::string& d) { return mkdir(d.c_str(), 0700) == 0 && chmod(d.c_str(), 0777) == 0; },
       "is open to other users (mode 0777)"},
  };
  if (geteuid() == 0)
    takes.push_back(
        {"another user's",
         [](const std::string& d) { return mkdir(d.c_str(), 0700) == 0 && chown(d.c_str(), 4242, 4242) == 0; },
         "belongs to user 4242"});
  std::string previous;
  for (const Case& c : takes) {
    SCOPED_TRACE(c.what);
    std::system(("rm -rf '" + usual + "'").c_str());
    ASSERT_TRUE(c.take(usual));
    testing::internal::CaptureStderr();
    HEV created = 0, opened = 0;
    ASSERT_EQ(DosCreateEventSem(semName("TAKEN").c_str(), &created, DC_SEM_SHARED, FALSE), NO_ERROR);
    const std::string said = testing::internal::GetCapturedStderr();
    std::string dir;
    ASSERT_EQ(pmx::dos::objectDirectory(false, &dir), NO_ERROR);
    const std::string chosen = dir.substr(0, dir.rfind('/'));
    EXPECT_EQ(chosen.rfind(usual + "-", 0), 0u) << chosen;
    EXPECT_EQ(chosen.size(), usual.size() + 17) << chosen;
    EXPECT_NE(said.find(usual + " " + c.said + "; named objects go to " + chosen), std::string::npos) << said;
    struct stat st {};
    ASSERT_EQ(lstat(record.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    ASSERT_EQ(lstat(chosen.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_EQ(DosOpenEventSem(semName("TAKEN").c_str(), &opened), NO_ERROR) << "found again by its recorded name";
    if (opened) {
      EXPECT_EQ(DosCloseEventSem(opened), NO_ERROR);
    }
    EXPECT_EQ(DosCloseEventSem(created), NO_ERROR);
    if (!previous.empty()) {
      EXPECT_NE(chosen, previous) << "the taken name was replaced by a new one";
    }

    // Someone who saw the name takes it while nobody uses it: the next start picks another.
    std::system(("rm -rf '" + chosen + "'").c_str());
    ASSERT_EQ(symlink(elsewhere.c_str(), chosen.c_str()), 0);
    previous = chosen;
  }
  HEV hev = 0;
  testing::internal::CaptureStderr();
  ASSERT_EQ(DosCreateEventSem(semName("TAKEN").c_str(), &hev, DC_SEM_SHARED, FALSE), NO_ERROR);
  std::string dir;
  ASSERT_EQ(pmx::dos::objectDirectory(false, &dir), NO_ERROR);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("named objects go to " + dir.substr(0, dir.rfind('/'))),
            std::string::npos);
  EXPECT_NE(dir.substr(0, dir.rfind('/')), previous);
  EXPECT_EQ(DosCloseEventSem(hev), NO_ERROR);

  unsetenv("HOME");
  testing::internal::CaptureStderr();
  EXPECT_EQ(DosCreateEventSem(semName("TAKEN").c_str(), &hev, DC_SEM_SHARED, FALSE), ERROR_ACCESS_DENIED);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("set XDG_RUNTIME_DIR to a directory that only you can enter"), std::string::npos) << said;

  std::system(("rm -rf '" + usual + "' '" + usual + "'-*").c_str());
  if (!savedHome.empty()) setenv("HOME", savedHome.c_str(), 1);
  ASSERT_TRUE(pmx::setProgramName(savedName.c_str()));
  DIR* d = opendir(elsewhere.c_str());
  ASSERT_NE(d, nullptr);
  int entries = 0;
  while (dirent* e = readdir(d)) entries += e->d_name[0] != '.';
  closedir(d);
  EXPECT_EQ(entries, 0) << "nothing made through the links";
}

// A display's directory goes with its last object (of any process), and comes back with the next.
TEST_F(ObjectPlaceTest, TheDisplaysDirectoryGoesWithItsLastObject) {
  std::string dir;
  ASSERT_EQ(pmx::dos::objectDirectory(false, &dir), NO_ERROR);
  struct stat st {};
  HEV hev = 0;
  HMTX hmtx = 0;
  PVOID mem = nullptr;
  ASSERT_EQ(DosCreateEventSem(semName("LAST").c_str(), &hev, DC_SEM_SHARED, FALSE), NO_ERROR);
  ASSERT_EQ(DosCreateMutexSem(semName("LAST_MX").c_str(), &hmtx, 0, FALSE), NO_ERROR);
  ASSERT_EQ(DosAllocSharedMem(&mem, memName("LAST").c_str(), 64, PAG_READ | PAG_WRITE), NO_ERROR);
  EXPECT_EQ(DosCloseEventSem(hev), NO_ERROR);
  EXPECT_EQ(DosCloseMutexSem(hmtx), NO_ERROR);
  EXPECT_EQ(lstat(dir.c_str(), &st), 0) << "the shared memory is still there";
  EXPECT_EQ(DosFreeMem(mem), NO_ERROR);
  EXPECT_NE(lstat(dir.c_str(), &st), 0) << dir << " outlived its last object";
  EXPECT_EQ(lstat(dir.substr(0, dir.rfind('/')).c_str(), &st), 0) << "the user's directory stays";

  // Left by a process that was killed: the next one to open the name finds it dead, removes it,
  // and the directory with it.
  const std::string leftName = semName("KILLED");
  testing_support::ChildProcess killed([&leftName](const testing_support::ParentLink& parent) {
    HEV mine = 0;
    if (DosCreateEventSem(leftName.c_str(), &mine, DC_SEM_SHARED, FALSE) != NO_ERROR) return 1;
    parent.send('c');
    parent.receive();
    return 0;
  });
  ASSERT_EQ(killed.receive(), 'c');
  killed.killHard();
  ASSERT_EQ(lstat(dir.c_str(), &st), 0);
  ASSERT_EQ(DosOpenEventSem(leftName.c_str(), &hev), ERROR_SEM_NOT_FOUND);
  EXPECT_NE(lstat(dir.c_str(), &st), 0);

  ASSERT_EQ(DosCreateEventSem(semName("LAST").c_str(), &hev, DC_SEM_SHARED, FALSE), NO_ERROR) << "made again";
  EXPECT_EQ(DosCloseEventSem(hev), NO_ERROR);
}

}  // namespace
