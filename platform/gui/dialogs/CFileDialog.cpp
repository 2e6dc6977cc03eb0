/*
 * Wraps the open and save dialogs in an object that owns the strings m_ofn points to. The
 * constructor fills m_ofn, DoModal lets the dialog write the path and its offsets there, and the
 * getters cut the path at those offsets.
 */
#include "platform/gui/dialogs/CFileDialog.h"

#include <algorithm>

#include "platform/gui/window/CWnd.h"

CFileDialog::CFileDialog(BOOL openFileDialog, LPCSTR defaultExtension, LPCSTR fileName, DWORD flags, LPCSTR filter,
                         CWnd* parent)
    : m_open(openFileDialog)
{
    if (filter) {
        // MFC's "name|patterns|...||" as the common dialogs' pairs ended by '\0'.
        m_filter = filter;
        std::replace(m_filter.begin(), m_filter.end(), '|', '\0');
        // Together with the string's own terminator this ends the list even when the filter lacks
        // its closing bars.
        m_filter.push_back('\0');
    }
    if (defaultExtension) m_defaultExtension = defaultExtension;
    m_file.assign(4096, '\0');
    // A longer name is cut at 4095 characters, so the terminator stays.
    if (fileName) std::copy_n(fileName, std::min<size_t>(std::char_traits<char>::length(fileName), m_file.size() - 1), m_file.begin());
    m_ofn.hwndOwner = parent ? parent->m_hWnd : nullptr;
    m_ofn.lpstrFilter = filter ? m_filter.c_str() : nullptr;
    m_ofn.lpstrFile = m_file.data();
    m_ofn.nMaxFile = static_cast<DWORD>(m_file.size());
    m_ofn.Flags = flags;
    m_ofn.lpstrDefExt = defaultExtension ? m_defaultExtension.c_str() : nullptr;
}

INT_PTR CFileDialog::DoModal()
{
    const BOOL chosen = m_open ? GetOpenFileName(&m_ofn) : GetSaveFileName(&m_ofn);
    return chosen ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const
{
    return CString(m_ofn.lpstrFile ? m_ofn.lpstrFile : "");
}

CString CFileDialog::GetFileName() const
{
    const CString path = GetPathName();
    return path.Mid(std::min<int>(m_ofn.nFileOffset, path.GetLength()));
}

CString CFileDialog::GetFileExt() const
{
    const CString path = GetPathName();
    return m_ofn.nFileExtension ? path.Mid(m_ofn.nFileExtension) : CString();
}

CString CFileDialog::GetFileTitle() const
{
    const CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    // Only the last dot counts: "a.tar.gz" gives "a.tar".
    return dot < 0 ? name : name.Left(dot);
}

CString CFileDialog::GetFolderPath() const
{
    const CString path = GetPathName();
    // Drops the slash before the name, except for the root: "/a/b.txt" gives "/a", "/b.txt" gives
    // "/".
    return m_ofn.nFileOffset > 1 ? path.Left(m_ofn.nFileOffset - 1) : path.Left(m_ofn.nFileOffset);
}
