#pragma once
// CCmdUI: asks a command's update handler (ON_UPDATE_COMMAND_UI) how a control or menu item
// that issues the command should look. For a control (m_pOther) Enable and SetCheck act on
// the control; a menu or bar overrides them for its items. A command without an update handler
// stays as it is (enabled), unless DoUpdate is told to disable it.
#include "platform/gui/WinUser.h"

class CCmdTarget;
class CMenu;
class CWnd;

class CCmdUI {
public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    CMenu* m_pMenu = nullptr;
    CMenu* m_pSubMenu = nullptr;
    CMenu* m_pParentMenu = nullptr;
    CWnd* m_pOther = nullptr;
    UINT m_nIndexMax = 0;
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;

    virtual void Enable(BOOL on = TRUE);
    virtual void SetCheck(int check = 1);  // 0 clear, 1 checked, 2 indeterminate
    virtual void SetRadio(BOOL on = TRUE);
    virtual void SetText(LPCSTR text);
    // Called by a handler that wants the command's other handlers to be asked too.
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Asks target for the update; without a handler, disables when disableIfNoHandler and no
    // command handler exists either. True when an update handler ran.
    BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);
};
