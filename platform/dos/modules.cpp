// DosLoadModule, DosQueryProcAddr and DosFreeModule over the dynamic loader.
//
// A module is loaded with RTLD_NOW | RTLD_LOCAL: every symbol it needs is bound at load time, so
// a broken library fails here and not on its first call, and its exports do not leak into the
// global namespace. Exports are looked up by name; a name is found only when the module itself
// defines it, not one of the libraries it depends on. NULLHANDLE stands for the executable.
//
// A module named by a path is loaded from a private copy: the loader maps the file it is given,
// and a file that someone writes over in place (cp onto an installed library) would change code
// under a running program, or cut it short (SIGBUS). The file is copied into a sealed memfd,
// which nothing can change, and loaded through /proc/self/fd. The copy has no directory, so the
// libraries that the module finds through $ORIGIN are loaded first from the original's directory
// (unless a library of that name is already loaded, which the loader then uses). Loading the same
// unchanged file again gives the module already loaded. Messages name the original path.
//
// Before the loader sees a file, its ELF header is checked and the file must hold every table
// and segment the header and program headers describe: the loader maps a file cut short and
// dies by SIGBUS on the first page past its end. Such a file fails as a missing module.
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "dos_internal.h"
#include "handle_table.h"

namespace pmx::dos {
namespace {

// A private copy of a module's file, kept open while a module loaded from it lives.
struct Copy {
  int fd = -1;
  ~Copy() {
    if (fd >= 0) close(fd);
  }
};

struct Module {
  void* dl = nullptr;
  std::vector<void*> dependencies;  // loaded for it from its original directory
  std::shared_ptr<Copy> copy;
  ~Module() {
    if (dl) dlclose(dl);
    for (void* d : dependencies) dlclose(d);
  }
};

// The file a copy was made of, as it was then: a file written since is another file.
using FileIdentity = std::tuple<dev_t, ino_t, off_t, time_t, long>;

FileIdentity identityOf(const struct stat& st) {
  return {st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

struct Copies {
  std::mutex lock;
  std::map<FileIdentity, std::weak_ptr<Copy>> byFile;
};

Copies& copies() {
  static auto* all = new Copies();  // never destroyed: see exit_list.cpp
  return *all;
}

HandleTable<Module>& modules() {
  static auto* table = new HandleTable<Module>(0x4D);  // never destroyed: see exit_list.cpp
  return *table;
}

// Copies `text` into the caller's buffer of `size` bytes, cut to fit, always terminated.
void copyReason(PSZ buffer, ULONG size, const char* text) {
  if (!buffer || size == 0) return;
  const size_t n = std::min<size_t>(std::strlen(text), size - 1);
  std::memcpy(buffer, text, n);
  buffer[n] = '\0';
}

// True when `symbol` lies in the object that `dl` loaded (not in one of its dependencies).
bool definedByModule(void* dl, void* symbol) {
  link_map* ours = nullptr;
  if (dlinfo(dl, RTLD_DI_LINKMAP, &ours) != 0 || !ours) return false;
  Dl_info info{};
  void* holder = nullptr;  // dladdr1 gives the link map of the object that holds the address
  if (!dladdr1(symbol, &info, &holder, RTLD_DL_LINKMAP)) return false;
  return static_cast<link_map*>(holder) == ours;
}

// Reads exactly `size` bytes at `offset`; false if the file ends first.
bool readAt(int fd, void* buffer, size_t size, off_t offset) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = pread(fd, static_cast<char*>(buffer) + done, size - done, offset + off_t(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

// [offset, offset + size) lies inside a file of `fileSize` bytes.
bool within(uint64_t offset, uint64_t size, uint64_t fileSize) {
  return offset <= fileSize && size <= fileSize - offset;
}

// Why the file open as `fd` is not a whole shared object of this machine's kind, or null when
// it is one.
const char* wholeSharedObjectProblem(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0) return "cannot be examined";
  if (!S_ISREG(st.st_mode)) return "not a regular file";
  const uint64_t fileSize = uint64_t(st.st_size);

  ElfW(Ehdr) header{};
  if (!readAt(fd, &header, sizeof header, 0)) return "too short for an ELF header";
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return "not an ELF file";
  constexpr unsigned char kClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
  if (header.e_ident[EI_CLASS] != kClass) return "an ELF file of another word size";
  if (header.e_type != ET_DYN) return "not a shared object";
  if (header.e_ehsize < sizeof header) return "a damaged ELF header";
  if (header.e_phnum == 0 || header.e_phentsize != sizeof(ElfW(Phdr))) return "no usable program headers";
  if (!within(header.e_phoff, uint64_t(header.e_phnum) * header.e_phentsize, fileSize))
    return "cut short: its program headers lie past its end";
  if (header.e_shnum != 0 && !within(header.e_shoff, uint64_t(header.e_shnum) * header.e_shentsize, fileSize))
    return "cut short: its section headers lie past its end";

  for (unsigned i = 0; i < header.e_phnum; ++i) {
    ElfW(Phdr) segment{};
    if (!readAt(fd, &segment, sizeof segment, off_t(header.e_phoff + uint64_t(i) * sizeof segment)))
      return "cut short: its program headers lie past its end";
    if (segment.p_type == PT_NULL) continue;
    if (!within(segment.p_offset, segment.p_filesz, fileSize)) return "cut short: a segment lies past its end";
  }
  return nullptr;
}

// Copies the open file `from` into a sealed memfd; -1 when that cannot be done here.
int sealedCopy(int from, const char* name, const struct stat& st) {
  const int fd = memfd_create(name, MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (fd < 0) return -1;
  char buffer[65536];
  off_t done = 0;
  bool ok = true;
  while (ok && done < st.st_size) {
    const ssize_t n = pread(from, buffer, sizeof buffer, done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // cut short meanwhile: the checks of the copy say so
    for (ssize_t written = 0; ok && written < n;) {
      const ssize_t w = write(fd, buffer + written, size_t(n - written));
      if (w < 0 && errno == EINTR) continue;
      ok = w > 0;
      written += w > 0 ? w : 0;
    }
    done += n;
  }
  if (!ok || fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// The file offset of the virtual address `vaddr`, through the loadable segments.
bool offsetOfAddress(int fd, const ElfW(Ehdr) & header, uint64_t vaddr, uint64_t* offset) {
  for (unsigned i = 0; i < header.e_phnum; ++i) {
    ElfW(Phdr) segment{};
    if (!readAt(fd, &segment, sizeof segment, off_t(header.e_phoff + uint64_t(i) * sizeof segment))) return false;
    if (segment.p_type == PT_LOAD && vaddr >= segment.p_vaddr && vaddr - segment.p_vaddr < segment.p_filesz) {
      *offset = segment.p_offset + (vaddr - segment.p_vaddr);
      return true;
    }
  }
  return false;
}

// The libraries the module needs (DT_NEEDED) when its search path holds $ORIGIN; empty
// otherwise. The file has passed wholeSharedObjectProblem().
std::vector<std::string> neededFromOrigin(int fd) {
  std::vector<std::string> needed;
  ElfW(Ehdr) header{};
  if (!readAt(fd, &header, sizeof header, 0)) return needed;
  ElfW(Phdr) dynamic{};
  bool found = false;
  for (unsigned i = 0; i < header.e_phnum && !found; ++i) {
    if (!readAt(fd, &dynamic, sizeof dynamic, off_t(header.e_phoff + uint64_t(i) * sizeof dynamic))) return needed;
    found = dynamic.p_type == PT_DYNAMIC;
  }
  if (!found) return needed;
  std::vector<uint64_t> names;
  uint64_t strtab = 0, strsz = 0, searchPath = 0;
  bool hasSearchPath = false;
  for (uint64_t at = 0; at + sizeof(ElfW(Dyn)) <= dynamic.p_filesz; at += sizeof(ElfW(Dyn))) {
    ElfW(Dyn) entry{};
    if (!readAt(fd, &entry, sizeof entry, off_t(dynamic.p_offset + at)) || entry.d_tag == DT_NULL) break;
    if (entry.d_tag == DT_NEEDED) names.push_back(entry.d_un.d_val);
    if (entry.d_tag == DT_STRTAB) strtab = entry.d_un.d_ptr;
    if (entry.d_tag == DT_STRSZ) strsz = entry.d_un.d_val;
    if (entry.d_tag == DT_RUNPATH || entry.d_tag == DT_RPATH) {
      searchPath = entry.d_un.d_val;
      hasSearchPath = true;
    }
  }
  uint64_t strOffset = 0;
  if (!hasSearchPath || strsz == 0 || strsz > (1u << 24) || !offsetOfAddress(fd, header, strtab, &strOffset))
    return needed;
  std::string strings(strsz, '\0');
  if (!readAt(fd, strings.data(), strsz, off_t(strOffset))) return needed;
  auto stringAt = [&strings](uint64_t index) {
    return index < strings.size() ? std::string(strings.c_str() + index) : std::string();
  };
  const std::string path = stringAt(searchPath);
  if (path.find("$ORIGIN") == std::string::npos && path.find("${ORIGIN}") == std::string::npos) return needed;
  for (uint64_t index : names) {
    const std::string name = stringAt(index);
    if (!name.empty() && name.find('/') == std::string::npos) needed.push_back(name);
  }
  return needed;
}

// Loads what the module would find beside its original, unless the process has a library of
// that name already.
std::vector<void*> loadDependencies(int copyFd, const std::string& directory) {
  std::vector<void*> loaded;
  for (const std::string& name : neededFromOrigin(copyFd)) {
    if (void* already = dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
      dlclose(already);
      continue;
    }
    const std::string beside = directory + "/" + name;
    if (access(beside.c_str(), F_OK) != 0) continue;  // the loader searches for it as usual
    if (void* dl = dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL)) loaded.push_back(dl);
  }
  return loaded;
}

// Replaces every mention of the copy's path in the loader's message by the original's.
std::string namingTheOriginal(std::string text, const std::string& copyPath, const char* original) {
  for (size_t at = text.find(copyPath); at != std::string::npos; at = text.find(copyPath, at))
    text.replace(at, copyPath.size(), original), at += std::strlen(original);
  return text;
}

// Loads `path` (which holds a '/') from a private copy: NO_ERROR with the module filled in,
// ERROR_MOD_NOT_FOUND with the reason, or kNoPrivateCopy when the file cannot be opened or no
// copy can be made here (no memfd, no /proc), and the caller hands the path to the loader.
constexpr APIRET kNoPrivateCopy = 0xFFFF;

APIRET loadFromCopy(const char* path, Module* module, std::string* reason) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return kNoPrivateCopy;  // the loader says why it cannot be had
  struct Closer {
    int fd;
    ~Closer() { close(fd); }
  } closer{fd};
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    *reason = std::string(path) + ": cannot be examined";
    return ERROR_MOD_NOT_FOUND;
  }
  if (!S_ISREG(st.st_mode)) {
    *reason = std::string(path) + ": not a regular file";
    return ERROR_MOD_NOT_FOUND;
  }

  std::shared_ptr<Copy> copy;
  {
    auto& all = copies();
    std::lock_guard guard(all.lock);
    auto it = all.byFile.find(identityOf(st));
    if (it != all.byFile.end()) copy = it->second.lock();
  }
  if (!copy) {
    const char* slash = std::strrchr(path, '/');
    // Written over while it was copied: copy again, so that the copy is one version of it.
    for (int attempt = 0; attempt < 3 && !copy; ++attempt) {
      const int copyFd = sealedCopy(fd, slash ? slash + 1 : path, st);
      if (copyFd < 0) return kNoPrivateCopy;
      struct stat after {};
      if (fstat(fd, &after) == 0 && identityOf(after) == identityOf(st)) {
        copy = std::make_shared<Copy>();
        copy->fd = copyFd;
      } else {
        close(copyFd);
        st = after;
      }
    }
    if (!copy) {
      *reason = std::string(path) + ": kept changing while it was read";
      return ERROR_MOD_NOT_FOUND;
    }
    if (const char* problem = wholeSharedObjectProblem(copy->fd)) {
      *reason = std::string(path) + ": " + problem;
      return ERROR_MOD_NOT_FOUND;  // as good as missing
    }
    auto& all = copies();
    std::lock_guard guard(all.lock);
    all.byFile[identityOf(st)] = copy;
  }

  const std::string copyPath = "/proc/self/fd/" + std::to_string(copy->fd);
  if (access(copyPath.c_str(), R_OK) != 0) return kNoPrivateCopy;
  const char* slash = std::strrchr(path, '/');
  module->dependencies = loadDependencies(copy->fd, slash == path ? "/" : std::string(path, slash));
  dlerror();
  module->dl = dlopen(copyPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module->dl) {
    const char* why = dlerror();
    *reason = namingTheOriginal(why ? why : path, copyPath, path);
    if (reason->find(path) == std::string::npos) *reason = std::string(path) + ": " + *reason;
    return ERROR_MOD_NOT_FOUND;
  }
  module->copy = std::move(copy);
  return NO_ERROR;
}

}  // namespace
}  // namespace pmx::dos

using namespace pmx::dos;

extern "C" {

APIRET APIENTRY DosLoadModule(PSZ pszName, ULONG cbName, PCSZ pszModname, PHMODULE phmod) {
  if (!phmod) return ERROR_INVALID_PARAMETER;
  *phmod = NULLHANDLE;
  if (!pszModname || !*pszModname) {
    copyReason(pszName, cbName, "no module name given");
    return ERROR_MOD_NOT_FOUND;
  }
  auto module = std::make_shared<Module>();
  // Only a path is copied and examined: a bare name is found by the loader's own search.
  APIRET rc = kNoPrivateCopy;
  std::string reason;
  if (std::strchr(pszModname, '/')) rc = loadFromCopy(pszModname, module.get(), &reason);
  if (rc == kNoPrivateCopy) {
    dlerror();
    module->dl = dlopen(pszModname, RTLD_NOW | RTLD_LOCAL);
    const char* why = module->dl ? nullptr : dlerror();
    rc = module->dl ? NO_ERROR : ERROR_MOD_NOT_FOUND;
    if (!module->dl) reason = why ? why : pszModname;
  }
  if (rc != NO_ERROR) {
    copyReason(pszName, cbName, reason.c_str());
    return rc;
  }
  const HMODULE handle = modules().add(std::move(module));
  if (handle == NULLHANDLE) return ERROR_TOO_MANY_HANDLES;  // the module was unloaded again
  *phmod = handle;
  return NO_ERROR;
}

APIRET APIENTRY DosQueryProcAddr(HMODULE hmod, ULONG ordinal, PCSZ pszName, PFN* ppfn) {
  if (!ppfn) return ERROR_INVALID_PARAMETER;
  *ppfn = nullptr;
  std::shared_ptr<Module> module;
  if (hmod != NULLHANDLE) {
    module = modules().find(hmod);
    if (!module) return ERROR_INVALID_HANDLE;
  }
  // Shared objects have no export ordinals: only names can be found.
  if (ordinal != 0 || !pszName || !*pszName) return ERROR_PROC_NOT_FOUND;
  dlerror();
  void* symbol = dlsym(module ? module->dl : RTLD_DEFAULT, pszName);
  if (!symbol || (module && !definedByModule(module->dl, symbol))) return ERROR_PROC_NOT_FOUND;
  *ppfn = reinterpret_cast<PFN>(symbol);
  return NO_ERROR;
}

APIRET APIENTRY DosFreeModule(HMODULE hmod) { return modules().remove(hmod) ? NO_ERROR : ERROR_INVALID_HANDLE; }

}  // extern "C"
