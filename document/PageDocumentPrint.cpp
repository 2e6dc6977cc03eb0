// Printing a page document: on the named printer or the one chosen in the print dialog, page by
// page, with the dialog's page range.
#include <algorithm>
#include <cstring>

#include "document/PageDocument.h"
#include "platform/gui/dialogs/CPrintDialog.h"
#include "platform/gui/gdi/CDC.h"
#include "platform/gui/window/CWinApp.h"
#include "platform/gui/WinPrint.h"

namespace {

constexpr DWORD kDialogFlags = PD_USEDEVMODECOPIESANDCOLLATE | PD_HIDEPRINTTOFILE | PD_NOSELECTION;

// The document's printing flag, set while this lives.
class PrintingFlag {
public:
    explicit PrintingFlag(int& flag) : m_flag(flag) { m_flag = 1; }
    ~PrintingFlag() { m_flag = 0; }
    PrintingFlag(const PrintingFlag&) = delete;
    PrintingFlag& operator=(const PrintingFlag&) = delete;

private:
    int& m_flag;
};

void SetOrientation(DEVMODEA& mode, int landscape)
{
    mode.dmFields |= DM_ORIENTATION;
    mode.dmOrientation = landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
}

HDC OpenNamedPrinter(const CString& name, int landscape)
{
    DEVMODEA mode;
    std::strncpy(mode.dmDeviceName, name.GetString(), sizeof mode.dmDeviceName - 1);
    SetOrientation(mode, landscape);
    return CreateDCA("WINSPOOL", name.GetString(), nullptr, &mode);
}

LPCSTR ApplicationName()
{
    CWinApp* app = AfxGetApp();
    return app && app->m_pszAppName ? app->m_pszAppName : "";
}

} // namespace

BOOL PageDocument::Print(int landscape, CWnd* parent, int widthMm, int heightMm)
{
    // 1 and 2: the named printer, else the one chosen in the dialog, with the page range.
    HDC printer = m_printerName.IsEmpty() ? nullptr : OpenNamedPrinter(m_printerName, landscape);
    int firstPage = -1;
    int lastPage = -1;
    if (!printer) {
        CPrintDialog dialog(FALSE, kDialogFlags | (m_multiPage ? 0 : PD_NOPAGENUMS), parent);
        if (GetPrinterDeviceDefaults(&dialog.m_pd))
            SetOrientation(dialog.m_pd.devMode, landscape);
        if (m_multiPage) {
            dialog.m_pd.nFromPage = dialog.m_pd.nMinPage = 1;
            dialog.m_pd.nToPage = dialog.m_pd.nMaxPage = static_cast<WORD>(std::min(GetPageCount(), 0xFFFF));
        }
        if (dialog.DoModal() != IDOK) {
            ::DeleteDC(dialog.GetPrinterDC());
            return FALSE;
        }
        printer = dialog.GetPrinterDC();
        if (m_multiPage && (dialog.m_pd.Flags & PD_PAGENUMS)) {
            firstPage = dialog.m_pd.nFromPage - 1;
            lastPage = dialog.m_pd.nToPage - 1;
        }
    }

    // 3: the job. The DC goes with dc on every path; a job it holds unsent is cancelled then.
    PrintingFlag printing(m_printing);
    CDC dc;
    if (!dc.Attach(printer))
        return FALSE;
    dc.m_bPrinting = TRUE;
    dc.SetMapMode(MM_TEXT);
    DOCINFOA info;
    info.lpszDocName = ApplicationName();
    if (dc.StartDoc(&info) < 1)
        return FALSE;

    // 4: the page on the target, moved by the printer's unprintable margin.
    const int width = widthMm ? widthMm * dc.GetDeviceCaps(LOGPIXELSX) * 10 / 254 : dc.GetDeviceCaps(PHYSICALWIDTH);
    const int height = widthMm ? heightMm * dc.GetDeviceCaps(LOGPIXELSY) * 10 / 254 : dc.GetDeviceCaps(PHYSICALHEIGHT);
    FitToRect(PAGE_FIT_CENTER | PAGE_FIT_VCENTER, 0, 0, width, height);
    m_outputRect.left -= dc.GetDeviceCaps(PHYSICALOFFSETX);
    m_outputRect.top -= dc.GetDeviceCaps(PHYSICALOFFSETY);

    // 5: the items page by page; a page starts at its first printable item.
    const bool ranged = firstPage >= 0;
    int page = 0;
    bool started = false;
    for (const auto& item : m_items) {
        if (item->type == PAGE_ITEM_PAGE_BREAK) {
            if (started && dc.EndPage() < 1)
                return FALSE;
            ++page;
            started = false;
            continue;
        }
        const int filter = item->outputFilter;
        if (item->color == PAGE_NO_COLOR ||
            (filter != PAGE_OUTPUT_ALL && filter != PAGE_OUTPUT_PRINTER_ONLY && filter != PAGE_OUTPUT_SCREEN_AND_PRINTER) ||
            (ranged && (page < firstPage || page > lastPage)))
            continue;
        if (!started) {
            if (dc.StartPage() < 1)
                return FALSE;
            started = true;
        }
        DrawItem(&dc, *item);
    }

    // 6: the last page and the end of the job.
    if (started && dc.EndPage() < 1)
        return FALSE;
    return dc.EndDoc() > 0;
}
