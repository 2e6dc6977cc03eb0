#pragma once
// A list of check items on an owner-drawn button, in columns of equal width that run top to
// bottom and continue in the next column; the list scrolls sideways by whole columns (the
// window's horizontal scroll bar, the wheel one column per notch). Each item is a check image
// and a text whose words between "<link>" and "</link>" are drawn as a link.
//
// The owner subclasses a button of its dialog (CWnd::SubclassDlgItem; the button must be
// BS_OWNERDRAW), adds WS_HSCROLL with a frame change and adds the items. The column width and
// row height are measured at the first paint, from the texts there are then, and kept. A tap
// on an item's check image (on the item when check images are hidden) gives it its next state;
// the parent then gets BN_CLICKED, after a double click a posted WM_COMMAND (control id,
// lParam 0) instead, and reads the states. A press on a link leaves the link's index in
// m_pressedLink. UI thread.
#include "foundation/containers/MyDWordArray.h"
#include "foundation/containers/MyRectArray.h"
#include "foundation/gui/CNewImageList.h"
#include "platform/Collections.h"
#include "platform/gui/controls/CButton.h"

class CDC;
class CXFont;

class CMyCheckList : public CButton {
public:
    CMyCheckList();

    // Appends an item (the state is kept as given) and redraws the control at once.
    void AddItem(const CString& text, DWORD value, UINT state);
    // The state at the index clamped into the items; 0 with no items or hidden check images.
    UINT GetItemState(int item) const;
    // Nothing with no items or hidden check images.
    void SetItemState(int item, UINT state);
    int GetItemCount() const { return m_texts.GetCount(); }

    void DrawItem(LPDRAWITEMSTRUCT item) override;

    CNewImageList m_images;  // the check images, made at the first paint
    int m_marginX = 5;
    int m_marginY = 2;
    int m_fontSize = 10;  // points
    COLORREF m_background;
    COLORREF m_textColor;
    COLORREF m_linkColor;
    COLORREF m_disabledLinkColor = 0xA0A0A0;  // links of unchecked items when links need a check
    BOOL m_triState = FALSE;
    BOOL m_showChecks = TRUE;
    BOOL m_linksNeedCheck = FALSE;
    CStringArray m_texts;
    CMyDWordArray m_values;
    CUIntArray m_states;  // 0 unchecked, 1 checked, 2 third state
    // Rebuilt at every paint: per item its check image's rectangle (the item's own with hidden
    // check images), and the links with the index of the item each belongs to.
    CMyRectArray m_hitRects;
    CMyRectArray m_linkRects;
    CArray<int> m_linkItems;
    HCURSOR m_handCursor;
    int m_pressedItem = -1;
    int m_pressedLink = -1;
    int m_firstColumn = 0;  // the first visible column
    int m_lastFirstColumn = 0;
    int m_columnWidth = 0;  // 0 until measured
    int m_rowHeight = 0;
    int m_charWidth = 0;  // the font's average character width
    int m_imageSize = 16;

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    void Measure();
    void UpdateScrollRange();
    void Paint(CDC& dc, const CRect& client);
    void PaintItem(CDC& dc, int index, const CRect& item, CXFont& font, CXFont& linkFont);
    UINT NextState(UINT state) const;
    void AdvancePressedItem();
    void ShowColumn(int column);

    BOOL m_releaseAfterDoubleClick = FALSE;
};
