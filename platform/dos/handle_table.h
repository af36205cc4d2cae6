// A per-process table of 32-bit handles to shared objects, with stale handles detected.
//
// Handles are never reused while the table's counter has not wrapped, carry a tag byte so that a
// handle of one kind given to a function of another kind is refused, and belong to the process
// that made them: after fork() the child sees its parent's handles as stale.
#pragma once

#include <unistd.h>

#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "pm/types.h"

namespace pmx::dos {

// This process's id, as getpid() gives it, without asking the system on every handle lookup (a
// program that polls a semaphore on each tick would make a system call each time).
pid_t currentProcess();

template <typename T> class HandleTable {
 public:
  explicit HandleTable(UCHAR tag) : tag_(tag) {}

  // Adds an object and returns its handle, or NULLHANDLE when every handle is in use.
  ULONG add(std::shared_ptr<T> object) {
    std::lock_guard guard(lock_);
    for (ULONG tries = 0; tries < kCounterMask; ++tries) {
      counter_ = (counter_ % kCounterMask) + 1;  // 1 .. kCounterMask, never 0
      const ULONG handle = (ULONG(tag_) << 24) | counter_;
      if (entries_.find(handle) == entries_.end()) {
        entries_.emplace(handle, Entry{std::move(object), currentProcess()});
        return handle;
      }
    }
    return NULLHANDLE;
  }

  // The object of a live handle of this process, or null.
  std::shared_ptr<T> find(ULONG handle) const {
    std::lock_guard guard(lock_);
    const Entry* entry = lookup(handle);
    return entry ? entry->object : nullptr;
  }

  // Runs `fn(object)` (a shared pointer) under the table's lock; for a check and a change that
  // a close from another thread must not come between. Returns false for a stale handle.
  template <typename Fn> bool withObject(ULONG handle, Fn&& fn) const {
    std::lock_guard guard(lock_);
    const Entry* entry = lookup(handle);
    if (!entry) return false;
    fn(entry->object);
    return true;
  }

  // Removes a handle when `mayRemove(object)` agrees (called under the table's lock). Returns
  // the object removed, or null, with *stale set when the handle is not live.
  template <typename Pred> std::shared_ptr<T> removeIf(ULONG handle, Pred&& mayRemove, bool* stale) {
    std::lock_guard guard(lock_);
    const Entry* entry = lookup(handle);
    *stale = entry == nullptr;
    if (!entry || !mayRemove(entry->object)) return nullptr;
    auto object = entry->object;
    entries_.erase(handle);
    return object;
  }

  std::shared_ptr<T> remove(ULONG handle) {
    bool stale = false;
    return removeIf(
        handle, [](const std::shared_ptr<T>&) { return true; }, &stale);
  }

 private:
  static constexpr ULONG kCounterMask = 0x00FFFFFF;

  struct Entry {
    std::shared_ptr<T> object;
    pid_t owner;
  };

  const Entry* lookup(ULONG handle) const {
    if ((handle >> 24) != tag_) return nullptr;
    auto it = entries_.find(handle);
    if (it == entries_.end() || it->second.owner != currentProcess()) return nullptr;
    return &it->second;
  }

  const UCHAR tag_;
  mutable std::mutex lock_;
  std::unordered_map<ULONG, Entry> entries_;
  ULONG counter_ = 0;
};

}  // namespace pmx::dos
