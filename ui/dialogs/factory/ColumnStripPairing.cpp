/*
 * Matches strips with lists by holding the handle that comes first until its partner arrives, then
 * connects the two windows.
 */
#include "ui/dialogs/factory/ColumnStripPairing.h"

#include "ui/lists/CColumnWnd.h"
#include "ui/lists/CNewListCtrl2.h"

std::optional<ColumnStripPairing::Pair> ColumnStripPairing::AddStrip(HWND strip, bool noAlign)
{
    if (noAlign) m_align = false;
    HWND list = m_ownerDataList ? m_ownerDataList : m_otherList;
    if (!list) {
        m_pendingStrip = strip;
        return std::nullopt;
    }
    // Both slots are emptied, so a list of the other kind that was also waiting gets no later
    // strip.
    m_ownerDataList = m_otherList = nullptr;
    return Pair{strip, list, m_align};
}

std::optional<ColumnStripPairing::Pair> ColumnStripPairing::AddList(HWND list, bool ownerData)
{
    if (m_pendingStrip) {
        const Pair pair{m_pendingStrip, list, m_align};
        m_pendingStrip = nullptr;
        return pair;
    }
    (ownerData ? m_ownerDataList : m_otherList) = list;
    return std::nullopt;
}

void JoinColumnStrip(const ColumnStripPairing::Pair& pair)
{
    // The lookup finds only windows with a permanent C++ object, so a list that stayed standard is
    // not given the strip.
    auto* strip = dynamic_cast<CColumnWnd*>(CWnd::FromHandlePermanent(pair.strip));
    if (auto* list = dynamic_cast<CNewListCtrl2*>(CWnd::FromHandlePermanent(pair.list))) list->SetColumnWindow(strip);
    if (strip && pair.align) strip->AlignToList(CWnd::FromHandle(pair.list));
}
