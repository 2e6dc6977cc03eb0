#pragma once
// XEditCtrl: the framework's framed single-line edit. It draws its own rounded 1-pixel frame in
// the non-client area, inside margins of 3, 1, 5 and 1 dialog units (left, top, right, bottom):
// grey, in the accent colour while it has the focus, in the warning colour while it has the focus
// and its dialog marks it (CNewDialog's marked control). It gives the edit its enabled and
// disabled colours (the reflected WM_CTLCOLOR*), puts the caret at the start on its first paint
// so that its text does not come up selected, and turns the keys of its key map into commands:
// a mapped key pressed without Ctrl and Shift posts WM_COMMAND (the command id, lParam 0) to the
// parent instead of reaching the edit.
//
// It may own an auto-completion source (AutoComplete.h), unbound and deleted with the window.
// The control factory makes it, with option entry 14, on the single-line edits of a framework
// dialog and runs InitControl; it deletes itself after its window's last message while
// m_autoDelete is set. UI thread.
#include <memory>

#include "foundation/containers/UniMap.h"
#include "foundation/gui/CXFont.h"
#include "platform/gui/controls/CEdit.h"
#include "platform/gui/gdi/CGdiObject.h"
#include "ui/controls/input/AutoComplete.h"

class CDC;

class XEditCtrl : public CEdit {
public:
    XEditCtrl();
    ~XEditCtrl() override;

    // After the subclass: the font (the default face at m_fontSize) set with a redraw, and the
    // window resized to its own size with the frame change, so that the margins take effect.
    void InitControl();
    // Takes over the source, giving up an earlier one (unbound and deleted).
    void SetAutoComplete(std::unique_ptr<AutoComplete> source);
    AutoComplete* GetAutoComplete() const { return m_autoComplete.get(); }

    // The frame colour now: by the focus and the dialog's marked control.
    COLORREF FrameColor() const;

    BOOL PreTranslateMessage(MSG* msg) override;
    HBRUSH CtlColor(CDC* dc, UINT ctlColor);

    static constexpr COLORREF kEnabledText = 0x0A0A0A;
    static constexpr COLORREF kDisabledText = 0xA0A0A0;

    // ---- members, in the order and with the defaults of the framework ----
    CRect m_margins;  // 3, 1, 5, 1 dialog units in pixels (left, top, right, bottom)
    COLORREF m_borderColor = 0xD2D2D2;
    COLORREF m_background = 0xFFFFFF;
    COLORREF m_disabledBackground = 0xF0F0F0;
    COLORREF m_focusColor = 0xD77800;
    COLORREF m_markedFocusColor = 0x4535DC;
    CBrush m_backgroundBrush;  // made at the first use
    CBrush m_disabledBrush;
    int m_fontSize;  // tenths of a point
    CXFont m_font;
    Uni::MapT<UINT, UINT> m_keyMap;  // virtual-key code -> command id
    BOOL m_firstPaint = TRUE;        // cleared at the first colour request
    BOOL m_autoDelete = TRUE;

protected:
    void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    void OnNcPaint();
    void OnSetFocus(CWnd* oldWnd);
    void OnKillFocus(CWnd* newWnd);
    void OnEnable(BOOL enable);
    void OnDestroy();
    void PostNcDestroy() override;

    DECLARE_MESSAGE_MAP()

private:
    bool IsFocused() const;
    bool IsMarkedByDialog() const;
    void RedrawFrame();

    std::unique_ptr<AutoComplete> m_autoComplete;
};
