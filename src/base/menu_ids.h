// Command and item ids of the pop-up menu 1001, shared by the program and its resource table.
#pragma once

#define IDM_FOCUS 1002
#define IDM_SHOW 1003
#define IDM_FOCUS_ON_SELECT 1004
#define IDM_SHOW_ON_SELECT 1005
#define IDM_FOCUS_ON_ENTER 1006
#define IDM_SHOW_ON_ENTER 1007
#define IDM_KILL_MENU 1008
#define IDM_KILL_PROCESS 1009
#define IDM_EXTRAS 1010  // "E~xtras...", after the last separator
#define IDM_CLOSE_WINDOWS 1011
#define IDM_FOCUS_MENU 1012
#define IDM_SHOW_MENU 1013
#define IDM_KILL_SELECTED 1014
#define IDM_SWITCH_TO 1015
#define IDM_ICONS 1016
#define IDM_DETAILS 1017
#define IDM_VIEW_MENU 1018
#define IDM_HOTKEY_MENU 1019
#define IDM_HOTKEY_SCAN 1020
#define IDM_HOTKEY_RESET 1021
#define IDM_TOGGLE_HOOK 1022
#define IDM_ABOUT 1023
#define IDM_HIDE_MENU 1024
#define IDM_HIDE_ON_SHOW 1025
#define IDM_HIDE_ON_SELECT 1026
#define IDM_HOTKEY_TEXT 1027
#define IDM_FLOAT_ON_TOP 1030
#define IDM_FLAG_TO_TOP 1031
#define IDM_ACTIVATION 1032
#define IDM_MINIMIZE 1033
#define IDM_MAXIMIZE 1034
#define IDM_SHOW_INVISIBLE 1035
#define IDM_STATS 1036
#define IDM_SETUP_COLUMNS 1037
#define IDM_COLUMN_TITLES 1038
#define IDM_SETUP_TITLEBAR 1039
#define IDM_UNFLAG_MENU 1040
#define IDM_UNFLAG_FIRST 1041  // 1041 + n: the n-th unflag item ever made
#define IDM_SEPARATOR 65535
