#pragma once
// The dimming overlay: a dark, half-transparent window that lies over the application's main
// window while a framework dialog is open, and the process-wide stack of them, one per dimming
// dialog (the dialog base pushes one when it starts and pops it when it ends).
//
// CDarkWnd is a layered pop-up (colour key black, constant alpha 160) over the main window's
// rectangle, owned by the window it dims; it paints itself 0x020202, which the layer lays over
// the windows below at alpha 160, and its cut-out rectangles black, the colour key, so that
// they show through unchanged. Mouse input passes through it (WS_EX_TRANSPARENT) and it never
// takes the activation.
//
// DarkWndStack shows only its top overlay; popping one shows the one below again and raises the
// window the popped one dimmed. The frame clears the stack when it ends, and so does the
// process's end.
//
// UI thread only; the stack is not locked.
#include <memory>

#include "foundation/containers/MyRectArray.h"
#include "platform/gui/window/CWnd.h"

class CDarkWnd : public CWnd {
public:
    static constexpr BYTE kAlpha = 160;
    static constexpr COLORREF kShade = 0x020202;
    static constexpr COLORREF kColorKey = 0x000000;

    // Makes the window over the application's main window, owned by owner (the main window when
    // null), at the top and shown. Nothing when the overlay has a window already; FALSE when there
    // is no main window or the window cannot be made.
    BOOL CreateOverlay(CWnd* owner);

    // The window this overlay dims; null before CreateOverlay.
    HWND GetOwnerWindow() const { return m_owner; }
    // Rectangles in screen coordinates that stay clear; repaint the overlay after a change.
    CMyRectArray& CutOuts() { return m_cutOuts; }

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    CMyRectArray m_cutOuts;
    HWND m_owner = nullptr;
};

class DarkWndStack {
public:
    // A new overlay over owner (the main window when null) on top, the one below hidden. An
    // overlay whose window cannot be made stays on the stack without one. FALSE, the stack
    // unchanged, only when memory runs out.
    static BOOL Push(CWnd* owner);
    // FALSE on an empty stack. Otherwise the top overlay goes (its window and the object), the
    // one below is shown, and the window the removed one dimmed comes to the top.
    static BOOL Pop();
    // Every overlay goes, windows and objects.
    static void Clear();

    static int GetCount();
    // Bottom first; null outside the stack.
    static CDarkWnd* GetAt(int index);
};
