#pragma once
// CButtonBar: a row of up to 20 text buttons on one owner-drawn button ("<buttonbar>" dialog
// items). Its window text, "Eins|<b>Zwei|Drei", is split into the buttons ("<b>" makes one
// bold) and emptied. A button may carry a command, posted as WM_COMMAND (command id, lParam 0) to
// the owner when it is pressed and released on it, or a pop-up menu (the framework's owner-drawn
// CMetroMenu) that opens at the press; a button may be disabled or checked. The owner is the
// parent, or with m_routeToFrame the frame around it (its top-level window). UI thread.
#include "platform/CString.h"
#include "platform/gui/gdi/CImageList.h"
#include "ui/theme/HookButton.h"

class CButtonBar : public HookButton {
public:
    static constexpr int kMaxButtons = 20;

    struct Button {
        CRect area;  // client coordinates, set by the layout
        CString text;
        BOOL bold = FALSE;
        UINT menuId = 0;     // a menu resource whose first pop-up opens at the press; 0 none
        UINT commandId = 0;  // 0 none
        BOOL disabled = FALSE;
        BOOL checked = FALSE;
    };

    CButtonBar();

    // Splits a non-empty window text at "|" into at most 20 buttons (later parts are dropped),
    // takes "<b>" off the front of a part to make its button bold, and empties the window text.
    void SplitCaption();
    // The first button whose area holds the point (client coordinates), -1 when none.
    int HitTest(int x, int y) const;
    // The window that gets the commands and owns the menus.
    CWnd* CommandOwner() const;

    void DrawItem(LPDRAWITEMSTRUCT item) override;

    // ---- members, in the order and with the defaults of the framework ----
    COLORREF m_background = RGB(237, 233, 217);
    COLORREF m_separator = RGB(207, 203, 187);
    COLORREF m_pressedFrame = RGB(157, 153, 137);
    COLORREF m_textColor = RGB(0, 0, 0);
    COLORREF m_hotBackground = RGB(247, 243, 227);
    COLORREF m_hotTextColor = RGB(0, 0, 0);
    COLORREF m_disabledTextColor = RGB(177, 173, 157);
    BOOL m_selfDelete = FALSE;  // delete the object after its window's last message
    Button m_buttons[kMaxButtons];
    int m_count = 0;
    int m_hot = -1;
    int m_pressed = -1;
    BOOL m_layoutPending = TRUE;
    BOOL m_captured = FALSE;
    BOOL m_routeToFrame = FALSE;  // commands and menus to the frame instead of the parent
    BOOL m_menuAbove = FALSE;     // menus open above the bar
    int m_alignment = 0;          // 2: the buttons packed to the right edge
    CImageList m_arrows;          // bitmap 24579: 0 menu above, 1 menu below, 2 checked

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnSize(UINT type, int cx, int cy);
    void OnDestroy();
    void PostNcDestroy() override;

    DECLARE_MESSAGE_MAP()

private:
    void Layout(CDC* dc, CFont& bold, const CRect& client);
    void Paint(CDC* dc, const CRect& client);
    void Repaint();
    void OpenMenu(int index);
};
