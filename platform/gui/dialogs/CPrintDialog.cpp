/*
 * Prepares a PRINTDLG for the print or setup dialog and makes further DCs from the chosen
 * settings.
 */
#include "platform/gui/dialogs/CPrintDialog.h"

#include "platform/gui/window/CWnd.h"

CPrintDialog::CPrintDialog(BOOL printSetupOnly, DWORD flags, CWnd* parent)
{
    // PD_RETURNDEFAULT would skip the dialog.
    m_pd.Flags = flags & ~PD_RETURNDEFAULT;
    m_pd.Flags |= printSetupOnly ? PD_PRINTSETUP : PD_RETURNDC;
    m_pd.hwndOwner = parent ? parent->m_hWnd : nullptr;
}

INT_PTR CPrintDialog::DoModal()
{
    return PrintDlg(&m_pd) ? IDOK : IDCANCEL;
}

HDC CPrintDialog::CreatePrinterDC()
{
    return CreateDCA("WINSPOOL", m_pd.devMode.dmDeviceName, nullptr, &m_pd.devMode);
}
