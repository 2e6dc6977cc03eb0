#pragma once
// The dialog manager, shaped as USER32's: dialogs created from templates (DialogResource, in
// dialog units mapped by the dialog font's base units), the dialog procedure behind DefDlgProc,
// modal dialogs with their own loop (DialogBoxParam) and EndDialog, keyboard navigation
// (IsDialogMessage: Tab and Shift+Tab over WS_TABSTOP, arrows inside a WS_GROUP, Enter for the
// default button, ESC as IDCANCEL), the default button (DM_GETDEFID, DM_SETDEFID) and a plain
// message box built from the standard controls. Included by WinUser.h.
//
// Threads: a dialog is used on the thread that created it.
#include "platform/gui/dialogs/ResourceTypes.h"
#include "platform/gui/WinUser.h"

using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

constexpr DWORD DS_ABSALIGN = 0x0001;
constexpr DWORD DS_SYSMODAL = 0x0002;
constexpr DWORD DS_3DLOOK = 0x0004;
constexpr DWORD DS_FIXEDSYS = 0x0008;
constexpr DWORD DS_NOFAILCREATE = 0x0010;
constexpr DWORD DS_LOCALEDIT = 0x0020;
constexpr DWORD DS_SETFONT = 0x0040;
constexpr DWORD DS_MODALFRAME = 0x0080;
constexpr DWORD DS_NOIDLEMSG = 0x0100;
constexpr DWORD DS_SETFOREGROUND = 0x0200;
constexpr DWORD DS_CONTROL = 0x0400;
constexpr DWORD DS_CENTER = 0x0800;
constexpr DWORD DS_CENTERMOUSE = 0x1000;
constexpr DWORD DS_CONTEXTHELP = 0x2000;
constexpr DWORD DS_SHELLFONT = DS_SETFONT | DS_FIXEDSYS;

// Window data of a dialog (GetWindowLongPtr indexes).
constexpr int DWLP_MSGRESULT = 0;
constexpr int DWLP_DLGPROC = static_cast<int>(sizeof(LONG_PTR));
constexpr int DWLP_USER = 2 * static_cast<int>(sizeof(LONG_PTR));
constexpr int DWL_MSGRESULT = DWLP_MSGRESULT;
constexpr int DWL_USER = DWLP_USER;
constexpr int DLGWINDOWEXTRA = 4 * static_cast<int>(sizeof(LONG_PTR));

constexpr int IDCLOSE = 8;
constexpr int IDHELP = 9;
constexpr int IDTRYAGAIN = 10;
constexpr int IDCONTINUE = 11;
constexpr int IDC_STATIC = -1;

constexpr UINT MB_CANCELTRYCONTINUE = 0x6;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONASTERISK = MB_ICONINFORMATION;
constexpr UINT MB_USERICON = 0x80;
constexpr UINT MB_DEFBUTTON4 = 0x300;
constexpr UINT MB_TYPEMASK = 0x000F;
constexpr UINT MB_ICONMASK = 0x00F0;
constexpr UINT MB_DEFMASK = 0x0F00;
constexpr UINT MB_APPLMODAL = 0x0000;
constexpr UINT MB_SYSTEMMODAL = 0x1000;
constexpr UINT MB_TASKMODAL = 0x2000;
constexpr UINT MB_SETFOREGROUND = 0x00010000;
constexpr UINT MB_TOPMOST = 0x00040000;

// A dialog from a template; name is a resource number (MAKEINTRESOURCE). The dialog is
// created hidden, gets WM_SETFONT and its controls, then WM_INITDIALOG (lParam = param), and is
// shown when the template has WS_VISIBLE.
HWND CreateDialogParam(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param);
HWND CreateDialogIndirectParam(HINSTANCE instance, const platform::gui::DialogResource* dialog, HWND parent,
                               DLGPROC proc, LPARAM param);
inline HWND CreateDialog(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc)
{
    return CreateDialogParam(instance, name, parent, proc, 0);
}
// Modal: the owner is disabled while the dialog's loop runs; returns EndDialog's result, or -1
// when the dialog could not be created.
INT_PTR DialogBoxParam(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param);
INT_PTR DialogBoxIndirectParam(HINSTANCE instance, const platform::gui::DialogResource* dialog, HWND parent,
                               DLGPROC proc, LPARAM param);
inline INT_PTR DialogBox(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc)
{
    return DialogBoxParam(instance, name, parent, proc, 0);
}
// Ends a dialog's modal loop (DialogBoxParam) with the result and hides it; a dialog that runs
// in another loop (CDialog::DoModal) reads the result with platform::gui::DialogResult.
BOOL EndDialog(HWND dialog, INT_PTR result);
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Handles the keyboard interface of the dialog for a message meant for it or its controls;
// TRUE when the message was used up.
BOOL IsDialogMessage(HWND dialog, LPMSG msg);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
// Dialog units to pixels with the dialog's base units: x * baseX / 4, y * baseY / 8.
BOOL MapDialogRect(HWND dialog, RECT* rect);
BOOL CheckRadioButton(HWND dialog, int first, int last, int check);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);

// A modal box with the text, the caption and the buttons and default button of type; the
// buttons carry German captions. Returns the id of the button that closed it; ESC and the close
// box give IDCANCEL when there is a Cancel button, IDOK when OK is the only one, else nothing.
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

namespace platform::gui {

// The dialog's base units (pixels per 4 horizontal and 8 vertical dialog units) for its font.
SIZE DialogBaseUnits(HWND dialog);
// Base units of a font: the average width of the letters A-Z and a-z, and the cell height.
SIZE FontBaseUnits(HFONT font);
// Whether EndDialog was called for the dialog, and with which result.
bool DialogEnded(HWND dialog, INT_PTR* result = nullptr);

} // namespace platform::gui
