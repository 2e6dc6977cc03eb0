/*
 * Forwards an update handler's answers to the strip, which finds the item by the command id; the
 * strip pointer is not owned and must outlive the object.
 */
#include "ui/bars/CMetroUI.h"

#include "ui/bars/CMetroBarCtrl.h"
#include "ui/theme/CommandImageMap.h"

CMetroUI::CMetroUI(UINT command, CMetroBarCtrl* strip) : m_strip(strip)
{
    m_nID = command;
}

void CMetroUI::Enable(BOOL on)
{
    m_bEnableChanged = TRUE;
    m_strip->EnableItem(m_nID, on);
}

void CMetroUI::SetCheck(int check)
{
    m_strip->CheckItem(m_nID, check != 0);
}

void CMetroUI::SetRadio(BOOL) {}

void CMetroUI::SetText(LPCSTR text)
{
    m_strip->RefreshItemImage(m_nID);
    // A null text becomes an empty label.
    m_strip->SetItemText(m_nID, text ? CString(text) : CString());
}
