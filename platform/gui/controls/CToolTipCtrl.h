#pragma once
// CToolTipCtrl, shaped as MFC's: the tooltip control (TOOLTIPS_CLASS, platform/gui/WinControls.h)
// with one tool per rectangle of a window. The window passes its mouse messages on with
// RelayEvent (from PreTranslateMessage, usually). UI thread.
#include "platform/gui/window/CWnd.h"

class CToolTipCtrl : public CWnd {
public:
    // A hidden top-most pop-up owned by the parent; style TTS_ALWAYSTIP shows tips whether or not
    // the parent's window is active.
    BOOL Create(CWnd* parent, DWORD style = 0);

    // The tool with that id in window's client rectangle; FALSE when it cannot be added.
    BOOL AddTool(CWnd* window, LPCSTR text, LPCRECT rect, UINT_PTR id);
    void DelTool(CWnd* window, UINT_PTR id);
    void SetToolRect(CWnd* window, UINT_PTR id, LPCRECT rect);
    void UpdateTipText(LPCSTR text, CWnd* window, UINT_PTR id);
    int GetToolCount() const;
    void Activate(BOOL activate);
    void RelayEvent(LPMSG msg);
    // TTDT_INITIAL, TTDT_AUTOPOP or TTDT_AUTOMATIC (the pop delay ten times the initial one).
    void SetDelayTime(DWORD which, int ms);
    void Pop();
};
