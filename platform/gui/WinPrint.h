#pragma once
// Printing, shaped as GDI's printer device context: CreateDC for a printer, then StartDoc,
// StartPage/EndPage per sheet and EndDoc. The printers are the CUPS destinations; a document is
// drawn on a PDF page and sent to CUPS as PDF at EndDoc (gdi/PrinterDC.cpp, gdi/CupsPrinter.h).
//
// A printer DC reports 300 device units per inch (LOGPIXELSX/Y), the destination's default media
// (A4 when it names none) as PHYSICALWIDTH/PHYSICALHEIGHT, turned for a landscape job so that the
// longer side runs across, and PHYSICALOFFSETX/Y 0: the PDF page has no unprintable margin.
// Names are ANSI text and reach CUPS as UTF-8. A DC is used by one thread at a time; CUPS is asked
// on that thread and the calls wait for the scheduler (CUPS's own time-outs).
#include "platform/WinTypes.h"
#include "platform/gui/WinHandles.h"

// The length of a printer's name, with its end: CUPS allows 127 bytes (Windows' DEVMODE has 32).
constexpr int CCHDEVICENAME = 128;

constexpr DWORD DM_ORIENTATION = 0x00000001;
constexpr DWORD DM_COPIES = 0x00000100;
constexpr short DMORIENT_PORTRAIT = 1;
constexpr short DMORIENT_LANDSCAPE = 2;

// The part of a printer's DEVMODE that a job honours: the printer, the orientation (as the job's
// "orientation-requested") and the copies ("copies"), each used when its DM_ flag is set.
struct DEVMODEA {
    char dmDeviceName[CCHDEVICENAME] = {};
    DWORD dmFields = 0;
    short dmOrientation = DMORIENT_PORTRAIT;
    short dmCopies = 1;
};
using DEVMODE = DEVMODEA;
using LPDEVMODE = DEVMODEA*;

struct DOCINFOA {
    int cbSize = sizeof(DOCINFOA);
    LPCSTR lpszDocName = nullptr;  // the job's title
    LPCSTR lpszOutput = nullptr;   // not supported: must be null
    LPCSTR lpszDatatype = nullptr;
    DWORD fwType = 0;
};
using DOCINFO = DOCINFOA;
using LPDOCINFO = DOCINFOA*;

constexpr int SP_ERROR = -1;

// A DC for the printer named device ("WINSPOOL" or null as the driver, no port); the devmode's
// settings go to the job. Null when CUPS knows no destination of that name or cannot be reached.
HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODEA* devmode);
// Creates the job: its id (above 0), or SP_ERROR when the destination refuses it or is gone.
// Every document starts on an empty PDF page of the DC's size.
int StartDocA(HDC dc, const DOCINFOA* info);
// A sheet begins (above 0, or SP_ERROR outside a document).
int StartPage(HDC dc);
// The sheet is complete (above 0, or SP_ERROR when the page cannot be written).
int EndPage(HDC dc);
// Sends the document to the job as PDF: above 0 when CUPS accepted it. A document without a
// sheet is not sent: its job is cancelled, and that counts as done.
int EndDoc(HDC dc);
// Cancels the job. Deleting the DC during a document does the same.
int AbortDoc(HDC dc);

inline HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODEA* devmode)
{
    return CreateDCA(driver, device, port, devmode);
}
inline int StartDoc(HDC dc, const DOCINFOA* info) { return StartDocA(dc, info); }
