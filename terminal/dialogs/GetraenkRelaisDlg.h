#pragma once
// GetraenkRelaisDlg, "Getränkesteuerung" (template 326): the device control of a drinks
// terminal. The relay driver and its COM port or web relay address, how long the dispenser's
// relay stays on per drink (seconds), the lock time between two free drinks of one member
// (minutes), the groups that drink free (the group line 1016, GroupChoice.h) and the fee for
// everyone else with its VAT rate. The dialog edits only its own fields; Relais::EditDrinksSettings
// fills them and takes them over on IDOK. Only a changed article name of the fee is stored at
// once, among the studio's shared options, even when the dialog is then cancelled. UI thread.
#include "platform/CString.h"
#include "terminal/dialogs/GroupChoice.h"

class GetraenkRelaisDlg : public GroupChoiceDialog {
public:
    static constexpr UINT kTemplateId = 326;

    explicit GetraenkRelaisDlg(CWnd* parent) : GroupChoiceDialog(kTemplateId, parent) {}

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

    // m_groups: the groups that drink free.
    int m_fee = 0;               // cents
    int m_vatIndex = 2;
    unsigned m_onSeconds = 50;   // a negative number typed reads as 0
    unsigned m_lockMinutes = 30;
    int m_port = 0;
    int m_driver = 0;
    CString m_address;

protected:
    void OnPort();
    void OnDriver();
    void OnFee();
    void OnOnTimeKillFocus();

    void UpdatePortText();
    void UpdateDriverText();
    // The address and its example for the web relay, the COM port link otherwise.
    void UpdateDriverControls();
    void UpdateFeeText();

    DECLARE_MESSAGE_MAP()
};

// Makes GetraenkRelaisDlg the dialog Relais::EditDrinksSettings runs (devices/relay/RelaisDialogs.h).
void InstallGetraenkRelaisDialog();
