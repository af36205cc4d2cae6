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

// mp1 of CM_MOVETREE. Without a new parent the record moves among the top-level records, to
// just after pRecordOrder (CMA_FIRST: to the front, CMA_END: to the end).
typedef struct _TREEMOVE {
  PRECORDCORE preccMove;
  PRECORDCORE preccNewParent;
  PRECORDCORE pRecordOrder;
  BOOL flMoveSiblings;
} TREEMOVE, *PTREEMOVE;

// mp1 of CM_FILTER: TRUE keeps the record shown, FALSE filters it out.
typedef BOOL(EXPENTRY* PFNFILTER)(PRECORDCORE precc, PVOID pStorage);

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
#define CM_FILTER 0x0334               // mp1: PFNFILTER or NULL (show all); mp2: its pStorage
#define CM_FREEDETAILFIELDINFO 0x0335  // mp1: array of PFIELDINFO; mp2: count
#define CM_FREERECORD 0x0336           // mp1: array of PRECORDCORE; mp2: count
#define CM_HORZSCROLLSPLITWINDOW 0x0337
#define CM_INSERTDETAILFIELDINFO 0x0338  // mp1: first FIELDINFO; mp2: PFIELDINFOINSERT; result: count
#define CM_INSERTRECORD 0x0339           // mp1: first record; mp2: PRECORDINSERT; result: count
#define CM_INVALIDATEDETAILFIELDINFO 0x033a
#define CM_INVALIDATERECORD 0x033b  // mp1: array of PRECORDCORE or NULL; mp2: (count, flags)
#define CM_PAINTBACKGROUND 0x033c
#define CM_QUERYCNRINFO 0x033d          // mp1: PCNRINFO; mp2: byte count; result: bytes copied
#define CM_QUERYDETAILFIELDINFO 0x033e  // mp1: PFIELDINFO or NULL; mp2: CMA_FIRST/LAST/NEXT/PREV
#define CM_QUERYDRAGIMAGE 0x033f
#define CM_QUERYRECORD 0x0340            // mp1: record; mp2: (CMA_FIRST/NEXT/..., CMA_ITEMORDER/...)
#define CM_QUERYRECORDEMPHASIS 0x0341    // mp1: record or CMA_FIRST; mp2: CRA_* mask
#define CM_QUERYRECORDFROMRECT 0x0342    // mp1: record or CMA_FIRST; mp2: PQUERYRECFROMRECT
#define CM_QUERYRECORDRECT 0x0343        // mp1: PRECTL; mp2: PQUERYRECORDRECT
#define CM_QUERYVIEWPORTRECT 0x0344      // mp1: PRECTL; mp2: (CMA_WINDOW/CMA_WORKSPACE, fRightSplit)
#define CM_REMOVEDETAILFIELDINFO 0x0345  // mp1: array of PFIELDINFO; mp2: (count, flags); 0 = all
#define CM_REMOVERECORD 0x0346           // mp1: array of PRECORDCORE; mp2: (count, flags)
#define CM_SCROLLWINDOW 0x0347           // mp1: CMA_VERTICAL/CMA_HORIZONTAL; mp2: pels
#define CM_SEARCHSTRING 0x0348
#define CM_SETCNRINFO 0x0349         // mp1: PCNRINFO; mp2: CMA_* field mask
#define CM_SETRECORDEMPHASIS 0x034a  // mp1: record; mp2: (fChangeEmphasis, CRA_* mask)
#define CM_SORTRECORD 0x034b
#define CM_OPENEDIT 0x034c
#define CM_CLOSEEDIT 0x034d
#define CM_COLLAPSETREE 0x034e
#define CM_EXPANDTREE 0x034f
#define CM_QUERYRECORDINFO 0x0350
#define CM_MOVETREE 0x0351  // mp1: PTREEMOVE; result: TRUE when moved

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
#define MM_INSERTITEM 0x0180  // mp1: PMENUITEM; mp2: text; result: position or MIT_ERROR
#define MM_DELETEITEM 0x0181  // mp1: (id, fIncludeSubmenus); result: items left
#define MM_QUERYITEM 0x0182   // mp1: (id, fIncludeSubmenus); mp2: PMENUITEM
#define MM_SETITEM 0x0183
#define MM_QUERYITEMCOUNT 0x0184  // result: number of items of this menu level
#define MM_STARTMENUMODE 0x0185
#define MM_ENDMENUMODE 0x0186  // mp1: fDismiss
#define MM_REMOVEITEM 0x0188   // as MM_DELETEITEM, but a submenu is not destroyed
#define MM_SELECTITEM 0x0189   // mp1: (id, fIncludeSubmenus); mp2: (0, fDismiss): chooses it
#define MM_QUERYSELITEMID 0x018a
#define MM_QUERYITEMTEXT 0x018b  // mp1: (id, cchMax); mp2: buffer; result: length
#define MM_QUERYITEMTEXTLENGTH 0x018c
#define MM_SETITEMHANDLE 0x018d
#define MM_SETITEMTEXT 0x018e         // mp1: id; mp2: text
#define MM_ITEMPOSITIONFROMID 0x018f  // mp1: (id, fIncludeSubmenus)
#define MM_ITEMIDFROMPOSITION 0x0190  // mp1: position
#define MM_QUERYITEMATTR 0x0191       // mp1: (id, fIncludeSubmenus); mp2: mask
#define MM_SETITEMATTR 0x0192         // mp1: (id, fIncludeSubmenus); mp2: (mask, value)
#define MM_ISITEMVALID 0x0193
#define MM_QUERYITEMRECT 0x0194

// ==== Dialog controls: common ================================================================

// Presentation parameters: colours as 0x00RRGGBB, fonts as "<points>.<face>" ("8.Helv").
// A window without a parameter of its own takes its parent's, then its owner's.
#define PP_FOREGROUNDCOLOR 1L
#define PP_BACKGROUNDCOLOR 3L
#define PP_FONTNAMESIZE 15L
#define QPF_NOINHERIT 0x0001
#define QPF_ID1COLORINDEX 0x0002
#define QPF_ID2COLORINDEX 0x0004
#define QPF_PURERGBCOLOR 0x0008

// Text drawing flags, also the alignment of static text (the low bits of SS_TEXT's style).
#define DT_LEFT 0x00000000UL
#define DT_QUERYEXTENT 0x00000002UL
#define DT_UNDERSCORE 0x00000010UL
#define DT_STRIKEOUT 0x00000020UL
#define DT_TEXTATTRS 0x00000040UL
#define DT_EXTERNALLEADING 0x00000080UL
#define DT_CENTER 0x00000100UL
#define DT_RIGHT 0x00000200UL
#define DT_TOP 0x00000000UL
#define DT_VCENTER 0x00000400UL
#define DT_BOTTOM 0x00000800UL
#define DT_HALFTONE 0x00001000UL
#define DT_MNEMONIC 0x00002000UL
#define DT_WORDBREAK 0x00004000UL
#define DT_ERASERECT 0x00008000UL

// ==== Static (WC_STATIC) =====================================================================

#define SS_TEXT 0x0001L
#define SS_GROUPBOX 0x0002L
#define SS_ICON 0x0003L
#define SS_BITMAP 0x0004L
#define SS_FGNDRECT 0x0005L
#define SS_HALFTONERECT 0x0006L
#define SS_BKGNDRECT 0x0007L
#define SS_FGNDFRAME 0x0008L
#define SS_HALFTONEFRAME 0x0009L
#define SS_BKGNDFRAME 0x000aL
#define SS_SYSICON 0x000bL
#define SS_AUTOSIZE 0x0040L

#define SM_SETHANDLE 0x0100    // mp1: HPOINTER or bitmap handle
#define SM_QUERYHANDLE 0x0101  // result: the handle

// ==== Buttons (WC_BUTTON) ====================================================================

#define BS_PUSHBUTTON 0L
#define BS_CHECKBOX 1L
#define BS_AUTOCHECKBOX 2L
#define BS_RADIOBUTTON 3L
#define BS_AUTORADIOBUTTON 4L
#define BS_3STATE 5L
#define BS_AUTO3STATE 6L
#define BS_USERBUTTON 7L
#define BS_PRIMARYSTYLES 0x000fL
#define BS_TEXT 0x0010L
#define BS_HELP 0x0100L
#define BS_SYSCOMMAND 0x0200L
#define BS_DEFAULT 0x0400L
#define BS_NOPOINTERFOCUS 0x0800L
#define BS_NOBORDER 0x1000L
#define BS_NOCURSORSELECT 0x2000L
#define BS_AUTOSIZE 0x4000L

#define BM_CLICK 0x0120            // mp1: fUp; presses the button as a click would
#define BM_QUERYCHECKINDEX 0x0121  // result: index of the checked radio button of the group, or -1
#define BM_QUERYHILITE 0x0122      // result: TRUE while highlighted
#define BM_SETHILITE 0x0123        // mp1: fHilite; result: the previous state
#define BM_QUERYCHECK 0x0124       // result: 0, 1 or 2
#define BM_SETCHECK 0x0125         // mp1: 0, 1 or 2; result: the previous state
#define BM_SETDEFAULT 0x0126       // mp1: fDefault

// Notifications (WM_CONTROL to the owner, code in the high word of mp1).
#define BN_CLICKED 1
#define BN_DBLCLICKED 2
#define BN_PAINT 3

// ==== Entry field (WC_ENTRYFIELD) ============================================================

#define ES_LEFT 0x00000000L
#define ES_CENTER 0x00000001L
#define ES_RIGHT 0x00000002L
#define ES_AUTOSCROLL 0x00000004L
#define ES_MARGIN 0x00000008L
#define ES_AUTOTAB 0x00000010L
#define ES_READONLY 0x00000020L
#define ES_COMMAND 0x00000040L
#define ES_UNREADABLE 0x00000080L
#define ES_AUTOSIZE 0x00000200L

#define EM_QUERYCHANGED 0x0140
#define EM_QUERYSEL 0x0141
#define EM_SETSEL 0x0142        // mp1: (first, last)
#define EM_SETTEXTLIMIT 0x0143  // mp1: limit
#define EM_QUERYREADONLY 0x014a
#define EM_SETREADONLY 0x014b  // mp1: fReadOnly

#define EN_SETFOCUS 0x0001
#define EN_KILLFOCUS 0x0002
#define EN_CHANGE 0x0004
#define EN_SCROLL 0x0008
#define EN_MEMERROR 0x0010
#define EN_OVERFLOW 0x0020

// ==== List box (WC_LISTBOX) ==================================================================

#define LS_MULTIPLESEL 0x00000001L
#define LS_OWNERDRAW 0x00000002L
#define LS_NOADJUSTPOS 0x00000004L
#define LS_HORZSCROLL 0x00000008L
#define LS_EXTENDEDSEL 0x00000010L

// Item indexes with a meaning of their own.
#define LIT_MEMERROR (-2)
#define LIT_ERROR (-3)
#define LIT_NONE (-1)
#define LIT_FIRST (-1)
#define LIT_END (-1)
#define LIT_SORTASCENDING (-2)
#define LIT_SORTDESCENDING (-3)

#define LM_QUERYITEMCOUNT 0x0160       // result: number of items
#define LM_INSERTITEM 0x0161           // mp1: index or LIT_END/LIT_SORT*; mp2: text; result: index
#define LM_SETTOPINDEX 0x0162          // mp1: index
#define LM_DELETEITEM 0x0163           // mp1: index; result: items left
#define LM_SELECTITEM 0x0164           // mp1: index (LIT_NONE: deselect all); mp2: fSelect
#define LM_QUERYSELECTION 0x0165       // mp1: index to search after, or LIT_FIRST; result: index or LIT_NONE
#define LM_SETITEMTEXT 0x0166          // mp1: index; mp2: text
#define LM_QUERYITEMTEXTLENGTH 0x0167  // mp1: index
#define LM_QUERYITEMTEXT 0x0168        // mp1: (index, cchMax); mp2: buffer; result: length copied
#define LM_SETITEMHANDLE 0x0169
#define LM_QUERYITEMHANDLE 0x016a
#define LM_SEARCHSTRING 0x016b  // mp1: (flags, start); mp2: text
#define LM_SETITEMHEIGHT 0x016c
#define LM_QUERYTOPINDEX 0x016d
#define LM_DELETEALL 0x016e
#define LM_INSERTMULTITEMS 0x016f  // mp1: PLBOXINFO; mp2: array of texts; result: items inserted
#define LM_SETITEMWIDTH 0x0660

// LM_SEARCHSTRING flags (the low word of mp1; the start index is the high word).
#define LSS_SUBSTRING 0x0001
#define LSS_PREFIX 0x0002
#define LSS_CASESENSITIVE 0x0004

typedef struct _LBOXINFO {
  LONG lItemIndex;  // where the first item goes: an index, LIT_END or LIT_SORT*
  ULONG ulItemCount;
  ULONG reserved;
  ULONG reserved2;
} LBOXINFO, *PLBOXINFO;

#define LN_SELECT 1
#define LN_SETFOCUS 2
#define LN_KILLFOCUS 3
#define LN_SCROLL 4
#define LN_ENTER 5

// ==== Spin button (WC_SPINBUTTON) ============================================================

#define SPBS_ALLCHARACTERS 0x00000000L
#define SPBS_NUMERICONLY 0x00000001L
#define SPBS_READONLY 0x00000002L
#define SPBS_MASTER 0x00000010L
#define SPBS_SERVANT 0x00000000L
#define SPBS_JUSTDEFAULT 0x00000000L
#define SPBS_JUSTLEFT 0x00000008L
#define SPBS_JUSTRIGHT 0x00000004L
#define SPBS_JUSTCENTER 0x0000000cL
#define SPBS_NOBORDER 0x00000020L
#define SPBS_FASTSPIN 0x00000100L
#define SPBS_PADWITHZEROS 0x00000080L

#define SPBM_OVERRIDESETLIMITS 0x0200
#define SPBM_QUERYLIMITS 0x0201  // mp1: PLONG upper; mp2: PLONG lower
#define SPBM_SETTEXTLIMIT 0x0202
#define SPBM_SPINUP 0x0203      // mp1: steps
#define SPBM_SPINDOWN 0x0204    // mp1: steps
#define SPBM_QUERYVALUE 0x0205  // mp1: buffer (PSZ, or PLONG when cch is 0); mp2: (cch, SPBQ_*)
#define SPBM_SETARRAY 0x0206
#define SPBM_SETLIMITS 0x0207        // mp1: upper; mp2: lower
#define SPBM_SETCURRENTVALUE 0x0208  // mp1: value
#define SPBM_SETMASTER 0x0209

#define SPBQ_UPDATEIFVALID 0
#define SPBQ_ALWAYSUPDATE 1
#define SPBQ_DONOTUPDATE 3

#define SPBN_UPARROW 0x20a
#define SPBN_DOWNARROW 0x20b
#define SPBN_ENDSPIN 0x20c
#define SPBN_CHANGE 0x20d
#define SPBN_SETFOCUS 0x20e
#define SPBN_KILLFOCUS 0x20f

// ==== Multi-line entry field (WC_MLE) ========================================================

#define MLS_WORDWRAP 0x00000001L
#define MLS_BORDER 0x00000002L
#define MLS_VSCROLL 0x00000004L
#define MLS_HSCROLL 0x00000008L
#define MLS_READONLY 0x00000010L
#define MLS_IGNORETAB 0x00000020L
#define MLS_DISABLEUNDO 0x00000040L

typedef LONG IPT, *PIPT;  // an insertion point: a byte offset into the text

#define MLM_SETTEXTLIMIT 0x01b0
#define MLM_QUERYTEXTLIMIT 0x01b1
#define MLM_SETFORMATRECT 0x01b2
#define MLM_QUERYFORMATRECT 0x01b3
#define MLM_SETWRAP 0x01b4
#define MLM_QUERYWRAP 0x01b5
#define MLM_SETTABSTOP 0x01b6
#define MLM_QUERYTABSTOP 0x01b7
#define MLM_SETREADONLY 0x01b8
#define MLM_QUERYREADONLY 0x01b9
#define MLM_QUERYCHANGED 0x01ba
#define MLM_SETCHANGED 0x01bb
#define MLM_QUERYLINECOUNT 0x01bc
#define MLM_CHARFROMLINE 0x01bd
#define MLM_LINEFROMCHAR 0x01be
#define MLM_QUERYLINELENGTH 0x01bf
#define MLM_QUERYTEXTLENGTH 0x01c0
#define MLM_FORMAT 0x01c1
#define MLM_SETIMPORTEXPORT 0x01c2  // mp1: buffer; mp2: its size in bytes
#define MLM_IMPORT 0x01c3           // mp1: PIPT (advanced past the text); mp2: length; result: bytes taken
#define MLM_EXPORT 0x01c4
#define MLM_DELETE 0x01c6
#define MLM_QUERYFORMATLINELENGTH 0x01c7
#define MLM_QUERYFORMATTEXTLENGTH 0x01c8
#define MLM_INSERT 0x01c9
#define MLM_SETSEL 0x01ca
#define MLM_QUERYSEL 0x01cb
#define MLM_QUERYSELTEXT 0x01cc

#define MLN_OVERFLOW 0x0001
#define MLN_PIXHORZOVERFLOW 0x0002
#define MLN_PIXVERTOVERFLOW 0x0003
#define MLN_TEXTOVERFLOW 0x0004
#define MLN_VSCROLL 0x0005
#define MLN_HSCROLL 0x0006
#define MLN_CHANGE 0x0007
#define MLN_SETFOCUS 0x0008
#define MLN_KILLFOCUS 0x0009

extern "C" {

// Sets a presentation parameter of a window (and, through inheritance, of its children that
// have none of their own); the window and its children are repainted.
BOOL APIENTRY WinSetPresParam(HWND hwnd, ULONG id, ULONG cbParam, PVOID pbParam);
// Finds the first of id1 and id2 that the window has (or inherits, without QPF_NOINHERIT);
// copies it into pbParam and returns its size, 0 when none is found.
ULONG APIENTRY WinQueryPresParam(HWND hwnd, ULONG id1, ULONG id2, PULONG pulId, ULONG cbBuf, PVOID pbBuf, ULONG fs);
BOOL APIENTRY WinRemovePresParam(HWND hwnd, ULONG id);

}  // extern "C"
