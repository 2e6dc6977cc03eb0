#pragma once
// The main frame's status bar: a dark red strip at the bottom of the window saying that the
// member service cannot be reached ("Keine Verbindung zum Clouddrive"). Made hidden from
// template 328; shown while the web API cannot be reached, hidden again when it answers. Its
// one control is a markup text control in white on the bar colour, centred vertically.
//
// The bar is no framework dialog, so it translates its text itself when it starts. UI thread.
#include "platform/gui/dialogs/CDialogBar.h"
#include "ui/text/CHtmlTextCtrl.h"

class StatusDlgBar : public CDialogBar {
public:
    static constexpr UINT kTemplateId = 328;
    static constexpr UINT kTextControlId = 32800;
    static constexpr COLORREF kBarColor = RGB(70, 10, 10);
    static constexpr int kFontPoints = 90;      // the default face's size, tenths of a point
    static constexpr int kTextSize = 110;       // the text's size before the DPI, tenths of a point
    static constexpr int kMinimumTextSize = 100;
    static constexpr int kTextMargin = 40;      // pixels left and right

    StatusDlgBar();
    ~StatusDlgBar() override;

    CHtmlTextCtrl m_text;
    COLORREF m_background = kBarColor;

protected:
    LRESULT OnInitDialog(WPARAM wParam, LPARAM lParam);
    void OnSize(UINT type, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()
};
