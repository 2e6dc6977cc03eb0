#pragma once
// CNewSpinCtrl: a pair of 32-pixel image buttons side by side on an owner-drawn button ("<spin>"
// dialog items), left image 0 and right image 1 of the spin strip, recoloured to the glyph colour
// on the background (grey by the glyph's luminance while the window is disabled). The pair stands
// in the client area by the alignment flags: 1 centred both ways, 2 at the right edge, 8 at the
// bottom edge (the flags as set at construction, 4, put it at the top left).
//
// Pressing a half posts WM_COMMAND (the control id, lParam 0) to the parent at once, then again
// while the button is held: after the keyboard delay and then at the keyboard rate (SpinRepeat.h).
// The parent reads the half from m_current (0 left, 1 right, -1 none). The control holds the
// mouse while the pointer is over a half, so that it hears the pointer leave. The control factory
// makes it on the heap with m_selfDelete set. UI thread.
#include "foundation/containers/MyRectArray.h"
#include "foundation/gui/CNewImageList.h"
#include "platform/gui/controls/CButton.h"

class CDC;

class CNewSpinCtrl : public CButton {
public:
    static constexpr int kImageSize = 32;
    static constexpr UINT kSpinStrip = 24691;
    static constexpr UINT kAlignCentre = 1;
    static constexpr UINT kAlignRight = 2;
    static constexpr UINT kAlignBottom = 8;

    CNewSpinCtrl();

    void DrawItem(LPDRAWITEMSTRUCT item) override;
    // Images 0 and 1 of the list at (x, y) and (x + 32, y), which become the two halves.
    void DrawButtons(CDC* dc, CNewImageList* list, int x, int y);
    // The half under the point (client coordinates) becomes the current one; over a half the
    // parent gets the command.
    void Press(int x, int y);

    // ---- members, in the order and with the defaults of the framework ----
    BOOL m_selfDelete = FALSE;
    CNewImageList m_images;          // made at the first paint
    CNewImageList m_disabledImages;
    COLORREF m_background;  // colour entry 4
    COLORREF m_glyphColor;  // colour entry 76
    UINT m_alignment = 4;
    BOOL m_captured = FALSE;
    UINT_PTR m_repeatTimer = 0;
    int m_repeatPhase = 0;  // 0 idle, 1 waiting for the first repeat, 2 repeating
    BOOL m_held = FALSE;
    CMyRectArray m_halves;  // rebuilt at every paint
    int m_current = -1;
    HCURSOR m_hand;
    HCURSOR m_arrow;

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnTimer(UINT_PTR id);
    void OnCaptureChanged(CWnd* wnd);
    void OnDestroy();
    void PostNcDestroy() override;

    DECLARE_MESSAGE_MAP()

private:
    void Paint(CDC& dc, const CRect& client);
    void StopRepeat();
};
