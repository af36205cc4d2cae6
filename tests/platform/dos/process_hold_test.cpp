// One hold per process and named object: opening what the process already holds reuses that
// hold and its mappings, a read-only view stays read-only beside a writable hold, and a hold is
// never reused once the name has gone or leads to another object.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "child_process.h"
#include "dos/object_names.h"
#include "dos/shared_object.h"
#include "pm/dos.h"

namespace {

using pmx::dos::SharedObject;
using testing_support::ChildProcess;
using testing_support::ParentLink;

std::string semName(const char* leaf) { return "\\SEM32\\PRLNTEST\\H" + std::to_string(getpid()) + "\\" + leaf; }
std::string memName(const char* leaf) { return "\\SHAREMEM\\PRLNTEST\\H" + std::to_string(getpid()) + "\\" + leaf; }

std::string fileOf(const std::string& name, pmx::dos::NameSpace space) {
  std::string path;
  EXPECT_EQ(pmx::dos::posixObjectName(name.c_str(), space, false, &path), NO_ERROR);
  return path;
}

// One kind of named object as a program uses it: create, open, use through the opened handle,
// close; `use` returns whether the opened object is the created one (it sees the creator's
// change). Handles are kept as ULONG (an address for memory).
struct Kind {
  const char* what;
  std::function<APIRET(ULONG*)> create;
  std::function<APIRET(ULONG*)> open;
  std::function<bool(ULONG created, ULONG opened)> sameObject;
  std::function<APIRET(ULONG)> close;
};

// Memory addresses do not fit a ULONG: the kinds below keep them in this table instead.
struct MemorySlots {
  PVOID slot[8] = {};
  ULONG keep(PVOID p) {
    for (ULONG i = 0; i < 8; ++i)
      if (!slot[i]) {
        slot[i] = p;
        return i + 1;
      }
    return 0;
  }
  PVOID take(ULONG h) {
    PVOID p = slot[h - 1];
    slot[h - 1] = nullptr;
    return p;
  }
  PVOID at(ULONG h) const { return slot[h - 1]; }
};

std::vector<Kind> kinds(MemorySlots& mem) {
  const std::string event = semName("EV"), mutex = semName("MX"), memory = memName("MEM");
  auto memoryKind = [&mem, memory](const char* what, ULONG openFlags) {
    return Kind{what,
                [&mem, memory](ULONG* h) {
                  PVOID p = nullptr;
                  const APIRET rc = DosAllocSharedMem(&p, memory.c_str(), 64, PAG_READ | PAG_WRITE | PAG_COMMIT);
                  if (rc == NO_ERROR) *h = mem.keep(p);
                  return rc;
                },
                [&mem, memory, openFlags](ULONG* h) {
                  PVOID p = nullptr;
                  const APIRET rc = DosGetNamedSharedMem(&p, memory.c_str(), openFlags);
                  if (rc == NO_ERROR) *h = mem.keep(p);
                  return rc;
                },
                [&mem](ULONG created, ULONG opened) {
                  auto* byte = static_cast<volatile char*>(mem.at(created));
                  *byte = char(*byte + 1);
                  return *static_cast<volatile char*>(mem.at(opened)) == *static_cast<volatile char*>(mem.at(created));
                },
                [&mem](ULONG h) { return DosFreeMem(mem.take(h)); }};
  };
  return {
      {"event", [event](ULONG* h) { return DosCreateEventSem(event.c_str(), h, DC_SEM_SHARED, FALSE); },
       [event](ULONG* h) { return DosOpenEventSem(event.c_str(), h); },
       [](ULONG created, ULONG opened) {
         ULONG before = 0, after = 0;
         DosQueryEventSem(opened, &before);
         DosPostEventSem(created);
         DosQueryEventSem(opened, &after);
         return after == before + 1;
       },
       [](ULONG h) { return DosCloseEventSem(h); }},
      {"mutex", [mutex](ULONG* h) { return DosCreateMutexSem(mutex.c_str(), h, 0, FALSE); },
       [mutex](ULONG* h) { return DosOpenMutexSem(mutex.c_str(), h); },
       [](ULONG created, ULONG opened) {
         PID pid = 0;
         TID tid = 0;
         ULONG count = 0;
         DosRequestMutexSem(created, SEM_IMMEDIATE_RETURN);
         const bool seen = DosQueryMutexSem(opened, &pid, &tid, &count) == NO_ERROR && count == 1;
         DosReleaseMutexSem(created);
         return seen;
       },
       [](ULONG h) { return DosCloseMutexSem(h); }},
      memoryKind("memory read-only", PAG_READ),
      memoryKind("memory read-write", PAG_READ | PAG_WRITE),
  };
}

// The hook library's pattern: the program holds the object, and every call opens, uses and
// closes it. After the first call, no call maps anything.
TEST(ProcessHoldTest, OpeningWhatTheProcessHoldsMapsNothingNew) {
  MemorySlots mem;
  for (const Kind& kind : kinds(mem)) {
    SCOPED_TRACE(kind.what);
    ULONG created = 0;
    ASSERT_EQ(kind.create(&created), NO_ERROR);
    const uint64_t before = SharedObject::mappingsMade();
    for (int call = 0; call < 20; ++call) {
      ULONG opened = 0;
      ASSERT_EQ(kind.open(&opened), NO_ERROR);
      EXPECT_TRUE(kind.sameObject(created, opened));
      ASSERT_EQ(kind.close(opened), NO_ERROR);
    }
    EXPECT_LE(SharedObject::mappingsMade() - before, 1u) << "at most the opener's view, once";
    ASSERT_EQ(kind.close(created), NO_ERROR);
  }
}

// Whoever closes last, the name goes with the process's last handle, and the next object under
// the name is a new one that no old hold stands for.
TEST(ProcessHoldTest, TheNameGoesWithTheLastHandleWhoeverClosesFirst) {
  MemorySlots mem;
  for (const Kind& kind : kinds(mem)) {
    for (const bool creatorFirst : {true, false}) {
      SCOPED_TRACE(std::string(kind.what) + (creatorFirst ? ", creator closes first" : ", opener closes first"));
      ULONG created = 0, opened = 0, again = 0;
      ASSERT_EQ(kind.create(&created), NO_ERROR);
      ASSERT_EQ(kind.open(&opened), NO_ERROR);
      ASSERT_EQ(kind.close(creatorFirst ? created : opened), NO_ERROR);
      EXPECT_NE(kind.create(&again), NO_ERROR) << "still held by the other handle";
      ASSERT_EQ(kind.close(creatorFirst ? opened : created), NO_ERROR);
      EXPECT_NE(kind.open(&again), NO_ERROR) << "the name went with the last handle";
      ASSERT_EQ(kind.create(&again), NO_ERROR) << "and can be created again";
      ASSERT_EQ(kind.close(again), NO_ERROR);
    }
  }
}

// Gets of one access share one address, freed one by one; a read-only get cannot write, beside
// the creator's writable mapping and a writable get, which both still write.
TEST(ProcessHoldTest, ReadOnlyGetsStayReadOnlyBesideWritableMappings) {
  const std::string name = memName("VIEWS");
  PVOID created = nullptr, ro1 = nullptr, ro2 = nullptr, rw = nullptr;
  ASSERT_EQ(DosAllocSharedMem(&created, name.c_str(), 64, PAG_READ | PAG_WRITE | PAG_COMMIT), NO_ERROR);
  ASSERT_EQ(DosGetNamedSharedMem(&ro1, name.c_str(), PAG_READ), NO_ERROR);
  ASSERT_EQ(DosGetNamedSharedMem(&ro2, name.c_str(), PAG_READ), NO_ERROR);
  ASSERT_EQ(DosGetNamedSharedMem(&rw, name.c_str(), PAG_READ | PAG_WRITE), NO_ERROR);
  EXPECT_EQ(ro1, ro2);
  EXPECT_NE(ro1, created);
  EXPECT_NE(ro1, rw);
  EXPECT_NE(rw, created);

  EXPECT_DEATH(static_cast<volatile char*>(ro1)[0] = 1, "");
  std::memcpy(created, "one", 4);
  EXPECT_STREQ(static_cast<const char*>(ro1), "one");
  std::memcpy(rw, "two", 4);
  EXPECT_STREQ(static_cast<const char*>(ro1), "two");
  EXPECT_STREQ(static_cast<const char*>(created), "two");

  EXPECT_EQ(DosFreeMem(ro1), NO_ERROR);
  EXPECT_STREQ(static_cast<const char*>(ro2), "two") << "the address stays until its last free";
  EXPECT_EQ(DosFreeMem(ro2), NO_ERROR);
  EXPECT_EQ(DosFreeMem(ro2), ERROR_INVALID_ADDRESS);
  EXPECT_EQ(DosFreeMem(rw), NO_ERROR);
  EXPECT_EQ(DosFreeMem(created), NO_ERROR);
  EXPECT_EQ(DosGetNamedSharedMem(&ro1, name.c_str(), PAG_READ), ERROR_FILE_NOT_FOUND);
}

// The object's file was removed under this process's hold and another process made a new object
// under the name: opening the name gives the new object, not the old hold.
TEST(ProcessHoldTest, AHoldIsNotReusedWhenTheNameLeadsToAnotherObject) {
  const std::string name = semName("REPLACED");
  HEV old = 0;
  ASSERT_EQ(DosCreateEventSem(name.c_str(), &old, DC_SEM_SHARED, FALSE), NO_ERROR);
  ASSERT_EQ(unlink(fileOf(name, pmx::dos::NameSpace::Semaphore).c_str()), 0);
  ChildProcess other([&](const ParentLink& parent) {
    HEV hev = 0;
    if (DosCreateEventSem(name.c_str(), &hev, DC_SEM_SHARED, TRUE) != NO_ERROR) return 1;
    parent.send('c');
    return parent.receive() == 'x' ? 0 : 2;
  });
  ASSERT_EQ(other.receive(), 'c');
  HEV opened = 0;
  ASSERT_EQ(DosOpenEventSem(name.c_str(), &opened), NO_ERROR);
  ULONG count = 0;
  EXPECT_EQ(DosQueryEventSem(opened, &count), NO_ERROR);
  EXPECT_EQ(count, 1u) << "the other process's event, created posted";
  EXPECT_EQ(DosQueryEventSem(old, &count), NO_ERROR);
  EXPECT_EQ(count, 0u);
  other.send('x');
  EXPECT_EQ(other.join(), 0);
  EXPECT_EQ(DosCloseEventSem(opened), NO_ERROR);
  EXPECT_EQ(DosCloseEventSem(old), NO_ERROR);
}

// A forked child does not share its parent's hold (the file description, and its locks, would
// be the parent's): its open makes a hold of its own, and it still reaches the same object.
TEST(ProcessHoldTest, AForkedChildMakesAHoldOfItsOwn) {
  const std::string name = semName("FORKED");
  HEV hev = 0;
  ASSERT_EQ(DosCreateEventSem(name.c_str(), &hev, DC_SEM_SHARED, FALSE), NO_ERROR);
  ChildProcess child([&](const ParentLink&) {
    const uint64_t before = SharedObject::mappingsMade();
    HEV mine = 0;
    if (DosOpenEventSem(name.c_str(), &mine) != NO_ERROR) return 1;
    if (SharedObject::mappingsMade() != before + 1) return 2;
    if (DosPostEventSem(mine) != NO_ERROR) return 3;
    return DosCloseEventSem(mine) == NO_ERROR ? 0 : 4;
  });
  EXPECT_EQ(child.join(), 0);
  ULONG count = 0;
  EXPECT_EQ(DosQueryEventSem(hev, &count), NO_ERROR);
  EXPECT_EQ(count, 1u);
  struct stat st {};
  EXPECT_EQ(stat(fileOf(name, pmx::dos::NameSpace::Semaphore).c_str(), &st), 0)
      << "the child's close left the parent's hold, and the name, alone";
  EXPECT_EQ(DosCloseEventSem(hev), NO_ERROR);
  HEV again = 0;
  EXPECT_EQ(DosOpenEventSem(name.c_str(), &again), ERROR_SEM_NOT_FOUND);
}

}  // namespace
