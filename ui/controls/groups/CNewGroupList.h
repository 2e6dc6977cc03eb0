#pragma once
// CNewGroupList: a vertically scrollable stack of up to 20 collapsible group panels (GroupPanel,
// child windows of the list) on an owner-drawn button, made by the control factory for a
// "<group>" button of a dialog. The owner puts its panels into the slots (an empty slot is
// allowed) and the list lays them out at its next paint: each as high as GetGroupPanelHeight,
// the side margin left and right, the gap between them, the rest scrolled by the window's
// vertical scroll bar and the wheel (10 pixels a step).
//
// Messages from the panels: WM_USER+10 (wParam slot) opens or closes that panel; WM_USER+11
// (wParam slot, lParam entry) posts WM_COMMAND to the parent with the entry's command, or with
// the list's own id when entry commands are off. A slot or entry outside the panels is ignored.
//
// The list never deletes its panels; with m_autoDelete (the factory sets it) it deletes itself
// after its window's last message. UI thread.
#include "platform/WinGeometry.h"
#include "platform/gui/controls/CButton.h"

class GroupPanel;

class CNewGroupList : public CButton {
public:
    static constexpr int kMaxPanels = 20;
    static constexpr UINT WM_TOGGLE_PANEL = WM_USER + 10;
    static constexpr UINT WM_PANEL_ENTRY = WM_USER + 11;
    static constexpr int kScrollStep = 10;

    CNewGroupList();

    // Puts the panel into the slot (null empties it), the count growing to include it, and asks
    // for a new layout. FALSE for a slot outside 0-19.
    BOOL SetPanel(int slot, GroupPanel* panel);
    // Places the panels from the top and sets the scroll range (run at the paint after a change).
    void RecalcLayout();
    // Moves every panel by the change of the scroll position (held to 0..maximum).
    void ScrollTo(int position);

    void DrawItem(LPDRAWITEMSTRUCT item) override;

    // ---- members, with the framework's defaults ----
    GroupPanel* m_panels[kMaxPanels] = {};
    CRect m_panelRects[kMaxPanels];
    int m_panelCount = 0;
    int m_sideMargin;  // scaled 10
    int m_gap;         // scaled 10
    BOOL m_layoutNeeded = TRUE;
    int m_scrollPos = 0;
    int m_scrollMax = 0;
    COLORREF m_background;  // colour entry 10
    BOOL m_postEntryCommands = TRUE;
    BOOL m_autoDelete = FALSE;

protected:
    void PreSubclassWindow() override;
    void PostNcDestroy() override;
    void OnSize(UINT type, int cx, int cy);
    void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    BOOL OnEraseBkgnd(CDC* dc);
    LRESULT OnTogglePanel(WPARAM wParam, LPARAM lParam);
    LRESULT OnPanelEntry(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // The panel in a slot of the count, or null.
    GroupPanel* PanelAt(WPARAM slot) const;
    int PlacePanels();
};
