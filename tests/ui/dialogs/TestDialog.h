#pragma once
// A framework dialog for the tests: the dialog base's state in the open, a data exchange a test
// fills in, and hooks for the help text and the cross-thread messages.
#include <functional>

#include "platform/gui/dialogs/CDataExchange.h"
#include "ui/dialogs/CNewDialog.h"

namespace uitest {

class TestDialog : public CNewDialog {
public:
    explicit TestDialog(UINT templateId, CWnd* parent = nullptr) : CNewDialog(templateId, parent) {}

    std::function<void(CDataExchange*)> exchange;
    std::function<void(UINT, CString&)> adjustHelp;
    std::function<bool(UINT, XJsonValue*)> onJson;

    void DoDataExchange(CDataExchange* dx) override
    {
        if (exchange) exchange(dx);
    }
    void AdjustHelpText(UINT id, CString& text) override
    {
        if (adjustHelp) adjustHelp(id, text);
    }
    bool OnJsonMessage(UINT code, XJsonValue* data) override
    {
        return onJson ? onJson(code, data) : CNewDialog::OnJsonMessage(code, data);
    }

    HWND Item(int id) const { return ::GetDlgItem(m_hWnd, id); }
    // A control's rectangle in the dialog's client coordinates.
    RECT ItemRect(int id) const
    {
        RECT r{};
        ::GetWindowRect(Item(id), &r);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    // Dialog units of the template in pixels.
    RECT Units(RECT r) const
    {
        MapDialogRect(&r);
        return r;
    }

    using CNewDialog::m_charWidth;
    using CNewDialog::m_dialogWidth;
    using CNewDialog::m_fixedHelpText;
    using CNewDialog::m_hasHelpCtrl;
    using CNewDialog::m_helpCtrl;
    using CNewDialog::m_helpWidth;
    using CNewDialog::m_initialized;
    using CNewDialog::m_layoutRect;
    using CNewDialog::m_lineHeight;
    using CNewDialog::m_listControlId;
    using CNewDialog::m_listSwitch;
    using CNewDialog::m_lowerRect;
    using CNewDialog::m_markedControlId;
    using CNewDialog::m_pageFlag;
    using CNewDialog::m_panelRects;
    using CNewDialog::m_panelStyle;
    using CNewDialog::m_singleLineSwitch;
};

} // namespace uitest
