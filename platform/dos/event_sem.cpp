// Event semaphores: a post count that processes of one user share by name.
//
// The count and a post generation live in the object; waiters sleep on the generation with a
// futex, which keeps no record of its waiters in the object, so a process killed while waiting
// leaves nothing behind that could hold up a later post. A post raises the count (up to 65535)
// and wakes every waiter; a wait returns once the count is above zero or a post came while it
// slept. Posting a semaphore that is already posted returns NO_ERROR: the count still goes up.
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <ctime>

#include "dos_internal.h"
#include "event_watch.h"
#include "handle_table.h"
#include "object_names.h"
#include "shared_object.h"

namespace pmx::dos {
namespace {

constexpr uint32_t kMaxPosts = 0xFFFF;

struct EventState {
  uint32_t postCount;
  uint32_t generation;  // raised by every post; the futex word
};

HandleTable<SharedObject>& events() {
  static auto* table = new HandleTable<SharedObject>(0x45);  // never destroyed: see exit_list.cpp
  return *table;
}

EventState& stateOf(const SharedObject& object) { return *static_cast<EventState*>(object.payload()); }

long futexWait(uint32_t* word, uint32_t expected, const timespec* relative) {
  return syscall(SYS_futex, word, FUTEX_WAIT, expected, relative, nullptr, 0);
}

void futexWakeAll(uint32_t* word) { syscall(SYS_futex, word, FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0); }

std::atomic<void (*)()> gPostObserver{nullptr};

}  // namespace

EventRef eventRef(HEV hev) { return events().find(hev); }

uint32_t eventGeneration(const EventRef& event) { return std::atomic_ref<uint32_t>(stateOf(*event).generation).load(); }

void waitForEventPost(const EventRef& event, uint32_t seen) {
  EventState& state = stateOf(*event);
  if (std::atomic_ref<uint32_t>(state.generation).load() == seen) futexWait(&state.generation, seen, nullptr);
}

void wakeEventWaiters(const EventRef& event) { futexWakeAll(&stateOf(*event).generation); }

void setEventPostObserver(void (*observer)()) { gPostObserver.store(observer); }
}  // namespace pmx::dos

using namespace pmx::dos;

extern "C" {

APIRET APIENTRY DosCreateEventSem(PCSZ pszName, PHEV phev, ULONG flAttr, BOOL fState) {
  if (!phev) return ERROR_INVALID_PARAMETER;
  *phev = NULLHANDLE;
  if (flAttr & ~ULONG(DC_SEM_SHARED)) return ERROR_INVALID_PARAMETER;
  const auto init = [fState](void* payload) { static_cast<EventState*>(payload)->postCount = fState ? 1 : 0; };
  std::shared_ptr<SharedObject> object;
  APIRET rc;
  if (pszName) {
    std::string posixName;
    rc = posixObjectName(pszName, NameSpace::Semaphore, true, &posixName);
    if (rc == NO_ERROR) rc = SharedObject::createNamed(posixName, ObjectKind::Event, sizeof(EventState), init, &object);
    reportNotCreated(pszName, rc);
  } else {
    rc = SharedObject::createUnnamed(ObjectKind::Event, sizeof(EventState), init, &object);
  }
  if (rc != NO_ERROR) return rc;
  const HEV handle = events().add(std::move(object));
  if (handle == NULLHANDLE) return ERROR_TOO_MANY_HANDLES;
  *phev = handle;
  return NO_ERROR;
}

APIRET APIENTRY DosOpenEventSem(PCSZ pszName, PHEV phev) {
  if (!phev) return ERROR_INVALID_PARAMETER;
  *phev = NULLHANDLE;
  if (!pszName) return ERROR_INVALID_PARAMETER;  // unnamed semaphores are this process's alone
  std::string posixName;
  APIRET rc = posixObjectName(pszName, NameSpace::Semaphore, false, &posixName);
  if (rc != NO_ERROR) return rc;
  std::shared_ptr<SharedObject> object;
  rc = SharedObject::openNamed(posixName, ObjectKind::Event, &object);
  if (rc == ERROR_FILE_NOT_FOUND) return ERROR_SEM_NOT_FOUND;
  if (rc != NO_ERROR) return rc;
  const HEV handle = events().add(std::move(object));
  if (handle == NULLHANDLE) return ERROR_TOO_MANY_HANDLES;
  *phev = handle;
  return NO_ERROR;
}

APIRET APIENTRY DosCloseEventSem(HEV hev) { return events().remove(hev) ? NO_ERROR : ERROR_INVALID_HANDLE; }

APIRET APIENTRY DosPostEventSem(HEV hev) {
  auto object = events().find(hev);
  if (!object) return ERROR_INVALID_HANDLE;
  EventState& state = stateOf(*object);
  std::atomic_ref<uint32_t> count(state.postCount);
  uint32_t seen = count.load();
  do {
    if (seen >= kMaxPosts) return ERROR_TOO_MANY_POSTS;
  } while (!count.compare_exchange_weak(seen, seen + 1));
  std::atomic_ref<uint32_t>(state.generation).fetch_add(1);
  futexWakeAll(&state.generation);
  if (void (*observer)() = gPostObserver.load()) observer();
  return NO_ERROR;
}

APIRET APIENTRY DosResetEventSem(HEV hev, PULONG pulPostCt) {
  if (!pulPostCt) return ERROR_INVALID_PARAMETER;
  auto object = events().find(hev);
  if (!object) return ERROR_INVALID_HANDLE;
  *pulPostCt = std::atomic_ref<uint32_t>(stateOf(*object).postCount).exchange(0);
  return *pulPostCt == 0 ? ERROR_ALREADY_RESET : NO_ERROR;
}

APIRET APIENTRY DosQueryEventSem(HEV hev, PULONG pulPostCt) {
  if (!pulPostCt) return ERROR_INVALID_PARAMETER;
  auto object = events().find(hev);
  if (!object) return ERROR_INVALID_HANDLE;
  *pulPostCt = std::atomic_ref<uint32_t>(stateOf(*object).postCount).load();
  return NO_ERROR;
}

APIRET APIENTRY DosWaitEventSem(HEV hev, ULONG ulTimeout) {
  auto object = events().find(hev);  // keeps the object mapped while this thread sleeps on it
  if (!object) return ERROR_INVALID_HANDLE;
  EventState& state = stateOf(*object);
  std::atomic_ref<uint32_t> count(state.postCount);
  std::atomic_ref<uint32_t> generation(state.generation);
  const uint32_t startGeneration = generation.load();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ulTimeout);
  for (;;) {
    const uint32_t seenGeneration = generation.load();
    if (count.load() > 0 || seenGeneration != startGeneration) return NO_ERROR;
    if (ulTimeout == SEM_IMMEDIATE_RETURN) return ERROR_TIMEOUT;
    timespec relative{};
    const timespec* timeout = nullptr;
    if (ulTimeout != SEM_INDEFINITE_WAIT) {
      const auto left = deadline - std::chrono::steady_clock::now();
      if (left <= std::chrono::nanoseconds::zero()) return ERROR_TIMEOUT;
      const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
      relative.tv_sec = time_t(ns / 1000000000);
      relative.tv_nsec = long(ns % 1000000000);
      timeout = &relative;
    }
    if (futexWait(&state.generation, seenGeneration, timeout) != 0 && errno != EAGAIN && errno != EINTR &&
        errno != ETIMEDOUT)
      return ERROR_INVALID_HANDLE;
  }
}

}  // extern "C"
