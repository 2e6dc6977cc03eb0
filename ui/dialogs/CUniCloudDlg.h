#pragma once
// The cloud login dialog (template 24667): the switch of the cloud store and the drive account.
// The caller sets the fields, runs it modally and takes them over after IDOK. OK is accepted only
// after CheckLogin: with the switch on, the account is tried against the server (the cloud
// database while no record type is registered with the cloud table service, else a temporary
// drive client), and every refusal is told in a message box while the dialog stays open.
// "Prüfen" runs the same check on demand. A "user:password" pasted into the user field fills
// both fields. The password edit shows stars and gives nothing to the clipboard.
// UI thread only; a check blocks it for one login request.
#include "platform/CString.h"
#include "ui/dialogs/CNewDialog.h"

class CUniCloudDlg : public CNewDialog {
public:
    static constexpr UINT kTemplateId = 24667;
    static constexpr UINT kSwitchId = 49341;
    static constexpr UINT kUserId = 49342;
    static constexpr UINT kPasswordId = 49343;
    static constexpr UINT kInfoLinkId = 49344;
    static constexpr UINT kCheckId = 49345;
    static constexpr UINT kOrderLinkId = 49347;
    static constexpr UINT kDescriptionId = 49326;
    static constexpr UINT kHeadingId = 20481;

    static constexpr UINT kMissingText = 29141;
    static constexpr UINT kWrongAccountText = 29143;
    static constexpr UINT kLockedText = 29145;
    static constexpr UINT kCheckedText = 29146;

    explicit CUniCloudDlg(CWnd* parent);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;

    // True when the fields may be accepted: at once with the switch off, else after the server
    // accepted the account. A refusal has shown its box.
    bool CheckLogin();

    CString m_user;
    CString m_password;  // never logged
    int m_enabled = 0;

protected:
    void OnSwitch();
    void OnUserChange();
    void OnLink();
    void OnCheck();
    DECLARE_MESSAGE_MAP()

private:
    void EnableFields();
    bool CheckWithCloudDatabase();
    bool CheckWithDrive();

    bool m_writingBack = false;  // the dialog itself is writing the controls
};

// Makes this dialog the cloud table service's login dialog (data/cloud/service/CloudLoginDialog.h).
void InstallCloudLoginDialog();
