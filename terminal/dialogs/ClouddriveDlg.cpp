/*
 * Edits a copy of the stored account and writes it back only after OK and a real difference.
 * UpdateData moves the texts between the edits and the members through DoDataExchange, OnOK
 * decides whether the dialog may close, and RunCloudAccountDialog does the reading and storing.
 * The options page reaches the dialog through the installed callback, so InstallCloudAccountDialog
 * has to run before the page's command can open it.
 */
#include "terminal/dialogs/ClouddriveDlg.h"

#include "devices/Stammdaten.h"
#include "devices/members/MemberDirectory.h"
#include "devices/webapi/ApiLogin.h"
#include "devices/webapi/ApiSession.h"
#include "foundation/system/MessageBoxes.h"
#include "platform/UiServices.h"
#include "platform/gui/dialogs/CDataExchange.h"
#include "terminal/dialogs/CloudAccountDialog.h"

namespace {

constexpr UINT kLoginFailedText = 152;
constexpr UINT kRestartText = 151;
constexpr UINT kRestartCommand = 53333;

} // namespace

ClouddriveDlg::ClouddriveDlg(CWnd* parent) : CNewDialog(IDD, parent) {}

void ClouddriveDlg::DoDataExchange(CDataExchange* dx)
{
    CNewDialog::DoDataExchange(dx);
    DDX_Text(dx, kUserEditId, m_user);
    DDX_Text(dx, kPasswordEditId, m_password);
}

void ClouddriveDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // One empty field is not enough: a user name without a password still goes through the login.
    if (m_user.IsEmpty() && m_password.IsEmpty()) {
        EndDialog(IDOK);
        return;
    }
    ApiSession trial;
    if (ApiLogin(m_user, m_password, trial)) {
        EndDialog(IDOK);
        return;
    }
    ShowMessageBoxById(kLoginFailedText, MB_ICONEXCLAMATION, 0);
}

bool RunCloudAccountDialog(CWnd* parent)
{
    Stammdaten settings;
    const CString storedUser = settings.GetUser();
    const CString storedPassword = settings.GetPw();
    ClouddriveDlg dialog(parent);
    dialog.m_user = storedUser;
    dialog.m_password = storedPassword;
    if (dialog.DoModal() != IDOK)
        return false;
    if (dialog.m_user == storedUser && dialog.m_password == storedPassword)
        return false;
    settings.SetUser(dialog.m_user);
    settings.SetPw(dialog.m_password);
    return true;
}

void InstallCloudAccountDialog() { SetCloudAccountDialog(&RunCloudAccountDialog); }

void RunCloudAccountSettings(CWnd* page)
{
    if (!EditCloudAccount(page))
        return;
    // The directory is emptied before the message box, so the old members are gone while it waits
    // for the operator.
    GetMemberDirectory().Clear();
    ShowMessageBoxById(kRestartText, MB_ICONINFORMATION, 0);
    platform::PostToMainWindow(WM_COMMAND, kRestartCommand, 0);
}
