// Basic types of the windowing API: fixed-width integers, handles, message parameters.
//
// Handles are 32-bit values, so that structures which reach a file or another process
// (the window position record, switch entries) have the same bytes on every build.
#pragma once

#include <cstddef>
#include <cstdint>

#define EXPENTRY
#define APIENTRY

typedef uint8_t UCHAR;
typedef int8_t BYTE_S;
typedef uint8_t BYTE;
typedef char CHAR;
typedef int16_t SHORT;
typedef uint16_t USHORT;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef uint32_t BOOL;  // 32-bit truth value, tested for non-zero
typedef void VOID;

typedef UCHAR* PUCHAR;
typedef BYTE* PBYTE;
typedef CHAR* PCH;
typedef char* PSZ;
typedef const char* PCSZ;
typedef SHORT* PSHORT;
typedef USHORT* PUSHORT;
typedef LONG* PLONG;
typedef ULONG* PULONG;
typedef BOOL* PBOOL;
typedef void* PVOID;
typedef PVOID* PPVOID;

typedef ULONG APIRET;
typedef ULONG LHANDLE;

typedef LHANDLE HWND;      // window: own windows and, on a desktop, foreign top-level windows
typedef LHANDLE HAB;       // anchor block of a thread
typedef LHANDLE HMQ;       // message queue
typedef LHANDLE HPS;       // presentation space handed out for painting
typedef LHANDLE HPOINTER;  // icon or pointer image
typedef LHANDLE HSWITCH;   // switch-list entry
typedef LHANDLE HMODULE;   // loaded module; NULLHANDLE is the executable itself
typedef LHANDLE HFILE;     // open file
typedef LHANDLE HEV;       // event semaphore
typedef LHANDLE HMTX;      // mutex semaphore
typedef LHANDLE HPROGRAM;
typedef ULONG PID;
typedef ULONG TID;

typedef HWND* PHWND;
typedef HMODULE* PHMODULE;
typedef HFILE* PHFILE;
typedef HEV* PHEV;
typedef HMTX* PHMTX;

#define NULLHANDLE ((LHANDLE)0)

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Message parameters and results carry either an integer or a pointer.
typedef void* MPARAM;
typedef void* MRESULT;

#define MPVOID ((MPARAM)0)
#define MPFROMP(p) ((MPARAM)(p))
#define MPFROMHWND(h) ((MPARAM)(uintptr_t)(ULONG)(h))
#define MPFROMLONG(l) ((MPARAM)(uintptr_t)(ULONG)(l))
#define MPFROMSHORT(s) ((MPARAM)(uintptr_t)(USHORT)(s))
#define MPFROM2SHORT(lo, hi) ((MPARAM)(uintptr_t)(((ULONG)(USHORT)(lo)) | (((ULONG)(USHORT)(hi)) << 16)))
#define MPFROMSH2CH(s, lo, hi) \
  ((MPARAM)(uintptr_t)(((ULONG)(USHORT)(s)) | ((ULONG)(UCHAR)(lo) << 16) | ((ULONG)(UCHAR)(hi) << 24)))

#define PVOIDFROMMP(mp) ((PVOID)(mp))
#define HWNDFROMMP(mp) ((HWND)(uintptr_t)(mp))
#define LONGFROMMP(mp) ((ULONG)(uintptr_t)(mp))
#define SHORT1FROMMP(mp) ((USHORT)(uintptr_t)(mp))
#define SHORT2FROMMP(mp) ((USHORT)(((uintptr_t)(mp)) >> 16))
#define CHAR1FROMMP(mp) ((UCHAR)(uintptr_t)(mp))
#define CHAR2FROMMP(mp) ((UCHAR)(((uintptr_t)(mp)) >> 8))
#define CHAR3FROMMP(mp) ((UCHAR)(((uintptr_t)(mp)) >> 16))
#define CHAR4FROMMP(mp) ((UCHAR)(((uintptr_t)(mp)) >> 24))

#define MRFROMP(p) ((MRESULT)(p))
#define MRFROMLONG(l) ((MRESULT)(uintptr_t)(ULONG)(l))
#define MRFROMSHORT(s) ((MRESULT)(uintptr_t)(USHORT)(s))
#define MRFROM2SHORT(lo, hi) ((MRESULT)(uintptr_t)(((ULONG)(USHORT)(lo)) | (((ULONG)(USHORT)(hi)) << 16)))
#define LONGFROMMR(mr) ((ULONG)(uintptr_t)(mr))
#define SHORT1FROMMR(mr) ((USHORT)(uintptr_t)(mr))
#define SHORT2FROMMR(mr) ((USHORT)(((uintptr_t)(mr)) >> 16))
#define PVOIDFROMMR(mr) ((PVOID)(mr))

#define MAKEULONG(lo, hi) (((ULONG)(USHORT)(lo)) | (((ULONG)(USHORT)(hi)) << 16))
#define LOUSHORT(l) ((USHORT)((ULONG)(l)))
#define HIUSHORT(l) ((USHORT)(((ULONG)(l)) >> 16))

typedef struct _POINTL {
  LONG x;
  LONG y;
} POINTL, *PPOINTL;

typedef struct _RECTL {
  LONG xLeft;
  LONG yBottom;
  LONG xRight;
  LONG yTop;
} RECTL, *PRECTL;

typedef struct _SIZEL {
  LONG cx;
  LONG cy;
} SIZEL, *PSIZEL;
