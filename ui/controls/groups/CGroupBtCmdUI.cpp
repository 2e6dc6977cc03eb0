/*
 * Looks the item up by index at each Enable call, does nothing when the bar or the row is absent,
 * and keeps m_changed set once a call has altered the state.
 */
#include "ui/controls/groups/CGroupBtCmdUI.h"

#include "ui/controls/groups/CGroupCtrl2.h"

CGroupBtCmdUI::CGroupBtCmdUI(CGroupCtrl2* bar, int itemIndex) : m_bar(bar), m_itemIndex(itemIndex) {}

void CGroupBtCmdUI::Enable(BOOL on)
{
    m_bEnableChanged = TRUE;
    GroupButtonItem* item = m_bar ? m_bar->GetItem(m_itemIndex) : nullptr;
    if (!item) return;
    const int enabled = on ? 1 : 0;
    if (item->enabled != enabled) m_changed = true;
    item->enabled = enabled;
}

void CGroupBtCmdUI::SetCheck(int) {}

void CGroupBtCmdUI::SetRadio(BOOL) {}

void CGroupBtCmdUI::SetText(LPCSTR) {}
