// Named semaphores and shared memory between two processes: posts and counts, a mutex held or
// left behind by another process, and names that a killed process leaves behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "blocked_wait.h"
#include "child_process.h"
#include "pm/dos.h"

namespace {

using testing_support::ChildProcess;
using testing_support::ParentLink;

// Names of this test process (a forked child shares them, since getpid() is taken here first).
struct Names {
  std::string event, mutex, memory;
  Names() {
    const std::string id = std::to_string(getpid());
    event = "\\SEM32\\PRLNTEST\\X" + id + "\\EVENT";
    mutex = "\\SEM32\\PRLNTEST\\X" + id + "\\MUTEX";
    memory = "\\SHAREMEM\\PRLNTEST\\X" + id + "\\BLOCK";
  }
};

TEST(CrossProcessTest, PostsInOneProcessAreCountedInTheOther) {
  const Names names;
  HEV hev = 0;
  ASSERT_EQ(DosCreateEventSem(names.event.c_str(), &hev, DC_SEM_SHARED, FALSE), NO_ERROR);
  ChildProcess child([&](const ParentLink& parent) {
    HEV mine = 0;
    if (DosOpenEventSem(names.event.c_str(), &mine) != NO_ERROR) return 1;
    if (DosPostEventSem(mine) != NO_ERROR || DosPostEventSem(mine) != NO_ERROR) return 2;
    parent.send('p');
    if (parent.receive() != 'r') return 3;  // the parent has reset it; now wait for its post
    if (DosWaitEventSem(mine, 10000) != NO_ERROR) return 4;
    ULONG count = 0;
    if (DosQueryEventSem(mine, &count) != NO_ERROR || count != 1) return 5;
    return DosCloseEventSem(mine) == NO_ERROR ? 0 : 6;
  });
  ASSERT_EQ(child.receive(), 'p');
  ULONG count = 0;
  EXPECT_EQ(DosQueryEventSem(hev, &count), NO_ERROR);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(DosResetEventSem(hev, &count), NO_ERROR);
  EXPECT_EQ(count, 2u);
  child.send('r');
  // Posted only once the child sleeps in its wait, so that the post is what wakes it.
  ASSERT_TRUE(testing_support::waitUntilSleepsInFutex(child.pid(), child.pid()));
  EXPECT_EQ(DosPostEventSem(hev), NO_ERROR);
  EXPECT_EQ(child.join(), 0);
  EXPECT_EQ(DosCloseEventSem(hev), NO_ERROR);
}

TEST(CrossProcessTest, AMutexHeldByAnotherProcessTimesOut) {
  const Names names;
  HMTX hmtx = 0;
  ASSERT_EQ(DosCreateMutexSem(names.mutex.c_str(), &hmtx, 0, FALSE), NO_ERROR);
  ChildProcess child([&](const ParentLink& parent) {
    HMTX mine = 0;
    if (DosOpenMutexSem(names.mutex.c_str(), &mine) != NO_ERROR) return 1;
    if (DosRequestMutexSem(mine, SEM_IMMEDIATE_RETURN) != NO_ERROR) return 2;
    parent.send('h');
    if (parent.receive() != 'g') return 3;
    if (DosReleaseMutexSem(mine) != NO_ERROR) return 4;
    return DosCloseMutexSem(mine) == NO_ERROR ? 0 : 5;
  });
  ASSERT_EQ(child.receive(), 'h');
  EXPECT_EQ(DosRequestMutexSem(hmtx, SEM_IMMEDIATE_RETURN), ERROR_TIMEOUT);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(DosRequestMutexSem(hmtx, 100), ERROR_TIMEOUT);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
  PID pid = 0;
  TID tid = 0;
  ULONG count = 0;
  EXPECT_EQ(DosQueryMutexSem(hmtx, &pid, &tid, &count), NO_ERROR);
  EXPECT_EQ(pid, PID(child.pid()));
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(DosReleaseMutexSem(hmtx), ERROR_NOT_OWNER);
  child.send('g');
  EXPECT_EQ(DosRequestMutexSem(hmtx, 10000), NO_ERROR);
  EXPECT_EQ(child.join(), 0);
  EXPECT_EQ(DosReleaseMutexSem(hmtx), NO_ERROR);
  EXPECT_EQ(DosCloseMutexSem(hmtx), NO_ERROR);
}

// The owner is killed while it holds the mutex, once while another process waits for it and
// once with nobody waiting; both times the next requester owns it, told that the owner died.
TEST(CrossProcessTest, AnOwnerThatDiesLeavesTheMutexToTheNextRequester) {
  const Names names;
  HMTX hmtx = 0;
  ASSERT_EQ(DosCreateMutexSem(names.mutex.c_str(), &hmtx, 0, FALSE), NO_ERROR);
  for (const bool waiting : {true, false}) {
    SCOPED_TRACE(waiting ? "while waited for" : "with nobody waiting");
    ChildProcess child([&](const ParentLink& parent) {
      HMTX mine = 0;
      if (DosOpenMutexSem(names.mutex.c_str(), &mine) != NO_ERROR) return 1;
      if (DosRequestMutexSem(mine, 0) != NO_ERROR || DosRequestMutexSem(mine, 0) != NO_ERROR) return 2;
      parent.send('h');
      parent.receive();
      return 0;
    });
    ASSERT_EQ(child.receive(), 'h');
    PID pid = 0;
    TID tid = 0;
    ULONG count = 0;
    if (waiting) {
      // Killed only once this thread sleeps in its request, so the death is what wakes it.
      const pid_t self = gettid();
      std::thread killer([&] {
        EXPECT_TRUE(testing_support::waitUntilSleepsInFutex(getpid(), self));
        child.killHard();
      });
      EXPECT_EQ(DosRequestMutexSem(hmtx, 10000), ERROR_SEM_OWNER_DIED);
      killer.join();
    } else {
      child.killHard();
      EXPECT_EQ(DosQueryMutexSem(hmtx, &pid, &tid, &count), ERROR_SEM_OWNER_DIED);
      EXPECT_EQ(pid, PID(child.pid()));
      EXPECT_EQ(DosRequestMutexSem(hmtx, SEM_IMMEDIATE_RETURN), ERROR_SEM_OWNER_DIED);
    }
    EXPECT_EQ(DosQueryMutexSem(hmtx, &pid, &tid, &count), NO_ERROR);
    EXPECT_EQ(pid, PID(getpid()));
    EXPECT_EQ(count, 1u) << "the dead owner's two requests are not inherited";
    EXPECT_EQ(DosReleaseMutexSem(hmtx), NO_ERROR);
    EXPECT_EQ(DosRequestMutexSem(hmtx, SEM_IMMEDIATE_RETURN), NO_ERROR);
    EXPECT_EQ(DosReleaseMutexSem(hmtx), NO_ERROR);
  }
  EXPECT_EQ(DosCloseMutexSem(hmtx), NO_ERROR);
}

// A process killed while it holds every kind of object does not block the next start: the
// names are taken over and come back new (reset, unowned, zero).
TEST(CrossProcessTest, NamesOfAKilledProcessCanBeCreatedAgain) {
  const Names names;
  ChildProcess child([&](const ParentLink& parent) {
    HEV hev = 0;
    HMTX hmtx = 0;
    PVOID block = nullptr;
    if (DosCreateEventSem(names.event.c_str(), &hev, DC_SEM_SHARED, TRUE) != NO_ERROR) return 1;
    if (DosCreateMutexSem(names.mutex.c_str(), &hmtx, 0, TRUE) != NO_ERROR) return 2;
    if (DosAllocSharedMem(&block, names.memory.c_str(), 276, PAG_READ | PAG_WRITE | PAG_COMMIT) != NO_ERROR) return 3;
    std::memset(block, 0x77, 276);
    parent.send('c');
    parent.receive();
    return 0;
  });
  ASSERT_EQ(child.receive(), 'c');
  HEV hev = 0;
  HMTX hmtx = 0;
  PVOID block = nullptr;
  EXPECT_EQ(DosCreateEventSem(names.event.c_str(), &hev, DC_SEM_SHARED, FALSE), ERROR_DUPLICATE_NAME)
      << "held by a live process";
  EXPECT_EQ(DosCreateMutexSem(names.mutex.c_str(), &hmtx, 0, FALSE), ERROR_DUPLICATE_NAME);
  EXPECT_EQ(DosAllocSharedMem(&block, names.memory.c_str(), 276, PAG_READ | PAG_WRITE), ERROR_DUPLICATE_NAME);
  child.killHard();

  ASSERT_EQ(DosCreateEventSem(names.event.c_str(), &hev, DC_SEM_SHARED, FALSE), NO_ERROR);
  ASSERT_EQ(DosCreateMutexSem(names.mutex.c_str(), &hmtx, 0, FALSE), NO_ERROR);
  ASSERT_EQ(DosAllocSharedMem(&block, names.memory.c_str(), 276, PAG_READ | PAG_WRITE | PAG_COMMIT), NO_ERROR);
  ULONG count = 99;
  EXPECT_EQ(DosQueryEventSem(hev, &count), NO_ERROR);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(DosRequestMutexSem(hmtx, SEM_IMMEDIATE_RETURN), NO_ERROR);
  EXPECT_EQ(DosReleaseMutexSem(hmtx), NO_ERROR);
  const auto* bytes = static_cast<const unsigned char*>(block);
  for (int i = 0; i < 276; ++i) ASSERT_EQ(bytes[i], 0) << i;
  EXPECT_EQ(DosCloseEventSem(hev), NO_ERROR);
  EXPECT_EQ(DosCloseMutexSem(hmtx), NO_ERROR);
  EXPECT_EQ(DosFreeMem(block), NO_ERROR);
}

TEST(CrossProcessTest, TheLastHolderRemovesTheNameWhoeverCreatedIt) {
  const Names names;
  ChildProcess child([&](const ParentLink& parent) {
    HEV hev = 0;
    if (DosCreateEventSem(names.event.c_str(), &hev, DC_SEM_SHARED, FALSE) != NO_ERROR) return 1;
    parent.send('c');
    if (parent.receive() != 'o') return 2;
    return DosCloseEventSem(hev) == NO_ERROR ? 0 : 3;
  });
  ASSERT_EQ(child.receive(), 'c');
  HEV hev = 0, other = 0;
  ASSERT_EQ(DosOpenEventSem(names.event.c_str(), &hev), NO_ERROR);
  child.send('o');
  ASSERT_EQ(child.join(), 0);
  EXPECT_EQ(DosOpenEventSem(names.event.c_str(), &other), NO_ERROR) << "still held here";
  EXPECT_EQ(DosCloseEventSem(other), NO_ERROR);
  EXPECT_EQ(DosPostEventSem(hev), NO_ERROR);
  EXPECT_EQ(DosCloseEventSem(hev), NO_ERROR);
  EXPECT_EQ(DosOpenEventSem(names.event.c_str(), &other), ERROR_SEM_NOT_FOUND);

  // A creator that was killed and nobody else: the name is gone for openers too.
  ChildProcess crashed([&](const ParentLink& parent) {
    HEV mine = 0;
    if (DosCreateEventSem(names.event.c_str(), &mine, DC_SEM_SHARED, FALSE) != NO_ERROR) return 1;
    parent.send('c');
    parent.receive();
    return 0;
  });
  ASSERT_EQ(crashed.receive(), 'c');
  crashed.killHard();
  EXPECT_EQ(DosOpenEventSem(names.event.c_str(), &other), ERROR_SEM_NOT_FOUND);
}

TEST(CrossProcessTest, SharedMemoryCarriesBytesBothWays) {
  const Names names;
  ChildProcess child([&](const ParentLink& parent) {
    PVOID block = nullptr;
    if (DosAllocSharedMem(&block, names.memory.c_str(), 276, PAG_READ | PAG_WRITE | PAG_COMMIT) != NO_ERROR) return 1;
    std::memcpy(block, "from the child", 15);
    parent.send('w');
    if (parent.receive() != 'w') return 2;
    const bool seen = std::strcmp(static_cast<const char*>(block) + 100, "from the parent") == 0;
    return (DosFreeMem(block) == NO_ERROR && seen) ? 0 : 3;
  });
  ASSERT_EQ(child.receive(), 'w');
  PVOID block = nullptr;
  ASSERT_EQ(DosGetNamedSharedMem(&block, names.memory.c_str(), PAG_READ | PAG_WRITE), NO_ERROR);
  EXPECT_STREQ(static_cast<const char*>(block), "from the child");
  std::memcpy(static_cast<char*>(block) + 100, "from the parent", 16);
  child.send('w');
  EXPECT_EQ(child.join(), 0);
  EXPECT_EQ(DosFreeMem(block), NO_ERROR);
}

// Two processes create, open and close one name as fast as they can: every call gives one of
// its documented answers, and the name is gone at the end.
TEST(CrossProcessTest, RacingCreatesOpensAndClosesStayConsistent) {
  const Names names;
  auto churn = [&names](int rounds) {
    for (int i = 0; i < rounds; ++i) {
      HEV hev = 0;
      APIRET rc = (i % 2) ? DosCreateEventSem(names.event.c_str(), &hev, DC_SEM_SHARED, FALSE)
                          : DosOpenEventSem(names.event.c_str(), &hev);
      if (rc == ERROR_DUPLICATE_NAME || rc == ERROR_SEM_NOT_FOUND) continue;
      if (rc != NO_ERROR) return 10 + int(rc % 100);
      if (DosPostEventSem(hev) != NO_ERROR) return 2;
      if (DosCloseEventSem(hev) != NO_ERROR) return 3;
    }
    return 0;
  };
  ChildProcess a([&](const ParentLink&) { return churn(400); });
  ChildProcess b([&](const ParentLink&) { return churn(400); });
  EXPECT_EQ(churn(400), 0);
  EXPECT_EQ(a.join(), 0);
  EXPECT_EQ(b.join(), 0);
  HEV hev = 0;
  EXPECT_EQ(DosOpenEventSem(names.event.c_str(), &hev), ERROR_SEM_NOT_FOUND);
}

// Handles belong to the process that made them: a child made by fork() sees its parent's as
// stale and gets working ones of its own, and so does a child of that child.
TEST(CrossProcessTest, AForkedChildSeesItsParentsHandlesAsStale) {
  // Each kind of handle, and a call that needs the handle to be live.
  struct Handles {
    HEV event = NULLHANDLE;
    HMTX mutex = NULLHANDLE;
    bool make() {
      return DosCreateEventSem(nullptr, &event, 0, FALSE) == NO_ERROR &&
             DosCreateMutexSem(nullptr, &mutex, 0, FALSE) == NO_ERROR;
    }
    // The number of handles that answer as live ones (0 to 2).
    int live() const {
      ULONG count = 0;
      PID pid = 0;
      TID tid = 0;
      return int(DosQueryEventSem(event, &count) == NO_ERROR) +
             int(DosQueryMutexSem(mutex, &pid, &tid, &count) == NO_ERROR);
    }
  };
  Handles parentHandles;
  ASSERT_TRUE(parentHandles.make());
  ASSERT_EQ(parentHandles.live(), 2);
  ChildProcess child([&](const ParentLink&) {
    if (parentHandles.live() != 0) return 1;
    Handles own;
    if (!own.make() || own.live() != 2) return 2;
    ChildProcess grandchild([&](const ParentLink&) {
      if (own.live() != 0 || parentHandles.live() != 0) return 3;
      Handles its;
      return its.make() && its.live() == 2 ? 0 : 4;
    });
    const int code = grandchild.join();
    if (code != 0) return code;
    return own.live() == 2 ? 0 : 5;
  });
  EXPECT_EQ(child.join(), 0);
  EXPECT_EQ(parentHandles.live(), 2) << "the parent's handles stay its own";
  EXPECT_EQ(DosCloseEventSem(parentHandles.event), NO_ERROR);
  EXPECT_EQ(DosCloseMutexSem(parentHandles.mutex), NO_ERROR);
}

}  // namespace
