// CControlBar and CDialogBar.
#include "platform/gui/dialogs/CDialogBar.h"

#include "platform/gui/window/WindowInternals.h"

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CControlBar::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CSize CControlBar::CalcFixedLayout(BOOL stretch, BOOL horizontal)
{
    if (!stretch) return m_sizeDefault;
    // A stretched bar asks for a practically unlimited length and keeps its thickness: a default
    // size of 200 x 40 gives 32767 x 40 horizontally and 200 x 32767 vertically.
    return horizontal ? CSize(32767, m_sizeDefault.cy) : CSize(m_sizeDefault.cx, 32767);
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    if (!IsWindowVisible()) return 0;
    // A child window has no owner, so the parent is asked next; without an object for either,
    // nothing is updated.
    CWnd* target = CWnd::FromHandlePermanent(::GetWindow(m_hWnd, GW_OWNER));
    if (!target) target = CWnd::FromHandlePermanent(::GetParent(m_hWnd));
    if (target) OnUpdateCmdUI(target, static_cast<BOOL>(wParam));
    return 0;
}

BEGIN_MESSAGE_MAP(CDialogBar, CControlBar)
    ON_MESSAGE(WM_INITDIALOG, &CDialogBar::HandleInitDialog)
END_MESSAGE_MAP()

INT_PTR CALLBACK CDialogBar::DialogProc(HWND, UINT message, WPARAM, LPARAM)
{
    // TRUE only claims the message. The focus is decided by the FALSE that HandleInitDialog
    // returns to the dialog manager.
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

LRESULT CDialogBar::HandleInitDialog(WPARAM, LPARAM)
{
    Default();
    return FALSE;  // a bar does not take the focus
}

BOOL CDialogBar::Create(CWnd* parent, UINT templateId, UINT style, UINT id)
{
    return CreateIndirect(parent, platform::gui::FindDialogTemplate(templateId), style, id);
}

BOOL CDialogBar::Create(CWnd* parent, LPCSTR templateName, UINT style, UINT id)
{
    return CreateIndirect(parent, platform::gui::FindDialogTemplate(platform::gui::ResourceNumber(templateName)), style, id);
}

BOOL CDialogBar::CreateIndirect(CWnd* parent, const platform::gui::DialogResource* dialog, UINT style, UINT id)
{
    // Only a child template can become a bar, and it needs a parent to live in.
    if (!dialog || !parent || !(dialog->style & WS_CHILD)) return FALSE;
    m_dwStyle = style & CBRS_ALL;
    // The template is const, so the style is changed in a copy. The bar stays hidden until its id
    // and size are set.
    platform::gui::DialogResource hidden = *dialog;
    hidden.style &= ~WS_VISIBLE;
    platform::gui::SetCreationHook(&CWnd::AttachDuringCreate, this);
    HWND hwnd = ::CreateDialogIndirectParam(nullptr, &hidden, parent->m_hWnd, &CDialogBar::DialogProc, 0);
    platform::gui::SetCreationHook(nullptr, nullptr);
    if (!hwnd || hwnd != m_hWnd) return FALSE;
    SetDlgCtrlID(static_cast<int>(id));
    RECT r{};
    GetWindowRect(&r);
    // Measured once, frame included; CalcFixedLayout works from this size afterwards.
    m_sizeDefault = CSize(r.right - r.left, r.bottom - r.top);
    if (style & WS_VISIBLE) ShowWindow(SW_SHOWNA);
    return TRUE;
}

CSize CDialogBar::CalcFixedLayout(BOOL stretch, BOOL horizontal)
{
    return CControlBar::CalcFixedLayout(stretch, horizontal);
}

void CDialogBar::OnUpdateCmdUI(CCmdTarget* target, BOOL)
{
    // Passes FALSE whatever the caller asked for.
    UpdateDialogControls(target, FALSE);
}
