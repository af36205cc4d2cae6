// The control-program API: files, memory and sub-allocation, modules, the exit list, named
// event and mutex semaphores, named shared memory, and process termination.
//
// Named objects ("\SEM32\...", "\SHAREMEM\...") are shared between processes of the same user
// and readable and writable by that user alone. Names are compared without regard to the case
// of ASCII letters. Creating a name that a live process holds fails with ERROR_DUPLICATE_NAME;
// a name left behind by processes that died is taken over; the last holder to close a named
// object removes it.
//
// Files: an open with OPEN_ACTION_REPLACE_IF_EXISTS writes a new file beside the old one, and
// DosClose puts it in the old one's place; when a write through that handle failed, DosClose
// keeps the old file untouched and returns the error. Share modes are accepted, not enforced.
//
// Event semaphores: a post raises the post count (to 65535 at most, then ERROR_TOO_MANY_POSTS)
// and returns NO_ERROR even when the semaphore was already posted; a reset returns the count and
// sets it to zero (ERROR_ALREADY_RESET when it was zero already).
//
// Mutex semaphores: a request by the owning thread is counted and needs a release of its own;
// when the owner ended without releasing, the next requester becomes the owner and gets
// ERROR_SEM_OWNER_DIED. Closing a mutex that a thread of this process owns or waits for gives
// ERROR_SEM_BUSY.
#pragma once

#include "pm/types.h"

// ---- Return codes ---------------------------------------------------------------------------

#define NO_ERROR 0
#define ERROR_INVALID_FUNCTION 1
#define ERROR_FILE_NOT_FOUND 2
#define ERROR_PATH_NOT_FOUND 3
#define ERROR_TOO_MANY_OPEN_FILES 4
#define ERROR_ACCESS_DENIED 5
#define ERROR_INVALID_HANDLE 6
#define ERROR_NOT_ENOUGH_MEMORY 8
#define ERROR_INVALID_ACCESS 12
#define ERROR_WRITE_FAULT 29
#define ERROR_READ_FAULT 30
#define ERROR_SHARING_VIOLATION 32
#define ERROR_FILE_EXISTS 80
#define ERROR_INVALID_PARAMETER 87
#define ERROR_INTERRUPT 95
#define ERROR_TOO_MANY_SEM_REQUESTS 103
#define ERROR_SEM_OWNER_DIED 105
#define ERROR_OPEN_FAILED 110
#define ERROR_BUFFER_OVERFLOW 111
#define ERROR_DISK_FULL 112
#define ERROR_INVALID_NAME 123
#define ERROR_MOD_NOT_FOUND 126
#define ERROR_PROC_NOT_FOUND 127
#define ERROR_FILENAME_EXCED_RANGE 206
#define ERROR_SEM_NOT_FOUND 187
#define ERROR_DUPLICATE_NAME 285
#define ERROR_EMPTY_MUXWAIT 286
#define ERROR_NOT_OWNER 288
#define ERROR_TOO_MANY_HANDLES 290
#define ERROR_TOO_MANY_OPENS 291
#define ERROR_TOO_MANY_POSTS 298
#define ERROR_ALREADY_POSTED 299
#define ERROR_ALREADY_RESET 300
#define ERROR_SEM_BUSY 301
#define ERROR_INVALID_PROCID 303
#define ERROR_DOSSUB_NOMEM 310
#define ERROR_DOSSUB_OVERLAP 311
#define ERROR_DOSSUB_BADSIZE 312
#define ERROR_DOSSUB_BADFLAG 313
#define ERROR_DOSSUB_BADSELECTOR 314
#define ERROR_INVALID_ADDRESS 487
#define ERROR_DOSSUB_CORRUPTED 532
#define ERROR_TIMEOUT 640

// ---- Files ----------------------------------------------------------------------------------

#define FILE_NORMAL 0x0000
#define FILE_READONLY 0x0001
#define FILE_HIDDEN 0x0002
#define FILE_SYSTEM 0x0004
#define FILE_DIRECTORY 0x0010
#define FILE_ARCHIVED 0x0020
// This platform's own: a file that the open creates is readable and writable by its owner alone
// (mode 0600); an existing file keeps its permissions.
#define FILE_OWNER_ONLY 0x0100

// DosOpen pulAction results.
#define FILE_EXISTED 0x0001
#define FILE_CREATED 0x0002
#define FILE_TRUNCATED 0x0003

// DosOpen fsOpenFlags.
#define OPEN_ACTION_FAIL_IF_EXISTS 0x0000
#define OPEN_ACTION_OPEN_IF_EXISTS 0x0001
#define OPEN_ACTION_REPLACE_IF_EXISTS 0x0002
#define OPEN_ACTION_FAIL_IF_NEW 0x0000
#define OPEN_ACTION_CREATE_IF_NEW 0x0010

// DosOpen fsOpenMode.
#define OPEN_ACCESS_READONLY 0x0000
#define OPEN_ACCESS_WRITEONLY 0x0001
#define OPEN_ACCESS_READWRITE 0x0002
#define OPEN_SHARE_DENYREADWRITE 0x0010
#define OPEN_SHARE_DENYWRITE 0x0020
#define OPEN_SHARE_DENYREAD 0x0030
#define OPEN_SHARE_DENYNONE 0x0040
#define OPEN_FLAGS_NOINHERIT 0x0080
#define OPEN_FLAGS_WRITE_THROUGH 0x4000
#define OPEN_FLAGS_FAIL_ON_ERROR 0x2000

// ---- Memory ---------------------------------------------------------------------------------

#define PAG_READ 0x0001
#define PAG_WRITE 0x0002
#define PAG_EXECUTE 0x0004
#define PAG_GUARD 0x0008
#define PAG_COMMIT 0x0010
#define OBJ_TILE 0x0040
#define OBJ_GETTABLE 0x0100
#define OBJ_GIVEABLE 0x0200

#define DOSSUB_INIT 0x0001
#define DOSSUB_GROW 0x0002
#define DOSSUB_SPARSE_OBJ 0x0004
#define DOSSUB_SERIALIZE 0x0008

// ---- Exit list ------------------------------------------------------------------------------

#define EXLST_ADD 1
#define EXLST_REMOVE 2
#define EXLST_EXIT 3

#define TC_EXIT 0
#define TC_HARDERROR 1
#define TC_TRAP 2
#define TC_KILLPROCESS 3
#define TC_EXCEPTION 4

typedef void(APIENTRY* PFNEXITLIST)(ULONG ulTermCode);

// ---- Modules --------------------------------------------------------------------------------

// An exported procedure as DosQueryProcAddr returns it (the same type as in pm/win.h, declared
// here too so that this header stands on its own).
typedef int(APIENTRY* PFN)(void);

// ---- Semaphores -----------------------------------------------------------------------------

#define DC_SEM_SHARED 0x01
#define DCMW_WAIT_ANY 0x02
#define DCMW_WAIT_ALL 0x04

#define SEM_INDEFINITE_WAIT ((ULONG)-1)
#define SEM_IMMEDIATE_RETURN ((ULONG)0)

// ---- Processes ------------------------------------------------------------------------------

#define DKP_PROCESSTREE 0
#define DKP_PROCESS 1

extern "C" {

APIRET APIENTRY DosOpen(PCSZ pszFileName, PHFILE phf, PULONG pulAction, ULONG cbFile, ULONG ulAttribute,
                        ULONG fsOpenFlags, ULONG fsOpenMode, PVOID peaop2);
APIRET APIENTRY DosRead(HFILE hFile, PVOID pBuffer, ULONG cbRead, PULONG pcbActual);
APIRET APIENTRY DosWrite(HFILE hFile, const void* pBuffer, ULONG cbWrite, PULONG pcbActual);
APIRET APIENTRY DosClose(HFILE hFile);

APIRET APIENTRY DosAllocMem(PPVOID ppb, ULONG cb, ULONG flag);
APIRET APIENTRY DosFreeMem(PVOID pb);
APIRET APIENTRY DosSubSetMem(PVOID pbBase, ULONG flag, ULONG cb);
APIRET APIENTRY DosSubAllocMem(PVOID pbBase, PPVOID ppb, ULONG cb);
APIRET APIENTRY DosSubFreeMem(PVOID pbBase, PVOID pb, ULONG cb);
APIRET APIENTRY DosSubUnsetMem(PVOID pbBase);

APIRET APIENTRY DosLoadModule(PSZ pszName, ULONG cbName, PCSZ pszModname, PHMODULE phmod);
APIRET APIENTRY DosQueryProcAddr(HMODULE hmod, ULONG ordinal, PCSZ pszName, PFN* ppfn);
APIRET APIENTRY DosFreeModule(HMODULE hmod);

APIRET APIENTRY DosExitList(ULONG ordercode, PFNEXITLIST pfn);

APIRET APIENTRY DosCreateEventSem(PCSZ pszName, PHEV phev, ULONG flAttr, BOOL fState);
APIRET APIENTRY DosOpenEventSem(PCSZ pszName, PHEV phev);
APIRET APIENTRY DosCloseEventSem(HEV hev);
APIRET APIENTRY DosPostEventSem(HEV hev);
APIRET APIENTRY DosResetEventSem(HEV hev, PULONG pulPostCt);
APIRET APIENTRY DosQueryEventSem(HEV hev, PULONG pulPostCt);
APIRET APIENTRY DosWaitEventSem(HEV hev, ULONG ulTimeout);

APIRET APIENTRY DosCreateMutexSem(PCSZ pszName, PHMTX phmtx, ULONG flAttr, BOOL fState);
APIRET APIENTRY DosOpenMutexSem(PCSZ pszName, PHMTX phmtx);
APIRET APIENTRY DosCloseMutexSem(HMTX hmtx);
APIRET APIENTRY DosRequestMutexSem(HMTX hmtx, ULONG ulTimeout);
APIRET APIENTRY DosReleaseMutexSem(HMTX hmtx);
APIRET APIENTRY DosQueryMutexSem(HMTX hmtx, PID* ppid, TID* ptid, PULONG pulCount);

APIRET APIENTRY DosAllocSharedMem(PPVOID ppb, PCSZ pszName, ULONG cb, ULONG flag);
APIRET APIENTRY DosGetNamedSharedMem(PPVOID ppb, PCSZ pszName, ULONG flag);

APIRET APIENTRY DosKillProcess(ULONG action, PID pid);

// A stretch that no signal may cut short (the writing of a file): a signal that would end the
// process meanwhile ends it when the outermost stretch is left.
APIRET APIENTRY DosEnterMustComplete(PULONG pulNesting);
APIRET APIENTRY DosExitMustComplete(PULONG pulNesting);

}  // extern "C"
