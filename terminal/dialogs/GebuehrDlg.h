#pragma once
// GebuehrDlg, "Gebühr" (template 325): the fee of a use, for the sunbeds and for the drinks
// dispenser alike: billing per use or per minute, the price in cents (shown with the currency),
// the VAT rate as an index into the studio's three rates ("Mwst") and the article name the fee
// is booked under. The caller fills the fields, runs DoModal and on IDOK reads them back; a
// price below 0 is not taken. When the price loses the focus, every field is shown again in its
// normal form. UI thread.
#include "foundation/containers/UniArray.h"
#include "platform/CString.h"
#include "ui/dialogs/CNewDialog.h"

// The VAT link's text before its link markup: the rate at the index (clamped to 0..2) as a
// percentage, or string 163 when that rate is 0.
CString VatLinkText(const Uni::ArrayT<int>& rates, int index);

class GebuehrDlg : public CNewDialog {
public:
    static constexpr UINT kTemplateId = 325;

    explicit GebuehrDlg(CWnd* parent) : CNewDialog(kTemplateId, parent) {}

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    // A price below 0 is refused with a message; the dialog stays open.
    void OnOK() override;

    Uni::ArrayT<int> m_vatRates;  // the three rates in hundredths of a percent, read at start
    CString m_articleName;
    int m_price = 0;              // cents
    int m_vatIndex = 2;
    bool m_perMinute = false;

protected:
    void OnVat();
    void OnBillingMode();
    void OnPriceKillFocus();
    void UpdateVatText();
    void UpdateBillingText();

    DECLARE_MESSAGE_MAP()
};
