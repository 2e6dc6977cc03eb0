#pragma once
// The start confirmation: a customer confirms the start of a device and, for a sunbed, chooses
// how long it runs (minus and plus in 30-second steps); the fee that will be booked is shown.
// Without durations (all 0) it confirms a paid drink. The dialog only gathers the choice: the
// caller books and switches after IDOK, reading m_duration and GetFee. UI thread.
#include "ui/controls/MetroImageButton.h"
#include "ui/dialogs/CNewDialog.h"

class CHtmlTextCtrl;

// The fee of a use at a price per minute: price x seconds / 60, truncated toward zero, in 64
// bits and held within the int range.
int PerMinuteFee(int pricePerMinute, long long seconds);

class StartDlg : public CNewDialog {
public:
    static constexpr UINT kTemplateId = 313;
    static constexpr int kStepSeconds = 30;

    explicit StartDlg(CWnd* parent);
    ~StartDlg() override;

    BOOL OnInitDialog() override;

    // With the per-minute flag PerMinuteFee of the price and the duration; else the price.
    int GetFee() const;

    // Set by the caller before DoModal: the panel background (the tile's colour), then these.
    void SetBackground(COLORREF color) { m_panelBackground = color; }
    CString m_deviceName;
    int m_minimum = 0;   // seconds
    int m_maximum = 0;
    int m_duration = 0;  // proposed, changed by minus and plus, read back after IDOK
    int m_price = 0;     // cents; 0 free
    bool m_perMinute = false;

    MetroImageButton m_startButton;
    MetroImageButton m_minusButton;
    MetroImageButton m_plusButton;

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    void OnMinus();
    void OnPlus();
    DECLARE_MESSAGE_MAP()

private:
    COLORREF TextColor() const;
    CHtmlTextCtrl* Markup(UINT id);
    void ShowDuration();
    void ShowFee();
    void FitNarrowParent();
};
