// Resource identifiers. Plain defines, so a resource compiler can read this file too.
#pragma once

#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_MAIN 102
#define IDR_MAINFRAME 128
#define IDB_LOGO 129
#define IDD_COMBAT_LEVEL 130

#define IDM_ABOUTBOX 0x0010

// Main window controls.
#define IDC_XP_EDIT 1000
#define IDC_PROGRESS_LIST 1001
#define IDC_RECALC 1002
#define IDC_SKILL_COMBO 1003
#define IDC_LEVEL_LABEL 1004
#define IDC_COMBAT_LEVEL 1005

// Combat rating window controls.
#define IDC_ATTACK 1005
#define IDC_STRENGTH 1006
#define IDC_DEFENSE 1007
#define IDC_RANGER 1008
#define IDC_PRAYER 1009
#define IDC_MAGIC 1010
#define IDC_HITPOINT 1011
#define IDC_CLOSE_COMBAT 1012
#define IDC_RANGER_COMBAT 1013
#define IDC_MAGIC_COMBAT 1014

#define IDC_STATIC (-1)
