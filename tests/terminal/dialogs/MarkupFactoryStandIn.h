#pragma once
// Until the control factory is part of the framework here: the one thing of it the settings
// dialogs' tests rely on, the "<htext>" buttons taken over by markup text controls that show
// the caption behind the tag (and delete themselves with their windows).
#include <string_view>

#include "platform/gui/WinUser.h"
#include "ui/dialogs/ControlFactoryOptions.h"
#include "ui/text/CHtmlTextCtrl.h"

namespace dialogtest {

inline BOOL MarkupFactoryStandIn(CWnd* dialog, ControlFactoryOptions&)
{
    constexpr std::string_view tag = "<htext>";
    for (HWND child = ::GetWindow(dialog->m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        char caption[512] = {};
        ::GetWindowText(child, caption, sizeof caption);
        const std::string_view text(caption);
        if (text.substr(0, tag.size()) != tag) continue;
        auto* control = new CHtmlTextCtrl;
        control->m_selfDelete = TRUE;
        if (!control->SubclassDlgItem(static_cast<UINT>(::GetDlgCtrlID(child)), dialog)) {
            delete control;
            continue;
        }
        control->SetWindowText(CString(text.substr(tag.size()).data()));
    }
    return TRUE;
}

inline void InstallMarkupFactoryStandIn() { SetControlFactory(&MarkupFactoryStandIn); }

} // namespace dialogtest
