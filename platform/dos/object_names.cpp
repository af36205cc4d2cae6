// Checking object names, and the files that stand for them in a directory private to this user
// and this display.
#include "object_names.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

#include "display_name.h"
#include "object_scope.h"
#include "program_name.h"

namespace pmx::dos {

namespace {

std::string& objectScope() {
  static std::string scope;
  return scope;
}

// Each problem is said once per process: a program creates several objects in a row.
void reportOnce(const std::string& message) {
  static std::mutex lock;
  static std::set<std::string> said;
  std::lock_guard guard(lock);
  if (said.insert(message).second) std::fprintf(stderr, "%s: %s\n", programName().c_str(), message.c_str());
}

// Letters, digits, '_' and '-' stay; every other byte ('.', '%', spaces, anything else) becomes
// %XX, so the mapping is one to one.
void appendEscaped(std::string* out, unsigned char c) {
  static const char kHex[] = "0123456789ABCDEF";
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-') {
    *out += char(c);
  } else {
    *out += '%';
    *out += kHex[c >> 4];
    *out += kHex[c & 15];
  }
}

// Checks (and with `create`, first makes) a directory that must be this user's own: a real
// directory, not a link, that no other user can enter. A missing directory is fine for opening
// (there is nothing to open in it). Anything unsafe is ERROR_ACCESS_DENIED with `problem` set;
// a directory that cannot be made is ERROR_PATH_NOT_FOUND, also with `problem`.
APIRET checkDirectory(const std::string& path, bool create, std::string* problem) {
  struct stat st {};
  // The last holder of a display's last object removes its directory: one that goes between
  // the mkdir and the look at it is made again.
  for (int attempt = 0;; ++attempt) {
    if (create && mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
      *problem = std::string("cannot be made: ") + std::strerror(errno);
      return ERROR_PATH_NOT_FOUND;
    }
    if (lstat(path.c_str(), &st) == 0) break;
    if (errno != ENOENT || !create || attempt == 100)
      return errno == ENOENT && !create ? NO_ERROR : ERROR_PATH_NOT_FOUND;
  }
  if (!S_ISDIR(st.st_mode)) {
    *problem = S_ISLNK(st.st_mode) ? "is a symbolic link" : "is not a directory";
  } else if (st.st_uid != geteuid()) {
    *problem = "belongs to user " + std::to_string(st.st_uid);
  } else if ((st.st_mode & 077) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", unsigned(st.st_mode & 07777));
    *problem = std::string("is open to other users (mode ") + mode + ")";
  }
  return problem->empty() ? NO_ERROR : ERROR_ACCESS_DENIED;
}

// checkDirectory(), saying on stderr what is wrong.
APIRET privateDirectory(const std::string& path, bool create) {
  std::string problem;
  const APIRET rc = checkDirectory(path, create, &problem);
  if (rc == ERROR_PATH_NOT_FOUND && !problem.empty())
    reportOnce(path + " " + problem + " for named objects");
  else if (rc != NO_ERROR && !problem.empty())
    reportOnce(path + " " + problem + "; named objects are not kept there");
  return rc;
}

// Where the name of this user's own directory under /dev/shm is kept when the usual name is
// taken: a file in the user's home, which no other user can write. Empty without a usable home.
std::string nameRecord() {
  const char* home = std::getenv("HOME");
  if (!home || home[0] != '/') return "";
  struct stat st {};
  if (stat(home, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid() || (st.st_mode & 022) != 0) return "";
  return std::string(home) + "/." + programName() + "-objects";
}

// The directory name kept in `record`: "<program>-<uid>-" and 16 hex digits, in a regular file
// of the user's that only the user can write.
bool readRecordedName(const std::string& record, const std::string& prefix, std::string* name) {
  const int fd = open(record.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  char text[128] = {};
  const bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 022) == 0 &&
                  read(fd, text, sizeof text - 1) > 0;
  close(fd);
  if (!ok) return false;
  std::string found(text);
  while (!found.empty() && (found.back() == '\n' || found.back() == '\r')) found.pop_back();
  if (found.size() != prefix.size() + 16 || found.compare(0, prefix.size(), prefix) != 0) return false;
  for (size_t i = prefix.size(); i < found.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(found[i]))) return false;
  *name = found;
  return true;
}

// Chooses a new name that nobody can guess and keeps it in `record` (replaced whole).
bool recordNewName(const std::string& record, const std::string& prefix, std::string* name) {
  unsigned char random[8];
  if (getrandom(random, sizeof random, 0) != ssize_t(sizeof random)) return false;
  static const char kHex[] = "0123456789abcdef";
  std::string chosen = prefix;
  for (unsigned char c : random) {
    chosen += kHex[c >> 4];
    chosen += kHex[c & 15];
  }
  const std::string temporary = record + ".new";
  unlink(temporary.c_str());
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const std::string line = chosen + "\n";
  const bool written = write(fd, line.data(), line.size()) == ssize_t(line.size()) && fsync(fd) == 0;
  close(fd);
  if (!written || rename(temporary.c_str(), record.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  *name = chosen;
  return true;
}

// Without a usable runtime directory: /dev/shm/<program>-<uid>. Another user can make that
// name first (/dev/shm is open to everybody), so when it is not this user's private directory,
// the objects go to /dev/shm/<program>-<uid>-<16 random hex digits>, a name that nobody can
// guess, kept in ~/.<program>-objects so that every process of the user finds the same one; if
// that name is taken as well (it can be seen in /dev/shm), a new one is chosen. Without a home
// to keep the name in, stderr says what to do.
APIRET sharedMemoryDirectory(bool create, std::string* dir) {
  struct stat st {};
  const std::string top = stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) ? "/dev/shm" : "/tmp";
  const std::string prefix = programName() + "-" + std::to_string(geteuid());
  *dir = top + "/" + prefix;
  std::string problem;
  const APIRET rc = checkDirectory(*dir, create, &problem);
  if (rc != ERROR_ACCESS_DENIED) {
    if (rc != NO_ERROR && !problem.empty()) reportOnce(*dir + " " + problem + " for named objects");
    return rc;
  }
  const std::string taken = *dir + " " + problem;
  const std::string record = nameRecord();
  if (record.empty()) {
    reportOnce(taken +
               "; named objects are not kept there, and without a home of yours there is no other "
               "place: set XDG_RUNTIME_DIR to a directory that only you can enter");
    return ERROR_ACCESS_DENIED;
  }
  for (int attempt = 0; attempt < 3; ++attempt) {
    std::string name;
    if (!readRecordedName(record, prefix + "-", &name)) {
      if (!create) return ERROR_ACCESS_DENIED;  // nothing of this user's can be anywhere yet
      if (!recordNewName(record, prefix + "-", &name)) break;
    }
    *dir = top + "/" + name;
    std::string again;
    const APIRET named = checkDirectory(*dir, create, &again);
    if (named == NO_ERROR) {
      reportOnce(taken + "; named objects go to " + *dir + " (its name is kept in " + record + ")");
      return NO_ERROR;
    }
    if (named != ERROR_ACCESS_DENIED || !create) return named;
    unlink(record.c_str());  // taken too: choose another
  }
  reportOnce(taken + "; no other place could be recorded in " + record +
             ": set XDG_RUNTIME_DIR to a directory that only you can enter");
  return ERROR_ACCESS_DENIED;
}

// This user's directory for named objects: a directory of the program's name in the user's
// runtime directory, or, without a usable one (not absolute, not private, not writable), one in
// /dev/shm. Either must be private to the user.
APIRET userDirectory(bool create, std::string* dir) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string problem;
  if (runtime && runtime[0] == '/') {
    struct stat st {};
    if (lstat(runtime, &st) != 0) {
      problem = "does not exist";
    } else if (checkDirectory(runtime, false, &problem) == NO_ERROR) {
      *dir = std::string(runtime) + "/" + programName();
      // A runtime directory that cannot be written is no place for new objects, unless the
      // program's directory in it is already there.
      if (lstat(dir->c_str(), &st) == 0 || access(runtime, W_OK | X_OK) == 0) return privateDirectory(*dir, create);
      problem = "is not writable";
    }
  } else if (runtime && runtime[0] != '\0') {
    problem = "is not an absolute path";
  }
  if (!problem.empty())
    reportOnce(std::string("XDG_RUNTIME_DIR ") + runtime + " is not usable: it " + problem +
               "; named objects go to /dev/shm");
  return sharedMemoryDirectory(create, dir);
}

// X11's name: $DISPLAY without its screen number.
std::string x11DisplayOfObjects() {
  const char* env = std::getenv("DISPLAY");
  std::string display = env ? env : "";
  if (display.empty()) return "no-display";
  const size_t colon = display.rfind(':');
  if (colon != std::string::npos) {
    const size_t dot = display.find('.', colon);
    if (dot != std::string::npos) display.erase(dot);
  }
  if (display.rfind("unix:", 0) == 0) display.erase(0, 4);
  std::string component = "display";
  for (unsigned char c : display) appendEscaped(&component, c);
  return component;
}

// A Wayland compositor's name: its socket's name, the same whether given bare or as the path
// the compositor's clients reach it by in the runtime directory.
std::string waylandDisplayOfObjects() {
  const char* env = std::getenv("WAYLAND_DISPLAY");
  std::string display = env ? env : "";
  if (display.empty()) return "no-wayland-display";
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (display[0] == '/' && runtime && runtime[0] == '/') {
    std::string dir = runtime;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    const size_t slash = display.rfind('/');
    std::string parent = display.substr(0, slash);
    while (parent.size() > 1 && parent.back() == '/') parent.pop_back();
    if (parent == dir && slash + 1 < display.size()) display.erase(0, slash + 1);
  }
  std::string component = "wayland-";
  for (unsigned char c : display) appendEscaped(&component, c);
  if (component.size() <= NAME_MAX) return component;
  // A long path escapes to more than a file name holds: its start, and a hash of the whole
  // (FNV-1a, 64 bits) so that two long paths with one start stay apart.
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : display) hash = (hash ^ c) * 1099511628211ull;
  char tail[20];
  std::snprintf(tail, sizeof tail, "-%016llx", static_cast<unsigned long long>(hash));
  component.resize(NAME_MAX - std::strlen(tail));
  const size_t escape = component.rfind('%');
  if (escape != std::string::npos && escape + 3 > component.size()) component.resize(escape);  // no half escape
  return component + tail;
}

}  // namespace

std::string displayOfObjects() {
  return displayKind() == DisplayKind::Wayland ? waylandDisplayOfObjects() : x11DisplayOfObjects();
}

APIRET objectDirectory(bool create, std::string* dir) {
  std::string user;
  const APIRET rc = userDirectory(create, &user);
  if (rc != NO_ERROR) return rc;
  *dir = user + "/" + displayOfObjects();
  return privateDirectory(*dir, create);
}

APIRET posixObjectName(const char* name, NameSpace space, bool create, std::string* posixName) {
  const char* prefix = space == NameSpace::Semaphore ? "\\SEM32\\" : "\\SHAREMEM\\";
  const size_t prefixLength = std::strlen(prefix);
  const size_t length = std::strlen(name);
  if (length > kMaxObjectName) return ERROR_FILENAME_EXCED_RANGE;
  if (length <= prefixLength || strncasecmp(name, prefix, prefixLength) != 0) return ERROR_INVALID_NAME;

  // The path after the prefix: components of printable characters, none empty. '\' separates
  // components; the characters that file names may not hold are refused.
  // A scope, when set, comes first and ends with '@', which no mapped name holds otherwise.
  std::string mapped =
      (objectScope().empty() ? "" : objectScope() + "@") + (space == NameSpace::Semaphore ? "SEM32" : "SHAREMEM");
  bool componentEmpty = false;  // the prefix's own component
  for (size_t i = prefixLength - 1; i < length; ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c == '\\') {
      if (componentEmpty) return ERROR_INVALID_NAME;
      mapped += '.';
      componentEmpty = true;
      continue;
    }
    componentEmpty = false;
    if (c < 0x20 || c == 0x7F || std::strchr("\"*/:<>?|", c)) return ERROR_INVALID_NAME;
    if (c >= 'a' && c <= 'z') {
      mapped += char(c - 'a' + 'A');
    } else {
      appendEscaped(&mapped, c);
    }
  }
  if (componentEmpty) return ERROR_INVALID_NAME;  // ends with '\'
  if (mapped.size() > NAME_MAX) return ERROR_FILENAME_EXCED_RANGE;
  std::string dir;
  const APIRET rc = objectDirectory(create, &dir);
  if (rc != NO_ERROR) return rc;
  *posixName = dir + "/" + mapped;
  return NO_ERROR;
}

void reportNotCreated(const char* name, APIRET rc) {
  const char* why = rc == ERROR_DUPLICATE_NAME      ? "another running process holds the name"
                    : rc == ERROR_ACCESS_DENIED     ? "the name or its directory belongs to someone else"
                    : rc == ERROR_PATH_NOT_FOUND    ? "its directory cannot be made"
                    : rc == ERROR_NOT_ENOUGH_MEMORY ? "not enough memory"
                                                    : nullptr;
  if (rc == NO_ERROR || rc == ERROR_INVALID_NAME || rc == ERROR_FILENAME_EXCED_RANGE || rc == ERROR_INVALID_PARAMETER)
    return;  // the caller's mistake, answered by the return code alone
  std::fprintf(stderr, "%s: cannot create the named object %s: %s (error %u)\n", programName().c_str(), name,
               why ? why : "the system refused", unsigned(rc));
}

}  // namespace pmx::dos

namespace pmx {

bool setNamedObjectScope(const char* scope) {
  const size_t length = std::strlen(scope);
  if (length > 32) return false;
  for (size_t i = 0; i < length; ++i) {
    const char c = scope[i];
    const bool allowed =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!allowed) return false;
  }
  dos::objectScope() = scope;
  return true;
}

}  // namespace pmx
