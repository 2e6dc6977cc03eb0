#pragma once
// CMyTabCtrl: a strip of up to 30 tabs on an owner-drawn button ("<tab>" dialog items). The tab
// texts are the window text's parts between "|" (parts past the 30th are dropped), taken at each
// layout: the layout runs at the paint after construction or a size change. Tabs are classic
// outlined ones, the selected one bold and joined to a line along the bottom, or, with
// m_flatStyle, flat coloured tiles. Layout flags: 2 lays the tabs out from the right edge, 8 (set
// at construction) stands them on the bottom edge.
//
// A click on a tab other than the selected one selects it at once; every click reaches the
// parent as the button's BN_CLICKED, and the parent reads m_selected. The hand cursor shows over
// the tabs not selected; with m_hotTracking the tab under the pointer is drawn brighter (flat
// style). The control factory makes it on the heap with m_selfDelete set and joins it to the mouse
// hook (HookButton::SubclassDlgItem). UI thread.
#include "platform/CString.h"
#include "ui/theme/HookButton.h"

class CDC;

class CMyTabCtrl : public HookButton {
public:
    static constexpr int kMaxTabs = 30;
    static constexpr UINT kLayoutRightToLeft = 2;
    static constexpr UINT kLayoutBottom = 8;

    struct Tab {
        CString text;
        CRect area;             // client coordinates, set by the layout
        COLORREF color = 0;     // 0: none
        BOOL visible = TRUE;
    };

    CMyTabCtrl();

    // The first tab whose area holds the point (client coordinates); -1 while the layout is
    // pending, without tabs, or beside them.
    int HitTest(int x, int y) const;

    void DrawItem(LPDRAWITEMSTRUCT item) override;

    // ---- members, in the order and with the defaults of the framework ----
    BOOL m_flatStyle = FALSE;
    BOOL m_rightToLeft = FALSE;
    BOOL m_hotTracking = FALSE;
    UINT m_layoutFlags = kLayoutBottom;
    COLORREF m_tileColor = 0;          // flat tiles and the selected classic tab; 0: none
    COLORREF m_selectedTextOverride = 0;  // 0: none
    COLORREF m_inactiveFill;    // colour entry 56
    COLORREF m_inactiveText;    // 57
    COLORREF m_background;      // 0
    COLORREF m_selectedText;    // 1
    COLORREF m_separatorColor;  // 55
    COLORREF m_outlineColor;    // 54
    BOOL m_selfDelete = FALSE;
    int m_pointSize = 90;  // tenths of a point
    HCURSOR m_hand;
    BOOL m_layoutPending = TRUE;
    int m_selected = 0;
    int m_hot = -1;
    Tab m_tabs[kMaxTabs];
    int m_count = 0;

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void PostNcDestroy() override;

    DECLARE_MESSAGE_MAP()

private:
    void Layout(CDC& dc, CFont& bold, const CRect& client);
    void Paint(CDC& dc, const CRect& client);
    void PaintClassic(CDC& dc, CFont& normal, CFont& bold, const CRect& client);
    void PaintFlat(CDC& dc, CFont& normal, const CRect& client);
    void Repaint();
};
