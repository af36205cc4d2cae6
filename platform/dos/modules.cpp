// DosLoadModule, DosQueryProcAddr and DosFreeModule over the dynamic loader.
//
// A module is loaded with RTLD_NOW | RTLD_LOCAL: every symbol it needs is bound at load time, so
// a broken library fails here and not on its first call, and its exports do not leak into the
// global namespace. Exports are looked up by name; a name is found only when the module itself
// defines it, not one of the libraries it depends on. NULLHANDLE stands for the executable.
//
// Before the loader sees a file, its ELF header is checked and the file must hold every table
// and segment the header and program headers describe: the loader maps a file cut short and
// dies by SIGBUS on the first page past its end. Such a file fails as a missing module.
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "dos_internal.h"
#include "handle_table.h"

namespace pmx::dos {
namespace {

struct Module {
  void* dl = nullptr;
  ~Module() {
    if (dl) dlclose(dl);
  }
};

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
  Dl_info info {};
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

// Why `path` is not a whole shared object of this machine's kind, or null when it is one (or
// cannot be opened: the loader then says why).
const char* wholeSharedObjectProblem(const char* path) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return nullptr;
  struct Closer {
    int fd;
    ~Closer() { close(fd); }
  } closer{fd};
  struct stat st {};
  if (fstat(fd, &st) != 0) return "cannot be examined";
  if (!S_ISREG(st.st_mode)) return "not a regular file";
  const uint64_t fileSize = uint64_t(st.st_size);

  ElfW(Ehdr) header {};
  if (!readAt(fd, &header, sizeof header, 0)) return "too short for an ELF header";
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return "not an ELF file";
  constexpr unsigned char kClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
  if (header.e_ident[EI_CLASS] != kClass) return "an ELF file of another word size";
  if (header.e_type != ET_DYN) return "not a shared object";
  if (header.e_ehsize < sizeof header) return "a damaged ELF header";
  if (header.e_phnum == 0 || header.e_phentsize != sizeof(ElfW(Phdr))) return "no usable program headers";
  if (!within(header.e_phoff, uint64_t(header.e_phnum) * header.e_phentsize, fileSize))
    return "cut short: its program headers lie past its end";
  if (header.e_shnum != 0 &&
      !within(header.e_shoff, uint64_t(header.e_shnum) * header.e_shentsize, fileSize))
    return "cut short: its section headers lie past its end";

  for (unsigned i = 0; i < header.e_phnum; ++i) {
    ElfW(Phdr) segment {};
    if (!readAt(fd, &segment, sizeof segment, off_t(header.e_phoff + uint64_t(i) * sizeof segment)))
      return "cut short: its program headers lie past its end";
    if (segment.p_type == PT_NULL) continue;
    if (!within(segment.p_offset, segment.p_filesz, fileSize)) return "cut short: a segment lies past its end";
  }
  return nullptr;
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
  // Only a path is examined: a bare name is found by the loader's own search.
  if (std::strchr(pszModname, '/')) {
    if (const char* problem = wholeSharedObjectProblem(pszModname)) {
      copyReason(pszName, cbName, (std::string(pszModname) + ": " + problem).c_str());
      return ERROR_MOD_NOT_FOUND;  // as good as missing
    }
  }
  dlerror();
  void* dl = dlopen(pszModname, RTLD_NOW | RTLD_LOCAL);
  if (!dl) {
    const char* reason = dlerror();
    copyReason(pszName, cbName, reason ? reason : pszModname);
    return ERROR_MOD_NOT_FOUND;
  }
  auto module = std::make_shared<Module>();
  module->dl = dl;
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

APIRET APIENTRY DosFreeModule(HMODULE hmod) {
  return modules().remove(hmod) ? NO_ERROR : ERROR_INVALID_HANDLE;
}

}  // extern "C"
