// Resources: menus, dialog templates, icons and bitmaps that a module carries, found by type
// and id. A program registers its resource table for its own module (NULLHANDLE, the
// executable) before it creates windows; WinLoadMenu, WinLoadDlg, WinLoadPointer and frames
// with FCF_ICON look there.
#pragma once

#include "pm/types.h"

#define RT_POINTER 1
#define RT_BITMAP 2
#define RT_MENU 3
#define RT_DIALOG 4

typedef struct _RESMENU RESMENU;

// One item of a menu template. A submenu item points to its submenu's template.
typedef struct _RESMENUITEM {
  USHORT id;
  USHORT afStyle;
  USHORT afAttribute;
  PCSZ text;
  const RESMENU* submenu;
} RESMENUITEM;

struct _RESMENU {
  ULONG cItems;
  const RESMENUITEM* items;
};

// An icon or bitmap: cx by cy pixels, premultiplied ARGB, 32 bits a pixel, rows top first.
typedef struct _RESIMAGE {
  ULONG cx;
  ULONG cy;
  const ULONG* argb;
} RESIMAGE;

// One control of a dialog template. Position and size are in dialog units.
typedef struct _RESCONTROL {
  PCSZ pszClass;
  PCSZ pszText;
  ULONG flStyle;
  LONG x;
  LONG y;
  LONG cx;
  LONG cy;
  USHORT id;
  PCSZ pszFont;         // presentation font ("8.Helv"), or NULL to inherit the dialog's
  ULONG clrForeground;  // RES_RGB(r, g, b), or 0 to inherit
  ULONG clrBackground;  // RES_RGB(r, g, b), or 0 to inherit
} RESCONTROL;

typedef struct _RESDIALOG {
  ULONG flCreateFlags;  // FCF_* of the dialog frame
  ULONG flStyle;        // WS_* of the dialog frame
  PCSZ pszTitle;
  LONG x;
  LONG y;
  LONG cx;
  LONG cy;
  ULONG cControls;
  const RESCONTROL* controls;
  PCSZ pszFont;         // presentation font of the dialog, or NULL
  ULONG clrForeground;  // RES_RGB(r, g, b), or 0 for the platform's
  ULONG clrBackground;  // RES_RGB(r, g, b), or 0 for the platform's
} RESDIALOG;

// A colour of a template: set apart from "none" (0) by bit 24; the low 24 bits are 0x00RRGGBB.
#define RES_RGB(r, g, b) (0x01000000UL | ((ULONG)(r) << 16) | ((ULONG)(g) << 8) | (ULONG)(b))
#define RES_HAS_COLOR(c) (((c)&0x01000000UL) != 0)
#define RES_COLOR_VALUE(c) ((c)&0x00ffffffUL)

typedef struct _RESOURCE {
  ULONG type;  // RT_*
  ULONG id;
  const void* data;  // RESMENU, RESIMAGE or RESDIALOG
} RESOURCE;

extern "C" {

// Makes a module's resources known. The table must outlive the module.
BOOL APIENTRY WinRegisterResources(HMODULE hmod, const RESOURCE* table, ULONG count);
// Finds a resource, or NULL.
const void* APIENTRY WinFindResource(HMODULE hmod, ULONG type, ULONG id);

HPOINTER APIENTRY WinLoadPointer(HWND hwndDesktop, HMODULE hmod, ULONG idres);
BOOL APIENTRY WinDestroyPointer(HPOINTER hptr);

}  // extern "C"
