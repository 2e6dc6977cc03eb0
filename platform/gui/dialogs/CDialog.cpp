/*
 * Runs a template dialog as an object, modal or modeless. Both ways meet in CreateFromTemplate,
 * which attaches the object while the window is being created, so that WM_INITDIALOG already
 * reaches the message map; from there Default leads through DialogProc to OnInitDialog. EndDialog
 * only records the result, in m_nModalResult, the modal loop and the dialog manager's state;
 * DoModal then picks it up, hides the window, re-enables the owner and destroys the window, in
 * that order.
 */
#include "platform/gui/dialogs/CDialog.h"

#include "platform/gui/window/CWinApp.h"
#include "platform/gui/window/WindowInternals.h"
#include "platform/gui/WindowSystem.h"

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_lpszTemplateName(MAKEINTRESOURCE(templateId)), m_nIDHelp(templateId), m_pParentWnd(parent)
{
}

CDialog::CDialog(LPCSTR templateName, CWnd* parent) : m_lpszTemplateName(templateName), m_pParentWnd(parent)
{
    m_nIDHelp = platform::gui::ResourceNumber(templateName);
}

CDialog::~CDialog()
{
    // The derived part is already gone here, so messages sent during the destruction reach
    // CDialog's handlers at most.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this) DestroyWindow();
}

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
    ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
END_MESSAGE_MAP()

const platform::gui::DialogResource* CDialog::Template() const
{
    // A template in memory wins over the name, also over one just passed to Create.
    if (m_lpDialogTemplate) return m_lpDialogTemplate;
    return platform::gui::FindDialogTemplate(platform::gui::ResourceNumber(m_lpszTemplateName));
}

INT_PTR CALLBACK CDialog::DialogProc(HWND hwnd, UINT message, WPARAM, LPARAM)
{
    // FALSE leaves every other message to the default handling in DefDlgProc.
    if (message != WM_INITDIALOG) return FALSE;
    auto* dialog = dynamic_cast<CDialog*>(FromHandlePermanent(hwnd));
    return dialog ? dialog->OnInitDialog() : TRUE;
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM)
{
    RECT before{};
    GetWindowRect(&before);
    const LRESULT result = Default();
    if (!m_hWnd) return result;
    RECT after{};
    GetWindowRect(&after);
    // Only the top left corner counts: a dialog that OnInitDialog merely enlarged to the right or
    // downwards is still centred.
    const bool moved = before.left != after.left || before.top != after.top;
    if (!moved && !(GetStyle() & WS_CHILD)) CenterWindow();
    return result;
}

BOOL CDialog::CreateFromTemplate(const platform::gui::DialogResource* dialog, HWND parent)
{
    if (!dialog) return FALSE;
    // The hook must be set before the call, because WM_INITDIALOG is sent while
    // CreateDialogIndirectParam is still running.
    platform::gui::SetCreationHook(&CWnd::AttachDuringCreate, this);
    HWND hwnd = ::CreateDialogIndirectParam(nullptr, dialog, parent, &CDialog::DialogProc, 0);
    platform::gui::SetCreationHook(nullptr, nullptr);
    return hwnd && m_hWnd == hwnd ? TRUE : FALSE;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    return Create(MAKEINTRESOURCE(templateId), parent);
}

BOOL CDialog::Create(LPCSTR templateName, CWnd* parent)
{
    // Only the pointer is kept, so a name given as text must outlive the lookup in Template.
    m_lpszTemplateName = templateName;
    if (parent) m_pParentWnd = parent;
    return CreateIndirect(Template(), parent);
}

BOOL CDialog::CreateIndirect(const platform::gui::DialogResource* dialog, CWnd* parent)
{
    if (parent) m_pParentWnd = parent;
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    if (!owner && dialog && !(dialog->style & WS_CHILD)) {
        CWnd* main = AfxGetMainWnd();
        owner = main ? main->m_hWnd : nullptr;
    }
    return CreateFromTemplate(dialog, owner);
}

BOOL CDialog::InitModalIndirect(const platform::gui::DialogResource* dialog, CWnd* parent)
{
    m_lpDialogTemplate = dialog;
    if (parent) m_pParentWnd = parent;
    return dialog != nullptr;
}

INT_PTR CDialog::DoModal()
{
    const platform::gui::DialogResource* dialog = Template();
    if (!dialog) return -1;
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    if (!owner) {
        CWnd* main = AfxGetMainWnd();
        owner = main && main->m_hWnd ? main->m_hWnd : ::GetActiveWindow();
    }
    if (owner) owner = ::GetAncestor(owner, GA_ROOT);
    // An owner that was already disabled, for instance by an outer modal dialog, must stay
    // disabled when this one ends.
    const bool enableOwner = owner && ::IsWindowEnabled(owner);
    if (enableOwner) ::EnableWindow(owner, FALSE);

    m_nModalResult = -1;
    if (CreateFromTemplate(dialog, owner)) {
        INT_PTR ended = 0;
        // OnInitDialog may have called EndDialog already; the loop is then skipped and its result
        // taken at once.
        if (platform::gui::DialogEnded(m_hWnd, &ended)) {
            m_nModalResult = static_cast<int>(ended);
        } else {
            DWORD flags = MLF_SHOWONIDLE;
            if (GetStyle() & DS_NOIDLEMSG) flags |= MLF_NOIDLEMSG;
            RunModalLoop(flags);
            if (m_hWnd && platform::gui::DialogEnded(m_hWnd, &ended)) m_nModalResult = static_cast<int>(ended);
            else if (platform::gui::ModalLoopsEnding()) m_nModalResult = IDCANCEL;
        }
        if (m_hWnd)
            SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    }
    // The owner is enabled before the dialog goes away, since a disabled window cannot take over
    // the activation.
    if (enableOwner) ::EnableWindow(owner, TRUE);
    if (owner && m_hWnd && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(owner);
    if (m_hWnd) DestroyWindow();
    return m_nModalResult;
}

BOOL CDialog::ContinueModal()
{
    // Also stops the loop when the dialog was ended through the global EndDialog, which does not
    // go through this class.
    return CWnd::ContinueModal() && !platform::gui::DialogEnded(m_hWnd) ? TRUE : FALSE;
}

void CDialog::EndDialog(int result)
{
    if (!m_hWnd) return;
    m_nModalResult = result;
    EndModalLoop(result);
    ::EndDialog(m_hWnd, result);
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // A failed exchange or check keeps the dialog open.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::NextDlgCtrl() const
{
    ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 0, 0);
}

void CDialog::PrevDlgCtrl() const
{
    ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 1, 0);
}

void CDialog::GotoDlgCtrl(CWnd* control)
{
    // TRUE in lParam marks wParam as a window handle instead of a direction.
    if (control) ::SendMessage(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->m_hWnd), TRUE);
}

void CDialog::SetDefID(UINT id)
{
    ::SendMessage(m_hWnd, DM_SETDEFID, id, 0);
}

DWORD CDialog::GetDefID() const
{
    return static_cast<DWORD>(::SendMessage(m_hWnd, DM_GETDEFID, 0, 0));
}

void CDialog::MapDialogRect(LPRECT rect) const
{
    ::MapDialogRect(m_hWnd, rect);
}

BOOL CDialog::PreTranslateMessage(MSG* msg)
{
    const bool key = msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST;
    const bool mouse = msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST;
    if (!key && !mouse) return FALSE;
    // Input for windows outside this dialog is left to the normal dispatch.
    if (!m_hWnd || (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd))) return FALSE;
    return ::IsDialogMessage(m_hWnd, msg);
}
