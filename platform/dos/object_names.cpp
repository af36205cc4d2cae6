// Checking object names and mapping them to POSIX shared-memory names.
#include "object_names.h"

#include "object_scope.h"

#include <limits.h>
#include <unistd.h>

#include <cstring>

namespace pmx::dos {

namespace {
std::string& objectScope() {
  static std::string scope;
  return scope;
}
}  // namespace

APIRET posixObjectName(const char* name, NameSpace space, std::string* posixName) {
  const char* prefix = space == NameSpace::Semaphore ? "\\SEM32\\" : "\\SHAREMEM\\";
  const size_t prefixLength = std::strlen(prefix);
  const size_t length = std::strlen(name);
  if (length > kMaxObjectName) return ERROR_FILENAME_EXCED_RANGE;
  if (length <= prefixLength || strncasecmp(name, prefix, prefixLength) != 0) return ERROR_INVALID_NAME;

  // The path after the prefix: components of printable characters, none empty. '\' separates
  // components; the characters that file names may not hold are refused.
  // A scope follows the uid after '@', which no mapped name holds otherwise.
  std::string mapped = "/porlen." + std::to_string(geteuid()) +
                       (objectScope().empty() ? "" : "@" + objectScope()) + "." +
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
    if ((c >= 'a' && c <= 'z')) {
      mapped += char(c - 'a' + 'A');
    } else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-') {
      mapped += char(c);
    } else {  // '.', '%', spaces, anything else: escaped so that the mapping stays one to one
      static const char kHex[] = "0123456789ABCDEF";
      mapped += '%';
      mapped += kHex[c >> 4];
      mapped += kHex[c & 15];
    }
  }
  if (componentEmpty) return ERROR_INVALID_NAME;  // ends with '\'
  if (mapped.size() > NAME_MAX) return ERROR_FILENAME_EXCED_RANGE;
  *posixName = std::move(mapped);
  return NO_ERROR;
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
