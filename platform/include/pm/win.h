// The windowing API: anchor blocks and queues, window classes and windows, frames, messages,
// timers, placement and z-order, focus, message boxes, menus, dialogs, the switch list and
// system hooks.
//
// Coordinates follow the desktop's convention: the origin is the bottom-left corner, y grows
// upwards. A child's position is relative to its parent's bottom-left corner.
#pragma once

#include "pm/types.h"

// ---- Messages -------------------------------------------------------------------------------

#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_ENABLE 0x0004
#define WM_SHOW 0x0005
#define WM_MOVE 0x0006
#define WM_SIZE 0x0007
#define WM_ADJUSTWINDOWPOS 0x0008
#define WM_CALCVALIDRECTS 0x0009
#define WM_SETWINDOWPARAMS 0x000a
#define WM_QUERYWINDOWPARAMS 0x000b
#define WM_ACTIVATE 0x000d
#define WM_SETFOCUS 0x000f
#define WM_SETSELECTION 0x0010
#define WM_QUERYICON 0x0012  // mp1, mp2 0; result: the window's icon (HPOINTER) or 0
#define WM_COMMAND 0x0020    // mp1: command id (low 16 bits); mp2: source and pointer flag
#define WM_SYSCOMMAND 0x0021
#define WM_HELP 0x0022
#define WM_PAINT 0x0023
#define WM_TIMER 0x0024  // mp1: timer id (low 16 bits)
#define WM_CLOSE 0x0029
#define WM_QUIT 0x002a
#define WM_CONTROL 0x0030  // mp1: control id (low 16 bits), notification code (high 16 bits)
// A scroll request (a scroll bar's, or the pointer's wheel over the window): mp1: the scroll bar's
// id (0 for the wheel); mp2: slider position (low 16 bits, unused for lines) and SB_* command (high).
#define WM_VSCROLL 0x0031
#define WM_HSCROLL 0x0032
#define SB_LINEUP 1
#define SB_LINEDOWN 2
#define SB_LINELEFT 1
#define SB_LINERIGHT 2
#define WM_MINMAXFRAME 0x0046
// The screen changed size (SV_CXSCREEN and SV_CYSCREEN): posted to the client of each frame,
// or to a frame without one.
#define WM_SCREENSIZECHANGED 0x003e
#define WM_INITDLG 0x003b
#define WM_CONTEXTMENU 0x0093
#define WM_MOUSEMOVE 0x0070
#define WM_BUTTON1DOWN 0x0071
#define WM_BUTTON1UP 0x0072
#define WM_BUTTON1DBLCLK 0x0073
#define WM_BUTTON2DOWN 0x0074
#define WM_BUTTON2UP 0x0075
#define WM_BUTTON2DBLCLK 0x0076
#define WM_BUTTON3DOWN 0x0077
#define WM_BUTTON3UP 0x0078
#define WM_BUTTON3DBLCLK 0x0079
#define WM_CHAR 0x007a
#define WM_MENUSELECT 0x0034
#define WM_MENUEND 0x0035
#define WM_PRESPARAMCHANGED 0x0036  // mp1: the PP_* id; to the window and those inheriting it
#define WM_QUERYDLGCODE 0x0037      // result: DLGC_* (what kind of dialog item the window is)
#define WM_MATCHMNEMONIC 0x0038     // mp1: a character; result: TRUE if it is the window's mnemonic
#define WM_HITTEST 0x0039           // to CS_HITTEST classes; mp1: (x, y); result: HT_NORMAL or HT_TRANSPARENT
#define WM_USER 0x1000

// Source of a WM_COMMAND (SHORT1FROMMP(mp2)).
#define CMDSRC_PUSHBUTTON 1
#define CMDSRC_MENU 2
#define CMDSRC_ACCELERATOR 3
#define CMDSRC_OTHER 0

// ---- Key messages ---------------------------------------------------------------------------
// WM_CHAR: mp1 = flags (low 16 bits), repeat count (byte 2), scan code (byte 3);
//          mp2 = character (low 16 bits), virtual key (high 16 bits).

#define KC_NONE 0x0000
#define KC_CHAR 0x0001
#define KC_VIRTUALKEY 0x0002
#define KC_SCANCODE 0x0004
#define KC_SHIFT 0x0008
#define KC_CTRL 0x0010
#define KC_ALT 0x0020
#define KC_KEYUP 0x0040
#define KC_PREVDOWN 0x0080
#define KC_LONEKEY 0x0100
#define KC_DEADKEY 0x0200
#define KC_COMPOSITE 0x0400
#define KC_INVALIDCOMP 0x0800
#define KC_TOGGLE 0x1000
#define KC_INVALIDCHAR 0x2000

#define VK_BUTTON1 0x01
#define VK_BUTTON2 0x02
#define VK_BUTTON3 0x03
#define VK_BREAK 0x04
#define VK_BACKSPACE 0x05
#define VK_TAB 0x06
#define VK_BACKTAB 0x07
#define VK_NEWLINE 0x08
#define VK_SHIFT 0x09
#define VK_CTRL 0x0a
#define VK_ALT 0x0b
#define VK_ALTGRAF 0x0c
#define VK_PAUSE 0x0d
#define VK_CAPSLOCK 0x0e
#define VK_ESC 0x0f
#define VK_SPACE 0x10
#define VK_PAGEUP 0x11
#define VK_PAGEDOWN 0x12
#define VK_END 0x13
#define VK_HOME 0x14
#define VK_LEFT 0x15
#define VK_UP 0x16
#define VK_RIGHT 0x17
#define VK_DOWN 0x18
#define VK_PRINTSCRN 0x19
#define VK_INSERT 0x1a
#define VK_DELETE 0x1b
#define VK_SCRLLOCK 0x1c
#define VK_NUMLOCK 0x1d
#define VK_ENTER 0x1e
#define VK_SYSRQ 0x1f
#define VK_F1 0x20
#define VK_F2 0x21
#define VK_F3 0x22
#define VK_F4 0x23
#define VK_F5 0x24
#define VK_F6 0x25
#define VK_F7 0x26
#define VK_F8 0x27
#define VK_F9 0x28
#define VK_F10 0x29
#define VK_F11 0x2a
#define VK_F12 0x2b
#define VK_MENU 0x2c  // the keyboard's context-menu key

// Mouse messages: mp1 = MPFROM2SHORT(x, y) in the window's coordinates;
//                 mp2 = MPFROM2SHORT(hit-test result, KC_* shift state).

// ---- Queue messages -------------------------------------------------------------------------

typedef struct _QMSG {
  HWND hwnd;
  ULONG msg;
  MPARAM mp1;
  MPARAM mp2;
  ULONG time;
  POINTL ptl;
  ULONG reserved;
} QMSG, *PQMSG;

typedef MRESULT(EXPENTRY* PFNWP)(HWND, ULONG, MPARAM, MPARAM);
typedef int(EXPENTRY* PFN)(void);

// ---- Special windows, styles, ids -----------------------------------------------------------

#define HWND_DESKTOP ((HWND)1)
#define HWND_OBJECT ((HWND)2)
#define HWND_TOP ((HWND)3)
#define HWND_BOTTOM ((HWND)4)

#define WS_VISIBLE 0x80000000UL
#define WS_DISABLED 0x40000000UL
#define WS_CLIPCHILDREN 0x20000000UL
#define WS_CLIPSIBLINGS 0x10000000UL
#define WS_PARENTCLIP 0x08000000UL
#define WS_SAVEBITS 0x04000000UL
#define WS_SYNCPAINT 0x02000000UL
#define WS_MINIMIZED 0x01000000UL
#define WS_MAXIMIZED 0x00800000UL
#define WS_ANIMATE 0x00400000UL
#define WS_GROUP 0x00010000UL
#define WS_TABSTOP 0x00020000UL
#define WS_MULTISELECT 0x00040000UL

#define CS_MOVENOTIFY 0x00000001UL
#define CS_SIZEREDRAW 0x00000004UL
#define CS_HITTEST 0x00000008UL
#define CS_PUBLIC 0x00000010UL
#define CS_FRAME 0x00000020UL
#define CS_CLIPCHILDREN 0x20000000UL
#define CS_CLIPSIBLINGS 0x10000000UL
#define CS_PARENTCLIP 0x08000000UL
#define CS_SAVEBITS 0x04000000UL
#define CS_SYNCPAINT 0x02000000UL

// Frame creation flags.
#define FCF_TITLEBAR 0x00000001UL
#define FCF_SYSMENU 0x00000002UL
#define FCF_MENU 0x00000004UL
#define FCF_SIZEBORDER 0x00000008UL
#define FCF_MINBUTTON 0x00000010UL
#define FCF_MAXBUTTON 0x00000020UL
#define FCF_MINMAX 0x00000030UL
#define FCF_VERTSCROLL 0x00000040UL
#define FCF_HORZSCROLL 0x00000080UL
#define FCF_DLGBORDER 0x00000100UL
#define FCF_BORDER 0x00000200UL
#define FCF_SHELLPOSITION 0x00000400UL
#define FCF_TASKLIST 0x00000800UL
#define FCF_NOBYTEALIGN 0x00001000UL
#define FCF_NOMOVEWITHOWNER 0x00002000UL
#define FCF_ICON 0x00004000UL
#define FCF_ACCELTABLE 0x00008000UL
#define FCF_SYSMODAL 0x00010000UL
#define FCF_SCREENALIGN 0x00020000UL
#define FCF_MOUSEALIGN 0x00040000UL
#define FCF_AUTOICON 0x40000000UL

typedef struct _FRAMECDATA {
  USHORT cb;
  ULONG flCreateFlags;
  USHORT hmodResources;
  USHORT idResources;
} FRAMECDATA, *PFRAMECDATA;

// Frame control ids.
#define FID_SYSMENU 0x8002
#define FID_TITLEBAR 0x8003
#define FID_MINMAX 0x8004
#define FID_MENU 0x8005
#define FID_VERTSCROLL 0x8006
#define FID_HORZSCROLL 0x8007
#define FID_CLIENT 0x8008

// WinQueryWindow relations.
#define QW_NEXT 0
#define QW_PREV 1
#define QW_TOP 2
#define QW_BOTTOM 3
#define QW_OWNER 4
#define QW_PARENT 5
#define QW_NEXTTOP 6
#define QW_PREVTOP 7
#define QW_FRAMEOWNER 8

// Window words.
#define QWL_USER 0
#define QWP_PFNWP (-3)
#define QWL_STYLE (-2)
#define QWS_ID (-1)

// Predefined window classes (names of the built-in controls).
#define WC_FRAME ((PSZ) "#1")
#define WC_COMBOBOX ((PSZ) "#2")
#define WC_BUTTON ((PSZ) "#3")
#define WC_MENU ((PSZ) "#4")
#define WC_STATIC ((PSZ) "#5")
#define WC_ENTRYFIELD ((PSZ) "#6")
#define WC_LISTBOX ((PSZ) "#7")
#define WC_SCROLLBAR ((PSZ) "#8")
#define WC_TITLEBAR ((PSZ) "#9")
#define WC_MLE ((PSZ) "#10")
#define WC_SPINBUTTON ((PSZ) "#32")
#define WC_CONTAINER ((PSZ) "#37")

// WM_CREATE: mp1 = the control data given to WinCreateWindow, mp2 = PCREATESTRUCT.
typedef struct _CREATESTRUCT {
  PVOID pPresParams;
  PVOID pCtlData;
  ULONG id;
  HWND hwndInsertBehind;
  HWND hwndOwner;
  LONG cy;
  LONG cx;
  LONG y;
  LONG x;
  ULONG flStyle;
  PCSZ pszText;
  PCSZ pszClass;
  HWND hwndParent;
} CREATESTRUCT, *PCREATESTRUCT;

// WM_SETWINDOWPARAMS / WM_QUERYWINDOWPARAMS: mp1 = PWNDPARAMS. WinSetWindowText and
// WinQueryWindowText go through these, so a control can keep its own text.
typedef struct _WNDPARAMS {
  ULONG fsStatus;  // WPM_*: which fields are set or asked for
  ULONG cchText;   // text length; for a query, the buffer's size in bytes
  PSZ pszText;
  ULONG cbPresParams;
  PVOID pPresParams;
  ULONG cbCtlData;
  PVOID pCtlData;
} WNDPARAMS, *PWNDPARAMS;

#define WPM_TEXT 0x0001
#define WPM_CTLDATA 0x0002
#define WPM_PRESPARAMS 0x0004
#define WPM_CCHTEXT 0x0008
#define WPM_CBCTLDATA 0x0010
#define WPM_CBPRESPARAMS 0x0020

// Hit-test result in the low word of a mouse message's mp2.
#define HT_NORMAL 0
#define HT_TRANSPARENT (-1)  // WM_HITTEST: the point belongs to the windows under this one

// Dialog command ids: WinDefDlgProc turns Esc and WM_CLOSE into WM_COMMAND DID_CANCEL.
#define DID_OK 1
#define DID_CANCEL 2

// WM_QUERYDLGCODE: what the dialog manager needs to know of an item.
#define DLGC_ENTRYFIELD 0x0001
#define DLGC_BUTTON 0x0002  // any button: a letter alone presses it when it has the focus
#define DLGC_RADIOBUTTON 0x0004
#define DLGC_STATIC 0x0008   // a mnemonic moves the focus to the next tab stop
#define DLGC_DEFAULT 0x0010  // a default push button
#define DLGC_PUSHBUTTON 0x0020
#define DLGC_CHECKBOX 0x0040
#define DLGC_SCROLLBAR 0x0080
#define DLGC_MENU 0x0100
#define DLGC_TABONCLICK 0x0200
#define DLGC_MLE 0x0400
#define DLGC_WANTARROWS 0x0800  // arrows are the item's own (a list box, a spin button)

// ---- Window placement -----------------------------------------------------------------------

// A window's position, size and state. 36 bytes: its bytes are stored in the settings file.
typedef struct _SWP {
  ULONG fl;
  LONG cy;
  LONG cx;
  LONG y;
  LONG x;
  HWND hwndInsertBehind;
  HWND hwnd;
  ULONG ulReserved1;
  ULONG ulReserved2;
} SWP, *PSWP;
static_assert(sizeof(SWP) == 36, "SWP is stored in files as 36 bytes");

#define SWP_SIZE 0x0001
#define SWP_MOVE 0x0002
#define SWP_ZORDER 0x0004
#define SWP_SHOW 0x0008
#define SWP_HIDE 0x0010
#define SWP_NOREDRAW 0x0020
#define SWP_NOADJUST 0x0040
#define SWP_ACTIVATE 0x0080
#define SWP_DEACTIVATE 0x0100
#define SWP_EXTSTATECHANGE 0x0200
#define SWP_MINIMIZE 0x0400
#define SWP_MAXIMIZE 0x0800
#define SWP_RESTORE 0x1000
#define SWP_FOCUSACTIVATE 0x2000
#define SWP_FOCUSDEACTIVATE 0x4000
#define SWP_NOAUTOCLOSE 0x8000

// WinFocusChange flags.
#define FC_NOSETFOCUS 0x0001
#define FC_NOBRINGTOTOP FC_NOSETFOCUS
#define FC_NOLOSEFOCUS 0x0002
#define FC_NOBRINGTOPFIRSTWINDOW FC_NOLOSEFOCUS
#define FC_NOSETACTIVE 0x0004
#define FC_NOLOSEACTIVE 0x0008
#define FC_NOSETSELECTION 0x0010
#define FC_NOLOSESELECTION 0x0020

// System values.
#define SV_CXSCREEN 20
#define SV_CYSCREEN 21
#define SV_CXICON 38
#define SV_CYICON 39
#define SV_DBLCLKTIME 2
#define SV_CXDBLCLK 3
#define SV_CYDBLCLK 4
// 1 when the display brings a top-level window forward only by activating it, as a Wayland
// compositor does (no client stacks a window without giving it the keyboard); else 0.
#define SV_RAISEONLYBYACTIVATION 0x1001

// ---- Message boxes --------------------------------------------------------------------------

#define MB_OK 0x0000
#define MB_OKCANCEL 0x0001
#define MB_RETRYCANCEL 0x0002
#define MB_ABORTRETRYIGNORE 0x0003
#define MB_YESNO 0x0004
#define MB_YESNOCANCEL 0x0005
#define MB_CANCEL 0x0006
#define MB_ENTER 0x0007
#define MB_ENTERCANCEL 0x0008
#define MB_NOICON 0x0000
#define MB_ICONQUESTION 0x0010
#define MB_ICONEXCLAMATION 0x0020
#define MB_ICONASTERISK 0x0030
#define MB_ICONHAND 0x0040
#define MB_DEFBUTTON1 0x0000
#define MB_DEFBUTTON2 0x0100
#define MB_DEFBUTTON3 0x0200
#define MB_APPLMODAL 0x0000
#define MB_SYSTEMMODAL 0x1000
#define MB_HELP 0x2000
#define MB_MOVEABLE 0x4000

#define MBID_OK 1
#define MBID_CANCEL 2
#define MBID_ABORT 3
#define MBID_RETRY 4
#define MBID_IGNORE 5
#define MBID_YES 6
#define MBID_NO 7
#define MBID_HELP 8
#define MBID_ENTER 9
#define MBID_ERROR 0xffff

// ---- Switch list ----------------------------------------------------------------------------

#define MAXNAMEL 60

#define SWL_INVISIBLE 0x01
#define SWL_GRAYED 0x02
#define SWL_VISIBLE 0x04
#define SWL_NOTJUMPABLE 0x01
#define SWL_JUMPABLE 0x02

#define PROG_DEFAULT 0
#define PROG_FULLSCREEN 1
#define PROG_WINDOWABLEVIO 2
#define PROG_PM 3
#define PROG_VDM 4
#define PROG_GROUP 5
#define PROG_DLL 6
#define PROG_WINDOWEDVDM 7
#define PROG_PDD 8
#define PROG_VDD 9
#define PROG_WINDOW_REAL 10
#define PROG_WINDOW_PROT 11
#define PROG_RESERVED 255

// One entry's control data. szSwtitle is UTF-8, zero-terminated, cut on a character boundary.
typedef struct _SWCNTRL {
  HWND hwnd;
  HWND hwndIcon;
  HPROGRAM hprog;
  PID idProcess;
  ULONG idSession;
  ULONG uchVisibility;
  ULONG fbJump;
  CHAR szSwtitle[MAXNAMEL + 4];
  ULONG bProgType;
} SWCNTRL, *PSWCNTRL;
static_assert(sizeof(SWCNTRL) == 96, "SWCNTRL is 96 bytes");

typedef struct _SWENTRY {
  HSWITCH hswitch;
  SWCNTRL swctl;
} SWENTRY, *PSWENTRY;
static_assert(sizeof(SWENTRY) == 100, "SWENTRY is 100 bytes");

typedef struct _SWBLOCK {
  ULONG cswentry;
  SWENTRY aswentry[1];
} SWBLOCK, *PSWBLOCK;
static_assert(offsetof(SWBLOCK, aswentry) == 4, "SWBLOCK entries follow a 4-byte count");

// ---- System hooks ---------------------------------------------------------------------------

#define HK_INPUT 1
#define HK_PREACCEL 17

// Hook procedures. They return TRUE to swallow the message, FALSE to pass it on.
typedef BOOL(EXPENTRY* PFNINPUTHOOK)(HAB hab, PQMSG pQmsg, ULONG fs);
typedef BOOL(EXPENTRY* PFNPREACCELHOOK)(HAB hab, PQMSG pQmsg, ULONG option);

#define PM_REMOVE 0x0001
#define PM_NOREMOVE 0x0000

// ---- Menus ----------------------------------------------------------------------------------

#define PU_POSITIONONITEM 0x0001
#define PU_HCONSTRAIN 0x0002
#define PU_VCONSTRAIN 0x0004
#define PU_NONE 0x0000
#define PU_MOUSEBUTTON1DOWN 0x0008
#define PU_MOUSEBUTTON2DOWN 0x0010
#define PU_MOUSEBUTTON3DOWN 0x0018
#define PU_SELECTITEM 0x0020
#define PU_MOUSEBUTTON1 0x0040
#define PU_MOUSEBUTTON2 0x0080
#define PU_MOUSEBUTTON3 0x0100
#define PU_KEYBOARD 0x0200

// ---- Functions ------------------------------------------------------------------------------

extern "C" {

HAB APIENTRY WinInitialize(ULONG flOptions);
BOOL APIENTRY WinTerminate(HAB hab);
HMQ APIENTRY WinCreateMsgQueue(HAB hab, LONG cmsg);
BOOL APIENTRY WinDestroyMsgQueue(HMQ hmq);

BOOL APIENTRY WinRegisterClass(HAB hab, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle, ULONG cbWindowData);
HWND APIENTRY WinCreateStdWindow(HWND hwndParent, ULONG flStyle, PULONG pflCreateFlags, PCSZ pszClientClass,
                                 PCSZ pszTitle, ULONG styleClient, HMODULE hmod, ULONG idResources, PHWND phwndClient);
HWND APIENTRY WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, LONG x, LONG y, LONG cx,
                              LONG cy, HWND hwndOwner, HWND hwndInsertBehind, ULONG id, PVOID pCtlData,
                              PVOID pPresParams);
BOOL APIENTRY WinDestroyWindow(HWND hwnd);
BOOL APIENTRY WinIsWindow(HAB hab, HWND hwnd);
MRESULT APIENTRY WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
PFNWP APIENTRY WinSubclassWindow(HWND hwnd, PFNWP pfnwp);
HWND APIENTRY WinWindowFromID(HWND hwndParent, ULONG id);
HWND APIENTRY WinQueryWindow(HWND hwnd, LONG cmd);
ULONG APIENTRY WinQueryClassName(HWND hwnd, LONG cchMax, PCH pch);

BOOL APIENTRY WinSetWindowPtr(HWND hwnd, LONG index, PVOID p);
PVOID APIENTRY WinQueryWindowPtr(HWND hwnd, LONG index);
BOOL APIENTRY WinSetWindowULong(HWND hwnd, LONG index, ULONG ul);
ULONG APIENTRY WinQueryWindowULong(HWND hwnd, LONG index);
USHORT APIENTRY WinQueryWindowUShort(HWND hwnd, LONG index);

MRESULT APIENTRY WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL APIENTRY WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL APIENTRY WinGetMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast);
BOOL APIENTRY WinPeekMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast, ULONG fl);
MRESULT APIENTRY WinDispatchMsg(HAB hab, PQMSG pqmsg);

BOOL APIENTRY WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl);
BOOL APIENTRY WinQueryWindowPos(HWND hwnd, PSWP pswp);
BOOL APIENTRY WinQueryWindowRect(HWND hwnd, PRECTL prclDest);
BOOL APIENTRY WinShowWindow(HWND hwnd, BOOL fShow);
BOOL APIENTRY WinIsWindowVisible(HWND hwnd);
BOOL APIENTRY WinEnableWindow(HWND hwnd, BOOL fEnable);
BOOL APIENTRY WinIsWindowEnabled(HWND hwnd);
BOOL APIENTRY WinSetWindowText(HWND hwnd, PCSZ pszText);
LONG APIENTRY WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCH pchBuffer);
LONG APIENTRY WinQueryWindowTextLength(HWND hwnd);
BOOL APIENTRY WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, PPOINTL prgptl, LONG cwpt);

BOOL APIENTRY WinInvalidateRect(HWND hwnd, const RECTL* prcl, BOOL fIncludeChildren);
HPS APIENTRY WinBeginPaint(HWND hwnd, HPS hps, PRECTL prclPaint);
BOOL APIENTRY WinEndPaint(HPS hps);
BOOL APIENTRY WinUpdateWindow(HWND hwnd);

BOOL APIENTRY WinSetFocus(HWND hwndDesktop, HWND hwndSetFocus);
BOOL APIENTRY WinFocusChange(HWND hwndDesktop, HWND hwndSetFocus, ULONG flFocusChange);
HWND APIENTRY WinQueryFocus(HWND hwndDesktop);
HWND APIENTRY WinQueryActiveWindow(HWND hwndDesktop);
BOOL APIENTRY WinQueryPointerPos(HWND hwndDesktop, PPOINTL pptl);
// Every mouse message goes to `hwnd` (NULLHANDLE: released) wherever the pointer is, in its
// coordinates, until it is released or the window is destroyed.
BOOL APIENTRY WinSetCapture(HWND hwndDesktop, HWND hwnd);
HWND APIENTRY WinQueryCapture(HWND hwndDesktop);
LONG APIENTRY WinQuerySysValue(HWND hwndDesktop, LONG iSysValue);

ULONG APIENTRY WinStartTimer(HAB hab, HWND hwnd, ULONG idTimer, ULONG dtTimeout);
BOOL APIENTRY WinStopTimer(HAB hab, HWND hwnd, ULONG idTimer);

ULONG APIENTRY WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, ULONG idWindow,
                             ULONG flStyle);

HWND APIENTRY WinLoadMenu(HWND hwndFrame, HMODULE hmod, ULONG idMenu);
HWND APIENTRY WinCreateMenu(HWND hwndParent, PVOID lpmt);
BOOL APIENTRY WinPopupMenu(HWND hwndParent, HWND hwndOwner, HWND hwndMenu, LONG x, LONG y, LONG idItem, ULONG fs);

HWND APIENTRY WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                         PVOID pCreateParams);
MRESULT APIENTRY WinDefDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL APIENTRY WinDismissDlg(HWND hwndDlg, ULONG usResult);
MRESULT APIENTRY WinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL APIENTRY WinSetDlgItemText(HWND hwndDlg, ULONG idItem, PCSZ pszText);
ULONG APIENTRY WinQueryDlgItemText(HWND hwndDlg, ULONG idItem, LONG cchBufferMax, PSZ pchBuffer);

ULONG APIENTRY WinQuerySwitchList(HAB hab, PSWBLOCK pswblk, ULONG usDataLength);
ULONG APIENTRY WinSwitchToProgram(HSWITCH hswitch);
HSWITCH APIENTRY WinQuerySwitchHandle(HWND hwnd, PID pid);
// The desktop's activations, numbered: each time another window becomes the active one, the
// count goes up by one and that window is stamped with it. For HWND_DESKTOP the count itself,
// 0 when the desktop does not tell which window is active; for a window, the number of its
// latest activation, 0 when it was never seen active.
ULONG APIENTRY WinQueryActivationStamp(HAB hab, HWND hwnd);

// This platform's own: the virtual desktops and the monitors of the screen.
#define DESKTOP_ALL ((ULONG)0xFFFFFFFF)      // a window shown on every desktop
#define DESKTOP_UNKNOWN ((ULONG)0xFFFFFFFE)  // the display does not say
// The desktop a top-level window (of a switch entry) is on, DESKTOP_ALL or DESKTOP_UNKNOWN.
ULONG APIENTRY WinQueryWindowDesktop(HWND hwnd);
// The desktop shown now, or DESKTOP_UNKNOWN.
ULONG APIENTRY WinQueryCurrentDesktop(HWND hwndDesktop);
// Copies up to `cMax` monitor rectangles (desktop coordinates, xRight and yTop exclusive) and
// returns how many monitors there are; a display without monitors has one: the whole screen.
ULONG APIENTRY WinQueryMonitors(HWND hwndDesktop, PRECTL prcl, ULONG cMax);

BOOL APIENTRY WinSetHook(HAB hab, HMQ hmq, LONG iHook, PFN pfnHook, HMODULE hmod);
BOOL APIENTRY WinReleaseHook(HAB hab, HMQ hmq, LONG iHook, PFN pfnHook, HMODULE hmod);

// What a hook library needs of the screen's input, so that the display sends no more than that:
// without it, the hooks see every key and the pointer at all four corners of the screen.
typedef struct _HOOKINTEREST {
  ULONG fl;         // HKI_*
  UCHAR cChord;     // with HKI_CHORD: 1 to 6 scan codes
  UCHAR aChord[6];  // in the order pressed; the last one completes the chord
  USHORT usCorner;  // the corner whose pel the pointer may reach: 0 none, 1 top left, 2 top
                    // right, 3 bottom right, 4 bottom left
} HOOKINTEREST;
typedef HOOKINTEREST* PHOOKINTEREST;
// Every key of the screen is wanted.
#define HKI_ALLKEYS 0x0001
// Of the keys, only this chord matters: where the display can hold the chord's last key for the
// hooks (modifier keys and one other key), that key no longer reaches the focused program, and
// the pre-accelerator hooks see the chord's keys, in its order, when it is pressed. While no
// pre-accelerator hook is set, the chord is not held.
#define HKI_CHORD 0x0002
BOOL APIENTRY WinSetHookInterest(HAB hab, const HOOKINTEREST* pInterest);
// The settings that hooks act on have changed: each input hook is called once with WM_NULL (no
// window), so that it reads them again. An input hook is also called so when it is set.
BOOL APIENTRY WinRefreshHooks(HAB hab);

// Posts `msg` to `hwnd` (mp1 and mp2 0) each time the event semaphore `hev` has been posted, by
// this process or another one, since the message was last posted: a waiting message loop wakes
// for it, where polling the semaphore would wait for the next timer. One message for a burst
// of posts; the post count is left alone. `hwnd` NULLHANDLE stops the watch, as does destroying
// the window. FALSE for a bad semaphore or window handle.
BOOL APIENTRY WinPostMsgOnEventSem(HAB hab, HEV hev, HWND hwnd, ULONG msg);

}  // extern "C"
