// Mutex semaphores: owned by one thread at a time, across the processes of one user.
//
// The object holds a process-shared, robust pthread mutex and the owner's process id, thread id
// and request count. The owning thread may request it again; each request needs its release.
// When the owner ends without releasing it, the next request gets ownership together with
// ERROR_SEM_OWNER_DIED (the mutex is made consistent again), and DosQueryMutexSem reports
// ERROR_SEM_OWNER_DIED while the dead owner is still on record.
//
// A robust mutex that a thread holds is linked into that thread's robust list through its own
// memory, so the memory must stay mapped while a thread of this process owns it: closing such a
// semaphore (or one that a thread of this process is waiting for) returns ERROR_SEM_BUSY.
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <string>

#include "dos_internal.h"
#include "handle_table.h"
#include "object_names.h"
#include "shared_object.h"

namespace pmx::dos {
namespace {

constexpr uint32_t kMaxRequests = 0xFFFF;

struct MutexState {
  pthread_mutex_t lock;
  uint32_t ownerPid;  // 0 while nobody owns it
  uint32_t ownerTid;
  uint32_t requestCount;
};

struct MutexObject {
  std::shared_ptr<SharedObject> object;
  std::atomic<int> waiters{0};  // threads of this process inside DosRequestMutexSem

  MutexState& state() const { return *static_cast<MutexState*>(object->payload()); }
  ~MutexObject();
};

HandleTable<MutexObject>& mutexes() {
  static auto* table = new HandleTable<MutexObject>(0x58);  // never destroyed: see exit_list.cpp
  return *table;
}

uint32_t load(uint32_t& field) { return std::atomic_ref<uint32_t>(field).load(); }
void store(uint32_t& field, uint32_t value) { std::atomic_ref<uint32_t>(field).store(value); }

bool threadAlive(uint32_t pid, uint32_t tid) {
  if (kill(pid_t(pid), 0) != 0 && errno == ESRCH) return false;
  const std::string task = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(tid);
  return access(task.c_str(), F_OK) == 0;
}

bool ownedByThisThread(MutexState& s) {
  return load(s.ownerPid) == uint32_t(getpid()) && load(s.ownerTid) == uint32_t(gettid());
}

// A live thread of this process owns it, or waits for it.
bool busyInThisProcess(const MutexObject& m) {
  MutexState& s = m.state();
  const uint32_t pid = load(s.ownerPid);
  return m.waiters.load() > 0 || (pid == uint32_t(getpid()) && threadAlive(pid, load(s.ownerTid)));
}

MutexObject::~MutexObject() {
  if (object && busyInThisProcess(*this)) object->keepUntilExit();
}

void takeOwnership(MutexState& s) {
  store(s.requestCount, 1);
  store(s.ownerTid, uint32_t(gettid()));
  store(s.ownerPid, uint32_t(getpid()));
}

void initialise(void* payload, bool owned) {
  auto* s = static_cast<MutexState*>(payload);
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  pthread_mutexattr_setpshared(&attr, PTHREAD_PROCESS_SHARED);
  pthread_mutexattr_setrobust(&attr, PTHREAD_MUTEX_ROBUST);
  pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_ERRORCHECK);
  pthread_mutex_init(&s->lock, &attr);
  pthread_mutexattr_destroy(&attr);
  if (owned && pthread_mutex_lock(&s->lock) == 0) takeOwnership(*s);
}

APIRET addHandle(std::shared_ptr<SharedObject> object, PHMTX phmtx) {
  auto m = std::make_shared<MutexObject>();
  m->object = std::move(object);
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
  return rc != NO_ERROR ? rc : addHandle(std::move(object), phmtx);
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
  return rc != NO_ERROR ? rc : addHandle(std::move(object), phmtx);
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
    int r;
    if (ulTimeout == SEM_IMMEDIATE_RETURN) {
      r = pthread_mutex_trylock(&s.lock);
    } else if (ulTimeout == SEM_INDEFINITE_WAIT) {
      r = pthread_mutex_lock(&s.lock);
    } else {
      timespec deadline {};
      clock_gettime(CLOCK_MONOTONIC, &deadline);
      deadline.tv_sec += time_t(ulTimeout / 1000);
      deadline.tv_nsec += long(ulTimeout % 1000) * 1000000L;
      if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
      }
      r = pthread_mutex_clocklock(&s.lock, CLOCK_MONOTONIC, &deadline);
    }
    switch (r) {
      case 0: rc = NO_ERROR; break;
      case EOWNERDEAD:
        pthread_mutex_consistent(&s.lock);
        rc = ERROR_SEM_OWNER_DIED;
        break;
      case EBUSY:
      case ETIMEDOUT: rc = ERROR_TIMEOUT; break;
      case ENOTRECOVERABLE: rc = ERROR_SEM_OWNER_DIED; break;  // and not owned: nothing to do
      default: rc = ERROR_INVALID_HANDLE; break;
    }
    if (r == 0 || r == EOWNERDEAD) takeOwnership(s);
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
  if (count > 1) {
    store(s.requestCount, count - 1);
    return NO_ERROR;
  }
  store(s.ownerPid, 0);
  store(s.ownerTid, 0);
  store(s.requestCount, 0);
  pthread_mutex_unlock(&s.lock);
  return NO_ERROR;
}

APIRET APIENTRY DosQueryMutexSem(HMTX hmtx, PID* ppid, TID* ptid, PULONG pulCount) {
  if (!ppid || !ptid || !pulCount) return ERROR_INVALID_PARAMETER;
  auto m = mutexes().find(hmtx);
  if (!m) return ERROR_INVALID_HANDLE;
  MutexState& s = m->state();
  *ppid = load(s.ownerPid);
  *ptid = *ppid ? load(s.ownerTid) : 0;
  *pulCount = *ppid ? load(s.requestCount) : 0;
  return (*ppid && !threadAlive(*ppid, *ptid)) ? ERROR_SEM_OWNER_DIED : NO_ERROR;
}

}  // extern "C"
