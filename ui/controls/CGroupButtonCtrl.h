#pragma once
// CGroupButtonCtrl: the framework's group frame, in place of every group box of a dialog: a
// rounded one-pixel frame in the frame colour whose top edge runs through the middle of the
// caption, the caption ten pixels in from the left, in the caption colour on the fill colour so
// that it breaks the line. The caption's markers, removed wherever they stand and compared without
// regard to case: "<b>" (bold), "<h1>" (the heading size, option entry 2) and "<fill>" (the frame
// filled with the fill colour; else the inside is left as it is).
//
// The font is m_logFont, the dialog's (a heading uses the heading size of the default face); without
// one (lfHeight 0) 8.5 points of the default face. Like the group box it replaces, it is
// transparent to the mouse: clicks reach the controls inside it.
//
// The control factory subclasses a group box with it, then makes the box owner-drawn (BM_SETSTYLE
// with BS_OWNERDRAW, no redraw); with m_selfDelete set it deletes itself after its window's last
// message. UI thread.
#include "platform/gui/WinGdi.h"
#include "platform/gui/controls/CButton.h"

class CDC;

class CGroupButtonCtrl : public CButton {
public:
    CGroupButtonCtrl();

    void DrawItem(LPDRAWITEMSTRUCT item) override;

    // ---- members, in the order and with the defaults of the framework ----
    BOOL m_selfDelete = FALSE;
    COLORREF m_fillColor;     // colour entry 4 (the factory sets entry 69)
    COLORREF m_captionColor;  // colour entry 5
    COLORREF m_frameColor;    // colour entry 6
    LOGFONT m_logFont{};      // all zero: none

    static constexpr int kCaptionIndent = 10;
    static constexpr int kPlainSize = 85;  // tenths of a point, without a LOGFONT

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    LRESULT OnNcHitTest(CPoint point);
    void PostNcDestroy() override;

    DECLARE_MESSAGE_MAP()
};
