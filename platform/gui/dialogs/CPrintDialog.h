#pragma once
// CPrintDialog, shaped as MFC's: the print dialog of platform/gui/dialogs/CommonDialogs.h for a
// parent window. The print dialog proper returns the chosen printer's DC (PD_RETURNDC), which
// GetPrinterDC hands over to the caller; the print setup variant only chooses.
#include "platform/CString.h"
#include "platform/gui/dialogs/CommonDialogs.h"

class CWnd;

class CPrintDialog {
public:
    explicit CPrintDialog(BOOL printSetupOnly,
                          DWORD flags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                                        PD_NOSELECTION,
                          CWnd* parent = nullptr);
    virtual ~CPrintDialog() = default;
    CPrintDialog(const CPrintDialog&) = delete;
    CPrintDialog& operator=(const CPrintDialog&) = delete;

    // IDOK or IDCANCEL.
    virtual INT_PTR DoModal();

    // The DC made on OK (null before, and after a cancel); the caller deletes it.
    HDC GetPrinterDC() const { return m_pd.hDC; }
    // A further DC for the chosen printer with its settings; null when it cannot be made.
    HDC CreatePrinterDC();
    CString GetDeviceName() const { return CString(m_pd.devMode.dmDeviceName); }
    DEVMODEA* GetDevMode() { return &m_pd.devMode; }
    int GetCopies() const { return m_pd.nCopies; }
    BOOL PrintAll() const { return !PrintRange() && !PrintSelection(); }
    BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
    BOOL PrintSelection() const { return (m_pd.Flags & PD_SELECTION) != 0; }
    // The chosen range; -1 without one.
    int GetFromPage() const { return PrintRange() ? m_pd.nFromPage : -1; }
    int GetToPage() const { return PrintRange() ? m_pd.nToPage : -1; }

    PRINTDLG m_pd;
};
