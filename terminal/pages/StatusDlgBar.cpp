/*
 * Fills the bar with one markup text control and keeps it stretched over the whole client area.
 * Until that control is attached in OnInitDialog, OnSize leaves it alone and OnEraseBkgnd paints
 * the bar colour itself; afterwards the erase paints nothing, because the control covers the
 * strip.
 */
#include "terminal/pages/StatusDlgBar.h"

#include "foundation/gui/CXFont.h"
#include "foundation/gui/DpiScaling.h"
#include "foundation/translation/Translation.h"
#include "foundation/translation/TranslationTable.h"
#include "platform/gui/gdi/CDC.h"
#include "ui/theme/DarkTheme.h"
#include "ui/theme/MouseHook.h"

BEGIN_MESSAGE_MAP(StatusDlgBar, CDialogBar)
    ON_MESSAGE(WM_INITDIALOG, &StatusDlgBar::OnInitDialog)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

StatusDlgBar::StatusDlgBar() = default;

StatusDlgBar::~StatusDlgBar() = default;

LRESULT StatusDlgBar::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = HandleInitDialog(wParam, lParam);
    if (!m_text.SubclassDlgItem(kTextControlId, this))
        return result;
    AddMouseHookWnd(&m_text);

    const int language = CurrentLanguage();
    // The caption from the dialog template is itself the lookup key, so it must be read before it
    // is replaced. Language 0 keeps the template's text.
    if (language != 0 && GetTranslationTable().IsLoaded()) {
        CString caption;
        m_text.GetWindowText(caption);
        m_text.SetWindowText(GetTranslationTable().Lookup(caption, language));
    }
    GetDefaultLogFont(m_text.m_font, kFontPoints);
    m_text.m_textSize = UnscaleForDpi(kTextSize, kMinimumTextSize);
    m_text.m_vCenter = TRUE;
    m_text.m_margin = kTextMargin;
    m_text.m_background = m_background;
    m_text.m_textColor = ContrastTextColor(m_background);
    m_text.m_linkColor = m_text.m_textColor;
    return result;
}

void StatusDlgBar::OnSize(UINT type, int cx, int cy)
{
    CDialogBar::OnSize(type, cx, cy);
    // A size message can arrive before the control is attached, hence the window check.
    if (m_text.m_hWnd)
        m_text.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER);
}

BOOL StatusDlgBar::OnEraseBkgnd(CDC* dc)
{
    if (!m_text.m_hWnd) {
        CRect client;
        GetClientRect(&client);
        dc->FillSolidRect(&client, m_background);
    }
    return TRUE;
}
