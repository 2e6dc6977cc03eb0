#pragma once
// XDesignButton: the alternative restyled push button, in nine colour styles (index 0-8; other
// indices are held to that range) and an outline mode, hot while the pointer is over it (the
// mouse hook tells it when the pointer left). The control factory takes it instead of
// CNewButtonCtrl2 when option entry 14 is on.
//
// It always belongs to its window (m_selfDelete is set from construction): make it with new, or
// clear the flag for an object that lives elsewhere. Clicks are the standard button's: BN_CLICKED
// to the parent. UI thread.
#include "ui/theme/HookButton.h"

class XDesignButton : public HookButton {
public:
    static constexpr int kStyleCount = 9;
    // The colour of a style index, held to 0..8.
    static COLORREF StyleColor(int styleIndex);

    XDesignButton();

    void DrawItem(LPDRAWITEMSTRUCT item) override;
    // The face in the rectangle: its colours by style, hot and the item state (ODS_DISABLED,
    // ODS_SELECTED), and the window text.
    void DrawFace(CDC* dc, UINT itemState, BOOL hot, const RECT& rect);

    // ---- members, in the order and with the defaults of the framework ----
    int m_pressX = 0;  // where the last left press was, client coordinates
    int m_pressY = 0;
    BOOL m_selfDelete = TRUE;
    BOOL m_hot = FALSE;
    COLORREF m_background = 0xFFFFFF;
    int m_pointSize;       // tenths of a point
    int m_styleIndex = 6;  // the factory gives the IDOK button style 2
    int m_outlineMode = 0;  // 1: a coloured outline on the background while not hot

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void PostNcDestroy() override;

    DECLARE_MESSAGE_MAP()
};
