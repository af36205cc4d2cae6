// Creating, opening, taking over and removing the files behind named objects. The directory of
// a display's objects goes with its last object, and comes back with the next one.
#include "shared_object.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <unordered_map>

#include "dos_internal.h"
#include "handle_table.h"
#include "mapping_guard.h"
#include "program_name.h"
#include "report_once.h"

namespace pmx::dos {
namespace {

constexpr uint32_t kMagic = 0x4E4C5250;  // "PRLN"
constexpr uint32_t kLayoutVersion = 2;   // 2: mutexes on a futex word of their own
constexpr off_t kHolderByte = 0;
constexpr off_t kGuardByte = 1;

// The first page of every named object.
struct ObjectHeader {
  uint32_t magic;
  uint32_t layoutVersion;
  uint32_t kind;
  uint32_t reserved;
  uint64_t payloadBytes;
};

size_t pageSize() { return size_t(sysconf(_SC_PAGESIZE)); }
size_t roundToPages(size_t bytes) { return (bytes + pageSize() - 1) / pageSize() * pageSize(); }

// Sets (or with F_UNLCK clears) an open-file-description lock on one byte.
bool setLock(int fd, short type, off_t byte, bool wait) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = byte;
  lock.l_len = 1;
  for (;;) {
    if (fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) == 0) return true;
    if (errno != EINTR) return false;
  }
}

bool heldByOthers(int err) { return err == EAGAIN || err == EACCES; }

std::atomic<uint64_t> gMappingsMade{0};

// Maps `bytes` of an object's file from offset 0, and counts it.
void* mapFile(int fd, size_t bytes, int prot) {
  void* mapping = mmap(nullptr, bytes, prot, MAP_SHARED, fd, 0);
  if (mapping != MAP_FAILED) gMappingsMade.fetch_add(1, std::memory_order_relaxed);
  return mapping;
}

// The named objects this process holds, by file name; an entry of a hold that has gone, or of
// the parent before a fork(), is not used.
struct Hold {
  std::weak_ptr<SharedObject> object;
  pid_t process;
};

struct Holds {
  std::mutex lock;
  std::unordered_map<std::string, Hold> byName;
};

Holds& holds() {
  static auto* all = new Holds();  // never destroyed: see exit_list.cpp
  return *all;
}

std::string directoryOf(const std::string& name) { return name.substr(0, name.rfind('/')); }

// Removes the object's directory if it is empty: the last object of the display is gone.
void removeDirectoryIfEmpty(const std::string& name) { rmdir(directoryOf(name).c_str()); }

// Makes the object's directory again when the last holder of another object removed it in
// between; false unless it is the user's private directory.
bool remakeDirectory(const std::string& name) {
  const std::string dir = directoryOf(name);
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st {};
  return lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

// Opens the object's file and takes the guard lock on it, making sure that the file still
// carries the name: a closer or a creator may have removed it between the open and the lock.
// Returns the descriptor, or -1 with errno set.
int openGuarded(const std::string& name, bool create, struct stat* st) {
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const int fd = open(name.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | (create ? O_CREAT : 0), 0600);
    if (fd < 0 && create && errno == ENOENT && remakeDirectory(name)) continue;
    if (fd < 0) return -1;
    if (!setLock(fd, F_WRLCK, kGuardByte, true) || fstat(fd, st) != 0) {
      const int err = errno;
      close(fd);
      errno = err;
      return -1;
    }
    if (st->st_nlink > 0) return fd;
    close(fd);
  }
  errno = EBUSY;
  return -1;
}

}  // namespace

APIRET SharedObject::createNamed(const std::string& posixName, ObjectKind kind, size_t payloadBytes,
                                 const Initialiser& init, std::shared_ptr<SharedObject>* out) {
  struct stat st {};
  const int fd = openGuarded(posixName, true, &st);
  if (fd < 0) return errorFromErrno(errno, ERROR_OPEN_FAILED);
  if (st.st_uid != geteuid()) {  // planted by another user: never ours to use
    close(fd);
    return ERROR_ACCESS_DENIED;
  }
  if (!setLock(fd, F_WRLCK, kHolderByte, false)) {
    const int err = errno;
    close(fd);
    return heldByOthers(err) ? ERROR_DUPLICATE_NAME : errorFromErrno(err, ERROR_OPEN_FAILED);
  }

  // No live process holds the name: new, or left by a process that died. Build it anew.
  std::shared_ptr<SharedObject> object(new SharedObject());
  object->posixName_ = posixName;
  object->fd_ = fd;
  object->device_ = st.st_dev;
  object->inode_ = st.st_ino;
  object->payloadOffset_ = pageSize();
  object->payloadBytes_ = payloadBytes;
  object->mappingBytes_ = pageSize() + roundToPages(payloadBytes);
  void* mapping = MAP_FAILED;
  if (fchmod(fd, 0600) == 0 && ftruncate(fd, 0) == 0 && ftruncate(fd, off_t(object->mappingBytes_)) == 0)
    mapping = mapFile(fd, object->mappingBytes_, PROT_READ | PROT_WRITE);
  if (mapping == MAP_FAILED) {
    unlink(posixName.c_str());       // still under the guard, and nobody else holds it
    return ERROR_NOT_ENOUGH_MEMORY;  // the object's destructor closes fd
  }
  object->mapping_ = mapping;
  object->guardSlot_ = guardMapping(mapping, object->mappingBytes_, fd, posixName);
  if (object->guardSlot_ < 0) {
    unlink(posixName.c_str());
    return ERROR_NOT_ENOUGH_MEMORY;
  }
  auto* header = static_cast<ObjectHeader*>(mapping);
  header->layoutVersion = kLayoutVersion;
  header->kind = uint32_t(kind);
  header->payloadBytes = payloadBytes;
  if (init) init(object->payload());
  header->magic = kMagic;

  // Replacing the exclusive lock by a shared one is atomic, so nobody can mistake the object
  // for an abandoned one in between.
  setLock(fd, F_RDLCK, kHolderByte, false);
  setLock(fd, F_UNLCK, kGuardByte, false);
  object->remember();
  *out = std::move(object);
  return NO_ERROR;
}

std::string SharedObject::identity() const {
  struct stat st {};
  if (fd_ < 0 || fstat(fd_, &st) != 0) return posixName_;
  return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

APIRET SharedObject::openNamed(const std::string& posixName, ObjectKind kind, std::shared_ptr<SharedObject>* out) {
  if (auto held = heldAlready(posixName, kind)) {
    *out = std::move(held);
    return NO_ERROR;
  }
  struct stat st {};
  const int fd = openGuarded(posixName, false, &st);
  if (fd < 0) return errorFromErrno(errno, ERROR_OPEN_FAILED);
  if (st.st_uid != geteuid()) {
    close(fd);
    return ERROR_ACCESS_DENIED;
  }
  if (setLock(fd, F_WRLCK, kHolderByte, false)) {
    // Nobody alive holds it: what a crashed process left. Remove it; it does not exist.
    unlink(posixName.c_str());
    removeDirectoryIfEmpty(posixName);
    close(fd);
    return ERROR_FILE_NOT_FOUND;
  }
  if (!heldByOthers(errno)) {
    const int err = errno;
    close(fd);
    return errorFromErrno(err, ERROR_OPEN_FAILED);
  }
  if ((st.st_mode & 077) != 0 || !setLock(fd, F_RDLCK, kHolderByte, false)) {
    close(fd);
    return ERROR_ACCESS_DENIED;
  }

  std::shared_ptr<SharedObject> object(new SharedObject());
  object->posixName_ = posixName;
  object->fd_ = fd;  // from here on the destructor lets go properly
  object->device_ = st.st_dev;
  object->inode_ = st.st_ino;
  if (size_t(st.st_size) < pageSize()) {
    // A live holder's object without even its header: another process cut it short.
    if (firstReport("cut short " + object->identity()))
      std::fprintf(stderr, "%s: the shared object %s was cut short by another process; it cannot be used\n",
                   programName().c_str(), posixName.c_str());
    return ERROR_FILE_NOT_FOUND;
  }
  void* mapping = mapFile(fd, size_t(st.st_size), PROT_READ | PROT_WRITE);
  if (mapping == MAP_FAILED) return ERROR_NOT_ENOUGH_MEMORY;
  object->mapping_ = mapping;
  object->mappingBytes_ = size_t(st.st_size);
  object->guardSlot_ = guardMapping(mapping, object->mappingBytes_, fd, posixName);
  if (object->guardSlot_ < 0) return ERROR_NOT_ENOUGH_MEMORY;
  const auto* header = static_cast<const ObjectHeader*>(mapping);
  if (header->magic != kMagic || header->layoutVersion != kLayoutVersion || header->kind != uint32_t(kind) ||
      header->payloadBytes > size_t(st.st_size) - pageSize())
    return ERROR_FILE_NOT_FOUND;  // another kind of object under this name
  object->payloadOffset_ = pageSize();
  object->payloadBytes_ = size_t(header->payloadBytes);
  setLock(fd, F_UNLCK, kGuardByte, false);
  object->remember();
  *out = std::move(object);
  return NO_ERROR;
}

void SharedObject::remember() {
  auto& all = holds();
  std::lock_guard guard(all.lock);
  all.byName[posixName_] = Hold{weak_from_this(), currentProcess()};
}

std::shared_ptr<SharedObject> SharedObject::heldAlready(const std::string& posixName, ObjectKind kind) {
  std::shared_ptr<SharedObject> object;
  {
    auto& all = holds();
    std::lock_guard guard(all.lock);
    auto it = all.byName.find(posixName);
    if (it != all.byName.end() && it->second.process == currentProcess()) object = it->second.object.lock();
  }
  // Dropping a hold that turned out unfit may let it go, which takes the lock above.
  return object && object->stillNamedAs(posixName, kind) ? object : nullptr;
}

// Whether the name still leads to this hold's file, with what an opener checks: this user's,
// private, of the length mapped, with this kind's header. Otherwise the caller opens the name
// anew, and the open says what is wrong with it.
bool SharedObject::stillNamedAs(const std::string& posixName, ObjectKind kind) const {
  struct stat st {};
  if (lstat(posixName.c_str(), &st) != 0) return false;
  if (st.st_dev != device_ || st.st_ino != inode_ || st.st_uid != geteuid() || (st.st_mode & 077) != 0 ||
      size_t(st.st_size) != mappingBytes_)
    return false;
  const auto* header = static_cast<const ObjectHeader*>(mapping_);
  return header->magic == kMagic && header->layoutVersion == kLayoutVersion && header->kind == uint32_t(kind) &&
         header->payloadBytes == payloadBytes_;
}

uint64_t SharedObject::mappingsMade() { return gMappingsMade.load(std::memory_order_relaxed); }

void* SharedObject::view(bool writable) {
  if (fd_ < 0) return payload();  // an unnamed object has no file to map again
  std::lock_guard guard(viewLock_);
  View& view = views_[writable ? 1 : 0];
  if (!view.mapping) {
    void* mapping = mapFile(fd_, mappingBytes_, writable ? PROT_READ | PROT_WRITE : PROT_READ);
    if (mapping == MAP_FAILED) return nullptr;
    const int slot = guardMapping(mapping, mappingBytes_, fd_, posixName_);
    if (slot < 0) {
      munmap(mapping, mappingBytes_);
      return nullptr;
    }
    setGuardedReadOnly(slot, !writable);
    view.mapping = mapping;
    view.guardSlot = slot;
  }
  return static_cast<char*>(view.mapping) + payloadOffset_;
}

APIRET SharedObject::createUnnamed(ObjectKind kind, size_t payloadBytes, const Initialiser& init,
                                   std::shared_ptr<SharedObject>* out) {
  std::shared_ptr<SharedObject> object(new SharedObject());
  object->payloadOffset_ = pageSize();
  object->payloadBytes_ = payloadBytes;
  object->mappingBytes_ = pageSize() + roundToPages(payloadBytes);
  void* mapping = mmap(nullptr, object->mappingBytes_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) return ERROR_NOT_ENOUGH_MEMORY;
  object->mapping_ = mapping;
  auto* header = static_cast<ObjectHeader*>(mapping);
  header->layoutVersion = kLayoutVersion;
  header->kind = uint32_t(kind);
  header->payloadBytes = payloadBytes;
  header->magic = kMagic;
  if (init) init(object->payload());
  *out = std::move(object);
  return NO_ERROR;
}

bool SharedObject::protectPayload(int prot) const {
  if (mprotect(payload(), mappingBytes_ - payloadOffset_, prot) != 0) return false;
  setGuardedReadOnly(guardSlot_, !(prot & PROT_WRITE));
  return true;
}

SharedObject::~SharedObject() {
  if (!posixName_.empty()) {
    auto& all = holds();
    std::lock_guard guard(all.lock);
    auto it = all.byName.find(posixName_);
    if (it != all.byName.end() && it->second.object.expired()) all.byName.erase(it);
  }
  if (!keepUntilExit_) release();
}

void SharedObject::release() {
  if (fd_ >= 0 && setLock(fd_, F_WRLCK, kGuardByte, true)) {
    setLock(fd_, F_UNLCK, kHolderByte, false);
    struct stat st {};
    if (setLock(fd_, F_WRLCK, kHolderByte, false) && fstat(fd_, &st) == 0 && st.st_nlink > 0) {
      unlink(posixName_.c_str());  // the last holder takes the name away
      removeDirectoryIfEmpty(posixName_);
    }
  }
  for (View& view : views_) {
    unguardMapping(view.guardSlot);
    if (view.mapping) munmap(view.mapping, mappingBytes_);
  }
  unguardMapping(guardSlot_);
  if (mapping_) munmap(mapping_, mappingBytes_);
  if (fd_ >= 0) close(fd_);  // drops every lock of this holder
}

}  // namespace pmx::dos
