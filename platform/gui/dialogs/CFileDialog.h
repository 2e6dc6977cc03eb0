#pragma once
// CFileDialog, shaped as MFC's: the open or save dialog of platform/gui/dialogs/CommonDialogs.h with an
// MFC filter ("Bilder (*.jpg)|*.jpg|Alle (*.*)|*.*||").
#include <string>

#include "platform/CString.h"
#include "platform/gui/dialogs/CommonDialogs.h"

class CWnd;

class CFileDialog {
public:
    CFileDialog(BOOL openFileDialog, LPCSTR defaultExtension = nullptr, LPCSTR fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR filter = nullptr, CWnd* parent = nullptr);
    virtual ~CFileDialog() = default;
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;

    // IDOK or IDCANCEL.
    virtual INT_PTR DoModal();

    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;  // the name without its extension
    CString GetFolderPath() const;

    OPENFILENAME m_ofn;

private:
    BOOL m_open;
    std::string m_filter;  // with '\0' in place of '|'
    std::string m_defaultExtension;
    std::string m_file;    // the buffer of lpstrFile
};
