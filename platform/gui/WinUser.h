/*
 * Declares the vocabulary that code for these windows is written in: numbers, structures and
 * function prototypes, with bodies only for a few small inline helpers. Control starts with a
 * WNDCLASS given to RegisterClass, which ties a class name to a window procedure; CreateWindowEx
 * then makes windows of that class. A thread's loop takes each MSG with GetMessage or PeekMessage,
 * and DispatchMessage hands it to the window's procedure, which leaves what it does not handle to
 * DefWindowProc. State is reached through handles such as HWND and HDC, so callers hold no window
 * data of their own. Many constants are plain integers whose meaning depends on the function,
 * field or window class they are used with, and the compiler does not catch a mix-up.
 */
#pragma once
// The window system's Windows-shaped interface: window messages with their Windows numbers,
// styles, structures and the USER32 functions the system's code calls.
//
// Threads: a window belongs to the thread that created it. IsWindow, PostMessage,
// PostThreadMessage, SendMessage, SendMessageDelivered and GetWindowThreadId may be called from
// any thread; every other function here only on the thread that owns the window it names.
#include <cstdint>

#include "platform/WinGeometry.h"
#include "platform/WinTypes.h"
#include "platform/gui/WinHandles.h"

using ULONG_PTR = uintptr_t;
using SHORT = int16_t;

// ---- window messages -------------------------------------------------------------------------
constexpr UINT WM_NULL = 0x0000;
// The numbers do not give the order of delivery: on Windows WM_NCCREATE comes before WM_CREATE,
// and WM_NCDESTROY after WM_DESTROY, as the last message of a window. Data attached to a window is
// therefore freed in WM_NCDESTROY at the earliest if later messages may still use it.
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETREDRAW = 0x000B;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SYSCOLORCHANGE = 0x0015;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_CTLCOLOR = 0x0019;  // the message-map key of all WM_CTLCOLOR* messages
constexpr UINT WM_SETTINGCHANGE = 0x001A;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_TIMECHANGE = 0x001E;
constexpr UINT WM_CANCELMODE = 0x001F;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_MOUSEACTIVATE = 0x0021;
constexpr UINT WM_GETMINMAXINFO = 0x0024;
constexpr UINT WM_NEXTDLGCTL = 0x0028;
constexpr UINT WM_DRAWITEM = 0x002B;
constexpr UINT WM_MEASUREITEM = 0x002C;
constexpr UINT WM_DELETEITEM = 0x002D;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT WM_GETHOTKEY = 0x0033;
constexpr UINT WM_COMPAREITEM = 0x0039;
constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;
constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_NOTIFYFORMAT = 0x0055;  // lParam NF_QUERY or NF_REQUERY; NFR_ANSI or NFR_UNICODE
constexpr UINT WM_CONTEXTMENU = 0x007B;
constexpr UINT WM_STYLECHANGING = 0x007C;
constexpr UINT WM_STYLECHANGED = 0x007D;
constexpr UINT WM_GETICON = 0x007F;
constexpr UINT WM_SETICON = 0x0080;
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_NCCALCSIZE = 0x0083;
constexpr UINT WM_NCHITTEST = 0x0084;
constexpr UINT WM_NCPAINT = 0x0085;
constexpr UINT WM_NCACTIVATE = 0x0086;
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr UINT WM_NCLBUTTONUP = 0x00A2;
constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
constexpr UINT WM_NCRBUTTONDOWN = 0x00A4;
constexpr UINT WM_NCRBUTTONUP = 0x00A5;
// WM_KEYFIRST and WM_KEYLAST bound a range for the filter arguments of GetMessage and PeekMessage.
// WM_KEYFIRST has the value of WM_KEYDOWN, so the two cannot both be case labels of one switch.
constexpr UINT WM_KEYFIRST = 0x0100;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_DEADCHAR = 0x0103;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_KEYLAST = 0x0109;
constexpr UINT WM_INITDIALOG = 0x0110;
// WM_COMMAND is in platform/WinTypes.h.
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_INITMENU = 0x0116;
constexpr UINT WM_INITMENUPOPUP = 0x0117;
constexpr UINT WM_MENUSELECT = 0x011F;
constexpr UINT WM_MENUCHAR = 0x0120;
constexpr UINT WM_ENTERIDLE = 0x0121;
// The seven WM_CTLCOLOR messages from here to WM_CTLCOLORSTATIC must stay consecutive and in this
// order, because the CTLCOLOR_ index is found by subtraction: 0x0138 - 0x0132 = 6, which is
// CTLCOLOR_STATIC.
constexpr UINT WM_CTLCOLORMSGBOX = 0x0132;
constexpr UINT WM_CTLCOLOREDIT = 0x0133;
constexpr UINT WM_CTLCOLORLISTBOX = 0x0134;
constexpr UINT WM_CTLCOLORBTN = 0x0135;
constexpr UINT WM_CTLCOLORDLG = 0x0136;
constexpr UINT WM_CTLCOLORSCROLLBAR = 0x0137;
constexpr UINT WM_CTLCOLORSTATIC = 0x0138;
// The range 0x0200 to 0x020A covers the client-area mouse messages only. The WM_NC mouse messages
// (from 0x00A0), WM_MOUSEHOVER and WM_MOUSELEAVE lie outside it, so a filter or range test with
// these bounds misses them.
constexpr UINT WM_MOUSEFIRST = 0x0200;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
// On Windows lParam holds screen coordinates here, while the button and move messages carry client
// coordinates; convert with ScreenToClient before comparing with client rectangles.
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_MOUSELAST = 0x020A;
constexpr UINT WM_PARENTNOTIFY = 0x0210;
constexpr UINT WM_ENTERMENULOOP = 0x0211;
constexpr UINT WM_EXITMENULOOP = 0x0212;
constexpr UINT WM_CAPTURECHANGED = 0x0215;
constexpr UINT WM_MDIGETACTIVE = 0x0229;
// To an MDI client: wParam the frame's menu bar menu (null: no menu, where Windows would keep the
// old one), lParam the window menu (not used); the result is the previous menu.
constexpr UINT WM_MDISETMENU = 0x0230;
constexpr UINT WM_ENTERSIZEMOVE = 0x0231;
constexpr UINT WM_EXITSIZEMOVE = 0x0232;
constexpr UINT WM_MOUSEHOVER = 0x02A1;
constexpr UINT WM_MOUSELEAVE = 0x02A3;
constexpr UINT WM_CUT = 0x0300;
constexpr UINT WM_COPY = 0x0301;
constexpr UINT WM_PASTE = 0x0302;
constexpr UINT WM_CLEAR = 0x0303;
constexpr UINT WM_UNDO = 0x0304;
constexpr UINT WM_PRINT = 0x0317;
constexpr UINT WM_PRINTCLIENT = 0x0318;
constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;  // wParam TRUE: disable commands without a handler
constexpr UINT WM_KICKIDLE = 0x036A;         // sent by modal loops while they are idle
// Private messages are numbered WM_APP + n. WM_REFLECT_BASE lies in the same range, so n must stay
// below 0x3C00: 0x8000 + 0x3C00 = 0xBC00, where the reflected messages start.
constexpr UINT WM_APP = 0x8000;
// A parent's message reflected to the child control: WM_REFLECT_BASE + the message.
constexpr UINT WM_REFLECT_BASE = 0xBC00;

// Dialog manager messages.
constexpr UINT DM_GETDEFID = WM_USER + 0;
// Numbers from WM_USER up belong to the class of the receiving window. This one equals
// TB_ENABLEBUTTON of the toolbar, so sending it to a window of the wrong class triggers something
// else instead of failing.
constexpr UINT DM_SETDEFID = WM_USER + 1;
// The high word of a DM_GETDEFID result when the dialog has a default button; the low word is then
// its id. For id 1 the result is 0x534B0001, while 0 means there is none.
constexpr WORD DC_HASDEFID = 0x534B;

// ---- styles ----------------------------------------------------------------------------------
constexpr DWORD WS_OVERLAPPED = 0x00000000;
// WS_OVERLAPPED is 0 and cannot be tested with a bit mask: a window is overlapped when neither
// WS_POPUP nor WS_CHILD is set.
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
// Two bits, 0x00C00000. Test with (style & WS_CAPTION) == WS_CAPTION, since a window with only
// WS_BORDER also gives a nonzero result for the plain mask.
constexpr DWORD WS_CAPTION = WS_BORDER | WS_DLGFRAME;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
// WS_GROUP and WS_TABSTOP share their bits with WS_MINIMIZEBOX and WS_MAXIMIZEBOX. Child controls
// read them as dialog navigation, framed top-level windows as caption buttons, so look at WS_CHILD
// before interpreting them.
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
// Contains WS_BORDER but not WS_DLGFRAME, so it is no caption by itself; WS_CAPTION has to be
// added for the system menu to have a title bar to appear in.
constexpr DWORD WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;
constexpr DWORD WS_CHILDWINDOW = WS_CHILD;

// Extended styles are a separate word (dwExStyle, GWL_EXSTYLE) and reuse the bits of the WS_
// styles: WS_EX_LAYERED and WS_SYSMENU are both 0x00080000. Passing one in the place of the other
// compiles and sets an unrelated style.
constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
constexpr DWORD WS_EX_NOPARENTNOTIFY = 0x00000004;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr DWORD WS_EX_ACCEPTFILES = 0x00000010;
constexpr DWORD WS_EX_TRANSPARENT = 0x00000020;
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100;
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
constexpr DWORD WS_EX_CONTEXTHELP = 0x00000400;
constexpr DWORD WS_EX_CONTROLPARENT = 0x00010000;
constexpr DWORD WS_EX_STATICEDGE = 0x00020000;
constexpr DWORD WS_EX_APPWINDOW = 0x00040000;
constexpr DWORD WS_EX_LAYERED = 0x00080000;
constexpr DWORD WS_EX_NOACTIVATE = 0x08000000;

// Class styles.
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_OWNDC = 0x0020;
constexpr UINT CS_CLASSDC = 0x0040;
constexpr UINT CS_PARENTDC = 0x0080;
constexpr UINT CS_NOCLOSE = 0x0200;
constexpr UINT CS_SAVEBITS = 0x0800;
constexpr UINT CS_GLOBALCLASS = 0x4000;
constexpr UINT CS_DROPSHADOW = 0x00020000;

// Button styles and notifications (the standard controls add the rest).
constexpr DWORD BS_PUSHBUTTON = 0x0;
constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
constexpr DWORD BS_CHECKBOX = 0x2;
constexpr DWORD BS_AUTOCHECKBOX = 0x3;
constexpr DWORD BS_RADIOBUTTON = 0x4;
constexpr DWORD BS_3STATE = 0x5;
constexpr DWORD BS_AUTO3STATE = 0x6;
constexpr DWORD BS_GROUPBOX = 0x7;
constexpr DWORD BS_AUTORADIOBUTTON = 0x9;
constexpr DWORD BS_OWNERDRAW = 0xB;
// The low four bits hold one number, not flags. Mask first and compare for equality:
// BS_AUTOCHECKBOX (3) contains the bits of BS_DEFPUSHBUTTON (1) and BS_CHECKBOX (2), so a bit test
// would match all three.
constexpr DWORD BS_TYPEMASK = 0xF;
// Sent in the high word of WM_COMMAND's wParam, with the control id in the low word. As this code
// is 0, a click's wParam is the bare id, just as for a menu command.
constexpr UINT BN_CLICKED = 0;
constexpr UINT BN_DOUBLECLICKED = 5;
constexpr UINT BN_SETFOCUS = 6;
constexpr UINT BN_KILLFOCUS = 7;
constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr UINT BM_GETSTATE = 0x00F2;
constexpr UINT BM_SETSTATE = 0x00F3;
constexpr UINT BM_SETSTYLE = 0x00F4;
constexpr UINT BM_CLICK = 0x00F5;
constexpr int BST_UNCHECKED = 0;
constexpr int BST_CHECKED = 1;
constexpr int BST_INDETERMINATE = 2;

// WM_GETDLGCODE results.
constexpr UINT DLGC_WANTARROWS = 0x0001;
constexpr UINT DLGC_WANTTAB = 0x0002;
// Same bit as DLGC_WANTMESSAGE, so a caller of WM_GETDLGCODE cannot tell the two answers apart.
constexpr UINT DLGC_WANTALLKEYS = 0x0004;
constexpr UINT DLGC_WANTMESSAGE = 0x0004;
constexpr UINT DLGC_HASSETSEL = 0x0008;
constexpr UINT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr UINT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr UINT DLGC_RADIOBUTTON = 0x0040;
constexpr UINT DLGC_WANTCHARS = 0x0080;
constexpr UINT DLGC_STATIC = 0x0100;
constexpr UINT DLGC_BUTTON = 0x2000;

// ---- ShowWindow, SetWindowPos, GetWindow ----------------------------------------------------
constexpr int SW_HIDE = 0;
// The SW_ values are single commands, not flags to combine. SW_SHOWNORMAL and SW_NORMAL share 1,
// SW_SHOWMAXIMIZED and SW_MAXIMIZE share 3, so a switch can name only one of each pair.
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;
constexpr int SW_SHOWDEFAULT = 10;

// The SWP_NO flags say what SetWindowPos leaves alone; with flags 0 it moves, sizes and reorders.
// To have only the frame recalculated after a style change, pass SWP_NOSIZE | SWP_NOMOVE |
// SWP_NOZORDER | SWP_FRAMECHANGED, which is 0x0027.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
constexpr UINT SWP_NOCOPYBITS = 0x0100;
constexpr UINT SWP_NOOWNERZORDER = 0x0200;
constexpr UINT SWP_NOSENDCHANGING = 0x0400;

// Special values for the insertAfter argument of SetWindowPos, not windows. HWND_TOP equals the
// null handle, so passing null raises the window unless SWP_NOZORDER is set. They are inline const
// because reinterpret_cast is not allowed in a constant expression.
inline const HWND HWND_TOP = reinterpret_cast<HWND>(0);
inline const HWND HWND_BOTTOM = reinterpret_cast<HWND>(1);
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(-1);
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(-2);

constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;
constexpr UINT GW_ENABLEDPOPUP = 6;
// The GA_ values are for GetAncestor and overlap the GW_ values of GetWindow: GA_PARENT and
// GW_HWNDLAST are both 1. Both functions take a UINT, so a swapped constant compiles.
constexpr UINT GA_PARENT = 1;
constexpr UINT GA_ROOT = 2;
constexpr UINT GA_ROOTOWNER = 3;

constexpr int GWL_WNDPROC = -4;
constexpr int GWL_HINSTANCE = -6;
constexpr int GWL_HWNDPARENT = -8;
constexpr int GWL_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWL_USERDATA = -21;
constexpr int GWLP_WNDPROC = GWL_WNDPROC;
constexpr int GWLP_HINSTANCE = GWL_HINSTANCE;
constexpr int GWLP_HWNDPARENT = GWL_HWNDPARENT;
constexpr int GWLP_ID = GWL_ID;
constexpr int GWLP_USERDATA = GWL_USERDATA;

// WM_SIZE types, WM_ACTIVATE states, WM_SYSCOMMAND ids, WM_NCHITTEST results.
constexpr UINT SIZE_RESTORED = 0;
constexpr UINT SIZE_MINIMIZED = 1;
constexpr UINT SIZE_MAXIMIZED = 2;
constexpr UINT WA_INACTIVE = 0;
constexpr UINT WA_ACTIVE = 1;
constexpr UINT WA_CLICKACTIVE = 2;
// The SC_ ids are multiples of 16. On Windows the low four bits of WM_SYSCOMMAND's wParam are used
// internally, so mask before comparing: 0xF012 & 0xFFF0 = 0xF010, which is SC_MOVE.
constexpr UINT SC_SIZE = 0xF000;
constexpr UINT SC_MOVE = 0xF010;
constexpr UINT SC_MINIMIZE = 0xF020;
constexpr UINT SC_MAXIMIZE = 0xF030;
constexpr UINT SC_CLOSE = 0xF060;
constexpr UINT SC_KEYMENU = 0xF100;
constexpr UINT SC_RESTORE = 0xF120;
constexpr int HTERROR = -2;
// As the answer to WM_NCHITTEST it makes the search go on with the windows beneath that belong to
// the same thread. It is negative, so compare the result as a signed value.
constexpr int HTTRANSPARENT = -1;
constexpr int HTNOWHERE = 0;
constexpr int HTCLIENT = 1;
constexpr int HTCAPTION = 2;
constexpr int HTSYSMENU = 3;
constexpr int HTMENU = 5;
constexpr int HTHSCROLL = 6;
constexpr int HTVSCROLL = 7;
constexpr int HTMINBUTTON = 8;
constexpr int HTMAXBUTTON = 9;
constexpr int HTBORDER = 18;
constexpr int HTCLOSE = 20;
constexpr int MA_ACTIVATE = 1;
// The two EAT results also discard the mouse message that caused the activation, so the first
// click only activates and does not press anything.
constexpr int MA_ACTIVATEANDEAT = 2;
constexpr int MA_NOACTIVATE = 3;
constexpr int MA_NOACTIVATEANDEAT = 4;

// Mouse key flags of the mouse messages.
constexpr UINT MK_LBUTTON = 0x0001;
constexpr UINT MK_RBUTTON = 0x0002;
constexpr UINT MK_SHIFT = 0x0004;
constexpr UINT MK_CONTROL = 0x0008;
constexpr UINT MK_MBUTTON = 0x0010;
// One wheel notch. Finer wheels may report less per message, so add up the deltas and act on whole
// multiples: three messages of 40 make one notch, while dividing each by 120 alone gives 0 every
// time.
constexpr int WHEEL_DELTA = 120;

constexpr UINT QS_KEY = 0x0001;
constexpr UINT QS_MOUSEMOVE = 0x0002;
constexpr UINT QS_MOUSEBUTTON = 0x0004;
constexpr UINT QS_POSTMESSAGE = 0x0008;
constexpr UINT QS_TIMER = 0x0010;
constexpr UINT QS_PAINT = 0x0020;
constexpr UINT QS_SENDMESSAGE = 0x0040;
// More than the flags named above, which together make only 0x007F; combining those does not give
// this value.
constexpr UINT QS_ALLINPUT = 0x04FF;

// Zero, so it cannot be tested as a flag; look for PM_REMOVE instead. A message peeked without
// PM_REMOVE stays queued, and the next call finds it again.
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT PM_NOYIELD = 0x0002;

// Several flags form opposite pairs, such as INVALIDATE and VALIDATE, ERASE and NOERASE; pass at
// most one of a pair. To repaint at once with the background erased, use RDW_INVALIDATE |
// RDW_ERASE | RDW_UPDATENOW, 0x0105.
constexpr UINT RDW_INVALIDATE = 0x0001;
constexpr UINT RDW_INTERNALPAINT = 0x0002;
constexpr UINT RDW_ERASE = 0x0004;
constexpr UINT RDW_VALIDATE = 0x0008;
constexpr UINT RDW_NOINTERNALPAINT = 0x0010;
constexpr UINT RDW_NOERASE = 0x0020;
constexpr UINT RDW_NOCHILDREN = 0x0040;
constexpr UINT RDW_ALLCHILDREN = 0x0080;
constexpr UINT RDW_UPDATENOW = 0x0100;
constexpr UINT RDW_ERASENOW = 0x0200;
constexpr UINT RDW_FRAME = 0x0400;
constexpr UINT RDW_NOFRAME = 0x0800;

constexpr DWORD TME_HOVER = 0x00000001;
constexpr DWORD TME_LEAVE = 0x00000002;
constexpr DWORD TME_CANCEL = 0x80000000;
constexpr DWORD HOVER_DEFAULT = 0xFFFFFFFF;

// Layered windows.
constexpr DWORD LWA_COLORKEY = 0x00000001;
constexpr DWORD LWA_ALPHA = 0x00000002;

// ---- virtual keys ------------------------------------------------------------------------------
constexpr UINT VK_LBUTTON = 0x01;
constexpr UINT VK_RBUTTON = 0x02;
constexpr UINT VK_CANCEL = 0x03;
constexpr UINT VK_MBUTTON = 0x04;
constexpr UINT VK_BACK = 0x08;
constexpr UINT VK_TAB = 0x09;
constexpr UINT VK_CLEAR = 0x0C;
constexpr UINT VK_RETURN = 0x0D;
constexpr UINT VK_SHIFT = 0x10;
constexpr UINT VK_CONTROL = 0x11;
constexpr UINT VK_MENU = 0x12;
constexpr UINT VK_PAUSE = 0x13;
constexpr UINT VK_CAPITAL = 0x14;
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_SPACE = 0x20;
constexpr UINT VK_PRIOR = 0x21;
constexpr UINT VK_NEXT = 0x22;
constexpr UINT VK_END = 0x23;
constexpr UINT VK_HOME = 0x24;
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_RIGHT = 0x27;
constexpr UINT VK_DOWN = 0x28;
constexpr UINT VK_SNAPSHOT = 0x2C;
constexpr UINT VK_INSERT = 0x2D;
constexpr UINT VK_DELETE = 0x2E;
// The gap before this value holds keys without names here: the digits 0 to 9 are 0x30 to 0x39 and
// the letters A to Z are 0x41 to 0x5A, equal to their ASCII capitals. Compare with '0' or 'A',
// never with a lower-case letter.
constexpr UINT VK_LWIN = 0x5B;
constexpr UINT VK_RWIN = 0x5C;
constexpr UINT VK_APPS = 0x5D;
// The keypad digits are consecutive up to 0x69, just below VK_MULTIPLY, so digit n is VK_NUMPAD0 +
// n: 5 is 0x65.
constexpr UINT VK_NUMPAD0 = 0x60;
constexpr UINT VK_MULTIPLY = 0x6A;
constexpr UINT VK_ADD = 0x6B;
constexpr UINT VK_SEPARATOR = 0x6C;
constexpr UINT VK_SUBTRACT = 0x6D;
constexpr UINT VK_DECIMAL = 0x6E;
constexpr UINT VK_DIVIDE = 0x6F;
constexpr UINT VK_F1 = 0x70;
constexpr UINT VK_F2 = 0x71;
constexpr UINT VK_F3 = 0x72;
constexpr UINT VK_F4 = 0x73;
constexpr UINT VK_F5 = 0x74;
constexpr UINT VK_F6 = 0x75;
constexpr UINT VK_F7 = 0x76;
constexpr UINT VK_F8 = 0x77;
constexpr UINT VK_F9 = 0x78;
constexpr UINT VK_F10 = 0x79;
constexpr UINT VK_F11 = 0x7A;
constexpr UINT VK_F12 = 0x7B;
constexpr UINT VK_NUMLOCK = 0x90;
constexpr UINT VK_SCROLL = 0x91;
// On Windows key messages carry the side-neutral VK_SHIFT, VK_CONTROL and VK_MENU in wParam; the
// left and right codes serve to ask the key state functions for one side.
constexpr UINT VK_LSHIFT = 0xA0;
constexpr UINT VK_RSHIFT = 0xA1;
constexpr UINT VK_LCONTROL = 0xA2;
constexpr UINT VK_RCONTROL = 0xA3;
constexpr UINT VK_LMENU = 0xA4;
constexpr UINT VK_RMENU = 0xA5;
// The character on a VK_OEM_ key depends on the keyboard layout, so take typed text from WM_CHAR
// and not from these codes.
constexpr UINT VK_OEM_1 = 0xBA;
constexpr UINT VK_OEM_PLUS = 0xBB;
constexpr UINT VK_OEM_COMMA = 0xBC;
constexpr UINT VK_OEM_MINUS = 0xBD;
constexpr UINT VK_OEM_PERIOD = 0xBE;
constexpr UINT VK_OEM_2 = 0xBF;
constexpr UINT VK_OEM_3 = 0xC0;
constexpr UINT VK_OEM_4 = 0xDB;
constexpr UINT VK_OEM_5 = 0xDC;
constexpr UINT VK_OEM_6 = 0xDD;
constexpr UINT VK_OEM_7 = 0xDE;
constexpr UINT VK_OEM_102 = 0xE2;

// ---- system metrics and colours --------------------------------------------------------------
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CXFIXEDFRAME = 7;
constexpr int SM_CYFIXEDFRAME = 8;
constexpr int SM_CYVTHUMB = 9;
constexpr int SM_CXHTHUMB = 10;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXCURSOR = 13;
constexpr int SM_CYCURSOR = 14;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
constexpr int SM_CYVSCROLL = 20;
constexpr int SM_CXHSCROLL = 21;
constexpr int SM_CXMIN = 28;
constexpr int SM_CYMIN = 29;
constexpr int SM_CXSIZE = 30;
constexpr int SM_CYSIZE = 31;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
constexpr int SM_CMOUSEBUTTONS = 43;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;
constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;
constexpr int SM_CYSMCAPTION = 51;
constexpr int SM_CXMENUCHECK = 71;
constexpr int SM_CYMENUCHECK = 72;
constexpr int SM_CXMAXIMIZED = 61;
constexpr int SM_CYMAXIMIZED = 62;
// Spans all monitors, while SM_CXSCREEN and SM_CYSCREEN measure the primary one. Its origin can be
// negative, so a position is not bounded by 0 and this width.
constexpr int SM_CXVIRTUALSCREEN = 78;
constexpr int SM_CYVIRTUALSCREEN = 79;
constexpr int SM_CMONITORS = 80;
constexpr int SM_CXFOCUSBORDER = 83;
constexpr int SM_CYFOCUSBORDER = 84;
constexpr int SM_DIGITIZER = 94;
constexpr int SM_MAXIMUMTOUCHES = 95;

// An index for GetSysColor, not a colour. As this index is 0, a class brush stores the index plus
// one: COLOR_WINDOW becomes 6, and a null hbrBackground keeps its meaning of no brush.
constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_DESKTOP = 1;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_ACTIVEBORDER = 10;
constexpr int COLOR_INACTIVEBORDER = 11;
constexpr int COLOR_APPWORKSPACE = 12;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_3DFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_3DSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DHIGHLIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
constexpr int COLOR_INFOTEXT = 23;
constexpr int COLOR_INFOBK = 24;
constexpr int COLOR_HOTLIGHT = 26;
constexpr int COLOR_GRADIENTACTIVECAPTION = 27;
constexpr int COLOR_GRADIENTINACTIVECAPTION = 28;
constexpr int COLOR_MENUHILIGHT = 29;
constexpr int COLOR_MENUBAR = 30;

// ---- owner drawing and notifications ---------------------------------------------------------
constexpr UINT ODT_MENU = 1;
constexpr UINT ODT_LISTBOX = 2;
constexpr UINT ODT_COMBOBOX = 3;
constexpr UINT ODT_BUTTON = 4;
constexpr UINT ODT_STATIC = 5;
constexpr UINT ODT_HEADER = 100;
constexpr UINT ODT_TAB = 101;
constexpr UINT ODT_LISTVIEW = 102;
constexpr UINT ODA_DRAWENTIRE = 0x0001;
constexpr UINT ODA_SELECT = 0x0002;
constexpr UINT ODA_FOCUS = 0x0004;
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_GRAYED = 0x0002;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_CHECKED = 0x0008;
constexpr UINT ODS_FOCUS = 0x0010;
constexpr UINT ODS_DEFAULT = 0x0020;
constexpr UINT ODS_HOTLIGHT = 0x0040;
constexpr UINT ODS_INACTIVE = 0x0080;
constexpr UINT ODS_NOACCEL = 0x0100;
constexpr UINT ODS_NOFOCUSRECT = 0x0200;
constexpr UINT ODS_COMBOBOXEDIT = 0x1000;

// WM_CTLCOLOR* as the nCtlColor argument of OnCtlColor (message - WM_CTLCOLORMSGBOX).
constexpr UINT CTLCOLOR_MSGBOX = 0;
constexpr UINT CTLCOLOR_EDIT = 1;
constexpr UINT CTLCOLOR_LISTBOX = 2;
constexpr UINT CTLCOLOR_BTN = 3;
constexpr UINT CTLCOLOR_DLG = 4;
constexpr UINT CTLCOLOR_SCROLLBAR = 5;
constexpr UINT CTLCOLOR_STATIC = 6;

// Notification codes common to all controls (WM_NOTIFY), as unsigned values of the negative codes.
constexpr UINT NM_FIRST = 0u;
// NMHDR.code is unsigned, so the negative codes are cast once here: -2 becomes 0xFFFFFFFE. Ranges
// count downwards from their first value, which is why the toolbar subtracts from TBN_FIRST.
constexpr UINT NM_CLICK = static_cast<UINT>(-2);
constexpr UINT NM_DBLCLK = static_cast<UINT>(-3);
constexpr UINT NM_RETURN = static_cast<UINT>(-4);
constexpr UINT NM_RCLICK = static_cast<UINT>(-5);
constexpr UINT NM_SETFOCUS = static_cast<UINT>(-7);
constexpr UINT NM_KILLFOCUS = static_cast<UINT>(-8);
constexpr UINT NM_CUSTOMDRAW = static_cast<UINT>(-12);

// WM_NOTIFYFORMAT: a control asks its parent (NF_QUERY) which notifications it wants; a parent
// tells a control to ask again (NF_REQUERY). Windows that do not answer get the ANSI ones.
constexpr LPARAM NF_QUERY = 3;
constexpr LPARAM NF_REQUERY = 4;
constexpr LRESULT NFR_ANSI = 1;
constexpr LRESULT NFR_UNICODE = 2;

// Commands of the framework and MFC that the window system itself handles or routes.
constexpr UINT ID_APP_ABOUT = 0xE140;  // 57664
constexpr UINT ID_APP_EXIT = 0xE141;   // 57665
constexpr UINT ID_VIEW_TOOLBAR = 0xE800;
constexpr UINT ID_VIEW_STATUS_BAR = 0xE801;

// Standard cursors (pseudo resource ids for LoadCursor).
#define IDC_ARROW reinterpret_cast<LPCSTR>(32512)
#define IDC_IBEAM reinterpret_cast<LPCSTR>(32513)
#define IDC_WAIT reinterpret_cast<LPCSTR>(32514)
#define IDC_CROSS reinterpret_cast<LPCSTR>(32515)
#define IDC_SIZEWE reinterpret_cast<LPCSTR>(32644)
#define IDC_SIZEALL reinterpret_cast<LPCSTR>(32646)
#define IDC_NO reinterpret_cast<LPCSTR>(32648)
#define IDC_HAND reinterpret_cast<LPCSTR>(32649)
// Stores a 16-bit id in a pointer that must never be dereferenced. The cast to WORD drops higher
// bits without warning: 70000 becomes 4464.
#define MAKEINTRESOURCE(i) reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(static_cast<WORD>(i)))
// True when the pointer's value fits in 16 bits, as for 32513. A null pointer also passes, so code
// that treats null differently must check for it first.
#define IS_INTRESOURCE(p) ((reinterpret_cast<uintptr_t>(p) >> 16) == 0)

// The cast to short restores the sign: a low word of 0xFFF6 is -10, where bare LOWORD would give
// 65526. Negative coordinates are normal with captured mice and with monitors left of or above the
// primary one.
constexpr int GET_X_LPARAM(LPARAM l) { return static_cast<short>(LOWORD(static_cast<uintptr_t>(l))); }
constexpr int GET_Y_LPARAM(LPARAM l) { return static_cast<short>(HIWORD(static_cast<uintptr_t>(l))); }
// The low word of the same wParam holds the MK_ key flags, so the delta must be cut out first:
// 0xFF880000 gives -120, one notch towards the user.
constexpr short GET_WHEEL_DELTA_WPARAM(WPARAM w) { return static_cast<short>(HIWORD(w)); }
// The inverse of GET_X_LPARAM and GET_Y_LPARAM: x = -10, y = 20 packs to the words 0xFFF6 and
// 0x0014. Coordinates outside -32768 to 32767 lose their upper bits and come back as different
// numbers.
constexpr LPARAM MAKEPOINTLPARAM(int x, int y) {
    return static_cast<LPARAM>(MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y)));
}

// ---- structures --------------------------------------------------------------------------------
struct MSG {
    // Null for messages posted with PostThreadMessage. DispatchMessage has no procedure to call
    // for these, so the message loop must handle them itself before dispatching.
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    // A millisecond count that wraps around. Subtract unsigned values instead of comparing them:
    // 0x00000010 - 0xFFFFFFF0 = 0x20, so 32 ms have passed.
    DWORD time = 0;
    POINT pt{};  // cursor position in screen coordinates when the message was queued
};
using LPMSG = MSG*;

// The arguments of CreateWindowEx as WM_NCCREATE and WM_CREATE see them through lParam. The fields
// run in the reverse order of the arguments, cy before cx and y before x, so positional
// initialisation easily swaps them. lpCreateParams brings the caller's last argument, commonly the
// object that belongs to the window.
struct CREATESTRUCT {
    LPVOID lpCreateParams = nullptr;
    HINSTANCE hInstance = nullptr;
    HMENU hMenu = nullptr;  // the control id for a child window
    HWND hwndParent = nullptr;
    int cy = 0;
    int cx = 0;
    int y = 0;
    int x = 0;
    // Signed, unlike the DWORD style constants: a WS_POPUP window has a negative value here. Test
    // bits and do not compare sizes.
    LONG style = 0;
    LPCSTR lpszName = nullptr;
    LPCSTR lpszClass = nullptr;
    DWORD dwExStyle = 0;
};
using LPCREATESTRUCT = CREATESTRUCT*;

// Passed by WM_WINDOWPOSCHANGING, where the receiver may change it, and by WM_WINDOWPOSCHANGED. A
// field counts only while its flag is absent: with SWP_NOSIZE in flags, cx and cy are not a new
// size.
struct WINDOWPOS {
    HWND hwnd = nullptr;
    HWND hwndInsertAfter = nullptr;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    UINT flags = 0;
};
using LPWINDOWPOS = WINDOWPOS*;

// On Windows lParam of WM_NCCALCSIZE points to this only when wParam is TRUE, otherwise to a
// single RECT. As rgrc is the first member, rgrc[0] lies at the same address in both cases, but
// lppos may be read only in the first.
struct NCCALCSIZE_PARAMS {
    RECT rgrc[3]{};  // [0]: proposed window rectangle in, client rectangle out (parent coordinates)
    WINDOWPOS* lppos = nullptr;
};
using LPNCCALCSIZE_PARAMS = NCCALCSIZE_PARAMS*;

// Filled by BeginPaint and to be given unchanged to the matching EndPaint. rcPaint bounds what
// needs painting, in client coordinates for the usual window DC; the last three fields are for the
// system.
struct PAINTSTRUCT {
    HDC hdc = nullptr;
    BOOL fErase = FALSE;  // TRUE when WM_ERASEBKGND did not erase: the painter must
    RECT rcPaint{};
    BOOL fRestore = FALSE;
    BOOL fIncUpdate = FALSE;
    BYTE rgbReserved[32]{};
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

struct DRAWITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    // On Windows an empty list box or combo box is drawn with itemID (UINT)-1, to show its focus.
    // Check for that before using it as an index.
    UINT itemID = 0;
    UINT itemAction = 0;
    UINT itemState = 0;
    HWND hwndItem = nullptr;  // for ODT_MENU: the menu handle
    HDC hDC = nullptr;
    RECT rcItem{};
    ULONG_PTR itemData = 0;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

// The receiver of WM_MEASUREITEM writes itemWidth and itemHeight; the other fields are input.
// There is no window handle, so the control is known by CtlID, and on Windows the message can
// arrive before WM_INITDIALOG.
struct MEASUREITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemWidth = 0;
    UINT itemHeight = 0;
    ULONG_PTR itemData = 0;
};
using LPMEASUREITEMSTRUCT = MEASUREITEMSTRUCT*;

// Stays the first member of the larger notification structures, such as NMCUSTOMDRAW and
// NMTOOLBAR, so that WM_NOTIFY's lParam can be read as an NMHDR first. Check code, and hwndFrom
// where needed, before casting to the larger type.
struct NMHDR {
    HWND hwndFrom = nullptr;
    UINT_PTR idFrom = 0;
    UINT code = 0;
};
using LPNMHDR = NMHDR*;

// NM_CUSTOMDRAW: a control lets its parent paint (parts of) it.
constexpr DWORD CDDS_PREPAINT = 0x0001;
// Zero is also what a parent returns that does not handle the notification, so ignoring
// NM_CUSTOMDRAW leaves the control's own painting in force.
constexpr LRESULT CDRF_DODEFAULT = 0;
struct NMCUSTOMDRAW {
    NMHDR hdr{};
    DWORD dwDrawStage = 0;
    HDC hdc = nullptr;
    RECT rc{};
    DWORD_PTR dwItemSpec = 0;
    UINT uItemState = 0;
    LPARAM lItemlParam = 0;
};
using LPNMCUSTOMDRAW = NMCUSTOMDRAW*;

// The defaults leave the two essential fields null: set lpfnWndProc and lpszClassName before
// RegisterClass. Without a class cursor the window has to set one itself on WM_SETCURSOR.
struct WNDCLASS {
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE hInstance = nullptr;
    HICON hIcon = nullptr;
    HCURSOR hCursor = nullptr;
    HBRUSH hbrBackground = nullptr;  // a brush, or (HBRUSH)(COLOR_xxx + 1)
    LPCSTR lpszMenuName = nullptr;
    LPCSTR lpszClassName = nullptr;
};

// A tracking request is used up once its message arrives on Windows: after WM_MOUSELEAVE, call
// TrackMouseEvent again on the next WM_MOUSEMOVE. cbSize is already filled in by its initialiser
// and should be left as it is.
struct TRACKMOUSEEVENT {
    DWORD cbSize = sizeof(TRACKMOUSEEVENT);
    DWORD dwFlags = 0;
    HWND hwndTrack = nullptr;
    DWORD dwHoverTime = 0;
};

// ---- functions ---------------------------------------------------------------------------------
// Window classes. A class name is compared ignoring case.
ATOM RegisterClass(const WNDCLASS* wc);
BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);
BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* wc);
int GetClassName(HWND hwnd, LPSTR buffer, int size);

// The window procedure runs during this call, for WM_NCCREATE and WM_CREATE, before the caller has
// the result; a handler must use the hwnd it receives and not a variable the result is to be
// stored in. For a WS_CHILD window menuOrId is the control id cast to HMENU. The result is null on
// failure.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance,
                    LPVOID param);
inline HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                         int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param) {
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menuOrId,
                          instance, param);
}
// The cast gives the smallest int, -2147483648. Test for it before calculating with a position,
// because negating it or subtracting from it overflows.
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);
// Child windows go too, and WM_DESTROY and WM_NCDESTROY are handled before this returns.
// Afterwards the handle must not be used, including by callers further up the stack.
BOOL DestroyWindow(HWND hwnd);
// The answer holds only for the moment of the call: seen from another thread, the window can be
// gone before the next statement.
BOOL IsWindow(HWND hwnd);  // any thread
DWORD GetWindowThreadId(HWND hwnd);  // any thread; 0 for no window
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// For subclassing: pass the procedure that SetWindowLongPtr returned when the new one was set.
// Reading GWLP_WNDPROC at call time would give the new procedure itself, which would then call
// itself without end.
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The tree.
HWND GetDesktopWindow();
HWND GetParent(HWND hwnd);  // the parent of a child window, the owner of a pop-up window
HWND SetParent(HWND child, HWND newParent);
HWND GetAncestor(HWND hwnd, UINT flags);
HWND GetWindow(HWND hwnd, UINT command);
HWND GetTopWindow(HWND parent);  // topmost child; the topmost top-level window for null
HWND GetNextWindow(HWND hwnd, UINT command);
BOOL IsChild(HWND parent, HWND hwnd);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND hwnd);
int SetDlgCtrlID(HWND hwnd, int id);
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM param);  // all descendants, Z order
BOOL EnumWindows(WNDENUMPROC proc, LPARAM param);  // top-level windows of this thread, Z order
BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC proc, LPARAM param);

// Styles, text, data.
LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
// Returns the previous value, which may itself be 0, so 0 alone does not prove failure. After a
// change of frame styles, SetWindowPos with SWP_FRAMECHANGED makes the frame follow.
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
// Cuts the value to LONG. That suits styles and ids; for GWL_WNDPROC, GWL_USERDATA or a handle use
// GetWindowLongPtr, since a 64-bit pointer loses its upper half here.
inline LONG GetWindowLong(HWND hwnd, int index) { return static_cast<LONG>(GetWindowLongPtr(hwnd, index)); }
inline LONG SetWindowLong(HWND hwnd, int index, LONG value) {
    return static_cast<LONG>(SetWindowLongPtr(hwnd, index, value));
}
// size counts the terminating zero, and GetWindowTextLength does not: a text of 5 characters needs
// a buffer and a size of 6, or its end is cut off.
int GetWindowText(HWND hwnd, LPSTR buffer, int size);
int GetWindowTextLength(HWND hwnd);
BOOL SetWindowText(HWND hwnd, LPCSTR text);
BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text);
UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size);
BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags);
BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags);

// Position, size, visibility. Window rectangles are in screen coordinates.
BOOL GetWindowRect(HWND hwnd, RECT* rect);
BOOL GetClientRect(HWND hwnd, RECT* rect);
// For a child window x and y are in the parent's client coordinates, while GetWindowRect gives
// screen coordinates; map the rectangle first, or the child moves by the parent's offset on the
// screen.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL BringWindowToTop(HWND hwnd);
BOOL ShowWindow(HWND hwnd, int command);  // the previous visibility
BOOL IsWindowVisible(HWND hwnd);          // the window and all its ancestors
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);  // TRUE when it was disabled before
BOOL IsWindowEnabled(HWND hwnd);
BOOL ClientToScreen(HWND hwnd, POINT* point);
BOOL ScreenToClient(HWND hwnd, POINT* point);
// A null window stands for the screen. A RECT can be converted as two points with count 2; with
// count 1 only its left and top change.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
HWND WindowFromPoint(POINT screenPoint);
HWND ChildWindowFromPoint(HWND parent, POINT clientPoint);
// Turns a wanted client rectangle into the window rectangle around it, so left and top may become
// negative. Use right - left and bottom - top as the size for CreateWindowEx. The menu is a
// separate argument because no style bit tells of it.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);

// Messages. SendMessage to a window of another thread blocks until that thread has handled it;
// it returns 0 when the window is destroyed before, or the thread's message loop has ended.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
// The result 0 can also be a genuine answer, so it does not tell that the window has gone. Two
// threads that send to each other while neither handles messages wait forever; holding a lock the
// other thread needs has the same effect.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
// With both filters 0 every message is taken. FALSE ends the loop, and wParam of the WM_QUIT then
// holds the exit code given to PostQuitMessage.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);  // FALSE for WM_QUIT
// FALSE means only that nothing was waiting. WM_QUIT comes back with TRUE like other messages, so
// a peeking loop must compare message with WM_QUIT itself.
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
BOOL WaitMessage();
// What waits in the calling thread's queue (QS_ flags, in both words).
DWORD GetQueueStatus(UINT flags);
// Leaves the MSG as it is and queues a separate WM_CHAR for a key that types something. Call it
// before DispatchMessage; a loop without it gives text controls no characters.
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
void PostQuitMessage(int exitCode);
BOOL InSendMessage();
DWORD GetMessageTime();
// Both coordinates in one DWORD. Read them with GET_X_LPARAM and GET_Y_LPARAM to keep negative
// positions.
DWORD GetMessagePos();
DWORD GetCurrentThreadId();  // a small number per thread, never 0

// Timers, on the window system's clock (see platform/gui/WindowSystem.h).
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

// Painting. The update region is kept as a rectangle.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
// Requests add up and are painted later. With one rectangle as the region, invalidating
// (0,0,10,10) and (90,90,100,100) leaves (0,0,100,100) to paint, so rcPaint can be far larger than
// the parts that changed.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);  // null: the whole client area
BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);
BOOL UpdateWindow(HWND hwnd);
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags);
// Pair it with ReleaseDC for the same window. A DC from BeginPaint is given back by EndPaint
// instead.
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);

// Input state.
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
// Capture can be lost without a button-up message, for example to another window that takes it.
// End a drag in WM_CAPTURECHANGED too, or its state stays active.
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();
BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);
// The top bit means the key is down, so a SHORT below 0 is the test; the lowest bit is the toggle
// state of keys such as VK_CAPITAL. This follows the messages handled so far, while
// GetAsyncKeyState tells the state now.
SHORT GetKeyState(int virtualKey);
SHORT GetAsyncKeyState(int virtualKey);
BOOL TrackMouseEvent(TRACKMOUSEEVENT* track);
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
BOOL MessageBeep(UINT type);

int GetSystemMetrics(int index);
// The system parameters kept here: the keyboard's repeat settings, SPI_GETKEYBOARDDELAY
// writes an int 0-3 (first repeat after (value + 1) x 250 ms), SPI_GETKEYBOARDSPEED a DWORD
// 0-31 (about 2.5 to 30 repeats a second); and SPI_GETWHEELSCROLLLINES a UINT, the lines a
// wheel notch scrolls (3). Any other action, or no buffer, returns FALSE.
constexpr UINT SPI_GETKEYBOARDSPEED = 0x000A;
constexpr UINT SPI_GETKEYBOARDDELAY = 0x0016;
constexpr UINT SPI_GETWHEELSCROLLLINES = 0x0068;
// value is untyped, so the compiler does not check that the buffer fits the action: an int, a
// DWORD or a UINT, as listed above.
BOOL SystemParametersInfo(UINT action, UINT param, LPVOID value, UINT winIni);
DWORD GetSysColor(int index);
// The brush belongs to the system; the caller must not delete it.
HBRUSH GetSysColorBrush(int index);
UINT GetDoubleClickTime();

// The standard controls, dialogs, menus and resources complete the interface.
#include "platform/gui/WinControls.h"
#include "platform/gui/WinDialogs.h"
#include "platform/gui/WinMenus.h"
#include "platform/gui/WinResources.h"
