// DosOpen, DosRead, DosWrite and DosClose on real files.
//
// An open with OPEN_ACTION_REPLACE_IF_EXISTS never truncates the file in place: everything goes
// into a new temporary file beside it, and DosClose puts that file in the old one's place in one
// rename, after flushing it. If any write through the handle failed or fell short, DosClose throws
// the temporary file away instead and reports the failure, so the old file stays whole: a file is
// either the old one or the complete new one, never something in between.
//
// Only regular files are opened: a fifo, a device or a socket under a file's name fails with
// ERROR_ACCESS_DENIED instead of blocking the program or taking what it writes. Every open
// follows a symbolic link only when the link is the user's own, so a link that another user left
// in a shared directory never leads a write to a file of the user's, nor a read to a file the
// other user chose. lastFileProblem() says in words why an open failed where the return code
// cannot (file_problem.h).
//
// A file that DosOpen creates is the user's alone: mode 0600 less the umask (0400 with
// FILE_READONLY). A replaced file keeps the mode it had.
#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "dos_internal.h"
#include "file_problem.h"
#include "handle_table.h"
#include "temporary_files.h"

namespace pmx::dos {
namespace {

struct OpenFile {
  std::mutex io;  // one operation at a time per handle, and none after DosClose
  int fd = -1;
  bool canRead = false;
  bool canWrite = false;

  // Replacing: `fd` is the temporary file `tempName` in the directory `dirFd`, renamed over
  // `targetName` on close unless a write failed.
  bool replacing = false;
  int dirFd = -1;
  std::string targetName;
  std::string tempName;
  bool makeReadOnly = false;  // created with FILE_READONLY: drop the write bits on close
  APIRET firstWriteError = NO_ERROR;
  // A second descriptor of the temporary file that keeps its writer's lock until the file is
  // renamed or dropped: a file that nobody holds so is one whose writer died.
  int lockFd = -1;
};

thread_local const char* lastProblem = nullptr;

constexpr const char* kNotRegular = "not a regular file";
constexpr const char* kDangling = "a dangling symbolic link";
constexpr const char* kForeignLink = "a symbolic link that another user owns";

// Notes the problem for lastFileProblem() and gives the return code.
APIRET refuse(const char* problem, APIRET rc) {
  lastProblem = problem;
  return rc;
}

HandleTable<OpenFile>& files() {
  static auto* table = new HandleTable<OpenFile>(0x46);  // never destroyed: see exit_list.cpp
  return *table;
}

constexpr ULONG kExistsActionMask = 0x000F;
constexpr ULONG kNewActionMask = 0x00F0;
constexpr ULONG kAccessMask = 0x0007;
constexpr ULONG kShareMask = 0x0070;
constexpr ULONG kKnownAttributes =
    FILE_READONLY | FILE_HIDDEN | FILE_SYSTEM | FILE_DIRECTORY | FILE_ARCHIVED | FILE_OWNER_ONLY;

int retryOpenAt(int dirFd, const char* name, int flags, mode_t mode) {
  int fd;
  do fd = openat(dirFd, name, flags, mode);
  while (fd < 0 && errno == EINTR);
  return fd;
}

// Splits a path into its directory ("." when it names none) and its last component.
void splitPath(const std::string& path, std::string* dir, std::string* base) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) {
    *dir = ".";
    *base = path;
  } else {
    *dir = slash == 0 ? "/" : path.substr(0, slash);
    *base = path.substr(slash + 1);
  }
}

// ENOENT means either the file or a directory on its path is missing; tell which.
APIRET missingFileError(const std::string& path) {
  std::string dir, base;
  splitPath(path, &dir, &base);
  struct stat st {};
  return (stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

// The start of every temporary name beside `base`.
std::string temporaryPrefix(const std::string& base) { return "." + base.substr(0, 200) + ".tmp-"; }

// Takes the writer's lock on a temporary file just made; the descriptor that keeps it, or -1
// when the file was removed meanwhile (a sweep found it before it was locked) or cannot be held.
int lockTemporary(int fd) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  int held = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  if (held < 0) return -1;
  struct stat st {};
  if (fcntl(held, F_OFD_SETLKW, &lock) != 0 || fstat(held, &st) != 0 || st.st_nlink == 0) {
    close(held);
    return -1;
  }
  return held;
}

// A fresh name for the temporary file beside `base`: hidden, and short enough for any
// file system whatever the length of `base`.
std::string temporaryName(const std::string& base) {
  unsigned char random[6] = {};
  if (getrandom(random, sizeof random, 0) != ssize_t(sizeof random)) {
    static std::atomic<unsigned> fallback{0};
    const unsigned n = fallback++ ^ unsigned(getpid()) << 8;
    for (size_t i = 0; i < sizeof random; ++i) random[i] = UCHAR(n >> (i % 4 * 8)) ^ UCHAR(i * 37);
  }
  static const char kHex[] = "0123456789abcdef";
  std::string name = temporaryPrefix(base);
  for (unsigned char c : random) {
    name += kHex[c >> 4];
    name += kHex[c & 15];
  }
  return name;
}

// True when every symbolic link on the way from `path` to what it finally names is the user's
// own. Each link is read in turn; a relative target is taken from the link's directory.
bool linksAreOwn(std::string path) {
  const uid_t me = geteuid();
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return true;  // nothing more to follow: the open decides
    if (!S_ISLNK(st.st_mode)) return true;
    if (st.st_uid != me) return false;
    std::string target(size_t(st.st_size > 0 ? st.st_size : PATH_MAX), '\0');
    const ssize_t n = readlink(path.c_str(), target.data(), target.size());
    if (n < 0 || size_t(n) > target.size()) return false;
    target.resize(size_t(n));
    if (target.empty()) return false;
    if (target[0] != '/') {
      std::string dir, base;
      splitPath(path, &dir, &base);
      target = dir + "/" + target;
    }
    path = target;
  }
  return false;  // a loop of links
}

// The open for OPEN_ACTION_REPLACE_IF_EXISTS: checks the target, then makes the temporary file.
APIRET openReplacing(const std::string& path, ULONG openFlags, ULONG cbFile, ULONG attribute, OpenFile* file,
                     ULONG* action) {
  std::string target = path;
  struct stat old {};
  bool exists = false;
  // A symbolic link of the user's own is kept: the file it leads to is what gets replaced.
  if (lstat(target.c_str(), &old) == 0) {
    if (S_ISLNK(old.st_mode)) {
      if (!linksAreOwn(path)) return refuse(kForeignLink, ERROR_ACCESS_DENIED);
      char* real = realpath(path.c_str(), nullptr);
      if (!real) {
        struct stat through {};
        if (errno == ENOENT && stat(path.c_str(), &through) != 0 && errno == ENOENT)
          return refuse(kDangling, ERROR_PATH_NOT_FOUND);
        return errno == ENOENT ? ERROR_PATH_NOT_FOUND : errorFromErrno(errno, ERROR_OPEN_FAILED);
      }
      target = real;
      std::free(real);
      if (stat(target.c_str(), &old) != 0) return errorFromErrno(errno, ERROR_OPEN_FAILED);
    }
    exists = true;
  } else if (errno != ENOENT) {
    return errorFromErrno(errno, ERROR_OPEN_FAILED);
  }

  if (exists && !S_ISREG(old.st_mode)) return refuse(kNotRegular, ERROR_ACCESS_DENIED);
  if (!exists && !(openFlags & OPEN_ACTION_CREATE_IF_NEW)) return missingFileError(path);

  std::string dir, base;
  splitPath(target, &dir, &base);
  if (base.empty()) return ERROR_ACCESS_DENIED;
  const int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return errno == ENOENT ? ERROR_PATH_NOT_FOUND : errorFromErrno(errno, ERROR_PATH_NOT_FOUND);

  if (exists) {
    // The old file must be one we may write: a read-only file is not replaced behind its back.
    const int probe = retryOpenAt(dirFd, base.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW, 0);
    if (probe < 0) {
      const int err = errno;
      close(dirFd);
      return errorFromErrno(err, ERROR_ACCESS_DENIED);
    }
    struct stat probed {};
    const bool regular = fstat(probe, &probed) == 0 && S_ISREG(probed.st_mode);
    close(probe);
    if (!regular) {  // changed since it was looked at
      close(dirFd);
      return refuse(kNotRegular, ERROR_ACCESS_DENIED);
    }
  }

  // O_EXCL: a name that already exists, symbolic link or not, is never opened; try another.
  int fd = -1;
  int lockFd = -1;
  std::string tempName;
  for (int attempt = 0; attempt < 64 && fd < 0; ++attempt) {
    tempName = temporaryName(base);
    fd = retryOpenAt(dirFd, tempName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
    if (fd < 0 && errno != EEXIST) break;
    if (fd >= 0 && (lockFd = lockTemporary(fd)) < 0) {  // swept before it was locked: another name
      close(fd);
      fd = -1;
      errno = EEXIST;
    }
  }
  if (fd < 0) {
    const int err = errno;
    close(dirFd);
    return errorFromErrno(err, ERROR_OPEN_FAILED);
  }

  // The new file keeps the old one's permissions and, where we may, its owner; a new file gets
  // 0600 less the umask, as open() gave it.
  if (exists) {
    if (old.st_uid != geteuid() || old.st_gid != getegid()) (void)fchown(fd, old.st_uid, old.st_gid);
    (void)fchmod(fd, old.st_mode & 07777);
  }
  if (cbFile > 0 && ftruncate(fd, off_t(cbFile)) != 0) {
    const int err = errno;
    close(fd);
    unlinkat(dirFd, tempName.c_str(), 0);
    close(lockFd);
    close(dirFd);
    return errorFromErrno(err, ERROR_DISK_FULL);
  }

  file->fd = fd;
  file->replacing = true;
  file->dirFd = dirFd;
  file->targetName = base;
  file->tempName = tempName;
  file->lockFd = lockFd;
  file->makeReadOnly = !exists && (attribute & FILE_READONLY);
  *action = exists ? FILE_TRUNCATED : FILE_CREATED;
  return NO_ERROR;
}

// Every other open works on the file itself.
APIRET openInPlace(const std::string& path, ULONG openFlags, ULONG cbFile, ULONG attribute, int accessFlags,
                   OpenFile* file, ULONG* action) {
  const ULONG onExists = openFlags & kExistsActionMask;
  const bool createIfNew = openFlags & OPEN_ACTION_CREATE_IF_NEW;
  const mode_t createMode = (attribute & FILE_READONLY) ? 0400 : 0600;
  // Non-blocking until the file is known to be a regular one: opening a fifo would wait for a
  // writer (or a reader) for ever.
  const int common = accessFlags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  struct stat before {};
  if (lstat(path.c_str(), &before) == 0 && S_ISLNK(before.st_mode)) {
    if (!linksAreOwn(path)) return refuse(kForeignLink, ERROR_ACCESS_DENIED);
    if (stat(path.c_str(), &before) != 0 && errno == ENOENT) {
      // Dangling: nothing to open, and a create would make a file wherever the link points.
      return refuse(kDangling, createIfNew ? ERROR_PATH_NOT_FOUND : ERROR_FILE_NOT_FOUND);
    }
  }
  if (stat(path.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) return refuse(kNotRegular, ERROR_ACCESS_DENIED);

  int fd = -1;
  bool created = false;
  if (onExists == OPEN_ACTION_FAIL_IF_EXISTS) {  // then createIfNew holds (checked by DosOpen)
    fd = retryOpenAt(AT_FDCWD, path.c_str(), common | O_CREAT | O_EXCL, createMode);
    if (fd < 0)
      return errno == EEXIST   ? ERROR_OPEN_FAILED
             : errno == ENOENT ? ERROR_PATH_NOT_FOUND
                               : errorFromErrno(errno, ERROR_OPEN_FAILED);
    created = true;
  } else {
    // Open an existing file, or create it; loop in case it comes or goes between the two tries.
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
      fd = retryOpenAt(AT_FDCWD, path.c_str(), common | (onExists == OPEN_ACTION_REPLACE_IF_EXISTS ? O_TRUNC : 0), 0);
      if (fd >= 0 || errno != ENOENT) break;
      if (!createIfNew) return missingFileError(path);
      fd = retryOpenAt(AT_FDCWD, path.c_str(), common | O_CREAT | O_EXCL, createMode);
      if (fd >= 0)
        created = true;
      else if (errno != EEXIST)
        break;
    }
    if (fd < 0) return errno == ENOENT ? missingFileError(path) : errorFromErrno(errno, ERROR_OPEN_FAILED);
  }

  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return refuse(kNotRegular, ERROR_ACCESS_DENIED);
  }
  const int statusFlags = fcntl(fd, F_GETFL);
  if (statusFlags != -1) (void)fcntl(fd, F_SETFL, statusFlags & ~O_NONBLOCK);
  if (created && cbFile > 0 && accessFlags != O_RDONLY) (void)ftruncate(fd, off_t(cbFile));
  file->fd = fd;
  *action = created ? FILE_CREATED : onExists == OPEN_ACTION_REPLACE_IF_EXISTS ? FILE_TRUNCATED : FILE_EXISTED;
  return NO_ERROR;
}

// Drops the temporary file of a replacing handle.
void discardTemporary(OpenFile& file) {
  if (file.fd >= 0) close(file.fd);
  unlinkat(file.dirFd, file.tempName.c_str(), 0);
  if (file.lockFd >= 0) close(file.lockFd);
  close(file.dirFd);
  file.fd = file.dirFd = file.lockFd = -1;
}

// Puts the temporary file in the target's place, or discards it when a write failed.
APIRET finishReplacing(OpenFile& file) {
  if (file.firstWriteError != NO_ERROR) {
    discardTemporary(file);
    return file.firstWriteError;
  }
  if (file.makeReadOnly) {
    struct stat st {};
    if (fstat(file.fd, &st) == 0) (void)fchmod(file.fd, st.st_mode & 07555);
  }
  if (fsync(file.fd) != 0) {
    const int err = errno;
    discardTemporary(file);
    return errorFromErrno(err, ERROR_WRITE_FAULT);
  }
  const int closed = close(file.fd);
  file.fd = -1;
  if (closed != 0) {
    const int err = errno;
    discardTemporary(file);
    return errorFromErrno(err, ERROR_WRITE_FAULT);
  }
  if (renameat(file.dirFd, file.tempName.c_str(), file.dirFd, file.targetName.c_str()) != 0) {
    const int err = errno;
    discardTemporary(file);
    return errorFromErrno(err, ERROR_WRITE_FAULT);
  }
  close(file.lockFd);  // renamed: no longer a temporary file
  file.lockFd = -1;
  // The new name must reach the disk as well, or a crash could bring the old file back.
  const int synced = fsync(file.dirFd);
  const int err = errno;
  close(file.dirFd);
  file.dirFd = -1;
  return synced == 0 ? NO_ERROR : errorFromErrno(err, ERROR_WRITE_FAULT);
}

}  // namespace
}  // namespace pmx::dos

using namespace pmx::dos;

extern "C" {

APIRET APIENTRY DosOpen(PCSZ pszFileName, PHFILE phf, PULONG pulAction, ULONG cbFile, ULONG ulAttribute,
                        ULONG fsOpenFlags, ULONG fsOpenMode, PVOID peaop2) {
  lastProblem = nullptr;
  if (!pszFileName || !phf || !pulAction) return ERROR_INVALID_PARAMETER;
  *phf = NULLHANDLE;
  *pulAction = 0;
  if (!*pszFileName) return ERROR_INVALID_NAME;
  if (std::char_traits<char>::length(pszFileName) >= PATH_MAX) return ERROR_FILENAME_EXCED_RANGE;
  if (peaop2) return ERROR_INVALID_PARAMETER;  // extended attributes are not kept

  const ULONG onExists = fsOpenFlags & kExistsActionMask;
  const ULONG onNew = fsOpenFlags & kNewActionMask;
  if ((fsOpenFlags & ~(kExistsActionMask | kNewActionMask)) || onExists > OPEN_ACTION_REPLACE_IF_EXISTS ||
      (onNew != OPEN_ACTION_FAIL_IF_NEW && onNew != OPEN_ACTION_CREATE_IF_NEW) ||
      (onExists == OPEN_ACTION_FAIL_IF_EXISTS && onNew == OPEN_ACTION_FAIL_IF_NEW))
    return ERROR_INVALID_PARAMETER;

  const ULONG access = fsOpenMode & kAccessMask;
  const ULONG share = fsOpenMode & kShareMask;
  if (access > OPEN_ACCESS_READWRITE) return ERROR_INVALID_ACCESS;
  // Share modes are accepted and not enforced: the files this platform opens are the program's
  // own, and Linux has no mandatory sharing locks.
  if (share < OPEN_SHARE_DENYREADWRITE || share > OPEN_SHARE_DENYNONE) return ERROR_INVALID_PARAMETER;
  if (ulAttribute & ~kKnownAttributes || ulAttribute & FILE_DIRECTORY) return ERROR_INVALID_PARAMETER;

  auto file = std::make_shared<OpenFile>();
  file->canRead = access != OPEN_ACCESS_WRITEONLY;
  file->canWrite = access != OPEN_ACCESS_READONLY;
  const std::string path = pszFileName;

  ULONG action = 0;
  APIRET rc;
  if (onExists == OPEN_ACTION_REPLACE_IF_EXISTS) {
    rc = openReplacing(path, fsOpenFlags, cbFile, ulAttribute, file.get(), &action);
  } else {
    int accessFlags = access == OPEN_ACCESS_READONLY ? O_RDONLY : access == OPEN_ACCESS_WRITEONLY ? O_WRONLY : O_RDWR;
    if (fsOpenMode & OPEN_FLAGS_WRITE_THROUGH) accessFlags |= O_DSYNC;
    rc = openInPlace(path, fsOpenFlags, cbFile, ulAttribute, accessFlags, file.get(), &action);
  }
  if (rc != NO_ERROR) return rc;

  const HFILE handle = files().add(file);
  if (handle == NULLHANDLE) {
    if (file->replacing)
      discardTemporary(*file);
    else
      close(file->fd);
    return ERROR_TOO_MANY_OPEN_FILES;
  }
  *phf = handle;
  *pulAction = action;
  return NO_ERROR;
}

APIRET APIENTRY DosRead(HFILE hFile, PVOID pBuffer, ULONG cbRead, PULONG pcbActual) {
  if (!pcbActual) return ERROR_INVALID_PARAMETER;
  *pcbActual = 0;
  auto file = files().find(hFile);
  if (!file) return ERROR_INVALID_HANDLE;
  if (!pBuffer && cbRead > 0) return ERROR_INVALID_PARAMETER;
  std::lock_guard guard(file->io);
  if (file->fd < 0) return ERROR_INVALID_HANDLE;
  if (!file->canRead) return ERROR_ACCESS_DENIED;
  // Reads until the buffer is full or the file ends: the end of the file is not an error.
  ULONG done = 0;
  while (done < cbRead) {
    const ssize_t n = read(file->fd, static_cast<char*>(pBuffer) + done, cbRead - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *pcbActual = done;
      return errorFromErrno(errno, ERROR_READ_FAULT);
    }
    if (n == 0) break;
    done += ULONG(n);
  }
  *pcbActual = done;
  return NO_ERROR;
}

APIRET APIENTRY DosWrite(HFILE hFile, const void* pBuffer, ULONG cbWrite, PULONG pcbActual) {
  if (!pcbActual) return ERROR_INVALID_PARAMETER;
  *pcbActual = 0;
  auto file = files().find(hFile);
  if (!file) return ERROR_INVALID_HANDLE;
  if (!pBuffer && cbWrite > 0) return ERROR_INVALID_PARAMETER;
  std::lock_guard guard(file->io);
  if (file->fd < 0) return ERROR_INVALID_HANDLE;
  if (!file->canWrite) return ERROR_ACCESS_DENIED;
  ULONG done = 0;
  APIRET rc = NO_ERROR;
  while (done < cbWrite) {
    const ssize_t n = write(file->fd, static_cast<const char*>(pBuffer) + done, cbWrite - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      rc = n < 0 ? errorFromErrno(errno, ERROR_WRITE_FAULT) : ERROR_WRITE_FAULT;
      break;
    }
    done += ULONG(n);
  }
  *pcbActual = done;
  // A replacing handle remembers the failure: its close then keeps the old file.
  if (rc != NO_ERROR && file->firstWriteError == NO_ERROR) file->firstWriteError = rc;
  return rc;
}

APIRET APIENTRY DosClose(HFILE hFile) {
  auto file = files().remove(hFile);
  if (!file) return ERROR_INVALID_HANDLE;
  std::lock_guard guard(file->io);
  if (file->replacing) return finishReplacing(*file);
  const int closed = close(file->fd);
  file->fd = -1;
  return closed == 0 || errno == EINTR ? NO_ERROR : errorFromErrno(errno, ERROR_WRITE_FAULT);
}

}  // extern "C"

namespace pmx {

const char* lastFileProblem() { return dos::lastProblem; }

int removeAbandonedTemporaries(const char* path) {
  using namespace pmx::dos;
  if (!path || !*path) return 0;
  std::string dir, base;
  splitPath(path, &dir, &base);
  const std::string prefix = temporaryPrefix(base);
  const int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return 0;
  DIR* listing = fdopendir(dirFd);
  if (!listing) {
    close(dirFd);
    return 0;
  }
  int removed = 0;
  while (const dirent* entry = readdir(listing)) {
    if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) != 0) continue;
    const int fd = openat(dirFd, entry->d_name, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    // A writer holds its lock from the file's first moment to its rename; a file nobody holds
    // is one whose writer died. Unlinked under the lock, so a writer that locks it next sees it
    // gone and takes another name.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() && st.st_nlink > 0 &&
        fcntl(fd, F_OFD_SETLK, &lock) == 0 && unlinkat(dirFd, entry->d_name, 0) == 0)
      ++removed;
    close(fd);
  }
  closedir(listing);  // closes dirFd
  return removed;
}

}  // namespace pmx
