#pragma once
// CColoredButton: a flat push button on a coloured ground ("<colored>" items of a dialog), with a
// line along its top (and, when set, its bottom), an optional image left of the caption, and its
// hover colours while the pointer is over it. The caption is the window text, one line, aligned
// by the button style (BS_CENTER, BS_RIGHT, else left); "<b>" anywhere in it makes it bold and is
// not shown. The colour words of the factory ("<green>" ...) set the colours (ApplyColourWord,
// ui/dialogs/factory/ColourWords.h).
//
// Hover: while the pointer is over it the button is hot and holds the mouse capture, so that it
// hears the pointer leave; it never takes the capture from another window, and a window that
// takes the capture from it ends its hot and pressed looks. A click is posted to the parent as
// WM_COMMAND (the control id, notification 0) with lParam 0, not as the standard notification.
//
// The control factory makes it on the heap with m_selfDelete set: it deletes itself after its
// window's last message. UI thread.
#include "foundation/gui/CNewBitmapX.h"
#include "platform/gui/controls/CButton.h"

class CColoredButton : public CButton {
public:
    CColoredButton();
    ~CColoredButton() override;

    void DrawItem(LPDRAWITEMSTRUCT item) override;

    // ---- members, in the order and with the defaults of the framework ----
    COLORREF m_lineColor;  // colour entry 2
    COLORREF m_background = RGB(255, 255, 255);
    COLORREF m_textColor = RGB(30, 30, 30);
    COLORREF m_hoverBackground;  // colour entry 51
    COLORREF m_hoverTextColor;   // colour entry 52
    COLORREF m_disabledBackground = 0;  // 0: the background stays when disabled
    COLORREF m_disabledTextColor = RGB(160, 160, 160);
    HCURSOR m_hand;
    BOOL m_selfDelete = FALSE;  // delete the object after its window's last message
    BOOL m_hot = FALSE;
    BOOL m_capture = FALSE;  // it holds the mouse capture
    BOOL m_pressed = FALSE;  // the left button went down on it and is held
    BOOL m_topLine = TRUE;
    BOOL m_bottomLine = FALSE;
    CNewBitmapX m_image;      // loaded from m_imageBitmapId at the first paint
    UINT m_imageBitmapId = 0;  // 0: no image
    int m_imageHeight = 24;    // a higher bitmap is scaled down to it

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnCaptureChanged(CWnd* wnd);
    void OnDestroy();
    void PostNcDestroy() override;

    DECLARE_MESSAGE_MAP()

private:
    void SetHot(BOOL hot);
    void ReleaseOwnCapture();
    void LoadImage();
};
