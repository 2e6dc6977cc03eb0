#pragma once
// CNewButtonCtrl2: the framework's restyled push button, which the control factory puts on every
// captioned push button of a dialog. It paints in the look of the framework style: classic (a
// rounded face with a raised hot look and an optional image) or touch (a rounded face, a
// gradient, or flat in the style with flat command images, corners showing the parent). The
// caption may begin with "<left>", then "<big>", then "<b>" (left-aligned, a larger font, bold).
//
// Hover: while the pointer is over it the button is hot, shows the hand cursor and holds the
// mouse capture, so that it hears the pointer leave. It never takes the capture from another
// window (an open menu, a pressed tile), and leaves its hot look when another window takes it.
// Clicks are the standard button's: BN_CLICKED to the parent. UI thread.
#include "foundation/gui/CNewImageList.h"
#include "platform/CString.h"
#include "platform/gui/controls/CButton.h"

class CNewButtonCtrl2 : public CButton {
public:
    // The caption with its prefixes taken off, each recognised only at the front and in this
    // order (ignoring case).
    struct Caption {
        CString text;
        bool left = false;
        bool big = false;
        bool bold = false;
    };
    static Caption ParseCaption(const CString& windowText);

    CNewButtonCtrl2();

    void DrawItem(LPDRAWITEMSTRUCT item) override;

    // ---- members, in the order and with the defaults of the framework (the colour table's) ----
    COLORREF m_frameColor;
    COLORREF m_fillColor;
    COLORREF m_textColor;
    COLORREF m_disabledFrameColor;
    COLORREF m_disabledFillColor;
    COLORREF m_disabledTextColor;
    COLORREF m_highlightColor;
    COLORREF m_hotTextColor;
    BOOL m_hot = FALSE;
    BOOL m_selfDelete = FALSE;  // delete the object after its window's last message
    int m_imageIndex = -1;      // classic look: image of resource-id entry 6's strip; -1 none
    CNewImageList m_imageList;  // 16 x 16, made on first use

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnCaptureChanged(CWnd* wnd);
    void OnDestroy();
    void PostNcDestroy() override;

    DECLARE_MESSAGE_MAP()

private:
    void SetHot(BOOL hot);
    void MakeFont(CFont& font, const Caption& caption, CDC* dc) const;
    void PaintClassic(CDC* dc, const DRAWITEMSTRUCT& item, const Caption& caption);
    void PaintTouch(CDC* dc, const DRAWITEMSTRUCT& item, const Caption& caption);
};
