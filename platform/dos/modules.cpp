// DosLoadModule, DosQueryProcAddr and DosFreeModule over the dynamic loader.
//
// A module is loaded with RTLD_NOW | RTLD_LOCAL: every symbol it needs is bound at load time, so
// a broken library fails here and not on its first call, and its exports do not leak into the
// global namespace. Exports are looked up by name; a name is found only when the module itself
// defines it, not one of the libraries it depends on. NULLHANDLE stands for the executable.
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstring>
#include <memory>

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
