// The SIGBUS handler that mends faults in mappings of named objects (mapping_guard.h).
//
// The handler reads a fixed table of slots without a lock: a slot is published (its `state`
// set to kInUse) only after its fields are written, and retired before the mapping goes.
// Everything the handler calls is a plain system call.
#include "mapping_guard.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "program_name.h"

namespace pmx::dos {
namespace {

constexpr int kSlots = 1024;
constexpr int kFree = 0, kClaimed = 1, kInUse = 2;
// After this many mends of one mapping (something keeps cutting the file), it gets zero pages.
constexpr int kMaxRegrowths = 1000;

struct Slot {
  std::atomic<int> state{kFree};
  uintptr_t start = 0;
  size_t bytes = 0;
  int fd = -1;
  dev_t dev = 0;
  ino_t ino = 0;
  std::atomic<bool> readOnly{false};
  std::atomic<int> mends{0};
  std::atomic<bool> said{false};
  char message[512] = {};
  size_t messageLength = 0;
};

Slot slots[kSlots];
struct sigaction previous;

// Ends the process as the fault would have without this handler, or hands it to the handler
// that was there before.
void passOn(int sig, siginfo_t* info, void* context) {
  if ((previous.sa_flags & SA_SIGINFO) && previous.sa_sigaction) {
    previous.sa_sigaction(sig, info, context);
    return;
  }
  if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
    previous.sa_handler(sig);
    return;
  }
  signal(sig, SIG_DFL);
  raise(sig);  // delivered as this handler returns; a fault would come back the same way
}

// Makes the slot's mapping whole again; false when nothing could be done.
bool mend(Slot& slot) {
  struct stat st {};
  const bool sameFile = fstat(slot.fd, &st) == 0 && st.st_dev == slot.dev && st.st_ino == slot.ino;
  if (sameFile && slot.mends.fetch_add(1) < kMaxRegrowths &&
      (st.st_size >= off_t(slot.bytes) || ftruncate(slot.fd, off_t(slot.bytes)) == 0))
    return true;
  const int prot = slot.readOnly.load() ? PROT_READ : PROT_READ | PROT_WRITE;
  return mmap(reinterpret_cast<void*>(slot.start), slot.bytes, prot, MAP_FIXED | MAP_PRIVATE | MAP_ANONYMOUS, -1, 0) !=
         MAP_FAILED;
}

void onSigbus(int sig, siginfo_t* info, void* context) {
  const int savedErrno = errno;
  if (info && info->si_code > 0) {  // raised by a fault, not sent by someone
    const auto address = reinterpret_cast<uintptr_t>(info->si_addr);
    for (Slot& slot : slots) {
      if (slot.state.load(std::memory_order_acquire) != kInUse) continue;
      if (address < slot.start || address - slot.start >= slot.bytes) continue;
      if (!mend(slot)) break;
      if (!slot.said.exchange(true)) (void)!write(STDERR_FILENO, slot.message, slot.messageLength);
      errno = savedErrno;
      return;
    }
  }
  errno = savedErrno;
  passOn(sig, info, context);
}

void install() {
  struct sigaction action {};
  action.sa_sigaction = onSigbus;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGBUS, &action, &previous);
}

}  // namespace

int guardMapping(void* start, size_t bytes, int fd, const std::string& what) {
  static std::once_flag installed;
  std::call_once(installed, install);
  struct stat st {};
  if (fstat(fd, &st) != 0) return -1;
  for (int i = 0; i < kSlots; ++i) {
    Slot& slot = slots[i];
    int expected = kFree;
    if (!slot.state.compare_exchange_strong(expected, kClaimed)) continue;
    slot.start = reinterpret_cast<uintptr_t>(start);
    slot.bytes = bytes;
    slot.fd = fd;
    slot.dev = st.st_dev;
    slot.ino = st.st_ino;
    slot.readOnly = false;
    slot.mends = 0;
    slot.said = false;
    const std::string text = programName() + ": the named object " + what +
                             " was cut short by another process; what it lost reads as zeros\n";
    slot.messageLength = std::min(text.size(), sizeof slot.message);
    std::memcpy(slot.message, text.data(), slot.messageLength);
    slot.state.store(kInUse, std::memory_order_release);
    return i;
  }
  return -1;
}

void setGuardedReadOnly(int slot, bool readOnly) {
  if (slot >= 0 && slot < kSlots) slots[slot].readOnly = readOnly;
}

void unguardMapping(int slot) {
  if (slot >= 0 && slot < kSlots) slots[slot].state.store(kFree, std::memory_order_release);
}

}  // namespace pmx::dos
