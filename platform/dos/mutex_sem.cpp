// Mutex semaphores: owned by one thread at a time, across the processes of one user.
//
// The lock is one 32-bit word in the object: 0 while nobody owns it, else the owning thread's id,
// with kWaiters set while a thread sleeps on it (a futex). Beside it the owner records its
// process id and its request count. The owning thread may request it again; each request needs
// its release.
//
// The word is all the state that decides anything, and any process of the user can write the
// object's file, so a request checks what it finds: an owner that is no longer a live thread of
// this user means the owner ended without releasing it, and the next request takes it over with
// ERROR_SEM_OWNER_DIED (DosQueryMutexSem reports ERROR_SEM_OWNER_DIED while the dead owner is
// still on record). A word that no owner could have written (bits beyond a thread id, a thread
// of another user) is a damaged semaphore: requests and queries fail with ERROR_INVALID_HANDLE,
// said once on stderr, and nothing else happens. No system library ever interprets the bytes.
//
// A waiter sleeps in slices, so that an owner killed while it holds the semaphore (which wakes
// nobody) is noticed within a slice.
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <ctime>
#include <string>

#include "dos_internal.h"
#include "handle_table.h"
#include "object_names.h"
#include "program_name.h"
#include "report_once.h"
#include "shared_object.h"

namespace pmx::dos {
namespace {

constexpr uint32_t kMaxRequests = 0xFFFF;
constexpr uint32_t kWaiters = 0x80000000u;
constexpr uint32_t kThreadIdMask = 0x3FFFFFFFu;
constexpr auto kWaitSlice = std::chrono::milliseconds(100);

struct MutexState {
  uint32_t word;          // 0, or the owner's thread id | kWaiters
  uint32_t ownerPid;      // written by the owner once it has the word
  uint32_t requestCount;  // likewise
  uint32_t reserved;
};

struct MutexObject {
  std::shared_ptr<SharedObject> object;
  std::string name;             // as the program gave it, for the message
  std::atomic<int> waiters{0};  // threads of this process inside DosRequestMutexSem
  std::atomic<bool> damageSaid{false};

  MutexState& state() const { return *static_cast<MutexState*>(object->payload()); }
  ~MutexObject();
};

HandleTable<MutexObject>& mutexes() {
  static auto* table = new HandleTable<MutexObject>(0x58);  // never destroyed: see exit_list.cpp
  return *table;
}

std::atomic_ref<uint32_t> ref(uint32_t& field) { return std::atomic_ref<uint32_t>(field); }
uint32_t load(uint32_t& field) { return ref(field).load(); }
void store(uint32_t& field, uint32_t value) { ref(field).store(value); }

// The owner's thread id; 0 for a free semaphore and for a word that no owner could have written.
uint32_t threadOf(uint32_t word) { return (word & ~(kWaiters | kThreadIdMask)) ? 0 : word & kThreadIdMask; }

enum class Owner { None, Alive, Gone, Invalid };

// What /proc says of a thread id: gone (no such task, or one that has ended and waits to be
// reaped), alive and this user's, or alive and someone else's.
Owner taskState(uint32_t tid) {
  const std::string path = "/proc/" + std::to_string(tid) + "/status";
  FILE* f = std::fopen(path.c_str(), "re");
  if (!f) return errno == ENOENT || errno == ESRCH ? Owner::Gone : Owner::Alive;  // unsure: wait
  char line[256];
  char state = '?';
  long uid = -1;
  while (std::fgets(line, sizeof line, f)) {
    if (std::sscanf(line, "State: %c", &state) == 1) continue;
    long real = -1;
    if (std::sscanf(line, "Uid: %ld %ld", &real, &uid) == 2) break;
  }
  std::fclose(f);
  if (state == 'Z' || state == 'X') return Owner::Gone;
  if (uid >= 0 && uid_t(uid) != geteuid()) return Owner::Invalid;
  return Owner::Alive;
}

// Who owns a semaphore whose word reads `word`.
Owner ownerOf(uint32_t word) {
  if (word == 0) return Owner::None;
  if ((word & ~(kWaiters | kThreadIdMask)) != 0) return Owner::Invalid;
  const uint32_t tid = threadOf(word);
  if (tid == 0 || tid > uint32_t(FUTEX_TID_MASK)) return Owner::Invalid;
  return taskState(tid);
}

bool threadOfThisProcess(uint32_t tid) {
  const std::string task = "/proc/self/task/" + std::to_string(tid);
  return access(task.c_str(), F_OK) == 0;
}

bool ownedByThisThread(MutexState& s) { return threadOf(load(s.word)) == uint32_t(gettid()); }

// A live thread of this process owns it, or waits for it.
bool busyInThisProcess(const MutexObject& m) {
  const uint32_t tid = threadOf(load(m.state().word));
  return m.waiters.load() > 0 || (tid != 0 && threadOfThisProcess(tid));
}

MutexObject::~MutexObject() {
  if (object && busyInThisProcess(*this)) object->keepUntilExit();
}

// Says once per semaphore object and process that its memory is not a semaphore's, whichever
// handle meets it first.
APIRET damaged(MutexObject& m, uint32_t word) {
  if (!m.damageSaid.exchange(true) && firstReport("damaged " + m.object->identity()))
    std::fprintf(stderr, "%s: the mutex semaphore %s is damaged (its lock word reads 0x%08X); it cannot be used\n",
                 programName().c_str(), m.name.c_str(), unsigned(word));
  return ERROR_INVALID_HANDLE;
}

void takeOwnership(MutexState& s) {
  store(s.requestCount, 1);
  store(s.ownerPid, uint32_t(getpid()));
}

void initialise(void* payload, bool owned) {
  auto* s = static_cast<MutexState*>(payload);
  if (!owned) return;  // all zero: free
  s->word = uint32_t(gettid());
  takeOwnership(*s);
}

long futexWait(uint32_t* word, uint32_t expected, const timespec* relative) {
  return syscall(SYS_futex, word, FUTEX_WAIT, expected, relative, nullptr, 0);
}

void futexWakeAll(uint32_t* word) { syscall(SYS_futex, word, FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0); }

// Takes the word for this thread, waiting up to `timeout` (ms, or one of the SEM_* values).
APIRET lockWord(MutexObject& m, ULONG timeout) {
  MutexState& s = m.state();
  const uint32_t me = uint32_t(gettid());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout);
  for (;;) {
    uint32_t seen = 0;
    if (ref(s.word).compare_exchange_strong(seen, me)) return NO_ERROR;
    switch (ownerOf(seen)) {
      case Owner::None: continue;  // let go meanwhile
      case Owner::Invalid: return damaged(m, seen);
      case Owner::Gone:
        // Waiters that slept on the dead owner keep their bit, so the release wakes them.
        if (ref(s.word).compare_exchange_strong(seen, me | (seen & kWaiters))) return ERROR_SEM_OWNER_DIED;
        continue;
      case Owner::Alive: break;
    }
    if (timeout == SEM_IMMEDIATE_RETURN) return ERROR_TIMEOUT;
    auto slice = std::chrono::nanoseconds(kWaitSlice);
    if (timeout != SEM_INDEFINITE_WAIT) {
      const auto left = deadline - std::chrono::steady_clock::now();
      if (left <= std::chrono::nanoseconds::zero()) return ERROR_TIMEOUT;
      slice = std::min(slice, std::chrono::duration_cast<std::chrono::nanoseconds>(left));
    }
    if (!(seen & kWaiters) && !ref(s.word).compare_exchange_strong(seen, seen | kWaiters)) continue;
    const timespec relative{time_t(slice.count() / 1000000000), long(slice.count() % 1000000000)};
    futexWait(&s.word, seen | kWaiters, &relative);
  }
}

APIRET addHandle(std::shared_ptr<SharedObject> object, const char* name, PHMTX phmtx) {
  auto m = std::make_shared<MutexObject>();
  m->object = std::move(object);
  m->name = name ? name : "(unnamed)";
  const HMTX handle = mutexes().add(std::move(m));
  if (handle == NULLHANDLE) return ERROR_TOO_MANY_HANDLES;
  *phmtx = handle;
  return NO_ERROR;
}

}  // namespace
}  // namespace pmx::dos

using namespace pmx::dos;

extern "C" {

APIRET APIENTRY DosCreateMutexSem(PCSZ pszName, PHMTX phmtx, ULONG flAttr, BOOL fState) {
  if (!phmtx) return ERROR_INVALID_PARAMETER;
  *phmtx = NULLHANDLE;
  if (flAttr & ~ULONG(DC_SEM_SHARED)) return ERROR_INVALID_PARAMETER;
  const auto init = [owned = fState != FALSE](void* payload) { initialise(payload, owned); };
  std::shared_ptr<SharedObject> object;
  APIRET rc;
  if (pszName) {
    std::string posixName;
    rc = posixObjectName(pszName, NameSpace::Semaphore, true, &posixName);
    if (rc == NO_ERROR) rc = SharedObject::createNamed(posixName, ObjectKind::Mutex, sizeof(MutexState), init, &object);
    reportNotCreated(pszName, rc);
  } else {
    rc = SharedObject::createUnnamed(ObjectKind::Mutex, sizeof(MutexState), init, &object);
  }
  return rc != NO_ERROR ? rc : addHandle(std::move(object), pszName, phmtx);
}

APIRET APIENTRY DosOpenMutexSem(PCSZ pszName, PHMTX phmtx) {
  if (!phmtx) return ERROR_INVALID_PARAMETER;
  *phmtx = NULLHANDLE;
  if (!pszName) return ERROR_INVALID_PARAMETER;  // unnamed semaphores are this process's alone
  std::string posixName;
  APIRET rc = posixObjectName(pszName, NameSpace::Semaphore, false, &posixName);
  if (rc != NO_ERROR) return rc;
  std::shared_ptr<SharedObject> object;
  rc = SharedObject::openNamed(posixName, ObjectKind::Mutex, &object);
  if (rc == ERROR_FILE_NOT_FOUND) return ERROR_SEM_NOT_FOUND;
  return rc != NO_ERROR ? rc : addHandle(std::move(object), pszName, phmtx);
}

APIRET APIENTRY DosCloseMutexSem(HMTX hmtx) {
  bool stale = false;
  auto m = mutexes().removeIf(
      hmtx, [](const std::shared_ptr<MutexObject>& m) { return !busyInThisProcess(*m); }, &stale);
  if (stale) return ERROR_INVALID_HANDLE;
  return m ? NO_ERROR : ERROR_SEM_BUSY;
}

APIRET APIENTRY DosRequestMutexSem(HMTX hmtx, ULONG ulTimeout) {
  std::shared_ptr<MutexObject> m;
  // Counted as a waiter before the table lets go, so that a close cannot unmap it meanwhile.
  if (!mutexes().withObject(hmtx, [&m](const std::shared_ptr<MutexObject>& found) {
        m = found;
        ++m->waiters;
      }))
    return ERROR_INVALID_HANDLE;
  MutexState& s = m->state();

  APIRET rc;
  if (ownedByThisThread(s)) {
    const uint32_t count = load(s.requestCount);
    rc = count >= kMaxRequests ? ERROR_TOO_MANY_SEM_REQUESTS : NO_ERROR;
    if (rc == NO_ERROR) store(s.requestCount, count + 1);
  } else {
    rc = lockWord(*m, ulTimeout);
    if (rc == NO_ERROR || rc == ERROR_SEM_OWNER_DIED) takeOwnership(s);
  }
  --m->waiters;
  return rc;
}

APIRET APIENTRY DosReleaseMutexSem(HMTX hmtx) {
  auto m = mutexes().find(hmtx);
  if (!m) return ERROR_INVALID_HANDLE;
  MutexState& s = m->state();
  if (!ownedByThisThread(s)) return ERROR_NOT_OWNER;
  const uint32_t count = load(s.requestCount);
  if (count > 1 && count <= kMaxRequests) {
    store(s.requestCount, count - 1);
    return NO_ERROR;
  }
  store(s.ownerPid, 0);
  store(s.requestCount, 0);
  if (ref(s.word).exchange(0) & kWaiters) futexWakeAll(&s.word);
  return NO_ERROR;
}

APIRET APIENTRY DosQueryMutexSem(HMTX hmtx, PID* ppid, TID* ptid, PULONG pulCount) {
  if (!ppid || !ptid || !pulCount) return ERROR_INVALID_PARAMETER;
  auto m = mutexes().find(hmtx);
  if (!m) return ERROR_INVALID_HANDLE;
  MutexState& s = m->state();
  const uint32_t word = load(s.word);
  const Owner owner = ownerOf(word);
  *ppid = *ptid = 0;
  *pulCount = 0;
  if (owner == Owner::Invalid) return damaged(*m, word);
  if (owner == Owner::None) return NO_ERROR;
  *ppid = load(s.ownerPid);
  *ptid = threadOf(word);
  *pulCount = load(s.requestCount);
  return owner == Owner::Gone ? ERROR_SEM_OWNER_DIED : NO_ERROR;
}

}  // extern "C"
