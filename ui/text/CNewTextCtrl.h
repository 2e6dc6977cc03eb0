#pragma once
// A text or value box: an owner-drawn button painted as one filled area with its caption, drawn by
// DrawTextBox (box tags at the caption's start), optionally with rounded top corners and a frame.
// The control factory puts it in place of static texts whose caption starts with a text or
// heading tag. UI thread.
#include "platform/gui/controls/CButton.h"
#include "platform/gui/WinGdi.h"

class CNewTextCtrl : public CButton {
public:
    CNewTextCtrl();

    void DrawItem(LPDRAWITEMSTRUCT item) override;

    LOGFONT m_logFont{};               // filled with the default face at 9 points at the first paint when empty
    COLORREF m_background = 0xC0FFFF;  // NO_COLOR: the parent paints under the box
    COLORREF m_textColor;              // by the background's contrast
    COLORREF m_frameColor = 0;         // 0: no frame
    int m_frameWidth = 1;
    bool m_autoDelete = false;         // deleted after its window's last message
    BOOL m_box = FALSE;                // rounded top corners and the frame
    UINT m_flags = DT_VCENTER;
    int m_indent = 0;

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    void PostNcDestroy() override;

    DECLARE_MESSAGE_MAP()
};
