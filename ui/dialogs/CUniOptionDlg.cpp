/*
 * Prepares a page whose option list is found by its caption instead of by a fixed id. OnInitDialog
 * lets the base class set up the controls, then FindOptionList stores the id in m_optionListId,
 * and GetOptionCtrl resolves that id anew at each call. The language command runs the language
 * dialog and reports a change to the top-level window.
 */
#include "ui/dialogs/CUniOptionDlg.h"

#include <cstring>
#include <vector>

#include "foundation/settings/ProductDescriptor.h"
#include "foundation/text/TextHelpers.h"
#include "foundation/translation/RegionalSettings.h"
#include "ui/controls/options/COptionCtrl.h"
#include "ui/theme/UniTables.h"

namespace {

constexpr UINT kCmdChooseLanguage = 53252;
constexpr UINT kCmdLanguageChanged = 53260;
constexpr UINT kCmdBack = 53262;
constexpr unsigned kImagesEntry = 13;
constexpr char kOptionListTag[] = "<optionctrl>";

CString TextOf(HWND window)
{
    const int length = ::GetWindowTextLength(window);
    // One character more than the length, for the closing zero; a window without text thus gives
    // an empty string.
    std::vector<char> text(static_cast<size_t>(length) + 1);
    ::GetWindowText(window, text.data(), length + 1);
    return text.data();
}

} // namespace

BEGIN_MESSAGE_MAP(CUniOptionDlg, CMainChildDlg)
    ON_COMMAND(kCmdChooseLanguage, &CUniOptionDlg::OnChooseLanguage)
END_MESSAGE_MAP()

CUniOptionDlg::CUniOptionDlg() : CMainChildDlg(kTemplateId)
{
    m_menuId = kMenuId;
    m_toolbarCommands.Add(kCmdBack);
    m_itemFlags.Add(0);
    m_noLabelFlags.Add(0);
}

CUniOptionDlg::~CUniOptionDlg() = default;

BOOL CUniOptionDlg::OnInitDialog()
{
    CMainChildDlg::OnInitDialog();
    // Must come before GetOptionCtrl, which looks the control up by the id found here.
    FindOptionList();
    if (COptionCtrl* list = GetOptionCtrl()) {
        list->m_imageBitmapId = static_cast<UINT>(GetUniResourceId(kImagesEntry));
        list->m_fixedFonts = true;
        list->SetLayoutDirty();
    }
    return TRUE;
}

// The factory leaves the option list's caption as it stands, tag and all (compared ignoring case).
void CUniOptionDlg::FindOptionList()
{
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        const int id = ::GetDlgCtrlID(child);
        char kind[32] = {};
        ::GetClassName(child, kind, sizeof kind);
        // Controls with id 0 are passed over. The search goes on after a hit, so a later match
        // replaces an earlier one.
        if (id != 0 && std::strcmp(kind, "Button") == 0 && StartsWithNoCase(TextOf(child).str(), kOptionListTag))
            m_optionListId = static_cast<UINT>(id);
    }
}

COptionCtrl* CUniOptionDlg::GetOptionCtrl() const
{
    if (!m_hWnd) return nullptr;
    HWND item = ::GetDlgItem(m_hWnd, static_cast<int>(m_optionListId));
    // Finds the control only if a COptionCtrl object is permanently attached to the window; a
    // plain button gives null.
    return item ? dynamic_cast<COptionCtrl*>(CWnd::FromHandlePermanent(item)) : nullptr;
}

void CUniOptionDlg::OnChooseLanguage()
{
    const CString& languageFile = GetProductDescriptor().languageFile;
    // A product without a language file gets no dialog, and a false result from the dialog sends
    // no notice.
    if (languageFile.IsEmpty() || !ChooseLanguage(languageFile, this)) return;
    if (CWnd* main = GetTopLevelParent()) main->PostMessage(WM_COMMAND, kCmdLanguageChanged, 0);
}
