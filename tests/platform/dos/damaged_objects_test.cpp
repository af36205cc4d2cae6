// Named objects whose files another process of the user damaged: bytes that are no semaphore in
// a mutex, and files cut short under their mappings. Each call that meets the damage fails or
// reads zeros, the process goes on, and stderr says it once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "child_process.h"
#include "dos/object_names.h"
#include "pm/dos.h"

namespace {

using testing_support::ChildProcess;
using testing_support::ParentLink;

std::string semName(const char* leaf) { return "\\SEM32\\PRLNTEST\\D" + std::to_string(getpid()) + "\\" + leaf; }
std::string memName(const char* leaf) { return "\\SHAREMEM\\PRLNTEST\\D" + std::to_string(getpid()) + "\\" + leaf; }

std::string fileOf(const std::string& name, pmx::dos::NameSpace space) {
  std::string path;
  EXPECT_EQ(pmx::dos::posixObjectName(name.c_str(), space, false, &path), NO_ERROR);
  return path;
}

// Writes `bytes` into an object's file at the start of its payload (after the header page).
void overwritePayload(const std::string& file, const std::vector<uint8_t>& bytes) {
  const int fd = open(file.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0) << file;
  ASSERT_EQ(pwrite(fd, bytes.data(), bytes.size(), sysconf(_SC_PAGESIZE)), ssize_t(bytes.size()));
  close(fd);
}

std::vector<uint8_t> lockWord(uint32_t word) {
  std::vector<uint8_t> bytes(4);
  std::memcpy(bytes.data(), &word, 4);
  return bytes;
}

size_t occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Bytes that no owner could have written make every use of the semaphore fail, said once per
// object and process (whichever handle meets them first); the process is never brought down.
TEST(DamagedObjectsTest, AMutexWhoseBytesAreNoSemaphoreFailsEveryUse) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases = {
      {"bits beyond a thread id", lockWord(0xDEADBEEF)},
      {"a waiter's bit and no owner", lockWord(0x80000000)},
      {"the owner-died bit", lockWord(0x40000000 | uint32_t(getpid()))},
      {"every byte set", std::vector<uint8_t>(64, 0xFF)},
  };
  if (geteuid() != 0) cases.push_back({"a thread of another user (init)", lockWord(1)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = semName("GARBAGE");
    HMTX created = 0, opened = 0;
    ASSERT_EQ(DosCreateMutexSem(name.c_str(), &created, 0, FALSE), NO_ERROR);
    ASSERT_EQ(DosOpenMutexSem(name.c_str(), &opened), NO_ERROR);
    overwritePayload(fileOf(name, pmx::dos::NameSpace::Semaphore), c.bytes);

    testing::internal::CaptureStderr();
    PID pid = 1;
    TID tid = 1;
    ULONG count = 1;
    for (ULONG timeout : {ULONG(SEM_IMMEDIATE_RETURN), ULONG(30), ULONG(SEM_INDEFINITE_WAIT)})
      EXPECT_EQ(DosRequestMutexSem(opened, timeout), ERROR_INVALID_HANDLE) << timeout;
    EXPECT_EQ(DosQueryMutexSem(opened, &pid, &tid, &count), ERROR_INVALID_HANDLE);
    EXPECT_EQ(pid, 0u);
    EXPECT_EQ(DosReleaseMutexSem(opened), ERROR_NOT_OWNER);
    EXPECT_EQ(DosRequestMutexSem(created, SEM_IMMEDIATE_RETURN), ERROR_INVALID_HANDLE);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(occurrences(said, "is damaged"), 1u) << "once for the object, though two handles met it:\n" << said;
    EXPECT_NE(said.find(name), std::string::npos) << said;

    EXPECT_EQ(DosCloseMutexSem(opened), NO_ERROR);
    EXPECT_EQ(DosCloseMutexSem(created), NO_ERROR);
  }
}

// An owner on record that is no live thread (a killed process, or any thread id that has no
// task) is a semaphore left behind, not a damaged one: the next request takes it over.
TEST(DamagedObjectsTest, AnOwnerThatIsNoLiveThreadIsTakenOver) {
  ChildProcess gone([](const ParentLink&) { return 0; });
  const uint32_t deadTid = uint32_t(gone.pid());
  ASSERT_EQ(gone.join(), 0);
  const std::string name = semName("LEFT");
  HMTX hmtx = 0;
  ASSERT_EQ(DosCreateMutexSem(name.c_str(), &hmtx, 0, FALSE), NO_ERROR);
  overwritePayload(fileOf(name, pmx::dos::NameSpace::Semaphore), lockWord(deadTid | 0x80000000));
  PID pid = 0;
  TID tid = 0;
  ULONG count = 0;
  EXPECT_EQ(DosQueryMutexSem(hmtx, &pid, &tid, &count), ERROR_SEM_OWNER_DIED);
  EXPECT_EQ(tid, deadTid);
  EXPECT_EQ(DosRequestMutexSem(hmtx, SEM_IMMEDIATE_RETURN), ERROR_SEM_OWNER_DIED);
  EXPECT_EQ(DosQueryMutexSem(hmtx, &pid, &tid, &count), NO_ERROR);
  EXPECT_EQ(pid, PID(getpid()));
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(DosReleaseMutexSem(hmtx), NO_ERROR);
  EXPECT_EQ(DosRequestMutexSem(hmtx, SEM_IMMEDIATE_RETURN), NO_ERROR) << "works as before";
  EXPECT_EQ(DosReleaseMutexSem(hmtx), NO_ERROR);
  EXPECT_EQ(DosCloseMutexSem(hmtx), NO_ERROR);
}

// Shared memory, an event and a mutex whose files are cut to nothing, by this process and by
// another one, while mapped: reads give zeros, writes land and are seen through every mapping
// again, and stderr names each object once.
TEST(DamagedObjectsTest, ObjectsCutShortUnderTheirMappingsReadAsZerosAndWorkOn) {
  for (const bool byAnotherProcess : {false, true}) {
    SCOPED_TRACE(byAnotherProcess ? "cut by another process" : "cut through the file here");
    PVOID writer = nullptr, reader = nullptr;
    HEV hev = 0;
    HMTX hmtx = 0;
    ASSERT_EQ(DosAllocSharedMem(&writer, memName("CUT").c_str(), 276, PAG_READ | PAG_WRITE | PAG_COMMIT), NO_ERROR);
    ASSERT_EQ(DosGetNamedSharedMem(&reader, memName("CUT").c_str(), PAG_READ), NO_ERROR);
    ASSERT_EQ(DosCreateEventSem(semName("CUT_EV").c_str(), &hev, DC_SEM_SHARED, FALSE), NO_ERROR);
    ASSERT_EQ(DosCreateMutexSem(semName("CUT_MX").c_str(), &hmtx, 0, FALSE), NO_ERROR);
    std::memset(writer, 0x5A, 276);
    ASSERT_EQ(DosPostEventSem(hev), NO_ERROR);

    const std::vector<std::string> files = {fileOf(memName("CUT"), pmx::dos::NameSpace::SharedMemory),
                                            fileOf(semName("CUT_EV"), pmx::dos::NameSpace::Semaphore),
                                            fileOf(semName("CUT_MX"), pmx::dos::NameSpace::Semaphore)};
    auto cutAll = [&files] {
      for (const auto& f : files)
        if (truncate(f.c_str(), 0) != 0) return false;
      return true;
    };
    if (byAnotherProcess) {
      ChildProcess cutter([&](const ParentLink&) { return cutAll() ? 0 : 1; });
      ASSERT_EQ(cutter.join(), 0);
    } else {
      ASSERT_TRUE(cutAll());
    }

    testing::internal::CaptureStderr();
    const auto* seen = static_cast<const volatile uint8_t*>(reader);
    EXPECT_EQ(seen[0], 0) << "the lost bytes read as zeros";
    EXPECT_EQ(seen[275], 0);
    static_cast<volatile uint8_t*>(writer)[10] = 0x33;
    EXPECT_EQ(seen[10], 0x33) << "the mappings share the file again";
    ULONG count = 99;
    EXPECT_EQ(DosQueryEventSem(hev, &count), NO_ERROR);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(DosPostEventSem(hev), NO_ERROR);
    EXPECT_EQ(DosRequestMutexSem(hmtx, SEM_IMMEDIATE_RETURN), NO_ERROR);
    EXPECT_EQ(DosReleaseMutexSem(hmtx), NO_ERROR);
    ASSERT_TRUE(cutAll());
    EXPECT_EQ(seen[10], 0) << "cut a second time";
    const std::string said = testing::internal::GetCapturedStderr();
    for (const auto& f : files) {
      EXPECT_EQ(occurrences(said, f + " was cut short"), byAnotherProcess ? 1u : 1u) << said;
    }
    struct stat st {};
    ASSERT_EQ(stat(files[0].c_str(), &st), 0);
    EXPECT_GE(st.st_size, 4096 + 276) << "given its length back";

    EXPECT_EQ(DosFreeMem(reader), NO_ERROR);
    EXPECT_EQ(DosFreeMem(writer), NO_ERROR);
    EXPECT_EQ(DosCloseEventSem(hev), NO_ERROR);
    EXPECT_EQ(DosCloseMutexSem(hmtx), NO_ERROR);
  }
}

// How a bus error ends a process: by the signal, or, where a sanitizer's handler was there
// first, by that handler's report and exit (or abort); anything but going on to exit 0.
bool endedByTheBusError(int status) { return WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0); }

// The handler mends only mappings of named objects: a fault in any other mapping, and a SIGBUS
// sent by someone, end the process as they always did (the handler before it decides).
TEST(DamagedObjectsTest, OtherBusErrorsStillEndTheProcess) {
  PVOID block = nullptr;
  ASSERT_EQ(DosAllocSharedMem(&block, memName("OTHER").c_str(), 64, PAG_READ | PAG_WRITE), NO_ERROR);
  EXPECT_EXIT(
      {
        char path[] = "/tmp/porlen-sigbus-XXXXXX";
        const int fd = mkstemp(path);
        unlink(path);
        if (fd < 0 || ftruncate(fd, 4096) != 0) _exit(1);
        auto* p = static_cast<volatile char*>(mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fd, 0));
        if (p == MAP_FAILED || ftruncate(fd, 0) != 0) _exit(1);
        (void)p[0];
        _exit(0);
      },
      endedByTheBusError, "");
  EXPECT_EXIT(
      {
        raise(SIGBUS);
        _exit(0);
      },
      endedByTheBusError, "");
  EXPECT_EQ(DosFreeMem(block), NO_ERROR);
}

}  // namespace
