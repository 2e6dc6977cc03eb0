#pragma once
// CTextWnd: a line or block of text on an owner-drawn button ("<textwnd>", "<bluewnd>" and
// "<headwnd>" items of a dialog), with an optional 16-pixel image before it and an optional
// context menu. The text is the window text, drawn in the text colour on the background inside
// margins of 3 pixels left and right and 1 at the top and bottom, one line centred vertically or,
// with m_wordWrap, wrapped. The font: m_pointSize of the default face when it is set (bold has no
// effect then), else the window's font, made bold by m_bold.
//
// The context menu: with m_menuId set, a right click (WM_CONTEXTMENU) opens the first pop-up of
// that menu resource at the pointer, owned by the frame around the control, so its commands go to
// the frame. Without one the message goes on to the parent.
//
// The colours default to the window system's window and window-text colours, not the look's.
// The control factory makes it on the heap with m_selfDelete set: it deletes itself after its
// window's last message. UI thread.
#include "foundation/gui/CNewImageList.h"
#include "platform/gui/controls/CButton.h"

class CDC;

class CTextWnd : public CButton {
public:
    CTextWnd();

    // The image list from a bitmap strip of 16 x 16 images, masked on 0x800080 (not scaled for
    // the DPI); id 0, or a bitmap that cannot be loaded, leaves no images.
    void SetImageBitmap(UINT bitmapId);

    void DrawItem(LPDRAWITEMSTRUCT item) override;

    // ---- members, in the order and with the defaults of the framework ----
    UINT m_alignment = 0;  // DrawText alignment flags (DT_LEFT)
    COLORREF m_textColor;   // the system window-text colour
    COLORREF m_background;  // the system window colour
    BOOL m_bold = FALSE;
    CNewImageList m_imageList;
    int m_imageIndex = -1;  // -1: no image
    UINT m_menuId = 0;      // the context menu's resource; 0: none
    BOOL m_wordWrap = FALSE;
    int m_pointSize = 0;  // tenths of a point; 0: the window's font
    BOOL m_selfDelete = FALSE;
    CRect m_margins{3, 1, 3, 1};  // left, top, right, bottom

    static constexpr int kImageSize = 16;
    static constexpr int kImageAdvance = 19;  // from the image's left edge to the text's

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    void OnContextMenu(CWnd* window, CPoint point);
    void OnDestroy();
    void PostNcDestroy() override;

    DECLARE_MESSAGE_MAP()
};
