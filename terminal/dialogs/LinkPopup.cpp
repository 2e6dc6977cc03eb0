/*
 * Makes a text control of a dialog work as a drop-down choice. A caller fills a PopupItemList,
 * ChooseAtLink opens it at the point LinkMenuPoint finds, and SetLinkText then shows the new
 * choice as the control's link.
 */
#include "terminal/dialogs/LinkPopup.h"

#include "foundation/text/TextHelpers.h"
#include "platform/gui/window/CWnd.h"
#include "ui/dialogs/PopupItemList.h"
#include "ui/text/CHtmlTextCtrl.h"

void AddPopupText(PopupItemList& list, const CString& text, DWORD value)
{
    list.m_texts.Add(text);
    list.m_values.Add(value);
    list.m_images.Add(0);
}

POINT LinkMenuPoint(CWnd& dialog, UINT linkId)
{
    POINT point{};
    CWnd* control = dialog.GetDlgItem(static_cast<int>(linkId));
    // Without the control the list opens at the dialog's client origin, 0,0 turned into screen
    // coordinates.
    if (!control) {
        dialog.ClientToScreen(&point);
        return point;
    }
    if (auto* markup = dynamic_cast<CHtmlTextCtrl*>(CWnd::FromHandlePermanent(control->m_hWnd)))
        return markup->GetMenuPoint(point);
    RECT rect{};
    control->GetWindowRect(&rect);
    return POINT{rect.left, rect.bottom};
}

bool ChooseAtLink(CWnd& dialog, UINT linkId, PopupItemList& list, int& value)
{
    const POINT at = LinkMenuPoint(dialog, linkId);
    int chosen = -1;
    if (!list.TrackPopup(chosen, &dialog, 0xFFFF, at.x, at.y)) return false;
    // Written only after a choice, so a dismissed list leaves the caller's value as it was.
    value = chosen;
    return true;
}

void SetLinkText(CWnd& dialog, UINT linkId, const CString& text, bool heading)
{
    const CString link = MakeLinkMarkup(text);
    dialog.SetDlgItemText(static_cast<int>(linkId), heading ? CString("<h1>") + link : link);
}
