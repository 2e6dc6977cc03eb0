#pragma once
// CUniBoxDlg: the dialog behind the framework's message box (MessageBox.h), on template 24590:
// the body (an HTML control, 49158) with the style's picture before the text, up to three
// buttons (49159, 49160, 3) laid out from the right, and a countdown line (49415, a markup link)
// when the box closes by itself. The box grows with its text, up to a scaled 250 pixels more.
//
// The buttons answer by the style: Yes/No (and Cancel) for MB_YESNO and MB_YESNOCANCEL, OK (and
// Cancel) otherwise. ESC and the close box answer IDCANCEL, whatever the style. The countdown
// ticks once a second (timer 1) and at 0 presses the default button; a click on its line stops
// it. UI thread only; built on the stack of the box functions.
#include "platform/CString.h"
#include "ui/dialogs/CNewDialog.h"

class CNewHtmlCtrl;

class CUniBoxDlg : public CNewDialog {
public:
    static constexpr UINT kTemplateId = 24590;
    static constexpr UINT kBodyId = 49158;
    static constexpr UINT kButtonIds[3] = {49159, 49160, 3};
    static constexpr UINT kCountdownId = 49415;
    static constexpr UINT_PTR kCountdownTimer = 1;

    CUniBoxDlg();

    BOOL OnInitDialog() override;

    // The picture of the body for a style word (the HTML control's "<imgN>").
    static int PictureForStyle(UINT style);
    // The picture strip of the body for the framework style and the panel background; themed:
    // recoloured for the background (LoadThemedImageStrip), else as drawn (LoadImageStrip).
    static UINT BodyStrip(int style, COLORREF panelBackground, bool& themed);
    // The countdown line's text for the seconds left (a link).
    static CString CountdownText(int seconds);

    // ---- members, in the order of the framework ----
    CString m_text;  // markup
    UINT m_style = 0;
    int m_results[3] = {0, 0, 0};  // 0: that button is hidden
    CString m_captions[3];         // empty: the template's or the style's caption
    int m_autoCloseSeconds = 0;    // left to count
    UINT_PTR m_timerId = 0;        // 0: no countdown running

protected:
    void OnButton1();
    void OnButton2();
    void OnButton3();
    void OnCountdownClicked();
    void OnTimer(UINT_PTR id);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    void SetResults();
    void SetCustomCaptions();
    void ArrangeButtons();
    UINT DefaultButtonId() const;
    void FillBody(CNewHtmlCtrl* body);
    void FitHeight(CNewHtmlCtrl* body);
    void StartCountdown();
    // A control's rectangle in the dialog's client coordinates.
    CRect ItemRect(UINT id) const;
};
