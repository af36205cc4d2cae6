// Checking object names, and the files that stand for them in a directory private to this user
// and this display.
#include "object_names.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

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
// (there is nothing to open in it); anything else unsafe is refused and said on stderr.
APIRET privateDirectory(const std::string& path, bool create) {
  if (create && mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    reportOnce("cannot make " + path + " for named objects: " + std::strerror(errno));
    return ERROR_PATH_NOT_FOUND;
  }
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return errno == ENOENT && !create ? NO_ERROR : ERROR_PATH_NOT_FOUND;
  std::string problem;
  if (!S_ISDIR(st.st_mode)) {
    problem = S_ISLNK(st.st_mode) ? "is a symbolic link" : "is not a directory";
  } else if (st.st_uid != geteuid()) {
    problem = "belongs to user " + std::to_string(st.st_uid);
  } else if ((st.st_mode & 077) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", unsigned(st.st_mode & 07777));
    problem = std::string("is open to other users (mode ") + mode + ")";
  }
  if (problem.empty()) return NO_ERROR;
  reportOnce(path + " " + problem + "; named objects are not kept there");
  return ERROR_ACCESS_DENIED;
}

// The display the objects belong to: $DISPLAY without its screen number ("host:0.1" and
// "host:0" are one display; so are "unix:0" and ":0").
std::string displayOfObjects() {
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

// This user's directory for named objects: a directory of the program's name in the user's
// runtime directory, or, without a usable one, a directory of the program's name and the user's
// id in /dev/shm. Either must be private to the user.
APIRET userDirectory(bool create, std::string* dir) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/') {
    if (privateDirectory(runtime, false) == NO_ERROR) {
      *dir = std::string(runtime) + "/" + programName();
      return privateDirectory(*dir, create);
    }
    reportOnce(std::string("XDG_RUNTIME_DIR ") + runtime + " is not usable; named objects go to /dev/shm");
  }
  struct stat st {};
  const std::string top = stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) ? "/dev/shm" : "/tmp";
  *dir = top + "/" + programName() + "-" + std::to_string(geteuid());
  return privateDirectory(*dir, create);
}

}  // namespace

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
  std::string mapped = (objectScope().empty() ? "" : objectScope() + "@") +
                       (space == NameSpace::Semaphore ? "SEM32" : "SHAREMEM");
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
  const char* why = rc == ERROR_DUPLICATE_NAME    ? "another running process holds the name"
                    : rc == ERROR_ACCESS_DENIED   ? "the name or its directory belongs to someone else"
                    : rc == ERROR_PATH_NOT_FOUND  ? "its directory cannot be made"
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
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!allowed) return false;
  }
  dos::objectScope() = scope;
  return true;
}

}  // namespace pmx
