#pragma once
// CLineCtrl: a separator line on an owner-drawn button ("<line>" and "<grayline>" items of a
// dialog): horizontal through the middle of the control, or vertical when the control is narrower
// than it is high, a solid pen of the line width (0: the thinnest) in the line colour, the rest in
// the background colour. It never reacts to clicks.
//
// The control factory makes it on the heap with m_selfDelete set: it deletes itself after its
// window's last message. UI thread.
#include "platform/gui/controls/CButton.h"

class CDC;

class CLineCtrl : public CButton {
public:
    CLineCtrl();

    void DrawItem(LPDRAWITEMSTRUCT item) override;

    // ---- members, in the order and with the defaults of the framework ----
    COLORREF m_background;  // colour entry 4
    COLORREF m_lineColor;   // colour entry 58
    int m_lineWidth;        // option entry 11
    BOOL m_selfDelete = FALSE;

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    void OnLButtonDown(UINT flags, CPoint point);
    void PostNcDestroy() override;

    DECLARE_MESSAGE_MAP()
};
