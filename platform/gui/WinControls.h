#pragma once
// The standard controls' Windows-shaped interface: window classes, styles, messages and
// notifications of buttons, statics, edits, list boxes, combo boxes, scroll bars, progress bars,
// tooltips, list views and headers, and the scroll-bar functions of windows with WS_HSCROLL or
// WS_VSCROLL. Included by WinUser.h.
//
// Threads: as WinUser.h; a control is used on the thread that owns it.
#include "platform/gui/WinUser.h"

// ---- class names -----------------------------------------------------------------------------
#define WC_BUTTON "Button"
#define WC_STATIC "Static"
#define WC_EDIT "Edit"
#define WC_LISTBOX "ListBox"
#define WC_COMBOBOX "ComboBox"
#define WC_SCROLLBAR "ScrollBar"
#define PROGRESS_CLASS "msctls_progress32"
#define WC_COMBOLBOX "ComboLBox"  // the drop-down list of a combo box
#define WC_DIALOG "#32770"
#define WC_POPUPMENU "#32768"
#define TOOLTIPS_CLASS "tooltips_class32"

// ---- buttons (the basic types and BM_ messages are in WinUser.h) -------------------------------
constexpr DWORD BS_USERBUTTON = 0x8;
constexpr DWORD BS_PUSHBOX = 0xA;
constexpr DWORD BS_LEFTTEXT = 0x20;
constexpr DWORD BS_RIGHTBUTTON = BS_LEFTTEXT;
constexpr DWORD BS_TEXT = 0x0;
constexpr DWORD BS_ICON = 0x40;
constexpr DWORD BS_BITMAP = 0x80;
constexpr DWORD BS_LEFT = 0x100;
constexpr DWORD BS_RIGHT = 0x200;
constexpr DWORD BS_CENTER = 0x300;
constexpr DWORD BS_TOP = 0x400;
constexpr DWORD BS_BOTTOM = 0x800;
constexpr DWORD BS_VCENTER = 0xC00;
constexpr DWORD BS_PUSHLIKE = 0x1000;
constexpr DWORD BS_MULTILINE = 0x2000;
constexpr DWORD BS_NOTIFY = 0x4000;
constexpr DWORD BS_FLAT = 0x8000;

constexpr UINT BN_PAINT = 1;
constexpr UINT BN_HILITE = 2;
constexpr UINT BN_UNHILITE = 3;
constexpr UINT BN_DISABLE = 4;
constexpr UINT BN_PUSHED = BN_HILITE;
constexpr UINT BN_UNPUSHED = BN_UNHILITE;
constexpr UINT BN_DBLCLK = BN_DOUBLECLICKED;

constexpr UINT BM_GETIMAGE = 0x00F6;
constexpr UINT BM_SETIMAGE = 0x00F7;
constexpr UINT BM_SETDONTCLICK = 0x00F8;
constexpr int BST_PUSHED = 0x0004;
constexpr int BST_FOCUS = 0x0008;

// ---- statics -----------------------------------------------------------------------------------
constexpr DWORD SS_LEFT = 0x00;
constexpr DWORD SS_CENTER = 0x01;
constexpr DWORD SS_RIGHT = 0x02;
constexpr DWORD SS_ICON = 0x03;
constexpr DWORD SS_BLACKRECT = 0x04;
constexpr DWORD SS_GRAYRECT = 0x05;
constexpr DWORD SS_WHITERECT = 0x06;
constexpr DWORD SS_BLACKFRAME = 0x07;
constexpr DWORD SS_GRAYFRAME = 0x08;
constexpr DWORD SS_WHITEFRAME = 0x09;
constexpr DWORD SS_USERITEM = 0x0A;
constexpr DWORD SS_SIMPLE = 0x0B;
constexpr DWORD SS_LEFTNOWORDWRAP = 0x0C;
constexpr DWORD SS_OWNERDRAW = 0x0D;
constexpr DWORD SS_BITMAP = 0x0E;
constexpr DWORD SS_ENHMETAFILE = 0x0F;
constexpr DWORD SS_ETCHEDHORZ = 0x10;
constexpr DWORD SS_ETCHEDVERT = 0x11;
constexpr DWORD SS_ETCHEDFRAME = 0x12;
constexpr DWORD SS_TYPEMASK = 0x1F;
constexpr DWORD SS_REALSIZECONTROL = 0x40;
constexpr DWORD SS_NOPREFIX = 0x80;
constexpr DWORD SS_NOTIFY = 0x100;
constexpr DWORD SS_CENTERIMAGE = 0x200;
constexpr DWORD SS_RIGHTJUST = 0x400;
constexpr DWORD SS_REALSIZEIMAGE = 0x800;
constexpr DWORD SS_SUNKEN = 0x1000;
constexpr DWORD SS_EDITCONTROL = 0x2000;
constexpr DWORD SS_ENDELLIPSIS = 0x4000;
constexpr DWORD SS_PATHELLIPSIS = 0x8000;
constexpr DWORD SS_WORDELLIPSIS = 0xC000;
constexpr DWORD SS_ELLIPSISMASK = 0xC000;

constexpr UINT STM_SETICON = 0x0170;
constexpr UINT STM_GETICON = 0x0171;
constexpr UINT STM_SETIMAGE = 0x0172;
constexpr UINT STM_GETIMAGE = 0x0173;
constexpr UINT STN_CLICKED = 0;
constexpr UINT STN_DBLCLK = 1;
constexpr UINT STN_ENABLE = 2;
constexpr UINT STN_DISABLE = 3;

// Image types of STM_SETIMAGE, BM_SETIMAGE and LoadImage.
constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT IMAGE_ICON = 1;
constexpr UINT IMAGE_CURSOR = 2;

// ---- edits -------------------------------------------------------------------------------------
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_UPPERCASE = 0x0008;
constexpr DWORD ES_LOWERCASE = 0x0010;
constexpr DWORD ES_PASSWORD = 0x0020;
constexpr DWORD ES_AUTOVSCROLL = 0x0040;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_NOHIDESEL = 0x0100;
constexpr DWORD ES_OEMCONVERT = 0x0400;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_WANTRETURN = 0x1000;
constexpr DWORD ES_NUMBER = 0x2000;

constexpr UINT EM_GETSEL = 0x00B0;
constexpr UINT EM_SETSEL = 0x00B1;
constexpr UINT EM_GETRECT = 0x00B2;
constexpr UINT EM_SETRECT = 0x00B3;
constexpr UINT EM_SETRECTNP = 0x00B4;
constexpr UINT EM_SCROLL = 0x00B5;
constexpr UINT EM_LINESCROLL = 0x00B6;
constexpr UINT EM_SCROLLCARET = 0x00B7;
constexpr UINT EM_GETMODIFY = 0x00B8;
constexpr UINT EM_SETMODIFY = 0x00B9;
constexpr UINT EM_GETLINECOUNT = 0x00BA;
constexpr UINT EM_LINEINDEX = 0x00BB;
constexpr UINT EM_LINELENGTH = 0x00C1;
constexpr UINT EM_REPLACESEL = 0x00C2;
constexpr UINT EM_GETLINE = 0x00C4;
constexpr UINT EM_LIMITTEXT = 0x00C5;
constexpr UINT EM_SETLIMITTEXT = EM_LIMITTEXT;
constexpr UINT EM_CANUNDO = 0x00C6;
constexpr UINT EM_UNDO = 0x00C7;
constexpr UINT EM_FMTLINES = 0x00C8;
constexpr UINT EM_LINEFROMCHAR = 0x00C9;
constexpr UINT EM_SETTABSTOPS = 0x00CB;
constexpr UINT EM_SETPASSWORDCHAR = 0x00CC;
constexpr UINT EM_EMPTYUNDOBUFFER = 0x00CD;
constexpr UINT EM_GETFIRSTVISIBLELINE = 0x00CE;
constexpr UINT EM_SETREADONLY = 0x00CF;
constexpr UINT EM_GETPASSWORDCHAR = 0x00D2;
constexpr UINT EM_SETMARGINS = 0x00D3;
constexpr UINT EM_GETMARGINS = 0x00D4;
constexpr UINT EM_GETLIMITTEXT = 0x00D5;
constexpr UINT EM_POSFROMCHAR = 0x00D6;
constexpr UINT EM_CHARFROMPOS = 0x00D7;
constexpr WPARAM EC_LEFTMARGIN = 0x0001;
constexpr WPARAM EC_RIGHTMARGIN = 0x0002;
constexpr WPARAM EC_USEFONTINFO = 0xFFFF;

constexpr UINT EN_SETFOCUS = 0x0100;
constexpr UINT EN_KILLFOCUS = 0x0200;
constexpr UINT EN_CHANGE = 0x0300;
constexpr UINT EN_UPDATE = 0x0400;
constexpr UINT EN_ERRSPACE = 0x0500;
constexpr UINT EN_MAXTEXT = 0x0501;
constexpr UINT EN_HSCROLL = 0x0601;
constexpr UINT EN_VSCROLL = 0x0602;

// ---- list boxes --------------------------------------------------------------------------------
constexpr DWORD LBS_NOTIFY = 0x0001;
constexpr DWORD LBS_SORT = 0x0002;
constexpr DWORD LBS_NOREDRAW = 0x0004;
constexpr DWORD LBS_MULTIPLESEL = 0x0008;
constexpr DWORD LBS_OWNERDRAWFIXED = 0x0010;
constexpr DWORD LBS_OWNERDRAWVARIABLE = 0x0020;
constexpr DWORD LBS_HASSTRINGS = 0x0040;
constexpr DWORD LBS_USETABSTOPS = 0x0080;
constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;
constexpr DWORD LBS_MULTICOLUMN = 0x0200;
constexpr DWORD LBS_WANTKEYBOARDINPUT = 0x0400;
constexpr DWORD LBS_EXTENDEDSEL = 0x0800;
constexpr DWORD LBS_DISABLENOSCROLL = 0x1000;
constexpr DWORD LBS_NODATA = 0x2000;
constexpr DWORD LBS_NOSEL = 0x4000;
constexpr DWORD LBS_COMBOBOX = 0x8000;
constexpr DWORD LBS_STANDARD = LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER;

constexpr UINT LB_ADDSTRING = 0x0180;
constexpr UINT LB_INSERTSTRING = 0x0181;
constexpr UINT LB_DELETESTRING = 0x0182;
constexpr UINT LB_SELITEMRANGEEX = 0x0183;
constexpr UINT LB_RESETCONTENT = 0x0184;
constexpr UINT LB_SETSEL = 0x0185;
constexpr UINT LB_SETCURSEL = 0x0186;
constexpr UINT LB_GETSEL = 0x0187;
constexpr UINT LB_GETCURSEL = 0x0188;
constexpr UINT LB_GETTEXT = 0x0189;
constexpr UINT LB_GETTEXTLEN = 0x018A;
constexpr UINT LB_GETCOUNT = 0x018B;
constexpr UINT LB_SELECTSTRING = 0x018C;
constexpr UINT LB_GETTOPINDEX = 0x018E;
constexpr UINT LB_FINDSTRING = 0x018F;
constexpr UINT LB_GETSELCOUNT = 0x0190;
constexpr UINT LB_GETSELITEMS = 0x0191;
constexpr UINT LB_SETTABSTOPS = 0x0192;
constexpr UINT LB_GETHORIZONTALEXTENT = 0x0193;
constexpr UINT LB_SETHORIZONTALEXTENT = 0x0194;
constexpr UINT LB_SETTOPINDEX = 0x0197;
constexpr UINT LB_GETITEMRECT = 0x0198;
constexpr UINT LB_GETITEMDATA = 0x0199;
constexpr UINT LB_SETITEMDATA = 0x019A;
constexpr UINT LB_SELITEMRANGE = 0x019B;
constexpr UINT LB_SETANCHORINDEX = 0x019C;
constexpr UINT LB_GETANCHORINDEX = 0x019D;
constexpr UINT LB_SETCARETINDEX = 0x019E;
constexpr UINT LB_GETCARETINDEX = 0x019F;
constexpr UINT LB_SETITEMHEIGHT = 0x01A0;
constexpr UINT LB_GETITEMHEIGHT = 0x01A1;
constexpr UINT LB_FINDSTRINGEXACT = 0x01A2;
constexpr UINT LB_SETCOUNT = 0x01A7;
constexpr UINT LB_ITEMFROMPOINT = 0x01A9;
constexpr LRESULT LB_OKAY = 0;
constexpr LRESULT LB_ERR = -1;
constexpr LRESULT LB_ERRSPACE = -2;

constexpr UINT LBN_ERRSPACE = static_cast<UINT>(-2);
constexpr UINT LBN_SELCHANGE = 1;
constexpr UINT LBN_DBLCLK = 2;
constexpr UINT LBN_SELCANCEL = 3;
constexpr UINT LBN_SETFOCUS = 4;
constexpr UINT LBN_KILLFOCUS = 5;

// ---- combo boxes -------------------------------------------------------------------------------
constexpr DWORD CBS_SIMPLE = 0x0001;
constexpr DWORD CBS_DROPDOWN = 0x0002;
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
constexpr DWORD CBS_OWNERDRAWFIXED = 0x0010;
constexpr DWORD CBS_OWNERDRAWVARIABLE = 0x0020;
constexpr DWORD CBS_AUTOHSCROLL = 0x0040;
constexpr DWORD CBS_OEMCONVERT = 0x0080;
constexpr DWORD CBS_SORT = 0x0100;
constexpr DWORD CBS_HASSTRINGS = 0x0200;
constexpr DWORD CBS_NOINTEGRALHEIGHT = 0x0400;
constexpr DWORD CBS_DISABLENOSCROLL = 0x0800;
constexpr DWORD CBS_UPPERCASE = 0x2000;
constexpr DWORD CBS_LOWERCASE = 0x4000;

constexpr UINT CB_GETEDITSEL = 0x0140;
constexpr UINT CB_LIMITTEXT = 0x0141;
constexpr UINT CB_SETEDITSEL = 0x0142;
constexpr UINT CB_ADDSTRING = 0x0143;
constexpr UINT CB_DELETESTRING = 0x0144;
constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_GETLBTEXT = 0x0148;
constexpr UINT CB_GETLBTEXTLEN = 0x0149;
constexpr UINT CB_INSERTSTRING = 0x014A;
constexpr UINT CB_RESETCONTENT = 0x014B;
constexpr UINT CB_FINDSTRING = 0x014C;
constexpr UINT CB_SELECTSTRING = 0x014D;
constexpr UINT CB_SETCURSEL = 0x014E;
constexpr UINT CB_SHOWDROPDOWN = 0x014F;
constexpr UINT CB_GETITEMDATA = 0x0150;
constexpr UINT CB_SETITEMDATA = 0x0151;
constexpr UINT CB_GETDROPPEDCONTROLRECT = 0x0152;
constexpr UINT CB_SETITEMHEIGHT = 0x0153;
constexpr UINT CB_GETITEMHEIGHT = 0x0154;
constexpr UINT CB_SETEXTENDEDUI = 0x0155;
constexpr UINT CB_GETEXTENDEDUI = 0x0156;
constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
constexpr UINT CB_FINDSTRINGEXACT = 0x0158;
constexpr UINT CB_GETTOPINDEX = 0x015B;
constexpr UINT CB_SETTOPINDEX = 0x015C;
constexpr UINT CB_GETDROPPEDWIDTH = 0x015F;
constexpr UINT CB_SETDROPPEDWIDTH = 0x0160;
constexpr LRESULT CB_OKAY = 0;
constexpr LRESULT CB_ERR = -1;
constexpr LRESULT CB_ERRSPACE = -2;

constexpr UINT CBN_ERRSPACE = static_cast<UINT>(-1);
constexpr UINT CBN_SELCHANGE = 1;
constexpr UINT CBN_DBLCLK = 2;
constexpr UINT CBN_SETFOCUS = 3;
constexpr UINT CBN_KILLFOCUS = 4;
constexpr UINT CBN_EDITCHANGE = 5;
constexpr UINT CBN_EDITUPDATE = 6;
constexpr UINT CBN_DROPDOWN = 7;
constexpr UINT CBN_CLOSEUP = 8;
constexpr UINT CBN_SELENDOK = 9;
constexpr UINT CBN_SELENDCANCEL = 10;

// ---- scroll bars -------------------------------------------------------------------------------
constexpr DWORD SBS_HORZ = 0x0000;
constexpr DWORD SBS_VERT = 0x0001;

constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr int SB_CTL = 2;
constexpr int SB_BOTH = 3;

// WM_HSCROLL and WM_VSCROLL request codes.
constexpr UINT SB_LINEUP = 0;
constexpr UINT SB_LINELEFT = 0;
constexpr UINT SB_LINEDOWN = 1;
constexpr UINT SB_LINERIGHT = 1;
constexpr UINT SB_PAGEUP = 2;
constexpr UINT SB_PAGELEFT = 2;
constexpr UINT SB_PAGEDOWN = 3;
constexpr UINT SB_PAGERIGHT = 3;
constexpr UINT SB_THUMBPOSITION = 4;
constexpr UINT SB_THUMBTRACK = 5;
constexpr UINT SB_TOP = 6;
constexpr UINT SB_LEFT = 6;
constexpr UINT SB_BOTTOM = 7;
constexpr UINT SB_RIGHT = 7;
constexpr UINT SB_ENDSCROLL = 8;

constexpr UINT SBM_SETPOS = 0x00E0;
constexpr UINT SBM_GETPOS = 0x00E1;
constexpr UINT SBM_SETRANGE = 0x00E2;
constexpr UINT SBM_GETRANGE = 0x00E3;
constexpr UINT SBM_ENABLE_ARROWS = 0x00E4;
constexpr UINT SBM_SETRANGEREDRAW = 0x00E6;
constexpr UINT SBM_SETSCROLLINFO = 0x00E9;
constexpr UINT SBM_GETSCROLLINFO = 0x00EA;

constexpr UINT SIF_RANGE = 0x0001;
constexpr UINT SIF_PAGE = 0x0002;
constexpr UINT SIF_POS = 0x0004;
constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
constexpr UINT SIF_TRACKPOS = 0x0010;
constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

constexpr UINT ESB_ENABLE_BOTH = 0x0000;
constexpr UINT ESB_DISABLE_BOTH = 0x0003;
constexpr UINT ESB_DISABLE_LTUP = 0x0001;
constexpr UINT ESB_DISABLE_RTDN = 0x0002;

struct SCROLLINFO {
    UINT cbSize = sizeof(SCROLLINFO);
    UINT fMask = 0;
    int nMin = 0;
    int nMax = 0;
    UINT nPage = 0;
    int nPos = 0;
    int nTrackPos = 0;
};
using LPSCROLLINFO = SCROLLINFO*;
using LPCSCROLLINFO = const SCROLLINFO*;

// Scroll bars of a window (SB_HORZ, SB_VERT: its WS_HSCROLL / WS_VSCROLL bar) or of a scroll-bar
// control (SB_CTL). A window's bar appears and disappears with its range, as in Windows.
int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw);
BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info);
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);
int GetScrollPos(HWND hwnd, int bar);
BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw);
BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos);
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show);
BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows);

// ---- progress bars -----------------------------------------------------------------------------
// A bar filled from the left in proportion to its position within its range (0 .. 100 at the
// start). The position stays inside the range: a range that changes moves it in. Its messages
// may be sent from any thread (SendMessage); the bar is drawn continuous, with or without
// PBS_SMOOTH.
constexpr DWORD PBS_SMOOTH = 0x01;

constexpr UINT PBM_SETPOS = WM_USER + 2;      // wParam the position; returns the one before
constexpr UINT PBM_SETRANGE32 = WM_USER + 6;  // wParam low, lParam high; returns the range before
                                              // as MAKELONG(low, high), each cut to 16 bits
constexpr UINT PBM_GETRANGE = WM_USER + 7;    // wParam TRUE: returns low, else high; lParam a
                                              // PBRANGE* to fill, or 0
constexpr UINT PBM_GETPOS = WM_USER + 8;

struct PBRANGE {
    int iLow = 0;
    int iHigh = 0;
};
using PPBRANGE = PBRANGE*;

// ---- owner drawing: items of lists and combo boxes ---------------------------------------------
struct DELETEITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;
    HWND hwndItem = nullptr;
    ULONG_PTR itemData = 0;
};
using LPDELETEITEMSTRUCT = DELETEITEMSTRUCT*;

struct COMPAREITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    HWND hwndItem = nullptr;
    UINT itemID1 = 0;
    ULONG_PTR itemData1 = 0;
    UINT itemID2 = 0;
    ULONG_PTR itemData2 = 0;
    DWORD dwLocaleId = 0;
};
using LPCOMPAREITEMSTRUCT = COMPAREITEMSTRUCT*;

// ---- tooltip control ---------------------------------------------------------------------------
// One tool per rectangle of a window (the tool's window gets no messages of it: the window relays
// its mouse messages with TTM_RELAYEVENT). A tip shows below the pointer once the pointer has
// rested in a tool for the initial delay (500 ms), and goes when the pointer leaves the tool, a
// button is pressed, or after the automatic pop delay (5000 ms). Without TTS_ALWAYSTIP a tip shows
// only while the tool window's top-level window is active. The tip's window text is the text shown.
constexpr DWORD TTS_ALWAYSTIP = 0x01;
constexpr DWORD TTS_NOPREFIX = 0x02;

constexpr UINT TTF_IDISHWND = 0x0001;
constexpr UINT TTF_SUBCLASS = 0x0010;

constexpr UINT TTDT_AUTOMATIC = 0;
constexpr UINT TTDT_RESHOW = 1;
constexpr UINT TTDT_AUTOPOP = 2;
constexpr UINT TTDT_INITIAL = 3;

constexpr UINT TTM_ACTIVATE = WM_USER + 1;       // wParam TRUE/FALSE
constexpr UINT TTM_SETDELAYTIME = WM_USER + 3;   // wParam TTDT_, lParam ms (-1: the default)
constexpr UINT TTM_ADDTOOL = WM_USER + 4;        // lParam TOOLINFO*; TRUE when added
constexpr UINT TTM_DELTOOL = WM_USER + 5;        // lParam TOOLINFO* (hwnd, uId)
constexpr UINT TTM_NEWTOOLRECT = WM_USER + 6;    // lParam TOOLINFO* (hwnd, uId, rect)
constexpr UINT TTM_RELAYEVENT = WM_USER + 7;     // lParam MSG* of a mouse message of a tool window
constexpr UINT TTM_UPDATETIPTEXT = WM_USER + 12; // lParam TOOLINFO* (hwnd, uId, lpszText)
constexpr UINT TTM_GETTOOLCOUNT = WM_USER + 13;
constexpr UINT TTM_POP = WM_USER + 28;

struct TOOLINFO {
    UINT cbSize = sizeof(TOOLINFO);
    UINT uFlags = 0;
    HWND hwnd = nullptr;     // the window the tool's rectangle is in
    UINT_PTR uId = 0;
    RECT rect{};             // client coordinates of hwnd
    HINSTANCE hinst = nullptr;
    LPSTR lpszText = nullptr;  // copied when the tool is added or its text updated
    LPARAM lParam = 0;
};
using LPTOOLINFO = TOOLINFO*;

// A tool whose text is LPSTR_TEXTCALLBACK has it asked each time its tip shows: WM_NOTIFY
// TTN_GETDISPINFOA (hdr.idFrom the tool's id) is sent to the tool's window, which sets lpszText
// (to szText, or to a text of its own that stays valid until the tip is shown). An empty answer
// shows no tip.
#define LPSTR_TEXTCALLBACK reinterpret_cast<LPSTR>(static_cast<intptr_t>(-1))

constexpr UINT TTN_FIRST = static_cast<UINT>(-520);
constexpr UINT TTN_GETDISPINFOA = TTN_FIRST - 0;   // -520
constexpr UINT TTN_GETDISPINFOW = TTN_FIRST - 10;  // -530
constexpr UINT TTN_NEEDTEXTA = TTN_GETDISPINFOA;
constexpr UINT TTN_NEEDTEXTW = TTN_GETDISPINFOW;
constexpr UINT TTF_DI_SETITEM = 0x8000;  // in the answer: keep the text for the tool

struct NMTTDISPINFOA {
    NMHDR hdr{};
    LPSTR lpszText = nullptr;
    char szText[80]{};
    HINSTANCE hinst = nullptr;
    UINT uFlags = 0;
    LPARAM lParam = 0;
};
struct NMTTDISPINFOW {
    NMHDR hdr{};
    WCHAR* lpszText = nullptr;
    WCHAR szText[80]{};
    HINSTANCE hinst = nullptr;
    UINT uFlags = 0;
    LPARAM lParam = 0;
};
using LPNMTTDISPINFOA = NMTTDISPINFOA*;
using LPNMTTDISPINFOW = NMTTDISPINFOW*;

// ---- list views --------------------------------------------------------------------------------
// The list view (WC_LISTVIEW, controls/listview/): rows of items with sub-items in columns under a
// header control (WC_HEADER, the list's child with id 0). Every view is drawn as the report view.
// Texts are ANSI: the unsuffixed messages and structures are the A ones. A column's sub-item is
// its index: cells move with their column when columns are inserted or deleted. Rectangles and
// points are in the list's client coordinates; an index outside the items or columns makes a
// message fail (FALSE, -1 or 0) and a text longer than the caller's buffer is cut to it.
//
// Notifications go to the list's parent as WM_NOTIFY: LVN_COLUMNCLICK (a click on a caption,
// NMLISTVIEW with iItem -1 and the column in iSubItem), NM_DBLCLK (a double click) and NM_RCLICK
// (a right click, on the release; the cursor, GetCursorPos, is where it was), both NMITEMACTIVATE
// with the row and column under the point (-1 for none), and LVN_ITEMCHANGED (NMLISTVIEW,
// uChanged LVIF_STATE) for every change of a row's state: selection, focus, marks, state image;
// a row's states at its insertion are told by nobody.
//
// Selection: a click selects the row alone (a click beside the rows takes the selection away),
// Ctrl+click adds or removes one, Shift+click selects the range from the selection mark; Up, Down,
// Page Up, Page Down (the view and the focus move by LVM_GETCOUNTPERPAGE rows), Home and End do the
// same by keys, Ctrl moving the focus alone, Ctrl+Space selecting or not the focused row. With
// LVS_EX_CHECKBOXES a click on the box or Space toggles the check (Space also on the other selected
// rows). A right click selects the row under it unless it is selected. Letters typed within one
// second of each other make one prefix, looked for from the focused row on (a new prefix after it;
// one letter repeated steps through the rows that begin with it), in column 0's texts ignoring case.
// Keys reach the subclass's PreTranslateMessage first (the message loop), WM_VSCROLL and WM_HSCROLL
// its message map first.
//
// Scrolling: vertically by rows (the top row, LVM_GETTOPINDEX), horizontally by pixels with the
// header moving with the columns; WM_VSCROLL and WM_HSCROLL take line, page, top and bottom and the
// thumb (its full position from the bar while it is dragged, else the message's 16 bits); the wheel
// scrolls SPI_GETWHEELSCROLLLINES rows a notch. LVM_ENSUREVISIBLE scrolls a row into view in full,
// or leaves a row that shows in part where it is when lParam says so. WM_SETREDRAW FALSE keeps the
// list from painting its changes until WM_SETREDRAW TRUE paints them all.
//
// LVS_OWNERDATA (fixed when the list is made): the list holds no items. Its count is set with
// LVM_SETITEMCOUNT (at most 100,000,000; LVSICF_NOINVALIDATEALL paints only the rows from the first
// that came or went), each cell it paints or is asked for is asked of the parent with
// LVN_GETDISPINFOA, only for the rows on screen (an owner-drawn list asks nothing: its owner draws),
// and its type-ahead search (LVFI_STRING | LVFI_PARTIAL | LVFI_WRAP) and LVM_FINDITEM (the caller's
// flags) ask LVN_ODFINDITEMA (iStart the first row to look at; an answer outside the rows finds
// nothing); a list of its own rows looks at column 0's texts ignoring case. It keeps the
// rows' selection, focus and marks itself; state images come from the owner, items are neither
// inserted nor written (LVM_INSERTITEM -1, LVM_SETITEM of anything but the state FALSE). A change of
// several rows at once is told once: LVN_ITEMCHANGED with iItem -1 for all rows (or the loss of a
// selection of several), LVN_ODSTATECHANGED for a range that became selected.
//
// LVM_SORTITEMSEX sorts a list of its own rows stably with the caller's comparison, which gets two
// rows' indexes from before the sort (the rows stay in place until it is done), so a comparison
// that breaks ties by index gives one consistent order; an owner-data list is not sorted (FALSE).
// With LVS_OWNERDRAWFIXED every visible row is drawn by the parent: WM_DRAWITEM
// (ODT_LISTVIEW; ODA_SELECT when only the row's selection changed since it was last drawn, else
// ODA_DRAWENTIRE; ODS_SELECTED, ODS_FOCUS; rcItem the row's LVIR_BOUNDS) and its row height comes
// from WM_MEASUREITEM (itemHeight preset to the plain row height), asked again after WM_SETFONT
// (once the next row height is needed) and at every WM_WINDOWPOSCHANGED. The image lists set with
// LVM_SETIMAGELIST stay the caller's, LVS_SHAREIMAGELISTS or not.
#define WC_LISTVIEW "SysListView32"
#define WC_HEADER "SysHeader32"

constexpr DWORD LVS_REPORT = 0x0001;
constexpr DWORD LVS_TYPEMASK = 0x0003;
constexpr DWORD LVS_SINGLESEL = 0x0004;
constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
constexpr DWORD LVS_SHAREIMAGELISTS = 0x0040;
constexpr DWORD LVS_OWNERDRAWFIXED = 0x0400;
constexpr DWORD LVS_OWNERDATA = 0x1000;
constexpr DWORD LVS_NOCOLUMNHEADER = 0x4000;
constexpr DWORD LVS_NOSORTHEADER = 0x8000;  // captions cannot be clicked

constexpr DWORD LVS_EX_GRIDLINES = 0x0001;
constexpr DWORD LVS_EX_SUBITEMIMAGES = 0x0002;
constexpr DWORD LVS_EX_CHECKBOXES = 0x0004;  // state images 1 (unchecked) and 2 (checked) of the list's own
constexpr DWORD LVS_EX_FULLROWSELECT = 0x0020;

constexpr UINT LVM_FIRST = 0x1000;
constexpr UINT LVM_GETIMAGELIST = LVM_FIRST + 2;              // wParam LVSIL_
constexpr UINT LVM_SETIMAGELIST = LVM_FIRST + 3;              // wParam LVSIL_, lParam HIMAGELIST; the one before
constexpr UINT LVM_GETITEMCOUNT = LVM_FIRST + 4;
constexpr UINT LVM_GETITEMA = LVM_FIRST + 5;                  // lParam LVITEMA*
constexpr UINT LVM_SETITEMA = LVM_FIRST + 6;                  // lParam LVITEMA*
constexpr UINT LVM_INSERTITEMA = LVM_FIRST + 7;               // lParam LVITEMA*; the new index or -1
constexpr UINT LVM_DELETEITEM = LVM_FIRST + 8;                // wParam item
constexpr UINT LVM_DELETEALLITEMS = LVM_FIRST + 9;
constexpr UINT LVM_GETNEXTITEM = LVM_FIRST + 12;              // wParam start (-1: from the first), lParam LVNI_
constexpr UINT LVM_GETITEMRECT = LVM_FIRST + 14;              // wParam item, lParam RECT* with left = LVIR_
constexpr UINT LVM_GETSTRINGWIDTHA = LVM_FIRST + 17;          // lParam text; its width in the list's font
constexpr UINT LVM_HITTEST = LVM_FIRST + 18;                  // lParam LVHITTESTINFO*; the item or -1
constexpr UINT LVM_GETCOLUMNA = LVM_FIRST + 25;               // wParam column, lParam LVCOLUMNA*
constexpr UINT LVM_SETCOLUMNA = LVM_FIRST + 26;
constexpr UINT LVM_INSERTCOLUMNA = LVM_FIRST + 27;            // the new index or -1
constexpr UINT LVM_DELETECOLUMN = LVM_FIRST + 28;
constexpr UINT LVM_GETCOLUMNWIDTH = LVM_FIRST + 29;
constexpr UINT LVM_SETCOLUMNWIDTH = LVM_FIRST + 30;           // wParam column, lParam LOWORD width or LVSCW_
constexpr UINT LVM_GETHEADER = LVM_FIRST + 31;
constexpr UINT LVM_SETITEMSTATE = LVM_FIRST + 43;             // wParam item (-1: all), lParam LVITEMA* (state, stateMask)
constexpr UINT LVM_GETITEMSTATE = LVM_FIRST + 44;             // wParam item, lParam mask
constexpr UINT LVM_GETITEMTEXTA = LVM_FIRST + 45;             // wParam item, lParam LVITEMA*; the length copied
constexpr UINT LVM_SETITEMTEXTA = LVM_FIRST + 46;             // wParam item, lParam LVITEMA* (iSubItem, pszText)
constexpr UINT LVM_GETSELECTEDCOUNT = LVM_FIRST + 50;
constexpr UINT LVM_SETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 54; // wParam mask (0: all), lParam styles; the old styles
constexpr UINT LVM_GETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 55;
constexpr UINT LVM_GETSUBITEMRECT = LVM_FIRST + 56;           // wParam item, lParam RECT* with top = sub-item, left = LVIR_
constexpr UINT LVM_SUBITEMHITTEST = LVM_FIRST + 57;           // lParam LVHITTESTINFO*; the item or -1
constexpr UINT LVM_GETSELECTIONMARK = LVM_FIRST + 66;
constexpr UINT LVM_SETSELECTIONMARK = LVM_FIRST + 67;         // lParam index; the mark before
constexpr UINT LVM_FINDITEMA = LVM_FIRST + 13;                // wParam start (-1: from the first), lParam LVFINDINFOA*
constexpr UINT LVM_ENSUREVISIBLE = LVM_FIRST + 19;            // wParam item, lParam TRUE: partly visible is enough
constexpr UINT LVM_REDRAWITEMS = LVM_FIRST + 21;              // wParam first, lParam last (clamped to the items)
constexpr UINT LVM_GETTOPINDEX = LVM_FIRST + 39;
constexpr UINT LVM_GETCOUNTPERPAGE = LVM_FIRST + 40;          // rows that show in full
constexpr UINT LVM_UPDATE = LVM_FIRST + 42;                   // wParam item: redrawn
constexpr UINT LVM_SETITEMCOUNT = LVM_FIRST + 47;             // wParam count, lParam LVSICF_
constexpr UINT LVM_SORTITEMSEX = LVM_FIRST + 81;              // wParam the comparison's lParamSort, lParam PFNLVCOMPARE
constexpr UINT LVM_FINDITEM = LVM_FINDITEMA;
constexpr UINT LVM_GETITEM = LVM_GETITEMA;
constexpr UINT LVM_SETITEM = LVM_SETITEMA;
constexpr UINT LVM_INSERTITEM = LVM_INSERTITEMA;
constexpr UINT LVM_GETSTRINGWIDTH = LVM_GETSTRINGWIDTHA;
constexpr UINT LVM_GETCOLUMN = LVM_GETCOLUMNA;
constexpr UINT LVM_SETCOLUMN = LVM_SETCOLUMNA;
constexpr UINT LVM_INSERTCOLUMN = LVM_INSERTCOLUMNA;
constexpr UINT LVM_GETITEMTEXT = LVM_GETITEMTEXTA;
constexpr UINT LVM_SETITEMTEXT = LVM_SETITEMTEXTA;

constexpr int LVSIL_NORMAL = 0;  // kept, not drawn
constexpr int LVSIL_SMALL = 1;
constexpr int LVSIL_STATE = 2;

constexpr UINT LVIF_TEXT = 0x0001;
constexpr UINT LVIF_IMAGE = 0x0002;
constexpr UINT LVIF_PARAM = 0x0004;
constexpr UINT LVIF_STATE = 0x0008;
constexpr UINT LVIF_INDENT = 0x0010;

constexpr UINT LVIS_FOCUSED = 0x0001;  // one item at a time
constexpr UINT LVIS_SELECTED = 0x0002;
constexpr UINT LVIS_CUT = 0x0004;
constexpr UINT LVIS_DROPHILITED = 0x0008;
constexpr UINT LVIS_OVERLAYMASK = 0x0F00;
constexpr UINT LVIS_STATEIMAGEMASK = 0xF000;
constexpr UINT INDEXTOSTATEIMAGEMASK(UINT index) { return index << 12; }

constexpr UINT LVNI_ALL = 0x0000;
constexpr UINT LVNI_FOCUSED = 0x0001;
constexpr UINT LVNI_SELECTED = 0x0002;
constexpr UINT LVNI_CUT = 0x0004;
constexpr UINT LVNI_DROPHILITED = 0x0008;
constexpr UINT LVNI_ABOVE = 0x0100;
constexpr UINT LVNI_BELOW = 0x0200;

constexpr int LVIR_BOUNDS = 0;
constexpr int LVIR_ICON = 1;
constexpr int LVIR_LABEL = 2;
constexpr int LVIR_SELECTBOUNDS = 3;

constexpr UINT LVHT_NOWHERE = 0x0001;
constexpr UINT LVHT_ONITEMICON = 0x0002;
constexpr UINT LVHT_ONITEMLABEL = 0x0004;
constexpr UINT LVHT_ONITEMSTATEICON = 0x0008;
constexpr UINT LVHT_ONITEM = LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON;
constexpr UINT LVHT_ABOVE = 0x0008;
constexpr UINT LVHT_BELOW = 0x0010;
constexpr UINT LVHT_TORIGHT = 0x0020;
constexpr UINT LVHT_TOLEFT = 0x0040;

constexpr UINT LVCF_FMT = 0x0001;
constexpr UINT LVCF_WIDTH = 0x0002;
constexpr UINT LVCF_TEXT = 0x0004;
constexpr UINT LVCF_SUBITEM = 0x0008;
constexpr UINT LVCF_IMAGE = 0x0010;

constexpr int LVCFMT_LEFT = 0x0000;
constexpr int LVCFMT_RIGHT = 0x0001;
constexpr int LVCFMT_CENTER = 0x0002;
constexpr int LVCFMT_JUSTIFYMASK = 0x0003;

constexpr int LVSCW_AUTOSIZE = -1;             // as wide as the widest cell
constexpr int LVSCW_AUTOSIZE_USEHEADER = -2;   // and its caption; the last column fills the list

struct LVITEMA {
    UINT mask = 0;
    int iItem = 0;
    int iSubItem = 0;
    UINT state = 0;
    UINT stateMask = 0;
    LPSTR pszText = nullptr;
    int cchTextMax = 0;
    int iImage = 0;
    LPARAM lParam = 0;
    int iIndent = 0;
};
using LVITEM = LVITEMA;
using LPLVITEM = LVITEMA*;

struct LVCOLUMNA {
    UINT mask = 0;
    int fmt = 0;
    int cx = 0;
    LPSTR pszText = nullptr;
    int cchTextMax = 0;
    int iSubItem = 0;
    int iImage = 0;
    int iOrder = 0;
};
using LVCOLUMN = LVCOLUMNA;
using LPLVCOLUMN = LVCOLUMNA*;

struct LVHITTESTINFO {
    POINT pt{};
    UINT flags = 0;
    int iItem = 0;
    int iSubItem = 0;
};
using LPLVHITTESTINFO = LVHITTESTINFO*;

constexpr UINT LVN_FIRST = static_cast<UINT>(-100);
constexpr UINT LVN_COLUMNCLICK = LVN_FIRST - 8;  // -108

struct NMLISTVIEW {
    NMHDR hdr{};
    int iItem = 0;
    int iSubItem = 0;
    UINT uNewState = 0;
    UINT uOldState = 0;
    UINT uChanged = 0;
    POINT ptAction{};
    LPARAM lParam = 0;
};
using LPNMLISTVIEW = NMLISTVIEW*;

constexpr UINT LVKF_ALT = 0x0001;
constexpr UINT LVKF_CONTROL = 0x0002;
constexpr UINT LVKF_SHIFT = 0x0004;

struct NMITEMACTIVATE {
    NMHDR hdr{};
    int iItem = 0;
    int iSubItem = 0;
    UINT uNewState = 0;
    UINT uOldState = 0;
    UINT uChanged = 0;
    POINT ptAction{};
    LPARAM lParam = 0;
    UINT uKeyFlags = 0;
};
using LPNMITEMACTIVATE = NMITEMACTIVATE*;

constexpr UINT LVN_ITEMCHANGED = LVN_FIRST - 1;     // NMLISTVIEW: uChanged LVIF_STATE, uOldState, uNewState
constexpr UINT LVN_GETDISPINFOA = LVN_FIRST - 50;   // NMLVDISPINFOA
constexpr UINT LVN_ODFINDITEMA = LVN_FIRST - 52;    // NMLVFINDITEMA; the answer is the row found or -1
constexpr UINT LVN_ODSTATECHANGED = LVN_FIRST - 15; // NMLVODSTATECHANGE
constexpr UINT LVN_GETDISPINFO = LVN_GETDISPINFOA;
constexpr UINT LVN_ODFINDITEM = LVN_ODFINDITEMA;

// LVN_GETDISPINFOA asks the owner of an LVS_OWNERDATA list for what item.mask names of
// (iItem, iSubItem): the text into pszText (a buffer of cchTextMax characters, or the owner
// points pszText at a text of its own, which is read up to cchTextMax - 1 characters), iImage,
// iIndent, and with LVIF_STATE the state image (LVIS_STATEIMAGEMASK) of item 0; the owner may
// add LVIF_STATE to the mask itself.
struct NMLVDISPINFOA {
    NMHDR hdr{};
    LVITEMA item{};
};
using NMLVDISPINFO = NMLVDISPINFOA;
using LPNMLVDISPINFOA = NMLVDISPINFOA*;

constexpr UINT LVFI_PARAM = 0x0001;
constexpr UINT LVFI_STRING = 0x0002;
constexpr UINT LVFI_PARTIAL = 0x0008;  // the text begins with psz
constexpr UINT LVFI_WRAP = 0x0020;     // past the last item the search goes on at the first

struct LVFINDINFOA {
    UINT flags = 0;
    LPCSTR psz = nullptr;
    LPARAM lParam = 0;
    POINT pt{};
    UINT vkDirection = 0;
};
using LVFINDINFO = LVFINDINFOA;

struct NMLVFINDITEMA {
    NMHDR hdr{};
    int iStart = 0;
    LVFINDINFOA lvfi{};
};
using NMLVFINDITEM = NMLVFINDITEMA;
using LPNMLVFINDITEMA = NMLVFINDITEMA*;

// A change of the selection of several rows of an LVS_OWNERDATA list at once: iFrom to iTo.
struct NMLVODSTATECHANGE {
    NMHDR hdr{};
    int iFrom = 0;
    int iTo = 0;
    UINT uNewState = 0;
    UINT uOldState = 0;
};
using LPNMLVODSTATECHANGE = NMLVODSTATECHANGE*;

constexpr LPARAM LVSICF_NOINVALIDATEALL = 0x0001;  // only rows whose place changed are painted again
constexpr LPARAM LVSICF_NOSCROLL = 0x0002;         // the top row stays

// LVM_SORTITEMSEX's comparison: two row indexes and the caller's value; below 0 the first
// comes first, above 0 the second.
using PFNLVCOMPARE = int(CALLBACK*)(LPARAM first, LPARAM second, LPARAM sortValue);

// ---- header controls ---------------------------------------------------------------------------
// A row of captions (WC_HEADER), each with a width; the list view keeps one as its child. A caption
// is clicked with HDS_BUTTONS (HDN_ITEMCLICK on the release over it); a divider (the right edge of
// a caption, a few pixels either side) is dragged: HDN_BEGINTRACK at the press (a non-zero answer
// stops the drag), HDN_TRACK at every move, HDN_ENDTRACK at the release; with HDS_FULLDRAG the width
// follows the pointer during the drag, else it changes after HDN_ENDTRACK. Every change of an item
// is framed by HDN_ITEMCHANGING (a non-zero answer refuses it) and HDN_ITEMCHANGED. The header
// asks its parent WM_NOTIFYFORMAT when it is made (and on NF_REQUERY): NFR_UNICODE gives the W
// codes with an NMHEADERW, anything else the A codes with an NMHEADERA. In a notification pitem
// holds the width (HDI_WIDTH) and the format and data that changed, never the text.
constexpr DWORD HDS_HORZ = 0x0000;
constexpr DWORD HDS_BUTTONS = 0x0002;
constexpr DWORD HDS_HIDDEN = 0x0008;  // HDM_LAYOUT gives it no height
constexpr DWORD HDS_FULLDRAG = 0x0080;

constexpr UINT HDM_FIRST = 0x1200;
constexpr UINT HDM_GETITEMCOUNT = HDM_FIRST + 0;
constexpr UINT HDM_INSERTITEMA = HDM_FIRST + 1;  // wParam index, lParam HDITEMA*; the new index or -1
constexpr UINT HDM_DELETEITEM = HDM_FIRST + 2;
constexpr UINT HDM_GETITEMA = HDM_FIRST + 3;
constexpr UINT HDM_SETITEMA = HDM_FIRST + 4;
constexpr UINT HDM_LAYOUT = HDM_FIRST + 5;       // lParam HDLAYOUT*: its place at the top of prc, prc below it
constexpr UINT HDM_HITTEST = HDM_FIRST + 6;      // lParam HDHITTESTINFO*; the item or -1
constexpr UINT HDM_GETITEMRECT = HDM_FIRST + 7;  // wParam index, lParam RECT*
constexpr UINT HDM_INSERTITEM = HDM_INSERTITEMA;
constexpr UINT HDM_GETITEM = HDM_GETITEMA;
constexpr UINT HDM_SETITEM = HDM_SETITEMA;

constexpr UINT HDI_WIDTH = 0x0001;
constexpr UINT HDI_TEXT = 0x0002;
constexpr UINT HDI_FORMAT = 0x0004;
constexpr UINT HDI_LPARAM = 0x0008;

constexpr int HDF_LEFT = 0x0000;
constexpr int HDF_RIGHT = 0x0001;
constexpr int HDF_CENTER = 0x0002;
constexpr int HDF_JUSTIFYMASK = 0x0003;
constexpr int HDF_STRING = 0x4000;

struct HDITEMA {
    UINT mask = 0;
    int cxy = 0;
    LPSTR pszText = nullptr;
    HBITMAP hbm = nullptr;
    int cchTextMax = 0;
    int fmt = 0;
    LPARAM lParam = 0;
    int iImage = 0;
    int iOrder = 0;
};
struct HDITEMW {
    UINT mask = 0;
    int cxy = 0;
    WCHAR* pszText = nullptr;
    HBITMAP hbm = nullptr;
    int cchTextMax = 0;
    int fmt = 0;
    LPARAM lParam = 0;
    int iImage = 0;
    int iOrder = 0;
};
using HDITEM = HDITEMA;
using LPHDITEM = HDITEMA*;

struct HDLAYOUT {
    RECT* prc = nullptr;
    WINDOWPOS* pwpos = nullptr;
};
using LPHDLAYOUT = HDLAYOUT*;

constexpr UINT HHT_NOWHERE = 0x0001;
constexpr UINT HHT_ONHEADER = 0x0002;
constexpr UINT HHT_ONDIVIDER = 0x0004;
constexpr UINT HHT_ABOVE = 0x0100;
constexpr UINT HHT_BELOW = 0x0200;
constexpr UINT HHT_TORIGHT = 0x0400;
constexpr UINT HHT_TOLEFT = 0x0800;

struct HDHITTESTINFO {
    POINT pt{};
    UINT flags = 0;
    int iItem = 0;
};
using LPHDHITTESTINFO = HDHITTESTINFO*;

constexpr UINT HDN_FIRST = static_cast<UINT>(-300);
constexpr UINT HDN_ITEMCHANGINGA = HDN_FIRST - 0;
constexpr UINT HDN_ITEMCHANGEDA = HDN_FIRST - 1;
constexpr UINT HDN_ITEMCLICKA = HDN_FIRST - 2;
constexpr UINT HDN_BEGINTRACKA = HDN_FIRST - 6;
constexpr UINT HDN_ENDTRACKA = HDN_FIRST - 7;
constexpr UINT HDN_TRACKA = HDN_FIRST - 8;
constexpr UINT HDN_ITEMCHANGINGW = HDN_FIRST - 20;
constexpr UINT HDN_ITEMCHANGEDW = HDN_FIRST - 21;
constexpr UINT HDN_ITEMCLICKW = HDN_FIRST - 22;
constexpr UINT HDN_BEGINTRACKW = HDN_FIRST - 26;
constexpr UINT HDN_ENDTRACKW = HDN_FIRST - 27;
constexpr UINT HDN_TRACKW = HDN_FIRST - 28;
constexpr UINT HDN_ITEMCHANGING = HDN_ITEMCHANGINGA;
constexpr UINT HDN_ITEMCHANGED = HDN_ITEMCHANGEDA;
constexpr UINT HDN_ITEMCLICK = HDN_ITEMCLICKA;
constexpr UINT HDN_BEGINTRACK = HDN_BEGINTRACKA;
constexpr UINT HDN_ENDTRACK = HDN_ENDTRACKA;
constexpr UINT HDN_TRACK = HDN_TRACKA;

struct NMHEADERA {
    NMHDR hdr{};
    int iItem = 0;
    int iButton = 0;  // 0 left, 1 right, 2 middle
    HDITEMA* pitem = nullptr;
};
struct NMHEADERW {
    NMHDR hdr{};
    int iItem = 0;
    int iButton = 0;
    HDITEMW* pitem = nullptr;
};
using NMHEADER = NMHEADERA;
using LPNMHEADER = NMHEADERA*;
