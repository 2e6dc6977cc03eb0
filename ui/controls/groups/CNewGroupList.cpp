/*
 * Stacks group panels in numbered slots below one another and scrolls them as child windows.
 * Changes to slots, size or collapse state do not move anything themselves: they set
 * m_layoutNeeded and cause a repaint, and DrawItem runs RecalcLayout before it fills the
 * background. Scrolling takes a shorter way and shifts the stored rectangles without measuring
 * again. Panels report back through two messages that carry their slot number, so m_slot must
 * match the index in m_panels.
 */
#include "ui/controls/groups/CNewGroupList.h"

#include <algorithm>

#include "foundation/gui/DpiScaling.h"
#include "platform/gui/WinControls.h"
#include "platform/gui/gdi/CDC.h"
#include "ui/controls/groups/GroupPanel.h"
#include "ui/controls/groups/GroupPanelHeight.h"
#include "ui/theme/UniTables.h"

namespace {

constexpr unsigned kBackgroundEntry = 10;

int Scaled(int pixels)
{
    return ScaleSizeForDpi(pixels, pixels).cx;
}

} // namespace

BEGIN_MESSAGE_MAP(CNewGroupList, CButton)
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(CNewGroupList::WM_TOGGLE_PANEL, &CNewGroupList::OnTogglePanel)
    ON_MESSAGE(CNewGroupList::WM_PANEL_ENTRY, &CNewGroupList::OnPanelEntry)
END_MESSAGE_MAP()

CNewGroupList::CNewGroupList()
    : m_sideMargin(Scaled(10)), m_gap(Scaled(10)), m_background(GetUniColor(kBackgroundEntry))
{
}

// The list paints around its panels, never over them.
void CNewGroupList::PreSubclassWindow()
{
    ModifyStyle(0, WS_CLIPCHILDREN);
}

void CNewGroupList::PostNcDestroy()
{
    if (m_autoDelete) delete this;
}

// A null panel empties the slot, which the layout then skips without a gap. The count reaches up
// to the highest slot ever set and does not shrink.
BOOL CNewGroupList::SetPanel(int slot, GroupPanel* panel)
{
    if (slot < 0 || slot >= kMaxPanels) return FALSE;
    m_panels[slot] = panel;
    if (panel) {
        panel->m_slot = slot;
        panel->m_background = m_background;
    }
    m_panelCount = std::max(m_panelCount, slot + 1);
    m_layoutNeeded = TRUE;
    if (m_hWnd) Invalidate(FALSE);
    return TRUE;
}

GroupPanel* CNewGroupList::PanelAt(WPARAM slot) const
{
    // WPARAM is unsigned, so a negative slot number arrives as a huge value and fails this test as
    // well.
    if (slot >= static_cast<WPARAM>(std::clamp(m_panelCount, 0, kMaxPanels))) return nullptr;
    return m_panels[slot];
}

// Each panel at its height below the one before it; returns the height of the stack with the
// gaps (the first gap scaled once more).
int CNewGroupList::PlacePanels()
{
    CRect client;
    GetClientRect(&client);
    int y = ScaleSizeForDpi(m_gap, m_gap).cy;
    const int count = std::clamp(m_panelCount, 0, kMaxPanels);
    for (int i = 0; i < count; ++i) {
        m_panelRects[i].SetRectEmpty();
        GroupPanel* panel = m_panels[i];
        if (!panel) continue;
        int height = GetGroupPanelHeight(*panel);
        CRect& rect = m_panelRects[i];
        // The scroll position enters the rectangle but not y, so the returned stack height is the
        // same at every scroll position.
        rect = CRect(client.left + m_sideMargin, client.top + y - m_scrollPos, client.right - m_sideMargin, 0);
        rect.bottom = rect.top + height;
        if (panel->m_hWnd) panel->MoveWindow(&rect, TRUE);
        // A new width wraps the entries anew.
        if (const int wrapped = GetGroupPanelHeight(*panel); wrapped != height) {
            height = wrapped;
            rect.bottom = rect.top + height;
            if (panel->m_hWnd) panel->MoveWindow(&rect, TRUE);
        }
        y += height + m_gap;
    }
    return client.top + y;
}

void CNewGroupList::RecalcLayout()
{
    if (!m_hWnd) return;
    // Cleared first: a size change on the way asks again.
    m_layoutNeeded = FALSE;
    // A scroll bar that comes or goes changes the width: the panels are placed once more.
    for (int pass = 0; pass < 2; ++pass) {
        CRect client;
        GetClientRect(&client);
        const int stack = PlacePanels();
        // Unscaled, with gaps of 10, panels of 100 and 60 make a stack of 10 + 100 + 10 + 60 + 10
        // = 190; a client height of 150 leaves 40 to scroll.
        m_scrollMax = std::max(0, stack - static_cast<int>(client.bottom));
        if (m_scrollPos > m_scrollMax) {
            // Placed again at the cut position, so that the stack does not stay shifted.
            m_scrollPos = m_scrollMax;
            PlacePanels();
        }
        // An empty range, 0 to 0, makes Windows hide the bar. Redrawing waits for the SetScrollPos
        // call.
        SetScrollRange(SB_VERT, 0, m_scrollMax, FALSE);
        SetScrollPos(SB_VERT, m_scrollPos, TRUE);
        // Moves nothing; SWP_FRAMECHANGED has the frame recalculated, so that the client width
        // read next reflects the scroll bar.
        SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        CRect after;
        GetClientRect(&after);
        if (after.Width() == client.Width()) break;
    }
}

void CNewGroupList::ScrollTo(int position)
{
    position = std::clamp(position, 0, m_scrollMax);
    // Going from 0 to 40 gives a shift of -40, which moves the panels up. At either end of the
    // range the shift is 0 and no window is moved.
    const int shift = m_scrollPos - position;
    m_scrollPos = position;
    if (shift != 0) {
        for (int i = 0; i < std::clamp(m_panelCount, 0, kMaxPanels); ++i) {
            m_panelRects[i].OffsetRect(0, shift);
            if (m_panels[i] && m_panels[i]->m_hWnd) m_panels[i]->MoveWindow(&m_panelRects[i], TRUE);
        }
    }
    if (m_hWnd) SetScrollPos(SB_VERT, m_scrollPos, TRUE);
}

void CNewGroupList::DrawItem(LPDRAWITEMSTRUCT item)
{
    // Comes before the fill, since the layout may move panels and change the client area.
    if (m_layoutNeeded) RecalcLayout();
    if (CDC* dc = item ? CDC::FromHandle(item->hDC) : nullptr) dc->FillSolidRect(&item->rcItem, m_background);
}

void CNewGroupList::OnSize(UINT type, int cx, int cy)
{
    CButton::OnSize(type, cx, cy);
    m_layoutNeeded = TRUE;
    Invalidate(FALSE);
}

void CNewGroupList::OnVScroll(UINT code, UINT position, CScrollBar*)
{
    switch (code) {
    // Line and page requests move by the same kScrollStep.
    case SB_LINEUP:
    case SB_PAGEUP:
        ScrollTo(m_scrollPos - kScrollStep);
        break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN:
        ScrollTo(m_scrollPos + kScrollStep);
        break;
    case SB_THUMBTRACK:
        ScrollTo(static_cast<int>(position));
        break;
    case SB_THUMBPOSITION:
        ScrollTo(static_cast<int>(position));
        // The end of a drag asks for a full layout, which the tracking steps leave out.
        m_layoutNeeded = TRUE;
        Invalidate(FALSE);
        break;
    default:
        break;
    }
    Default();
}

BOOL CNewGroupList::OnMouseWheel(UINT, short delta, CPoint)
{
    // The sign alone counts: a larger delta still scrolls one step.
    if (delta < 0) ScrollTo(m_scrollPos + kScrollStep);
    else if (delta > 0) ScrollTo(m_scrollPos - kScrollStep);
    return TRUE;
}

BOOL CNewGroupList::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, m_background);
    return TRUE;
}

LRESULT CNewGroupList::OnTogglePanel(WPARAM wParam, LPARAM)
{
    GroupPanel* panel = PanelAt(wParam);
    if (!panel) return 0;
    panel->m_collapsed = !panel->m_collapsed;
    panel->m_recalc = TRUE;
    m_layoutNeeded = TRUE;
    // Paints before returning, so the new layout is made within this call, through DrawItem.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    return 0;
}

LRESULT CNewGroupList::OnPanelEntry(WPARAM wParam, LPARAM lParam)
{
    GroupPanel* panel = PanelAt(wParam);
    if (!panel || lParam < 0 || lParam >= panel->GetEntryCount()) return 0;
    CWnd* parent = GetParent();
    if (!parent) return 0;
    // Posts either the entry's own command or the id of this list; in the second case the message
    // does not tell which entry was clicked.
    const UINT command = m_postEntryCommands ? panel->m_entryCommands[static_cast<INT_PTR>(lParam)]
                                             : static_cast<UINT>(GetDlgCtrlID());
    parent->PostMessage(WM_COMMAND, command, 0);
    return 0;
}
