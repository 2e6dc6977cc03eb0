#pragma once
// The common dialogs. The open and save dialogs, shaped as GetOpenFileName and GetSaveFileName:
// a folder's sub-folders and the files of the chosen type in a list, the file name in an edit,
// the file types in a combo box, built from the standard controls and usable by touch. A type's
// patterns ("*.jpg;*.gif") match names without regard to case, and "*.*" every file, also one
// without a dot. Paths are ANSI text with "/" between folders (platform/files/NativePath.h
// converts them for the system).
// The user interface thread's; platform::gui::WindowSystemServices runs them for other threads.
#include "platform/gui/WinPrint.h"
#include "platform/gui/WinUser.h"

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_NOVALIDATE = 0x00000100;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_EXTENSIONDIFFERENT = 0x00000400;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;
constexpr DWORD OFN_EXPLORER = 0x00080000;
constexpr DWORD OFN_ENABLESIZING = 0x00800000;

// CommDlgExtendedError.
constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;
constexpr DWORD PDERR_CREATEICFAILURE = 0x100A;

struct OPENFILENAME {
    DWORD lStructSize = sizeof(OPENFILENAME);
    HWND hwndOwner = nullptr;
    HINSTANCE hInstance = nullptr;
    LPCSTR lpstrFilter = nullptr;  // pairs of name and patterns ("*.jpg;*.gif"), each ended by '\0', then '\0'
    LPSTR lpstrCustomFilter = nullptr;
    DWORD nMaxCustFilter = 0;
    DWORD nFilterIndex = 0;        // 1-based; 0 takes the first
    LPSTR lpstrFile = nullptr;     // in: the initial file name or path; out: the chosen path
    DWORD nMaxFile = 0;
    LPSTR lpstrFileTitle = nullptr;  // out: the file name alone, when given
    DWORD nMaxFileTitle = 0;
    LPCSTR lpstrInitialDir = nullptr;
    LPCSTR lpstrTitle = nullptr;   // null: "Öffnen" or "Speichern unter" (platform/gui/dialogs/DialogTexts.h)
    DWORD Flags = 0;
    WORD nFileOffset = 0;          // out: where the name starts in lpstrFile
    WORD nFileExtension = 0;       // out: where the extension starts (0: none)
    LPCSTR lpstrDefExt = nullptr;  // appended (after a dot) to a name typed without extension
    LPARAM lCustData = 0;
};
using LPOPENFILENAME = OPENFILENAME*;

// TRUE with the choice in lpstrFile; FALSE on cancel or an error (CommDlgExtendedError).
BOOL GetOpenFileName(LPOPENFILENAME ofn);
BOOL GetSaveFileName(LPOPENFILENAME ofn);
DWORD CommDlgExtendedError();

// The print dialog, shaped as PrintDlg: the CUPS destinations in a list, the page range and the
// number of copies, with buttons to step the numbers by touch. Printing to a file and printing a
// selection are not offered.
constexpr DWORD PD_ALLPAGES = 0x00000000;
constexpr DWORD PD_SELECTION = 0x00000001;
constexpr DWORD PD_PAGENUMS = 0x00000002;
constexpr DWORD PD_NOSELECTION = 0x00000004;
constexpr DWORD PD_NOPAGENUMS = 0x00000008;
constexpr DWORD PD_COLLATE = 0x00000010;
constexpr DWORD PD_PRINTTOFILE = 0x00000020;
constexpr DWORD PD_PRINTSETUP = 0x00000040;
constexpr DWORD PD_NOWARNING = 0x00000080;
constexpr DWORD PD_RETURNDC = 0x00000100;
constexpr DWORD PD_RETURNDEFAULT = 0x00000400;
constexpr DWORD PD_USEDEVMODECOPIES = 0x00040000;
constexpr DWORD PD_USEDEVMODECOPIESANDCOLLATE = 0x00040000;
constexpr DWORD PD_DISABLEPRINTTOFILE = 0x00080000;
constexpr DWORD PD_HIDEPRINTTOFILE = 0x00100000;

struct PRINTDLG {
    DWORD lStructSize = sizeof(PRINTDLG);
    HWND hwndOwner = nullptr;
    // In: the printer to preselect (an empty or unknown name: the CUPS default) and the job's
    // settings; out: the chosen printer, with the copies (DM_COPIES) added.
    DEVMODEA devMode;
    HDC hDC = nullptr;  // out with PD_RETURNDC: the chosen printer's DC, the caller's to delete
    DWORD Flags = 0;    // out: PD_PAGENUMS when a range was chosen (never without page numbers)
    WORD nFromPage = 0;
    WORD nToPage = 0;
    WORD nMinPage = 0;
    WORD nMaxPage = 0;
    WORD nCopies = 1;
};
using LPPRINTDLG = PRINTDLG*;

// TRUE when confirmed with OK; FALSE on cancel or an error (CommDlgExtendedError). The choice is
// kept as the process's printer defaults.
BOOL PrintDlg(LPPRINTDLG pd);
// The process's printer defaults into pd->devMode: the printer and orientation of the last
// choice (before the first: no name, which preselects the CUPS default, and portrait). Always TRUE.
BOOL GetPrinterDeviceDefaults(LPPRINTDLG pd);

namespace platform::gui {

// The open and save dialogs on a touch screen: their rows, buttons and fields at least this high
// (tenths of a millimetre at the screen's DPI), the list as long as the screen allows; 0 (the
// start): the desktop's sizes. The application sets it at start-up.
void SetFileDialogTouchSize(int tenthsOfMillimetre);

} // namespace platform::gui
