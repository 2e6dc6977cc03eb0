/*
 * Carries one command's state query to a target and puts the answer on a menu item, addressed by
 * position, or on a control window. DoUpdate sends the object through OnCmdMsg, and the handler it
 * reaches calls Enable, SetCheck, SetRadio or SetText back on it. Where m_pSubMenu is set, the
 * menu item is left alone.
 */
#include "platform/gui/window/CCmdUI.h"

#include "platform/gui/window/CCmdTarget.h"
#include "platform/gui/controls/CMenu.h"
#include "platform/gui/window/CWnd.h"

void CCmdUI::Enable(BOOL on)
{
    if (m_pMenu && !m_pSubMenu) {
        m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
    } else if (m_pOther) {
        // A control that loses its enabled state also loses the focus (EnableWindow sees to it).
        m_pOther->EnableWindow(on);
    }
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int check)
{
    if (m_pMenu && !m_pSubMenu) {
        m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
        return;
    }
    if (m_pOther && (m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON))
        m_pOther->SendMessage(BM_SETCHECK, static_cast<WPARAM>(check));
}

void CCmdUI::SetRadio(BOOL on)
{
    SetCheck(on ? 1 : 0);
}

void CCmdUI::SetText(LPCSTR text)
{
    if (m_pMenu && !m_pSubMenu && text) {
        // ModifyMenu replaces the item's flags, so a grayed or checked item would lose that state
        // with its new text unless it is passed again.
        const UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
        m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, text);
        return;
    }
    if (!m_pOther || !text) return;
    CString current;
    m_pOther->GetWindowText(current);
    if (current.Compare(text) != 0) m_pOther->SetWindowText(text);
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler)
{
    if (!target) return FALSE;
    m_bEnableChanged = FALSE;
    const BOOL handled = target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    if (disableIfNoHandler && !m_bEnableChanged) {
        // Given an info structure, OnCmdMsg only looks for a command handler and does not run it.
        AFX_CMDHANDLERINFO info;
        if (!target->OnCmdMsg(m_nID, CN_COMMAND, this, &info)) Enable(FALSE);
    }
    return handled;
}
