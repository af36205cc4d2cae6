// Menu 1001: the pop-up menu over the container. Items 1022, 1035 and 1038 get their texts at
// run time; separators are disabled items with id 65535.
#include "base/menu_ids.h"
#include "pm/pm.h"
#include "resource_table.h"

#define ITEM(id, text) \
  { id, MIS_TEXT, 0, text, nullptr }
#define SUBMENU(id, text, submenu) \
  { id, MIS_TEXT | MIS_SUBMENU, 0, text, &submenu }
#define SEPARATOR \
  { IDM_SEPARATOR, MIS_SEPARATOR, MIA_DISABLED, "", nullptr }
#define COUNT(items) (sizeof(items) / sizeof(items[0]))

static const RESMENUITEM hotKeyItems[] = {
    {IDM_HOTKEY_TEXT, MIS_TEXT | MIS_STATIC, MIA_DISABLED, "<no hotkey>  ", nullptr},
    SEPARATOR,
    ITEM(IDM_HOTKEY_SCAN, "~Scan"),
    ITEM(IDM_HOTKEY_RESET, "~Reset"),
    ITEM(IDM_TOGGLE_HOOK, ""),
};
static const RESMENU hotKeyMenu = {COUNT(hotKeyItems), hotKeyItems};

static const RESMENUITEM viewItems[] = {
    ITEM(IDM_ICONS, "~Icons"),
    ITEM(IDM_DETAILS, "~Details"),
    ITEM(IDM_SHOW_INVISIBLE, ""),
    ITEM(IDM_COLUMN_TITLES, ""),
    SEPARATOR,
    ITEM(IDM_SETUP_COLUMNS, "~Setup columns"),
    ITEM(IDM_SETUP_TITLEBAR, "Setup ~titlebar"),
};
static const RESMENU viewMenu = {COUNT(viewItems), viewItems};

static const RESMENUITEM hideItems[] = {
    ITEM(IDM_HIDE_ON_SHOW, "Hide on ~show"),
    ITEM(IDM_HIDE_ON_SELECT, "Hide on s~elect"),
};
static const RESMENU hideMenu = {COUNT(hideItems), hideItems};

static const RESMENUITEM focusItems[] = {
    ITEM(IDM_FOCUS, "~Focus"),
    SEPARATOR,
    ITEM(IDM_FOCUS_ON_SELECT, "Fo~cus on select"),
    ITEM(IDM_FOCUS_ON_ENTER, "Foc~us on enter"),
};
static const RESMENU focusMenu = {COUNT(focusItems), focusItems};

static const RESMENUITEM showItems[] = {
    ITEM(IDM_SWITCH_TO, "Sw~itch To"),
    ITEM(IDM_SHOW, "~Show"),
    SEPARATOR,
    ITEM(IDM_SHOW_ON_SELECT, "Show on se~lect"),
    ITEM(IDM_SHOW_ON_ENTER, "Show on ~enter"),
};
static const RESMENU showMenu = {COUNT(showItems), showItems};

static const RESMENUITEM killItems[] = {
    ITEM(IDM_KILL_PROCESS, "Dos~KillProcess"),
    ITEM(IDM_KILL_SELECTED, "Kill ~selected"),
};
static const RESMENU killMenu = {COUNT(killItems), killItems};

static const RESMENUITEM popupItems[] = {
    SUBMENU(IDM_HOTKEY_MENU, "~Hot Key...", hotKeyMenu),
    SUBMENU(IDM_VIEW_MENU, "~View...", viewMenu),
    SUBMENU(IDM_HIDE_MENU, "Hide...", hideMenu),
    ITEM(IDM_STATS, "Stats"),
    ITEM(IDM_ACTIVATION, "Activatio~n"),
    ITEM(IDM_FLOAT_ON_TOP, "~Float on top"),
    ITEM(IDM_ABOUT, "~About"),
    SEPARATOR,
    SUBMENU(IDM_FOCUS_MENU, "Focus...", focusMenu),
    SUBMENU(IDM_SHOW_MENU, "~Show...", showMenu),
    SUBMENU(IDM_KILL_MENU, "~Kill...", killMenu),
    SEPARATOR,
    ITEM(IDM_FLAG_TO_TOP, "Flag to ~top"),
    ITEM(IDM_MINIMIZE, "M~inimize"),
    ITEM(IDM_MAXIMIZE, "M~aximize"),
    ITEM(IDM_CLOSE_WINDOWS, "WM_~CLOSE"),
    SEPARATOR,
    ITEM(IDM_EXTRAS, "E~xtras..."),
};

const RESMENU popupMenuTemplate = {COUNT(popupItems), popupItems};
