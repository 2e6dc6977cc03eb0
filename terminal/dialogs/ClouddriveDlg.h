#pragma once
// The web API account (dialog 322): the studio's user name and password, kept scrambled in the
// shared settings ("user", "pw" in "GLOBAL"). OK tests an entered account with a real login into
// a session of its own (the process-wide session stays as it is) and stays open with string 152
// when that fails; OK with both fields empty accepts at once, which clears the account. The
// password edit shows stars and gives nothing to the clipboard; neither field is logged.
// UI thread only.
#include "ui/dialogs/CNewDialog.h"

class ClouddriveDlg : public CNewDialog {
public:
    static constexpr UINT IDD = 322;
    static constexpr UINT kUserEditId = 1009;
    static constexpr UINT kPasswordEditId = 1021;

    explicit ClouddriveDlg(CWnd* parent);

    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;

    CString m_user;
    CString m_password;
};

// Runs the dialog with the stored account and stores what was entered when the user name or,
// with the same user name, the password differs from the stored one (exact comparisons). True
// when the account was changed and stored; false on Cancel and for an unchanged account.
bool RunCloudAccountDialog(CWnd* parent);

// Makes RunCloudAccountDialog the dialog that EditCloudAccount runs (CloudAccountDialog.h), for
// the start-up and the options page alike.
void InstallCloudAccountDialog();

// The options page's account command: EditCloudAccount with the page as parent and, after a
// change, the member directory emptied (its members belong to the old account), string 151
// shown and the program restarted (command 53333 to the main window).
void RunCloudAccountSettings(CWnd* page);
