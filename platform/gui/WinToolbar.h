#pragma once
// The toolbar control of comctl32 (TOOLBARCLASSNAME, controls/ToolbarControl.cpp): a row of
// buttons and separators, each button with an image of the toolbar's image list and a label,
// laid out from the left. Styles: TBSTYLE_FLAT (a frame only while the pointer is over a button),
// TBSTYLE_LIST (the label right of the image, else below it), TBSTYLE_TRANSPARENT, TBSTYLE_TOOLTIPS
// (a tooltip control of its own, one tool per button, whose text it asks with TTN_GETDISPINFO).
// Buttons without TBSTYLE_AUTOSIZE share one width: the widest label, within TB_SETBUTTONWIDTH's
// range; an auto-sized button is as wide as its own label, within the same range.
//
// The toolbar notifies the window that was its parent when it was made (TB_SETPARENT changes it),
// also after it was put into another window such as a rebar band: WM_COMMAND (BN_CLICKED) when a
// button is released over itself, WM_NOTIFY TBN_DROPDOWN with an NMTOOLBAR when a BTNS_DROPDOWN
// button is pressed (the whole button opens its menu), NM_CUSTOMDRAW (CDDS_PREPAINT, the whole
// client area) after the background and before the buttons are painted, and the tooltip's
// TTN_GETDISPINFO when the toolbar itself does not answer it. UI thread.
#include "platform/gui/WinUser.h"

#define TOOLBARCLASSNAME "ToolbarWindow32"

// Control styles (the low word of the window style).
constexpr DWORD TBSTYLE_TOOLTIPS = 0x0100;
constexpr DWORD TBSTYLE_WRAPABLE = 0x0200;
constexpr DWORD TBSTYLE_ALTDRAG = 0x0400;
constexpr DWORD TBSTYLE_FLAT = 0x0800;
constexpr DWORD TBSTYLE_LIST = 0x1000;
constexpr DWORD TBSTYLE_CUSTOMERASE = 0x2000;
constexpr DWORD TBSTYLE_REGISTERDROP = 0x4000;
constexpr DWORD TBSTYLE_TRANSPARENT = 0x8000;

// Button styles.
constexpr BYTE TBSTYLE_BUTTON = 0x00;
constexpr BYTE TBSTYLE_SEP = 0x01;
constexpr BYTE TBSTYLE_CHECK = 0x02;
constexpr BYTE TBSTYLE_GROUP = 0x04;
constexpr BYTE TBSTYLE_DROPDOWN = 0x08;
constexpr BYTE TBSTYLE_AUTOSIZE = 0x10;
constexpr BYTE TBSTYLE_NOPREFIX = 0x20;
constexpr BYTE BTNS_BUTTON = TBSTYLE_BUTTON;
constexpr BYTE BTNS_SEP = TBSTYLE_SEP;
constexpr BYTE BTNS_CHECK = TBSTYLE_CHECK;
constexpr BYTE BTNS_DROPDOWN = TBSTYLE_DROPDOWN;
constexpr BYTE BTNS_AUTOSIZE = TBSTYLE_AUTOSIZE;

// Button states.
constexpr BYTE TBSTATE_CHECKED = 0x01;
constexpr BYTE TBSTATE_PRESSED = 0x02;
constexpr BYTE TBSTATE_ENABLED = 0x04;
constexpr BYTE TBSTATE_HIDDEN = 0x08;

// Messages. Buttons are named by command id (wParam), except where "index" is said.
constexpr UINT TB_ENABLEBUTTON = WM_USER + 1;     // lParam LOWORD TRUE/FALSE
constexpr UINT TB_CHECKBUTTON = WM_USER + 2;      // lParam LOWORD TRUE/FALSE
constexpr UINT TB_PRESSBUTTON = WM_USER + 3;
constexpr UINT TB_ISBUTTONENABLED = WM_USER + 9;
constexpr UINT TB_ISBUTTONCHECKED = WM_USER + 10;
constexpr UINT TB_SETSTATE = WM_USER + 17;
constexpr UINT TB_GETSTATE = WM_USER + 18;        // -1 for a button that does not exist
constexpr UINT TB_ADDBUTTONS = WM_USER + 20;      // wParam count, lParam TBBUTTON[]
constexpr UINT TB_INSERTBUTTON = WM_USER + 21;    // wParam index, lParam TBBUTTON*
constexpr UINT TB_DELETEBUTTON = WM_USER + 22;    // wParam index
constexpr UINT TB_GETBUTTON = WM_USER + 23;       // wParam index, lParam TBBUTTON*
constexpr UINT TB_BUTTONCOUNT = WM_USER + 24;
constexpr UINT TB_COMMANDTOINDEX = WM_USER + 25;  // -1 for none
constexpr UINT TB_GETITEMRECT = WM_USER + 29;     // wParam index, lParam RECT* (client)
constexpr UINT TB_BUTTONSTRUCTSIZE = WM_USER + 30;
constexpr UINT TB_SETBUTTONSIZE = WM_USER + 31;   // lParam MAKELONG(cx, cy): the smallest button
constexpr UINT TB_SETBITMAPSIZE = WM_USER + 32;   // lParam MAKELONG(cx, cy)
constexpr UINT TB_AUTOSIZE = WM_USER + 33;
constexpr UINT TB_GETTOOLTIPS = WM_USER + 35;
constexpr UINT TB_SETTOOLTIPS = WM_USER + 36;     // wParam HWND of a tooltip control (or null)
constexpr UINT TB_SETPARENT = WM_USER + 37;       // wParam the window to notify; returns the old one
constexpr UINT TB_SETIMAGELIST = WM_USER + 48;    // lParam HIMAGELIST; returns the old one
constexpr UINT TB_GETIMAGELIST = WM_USER + 49;
constexpr UINT TB_GETRECT = WM_USER + 51;         // wParam command, lParam RECT*
constexpr UINT TB_GETBUTTONSIZE = WM_USER + 58;   // MAKELONG(cx, cy) of a plain button
constexpr UINT TB_SETBUTTONWIDTH = WM_USER + 59;  // lParam MAKELONG(min, max); max 0: no limit
constexpr UINT TB_GETBUTTONINFO = WM_USER + 65;   // wParam command, lParam TBBUTTONINFO*; index or -1
constexpr UINT TB_SETBUTTONINFO = WM_USER + 66;   // wParam command, lParam TBBUTTONINFO*
constexpr UINT TB_GETHOTITEM = WM_USER + 71;      // index, -1 for none
constexpr UINT TB_GETMAXSIZE = WM_USER + 83;      // lParam SIZE*: the row of all buttons

// TBBUTTONINFO.dwMask.
constexpr DWORD TBIF_IMAGE = 0x00000001;
constexpr DWORD TBIF_TEXT = 0x00000002;
constexpr DWORD TBIF_STATE = 0x00000004;
constexpr DWORD TBIF_STYLE = 0x00000008;
constexpr DWORD TBIF_LPARAM = 0x00000010;
constexpr DWORD TBIF_COMMAND = 0x00000020;
constexpr DWORD TBIF_SIZE = 0x00000040;
constexpr DWORD TBIF_BYINDEX = 0x80000000;  // wParam is an index, not a command

constexpr int I_IMAGENONE = -2;

// Notifications (WM_NOTIFY to the toolbar's notify window).
constexpr UINT TBN_FIRST = static_cast<UINT>(-700);
constexpr UINT TBN_DROPDOWN = TBN_FIRST - 10;  // -710
constexpr LRESULT TBDDRET_DEFAULT = 0;

struct TBBUTTON {
    int iBitmap = 0;  // the image; for a separator its width (0: the default)
    int idCommand = 0;
    BYTE fsState = 0;
    BYTE fsStyle = 0;
    BYTE bReserved[6]{};
    DWORD_PTR dwData = 0;
    INT_PTR iString = 0;  // the label (LPCSTR), or 0 for none
};
using LPTBBUTTON = TBBUTTON*;

struct TBBUTTONINFO {
    UINT cbSize = sizeof(TBBUTTONINFO);
    DWORD dwMask = 0;
    int idCommand = 0;
    int iImage = 0;
    BYTE fsState = 0;
    BYTE fsStyle = 0;
    WORD cx = 0;  // TBIF_SIZE: the button's own width (0: as laid out)
    DWORD_PTR lParam = 0;
    LPSTR pszText = nullptr;
    int cchText = 0;
};
using LPTBBUTTONINFO = TBBUTTONINFO*;

struct NMTOOLBAR {
    NMHDR hdr{};
    int iItem = 0;  // the command id of the button
    TBBUTTON tbButton{};
    int cchText = 0;
    LPSTR pszText = nullptr;
    RECT rcButton{};  // client coordinates of the toolbar
};
using LPNMTOOLBAR = NMTOOLBAR*;
