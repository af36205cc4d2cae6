// Named objects shared between processes of one user, as files mapped into memory, and how they
// are created, opened, taken over from dead processes and removed.
//
// Each named object is one file of mode 0600 in a directory private to the user and the display
// (object_names.h): a header page, then the payload
// (an event's count, a mutex, or the bytes of shared memory). Two locks on the object's file
// (open-file-description locks, which the kernel drops when a process dies) keep the names
// straight across processes:
//  - every process that holds the object keeps a shared lock on byte 0;
//  - creating, opening and closing happen under an exclusive lock on byte 1.
// Under the byte-1 lock, an exclusive lock on byte 0 succeeds exactly when no live process holds
// the object: a creator then builds it anew (a name that a crashed process left behind is taken
// over), an opener finds it dead and removes it, and a closer knows it was the last holder and
// removes the name. A name held by a live process cannot be created again.
//
// A process holds each object once: opening a name that the process already holds (the same
// file, still under that name) hands out that hold again, so that a caller which opens and
// closes an object on every call costs no new mapping, no locks and no unmapping. The hold and
// its mappings go with its last user.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "pm/dos.h"

namespace pmx::dos {

enum class ObjectKind : uint32_t { Event = 1, Mutex = 2, Memory = 3 };

class SharedObject : public std::enable_shared_from_this<SharedObject> {
 public:
  // Fills in a new payload (zero when called); runs before any other process can open it.
  using Initialiser = std::function<void(void* payload)>;

  // Creates `posixName`. ERROR_DUPLICATE_NAME when a live process holds the name.
  static APIRET createNamed(const std::string& posixName, ObjectKind kind, size_t payloadBytes, const Initialiser& init,
                            std::shared_ptr<SharedObject>* out);
  // Opens `posixName`: this process's hold of it when it has one, else a new hold.
  // ERROR_FILE_NOT_FOUND when no live process holds an object of this kind under that name.
  static APIRET openNamed(const std::string& posixName, ObjectKind kind, std::shared_ptr<SharedObject>* out);
  // The object's file as the system knows it (device and inode): the same for every handle and
  // process that opened this object, another for an object made anew under the same name.
  std::string identity() const;
  // An object of this process alone (created without a name).
  static APIRET createUnnamed(ObjectKind kind, size_t payloadBytes, const Initialiser& init,
                              std::shared_ptr<SharedObject>* out);

  SharedObject(const SharedObject&) = delete;
  SharedObject& operator=(const SharedObject&) = delete;
  // Lets go of the object; the last holder removes the name.
  ~SharedObject();

  void* payload() const { return static_cast<char*>(mapping_) + payloadOffset_; }
  size_t payloadBytes() const { return payloadBytes_; }
  // Sets the protection of the payload pages (PROT_* bits) of the mapping payload() is in.
  bool protectPayload(int prot) const;
  // The payload through a second mapping of a named object, read-only or read-write, made on
  // first use and kept as long as the hold: for a caller that must not change (or widen) the
  // protection of the mapping others of this process use. Null when it cannot be mapped.
  void* view(bool writable);
  // Keeps this process's hold and mapping until the process ends, instead of letting go on
  // destruction: for a mutex that a thread of this process may still own.
  void keepUntilExit() { keepUntilExit_ = true; }

  // How many times this process has mapped the file of a named object: a count for tests and
  // diagnostics.
  static uint64_t mappingsMade();

 private:
  SharedObject() = default;
  void release();
  void remember();
  static std::shared_ptr<SharedObject> heldAlready(const std::string& posixName, ObjectKind kind);
  bool stillNamedAs(const std::string& posixName, ObjectKind kind) const;

  struct View {
    void* mapping = nullptr;
    int guardSlot = -1;
  };

  std::string posixName_;  // empty for an unnamed object
  int fd_ = -1;
  dev_t device_ = 0;  // the file's identity, for reusing the hold
  ino_t inode_ = 0;
  void* mapping_ = nullptr;
  size_t mappingBytes_ = 0;
  size_t payloadOffset_ = 0;
  size_t payloadBytes_ = 0;
  int guardSlot_ = -1;  // mapping_guard.h, for a mapping of a file
  bool keepUntilExit_ = false;
  std::mutex viewLock_;
  View views_[2];  // [writable]
};

}  // namespace pmx::dos
