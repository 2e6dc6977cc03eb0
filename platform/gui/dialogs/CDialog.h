#pragma once
// CDialog, shaped as MFC's: a dialog from a template of the installed resources (or one built
// in memory), modal (DoModal: the owner is disabled and a modal loop runs until EndDialog) or
// modeless (Create; a child template makes a page or a bar). OnInitDialog loads the controls
// with UpdateData(FALSE); OnOK reads them with UpdateData(TRUE) and ends with IDOK; OnCancel
// ends with IDCANCEL. Keyboard input goes through IsDialogMessage (PreTranslateMessage).
//
// A dialog that OnInitDialog did not move is centred over its owner, as MFC does.
// Threads: the thread that creates the dialog uses it.
#include "platform/gui/window/CWnd.h"

class CDialog : public CWnd {
public:
    CDialog() = default;
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    explicit CDialog(LPCSTR templateName, CWnd* parent = nullptr);
    ~CDialog() override;

    // The template of m_lpszTemplateName, or of m_lpDialogTemplate when set.
    virtual INT_PTR DoModal();
    using CWnd::Create;
    virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
    BOOL Create(LPCSTR templateName, CWnd* parent = nullptr);
    BOOL CreateIndirect(const platform::gui::DialogResource* dialog, CWnd* parent = nullptr);
    // A template in memory for DoModal.
    BOOL InitModalIndirect(const platform::gui::DialogResource* dialog, CWnd* parent = nullptr);
    void EndDialog(int result);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* control);
    void SetDefID(UINT id);
    DWORD GetDefID() const;
    void MapDialogRect(LPRECT rect) const;

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL ContinueModal() override;

    LPCSTR m_lpszTemplateName = nullptr;
    UINT m_nIDHelp = 0;
    const platform::gui::DialogResource* m_lpDialogTemplate = nullptr;
    CWnd* m_pParentWnd = nullptr;

protected:
    // WM_INITDIALOG: OnInitDialog through the dialog procedure, then the centring.
    LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
    BOOL CreateFromTemplate(const platform::gui::DialogResource* dialog, HWND parent);
    const platform::gui::DialogResource* Template() const;
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
