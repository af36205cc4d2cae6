// The built-in control classes: container and menu now; list box, buttons, entry field,
// multi-line entry, spin button and static controls add their messages here as they arrive.
#pragma once

#include "pm/types.h"
#include "pm/win.h"

// ==== Container ==============================================================================

// Container styles (the low word of the window style).
#define CCS_EXTENDSEL 0x00000001UL
#define CCS_MULTIPLESEL 0x00000002UL
#define CCS_SINGLESEL 0x00000004UL
#define CCS_AUTOPOSITION 0x00000008UL
#define CCS_VERIFYPOINTERS 0x00000010UL
#define CCS_READONLY 0x00000020UL
#define CCS_MINIRECORDCORE 0x00000040UL

// Views and attributes (CNRINFO flWindowAttr).
#define CV_TEXT 0x00000001UL
#define CV_NAME 0x00000002UL
#define CV_ICON 0x00000004UL
#define CV_DETAIL 0x00000008UL
#define CV_FLOW 0x00000010UL
#define CV_MINI 0x00000020UL
#define CV_TREE 0x00000040UL
#define CA_CONTAINERTITLE 0x00000200UL
#define CA_TITLESEPARATOR 0x00000400UL
#define CA_TITLELEFT 0x00000800UL
#define CA_TITLERIGHT 0x00001000UL
#define CA_TITLECENTER 0x00002000UL
#define CA_OWNERDRAW 0x00004000UL
#define CA_DETAILSVIEWTITLES 0x00008000UL
#define CA_ORDEREDTARGETEMPH 0x00010000UL
#define CA_DRAWBITMAP 0x00020000UL
#define CA_DRAWICON 0x00040000UL
#define CA_TITLEREADONLY 0x00080000UL
#define CA_OWNERPAINTBACKGROUND 0x00100000UL
#define CA_MIXEDTARGETEMPH 0x00200000UL
#define CA_TREELINE 0x00400000UL

// Record attributes (RECORDCORE flRecordAttr).
#define CRA_SELECTED 0x00000001UL
#define CRA_TARGET 0x00000002UL
#define CRA_CURSORED 0x00000004UL
#define CRA_INUSE 0x00000008UL
#define CRA_FILTERED 0x00000010UL
#define CRA_DROPONABLE 0x00000020UL
#define CRA_RECORDREADONLY 0x00000040UL
#define CRA_EXPANDED 0x00000080UL
#define CRA_COLLAPSED 0x00000100UL
#define CRA_PICKED 0x00000200UL
#define CRA_DISABLED 0x00001000UL
#define CRA_SOURCE 0x00004000UL

// Field attributes (FIELDINFO flData and flTitle).
#define CFA_LEFT 0x00000001UL
#define CFA_RIGHT 0x00000002UL
#define CFA_CENTER 0x00000004UL
#define CFA_TOP 0x00000008UL
#define CFA_VCENTER 0x00000010UL
#define CFA_BOTTOM 0x00000020UL
#define CFA_INVISIBLE 0x00000040UL
#define CFA_BITMAPORICON 0x00000100UL
#define CFA_SEPARATOR 0x00000200UL
#define CFA_HORZSEPARATOR 0x00000400UL
#define CFA_STRING 0x00000800UL
#define CFA_OWNER 0x00001000UL
#define CFA_DATE 0x00002000UL
#define CFA_TIME 0x00004000UL
#define CFA_FIREADONLY 0x00008000UL
#define CFA_FITITLEREADONLY 0x00010000UL
#define CFA_ULONG 0x00020000UL

// Placement and query codes. Some are passed where a record or field pointer is expected
// (RECORDINSERT pRecordOrder, FIELDINFOINSERT pFieldInfoOrder, CM_QUERYRECORDFROMRECT mp1).
#define CMA_TOP 0x0001
#define CMA_BOTTOM 0x0002
#define CMA_LEFT 0x0004
#define CMA_RIGHT 0x0008
#define CMA_FIRST 0x0010
#define CMA_LAST 0x0020
#define CMA_END 0x0040
#define CMA_PREV 0x0080
#define CMA_NEXT 0x0100
#define CMA_HORIZONTAL 0x0200
#define CMA_VERTICAL 0x0400
#define CMA_ICON 0x0800
#define CMA_TEXT 0x1000
#define CMA_PARTIAL 0x2000
#define CMA_COMPLETE 0x4000
#define CMA_PARENT 0x0001
#define CMA_FIRSTCHILD 0x0002
#define CMA_LASTCHILD 0x0004

// Order of a walk or a search.
#define CMA_ITEMORDER 0x0001
#define CMA_WINDOW 0x0002
#define CMA_WORKSPACE 0x0004
#define CMA_ZORDER 0x0008

// CM_REMOVERECORD, CM_INVALIDATERECORD, CM_REMOVEDETAILFIELDINFO flags.
#define CMA_FREE 0x0001
#define CMA_INVALIDATE 0x0002
#define CMA_REPOSITION 0x0004
#define CMA_TEXTCHANGED 0x0008
#define CMA_ERASE 0x0010
#define CMA_NOREPOSITION 0x0020

// CNRINFO fields that CM_SETCNRINFO sets (mp2).
#define CMA_PSORTRECORD 0x0001
#define CMA_PFIELDINFOLAST 0x0002
#define CMA_PFIELDINFOOBJECT 0x0004
#define CMA_CNRTITLE 0x0008
#define CMA_FLWINDOWATTR 0x0010
#define CMA_PTLORIGIN 0x0020
#define CMA_DELTA 0x0040
#define CMA_SLBITMAPORICON 0x0080
#define CMA_SLTREEBITMAPORICON 0x0100
#define CMA_TREEBITMAP 0x0200
#define CMA_TREEICON 0x0400
#define CMA_LINESPACING 0x0800
#define CMA_CXTREEINDENT 0x1000
#define CMA_CXTREELINE 0x2000
#define CMA_XVERTSPLITBAR 0x4000

typedef struct _RECORDCORE {
  ULONG cb;
  ULONG flRecordAttr;
  POINTL ptlIcon;
  struct _RECORDCORE* preccNextRecord;
  PSZ pszIcon;
  HPOINTER hptrIcon;
  HPOINTER hptrMiniIcon;
  LHANDLE hbmBitmap;
  LHANDLE hbmMiniBitmap;
  PVOID pTreeItemDesc;
  PSZ pszText;
  PSZ pszName;
  PSZ pszTree;
} RECORDCORE, *PRECORDCORE;

typedef struct _FIELDINFO {
  ULONG cb;
  ULONG flData;
  ULONG flTitle;
  PVOID pTitleData;
  ULONG offStruct;
  PVOID pUserData;
  struct _FIELDINFO* pNextFieldInfo;
  ULONG cxWidth;
} FIELDINFO, *PFIELDINFO;

typedef struct _CNRINFO {
  ULONG cb;
  PVOID pSortRecord;
  PFIELDINFO pFieldInfoLast;
  PFIELDINFO pFieldInfoObject;
  PSZ pszCnrTitle;
  ULONG flWindowAttr;
  POINTL ptlOrigin;
  ULONG cDelta;
  ULONG cRecords;
  SIZEL slBitmapOrIcon;
  SIZEL slTreeBitmapOrIcon;
  LHANDLE hbmExpanded;
  LHANDLE hbmCollapsed;
  HPOINTER hptrExpanded;
  HPOINTER hptrCollapsed;
  LONG cyLineSpacing;
  LONG cxTreeIndent;
  LONG cxTreeLine;
  ULONG cFields;
  LONG xVertSplitbar;
} CNRINFO, *PCNRINFO;

typedef struct _RECORDINSERT {
  ULONG cb;
  PRECORDCORE pRecordOrder;
  PRECORDCORE pRecordParent;
  ULONG fInvalidateRecord;
  ULONG zOrder;
  ULONG cRecordsInsert;
} RECORDINSERT, *PRECORDINSERT;

typedef struct _FIELDINFOINSERT {
  ULONG cb;
  PFIELDINFO pFieldInfoOrder;
  ULONG fInvalidateFieldInfo;
  ULONG cFieldInfoInsert;
} FIELDINFOINSERT, *PFIELDINFOINSERT;

typedef struct _QUERYRECFROMRECT {
  ULONG cb;
  RECTL rect;
  ULONG fsSearch;
} QUERYRECFROMRECT, *PQUERYRECFROMRECT;

typedef struct _QUERYRECORDRECT {
  ULONG cb;
  PRECORDCORE pRecord;
  ULONG fRightSplitWindow;
  ULONG fsExtent;
} QUERYRECORDRECT, *PQUERYRECORDRECT;

#define CMA_ICON_EXTENT 0x0001  // QUERYRECORDRECT fsExtent
#define CMA_TEXT_EXTENT 0x0002

// Container messages. Unless noted, the result is TRUE/FALSE or a count.
#define CM_ALLOCDETAILFIELDINFO 0x0330  // mp1: count; result: first FIELDINFO of a chain
#define CM_ALLOCRECORD 0x0331           // mp1: extra bytes per record; mp2: count; result: first record
#define CM_ARRANGE 0x0332
#define CM_ERASERECORD 0x0333
#define CM_FILTER 0x0334
#define CM_FREEDETAILFIELDINFO 0x0335   // mp1: array of PFIELDINFO; mp2: count
#define CM_FREERECORD 0x0336            // mp1: array of PRECORDCORE; mp2: count
#define CM_HORZSCROLLSPLITWINDOW 0x0337
#define CM_INSERTDETAILFIELDINFO 0x0338 // mp1: first FIELDINFO; mp2: PFIELDINFOINSERT; result: count
#define CM_INSERTRECORD 0x0339          // mp1: first record; mp2: PRECORDINSERT; result: count
#define CM_INVALIDATEDETAILFIELDINFO 0x033a
#define CM_INVALIDATERECORD 0x033b      // mp1: array of PRECORDCORE or NULL; mp2: (count, flags)
#define CM_PAINTBACKGROUND 0x033c
#define CM_QUERYCNRINFO 0x033d          // mp1: PCNRINFO; mp2: byte count; result: bytes copied
#define CM_QUERYDETAILFIELDINFO 0x033e  // mp1: PFIELDINFO or NULL; mp2: CMA_FIRST/LAST/NEXT/PREV
#define CM_QUERYDRAGIMAGE 0x033f
#define CM_QUERYRECORD 0x0340           // mp1: record; mp2: (CMA_FIRST/NEXT/..., CMA_ITEMORDER/...)
#define CM_QUERYRECORDEMPHASIS 0x0341   // mp1: record or CMA_FIRST; mp2: CRA_* mask
#define CM_QUERYRECORDFROMRECT 0x0342   // mp1: record or CMA_FIRST; mp2: PQUERYRECFROMRECT
#define CM_QUERYRECORDRECT 0x0343       // mp1: PRECTL; mp2: PQUERYRECORDRECT
#define CM_QUERYVIEWPORTRECT 0x0344     // mp1: PRECTL; mp2: (CMA_WINDOW/CMA_WORKSPACE, fRightSplit)
#define CM_REMOVEDETAILFIELDINFO 0x0345 // mp1: array of PFIELDINFO; mp2: (count, flags); 0 = all
#define CM_REMOVERECORD 0x0346          // mp1: array of PRECORDCORE; mp2: (count, flags)
#define CM_SCROLLWINDOW 0x0347          // mp1: CMA_VERTICAL/CMA_HORIZONTAL; mp2: pels
#define CM_SEARCHSTRING 0x0348
#define CM_SETCNRINFO 0x0349            // mp1: PCNRINFO; mp2: CMA_* field mask
#define CM_SETRECORDEMPHASIS 0x034a     // mp1: record; mp2: (fChangeEmphasis, CRA_* mask)
#define CM_SORTRECORD 0x034b
#define CM_OPENEDIT 0x034c
#define CM_CLOSEEDIT 0x034d
#define CM_COLLAPSETREE 0x034e
#define CM_EXPANDTREE 0x034f
#define CM_QUERYRECORDINFO 0x0350

// Container notifications (WM_CONTROL high word), sent to the container's owner.
#define CN_DRAGAFTER 101
#define CN_DRAGLEAVE 102
#define CN_DRAGOVER 103
#define CN_DROP 104
#define CN_DROPHELP 105
#define CN_ENTER 106
#define CN_INITDRAG 107
#define CN_EMPHASIS 108
#define CN_KILLFOCUS 109
#define CN_SCROLL 110
#define CN_QUERYDELTA 111
#define CN_SETFOCUS 112
#define CN_REALLOCPSZ 113
#define CN_BEGINEDIT 114
#define CN_ENDEDIT 115
#define CN_COLLAPSETREE 116
#define CN_EXPANDTREE 117
#define CN_HELP 118
#define CN_CONTEXTMENU 119

// mp2 of CN_ENTER.
typedef struct _NOTIFYRECORDENTER {
  HWND hwndCnr;
  ULONG fKey;
  PRECORDCORE pRecord;
} NOTIFYRECORDENTER, *PNOTIFYRECORDENTER;

// mp2 of CN_EMPHASIS.
typedef struct _NOTIFYRECORDEMPHASIS {
  HWND hwndCnr;
  PRECORDCORE pRecord;
  ULONG fEmphasisMask;
} NOTIFYRECORDEMPHASIS, *PNOTIFYRECORDEMPHASIS;

// ==== Menu ===================================================================================

#define MIT_END ((SHORT)(-1))
#define MIT_NONE ((SHORT)(-1))
#define MIT_MEMERROR ((SHORT)(-1))
#define MIT_ERROR ((SHORT)(-1))
#define MIT_FIRST ((SHORT)(-2))
#define MIT_LAST ((SHORT)(-3))

#define MIS_TEXT 0x0001
#define MIS_BITMAP 0x0002
#define MIS_SEPARATOR 0x0004
#define MIS_OWNERDRAW 0x0008
#define MIS_SUBMENU 0x0010
#define MIS_MULTMENU 0x0020
#define MIS_SYSCOMMAND 0x0040
#define MIS_HELP 0x0080
#define MIS_STATIC 0x0100
#define MIS_BUTTONSEPARATOR 0x0200
#define MIS_BREAK 0x0400
#define MIS_BREAKSEPARATOR 0x0800
#define MIS_GROUP 0x1000
#define MIS_SINGLE 0x2000

#define MIA_NODISMISS 0x0020
#define MIA_FRAMED 0x1000
#define MIA_CHECKED 0x2000
#define MIA_DISABLED 0x4000
#define MIA_HILITED 0x8000

typedef struct _MENUITEM {
  SHORT iPosition;
  USHORT afStyle;
  USHORT afAttribute;
  USHORT id;
  HWND hwndSubMenu;
  ULONG hItem;
} MENUITEM, *PMENUITEM;

// Menu messages. Items are found by id in the whole tree when the "include submenus" flag is
// given (the high word of mp1 where noted).
#define MM_INSERTITEM 0x0180         // mp1: PMENUITEM; mp2: text; result: position or MIT_ERROR
#define MM_DELETEITEM 0x0181         // mp1: (id, fIncludeSubmenus); result: items left
#define MM_QUERYITEM 0x0182          // mp1: (id, fIncludeSubmenus); mp2: PMENUITEM
#define MM_SETITEM 0x0183
#define MM_QUERYITEMCOUNT 0x0184     // result: number of items of this menu level
#define MM_STARTMENUMODE 0x0185
#define MM_ENDMENUMODE 0x0186        // mp1: fDismiss
#define MM_REMOVEITEM 0x0188         // as MM_DELETEITEM, but a submenu is not destroyed
#define MM_SELECTITEM 0x0189         // mp1: (id, fIncludeSubmenus); mp2: (0, fDismiss): chooses it
#define MM_QUERYSELITEMID 0x018a
#define MM_QUERYITEMTEXT 0x018b      // mp1: (id, cchMax); mp2: buffer; result: length
#define MM_QUERYITEMTEXTLENGTH 0x018c
#define MM_SETITEMHANDLE 0x018d
#define MM_SETITEMTEXT 0x018e        // mp1: id; mp2: text
#define MM_ITEMPOSITIONFROMID 0x018f // mp1: (id, fIncludeSubmenus)
#define MM_ITEMIDFROMPOSITION 0x0190 // mp1: position
#define MM_QUERYITEMATTR 0x0191      // mp1: (id, fIncludeSubmenus); mp2: mask
#define MM_SETITEMATTR 0x0192        // mp1: (id, fIncludeSubmenus); mp2: (mask, value)
#define MM_ISITEMVALID 0x0193
#define MM_QUERYITEMRECT 0x0194
