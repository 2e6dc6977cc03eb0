#pragma once
// KostenlosDlg, "Anzahl festlegen" (template 320): how often a member of an allowed group may
// use a device free, and per which period (0 day, 1 week, 2 month). The caller fills the
// fields, runs DoModal and on IDOK reads them back. When the number loses the focus, it is
// shown again in its normal form ("3 -mal"). UI thread.
#include "ui/dialogs/CNewDialog.h"

class KostenlosDlg : public CNewDialog {
public:
    static constexpr UINT kTemplateId = 320;

    explicit KostenlosDlg(CWnd* parent) : CNewDialog(kTemplateId, parent) {}

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

    int m_period = 0;
    unsigned m_number = 0;  // a negative number typed reads as 0

protected:
    void OnPeriod();
    void OnNumberKillFocus();
    void UpdatePeriodText();

    DECLARE_MESSAGE_MAP()
};
