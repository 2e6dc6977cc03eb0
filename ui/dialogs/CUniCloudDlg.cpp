#include "ui/dialogs/CUniCloudDlg.h"

#include "data/cloud/CloudClient.h"
#include "data/cloud/CloudTableService.h"
#include "data/cloud/DriveClient.h"
#include "data/cloud/service/CloudLoginDialog.h"
#include "data/rows/CSqlItem.h"
#include "foundation/bytes/Md5.h"
#include "foundation/settings/Branding.h"
#include "platform/ShellOpen.h"
#include "platform/gui/dialogs/CDataExchange.h"
#include "ui/controls/CNewCheckBox.h"
#include "ui/dialogs/MessageBox.h"
#include "ui/text/WebLinkAddress.h"

namespace {

constexpr UINT kUnknownErrorText = CloudClient::kResultTextBase + CloudClient::kUnspecifiedError;

void ShowBox(const CString& text, UINT style) { ShowMessageBox(text, style, 0); }

// A refusal's own text, or where the client has none, "unknown error" under the cloud's error
// title, so that no box comes up empty.
void ShowRefusal(const CString& errorText)
{
    if (!errorText.IsEmpty()) {
        ShowBox(errorText, MB_ICONEXCLAMATION);
        return;
    }
    ShowBox(CloudClient::ErrorBoxText(LoadBrandedText(kUnknownErrorText)), MB_ICONEXCLAMATION);
}

} // namespace

BEGIN_MESSAGE_MAP(CUniCloudDlg, CNewDialog)
    ON_COMMAND(CUniCloudDlg::kSwitchId, &CUniCloudDlg::OnSwitch)
    ON_COMMAND(CUniCloudDlg::kInfoLinkId, &CUniCloudDlg::OnLink)
    ON_COMMAND(CUniCloudDlg::kCheckId, &CUniCloudDlg::OnCheck)
    ON_COMMAND(CUniCloudDlg::kOrderLinkId, &CUniCloudDlg::OnLink)
    ON_CONTROL(EN_CHANGE, CUniCloudDlg::kUserId, &CUniCloudDlg::OnUserChange)
END_MESSAGE_MAP()

CUniCloudDlg::CUniCloudDlg(CWnd* parent) : CNewDialog(kTemplateId, parent) {}

BOOL CUniCloudDlg::OnInitDialog()
{
    // The caller's values are shown as they are, a ":" in the user name included; the base's
    // start writes them too.
    m_writingBack = true;
    CNewDialog::OnInitDialog();
    CString title;
    GetWindowText(title);
    SetWindowText(ApplyBranding(title));
    for (UINT id : {kSwitchId, kDescriptionId, kHeadingId}) ApplyBrandingToDlgItem(static_cast<int>(id), *this);
    UpdateData(FALSE);
    m_writingBack = false;
    EnableFields();
    return TRUE;
}

void CUniCloudDlg::DoDataExchange(CDataExchange* dx)
{
    CNewDialog::DoDataExchange(dx);
    DDX_Text(dx, static_cast<int>(kUserId), m_user);
    DDX_Text(dx, static_cast<int>(kPasswordId), m_password);
    DDX_NewCheck(dx, static_cast<int>(kSwitchId), m_enabled);
}

void CUniCloudDlg::EnableFields()
{
    for (UINT id : {kUserId, kPasswordId, kCheckId})
        if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->EnableWindow(m_enabled ? TRUE : FALSE);
}

void CUniCloudDlg::OnSwitch()
{
    UpdateData(TRUE);
    EnableFields();
}

// Writing the fields back changes the user edit again; that change is the dialog's own and
// must not read the password edit before it holds its new text.
void CUniCloudDlg::OnUserChange()
{
    if (m_writingBack || !UpdateData(TRUE)) return;
    const int colon = m_user.Find(':');
    if (colon <= 0) return;
    m_password = m_user.Mid(colon + 1);
    m_user = m_user.Left(colon);
    m_writingBack = true;
    UpdateData(FALSE);
    m_writingBack = false;
}

// The maker's host comes from the shared settings: it opens only as its web address.
void CUniCloudDlg::OnLink()
{
    CString address;
    if (WebHostAddress(GetMakerHost(), address)) platform::OpenWithShell(address);
}

void CUniCloudDlg::OnCheck()
{
    if (!UpdateData(TRUE)) return;
    if (CheckLogin()) ShowBox(LoadBrandedText(kCheckedText), MB_ICONINFORMATION);
}

void CUniCloudDlg::OnOK()
{
    if (!UpdateData(TRUE)) return;
    if (CheckLogin()) EndDialog(IDOK);
}

bool CUniCloudDlg::CheckLogin()
{
    if (!m_enabled) return true;
    for (UINT id : {kUserId, kPasswordId}) {
        if (!(id == kUserId ? m_user : m_password).IsEmpty()) continue;
        GotoDlgCtrl(GetDlgItem(static_cast<int>(id)));
        ShowBox(LoadBrandedText(kMissingText), MB_ICONEXCLAMATION);
        return false;
    }
    return GetCloudTableService().GetCount() == 0 ? CheckWithCloudDatabase() : CheckWithDrive();
}

bool CUniCloudDlg::CheckWithCloudDatabase()
{
    CloudClient& client = GetCloudClient();
    CSqlItem account;
    if (client.Login(m_user, Md5Hex(m_password), account)) {
        if (account.GetInt("sperren") != 1) return true;
        ShowBox(LoadBrandedText(kLockedText), MB_ICONEXCLAMATION);
        return false;
    }
    if (client.m_resultCode == CloudClient::kUserNotRegistered || client.m_resultCode == CloudClient::kWrongUserOrPassword)
        ShowBox(LoadBrandedText(kWrongAccountText), MB_ICONEXCLAMATION);
    else
        ShowRefusal(client.GetErrorText(false));
    return false;
}

// A client of its own: the service's client and its live channel stay as they are.
bool CUniCloudDlg::CheckWithDrive()
{
    DriveClient probe;
    if (probe.SetCredentialsAndLogin(m_user, m_password)) return true;
    const int status = probe.GetLastStatus();
    if (status == DriveClient::kStatusUnauthorized || status == DriveClient::kStatusNotFound) ShowBox(LoadBrandedText(kWrongAccountText), MB_ICONEXCLAMATION);
    else ShowRefusal(probe.GetErrorText());
    return false;
}

void InstallCloudLoginDialog()
{
    SetCloudLoginDialog([](CloudLogin& login, CWnd* parent) {
        CUniCloudDlg dialog(parent);
        dialog.m_enabled = login.enabled ? 1 : 0;
        dialog.m_user = login.user;
        dialog.m_password = login.password;
        if (dialog.DoModal() != IDOK) return false;
        login.enabled = dialog.m_enabled != 0;
        login.user = dialog.m_user;
        login.password = dialog.m_password;
        return true;
    });
}
