// The cloud table service's drive account: edited in the login dialog, stored in "local.ini".
#include "data/cloud/CloudTableService.h"

#include "data/cloud/service/CloudLoginDialog.h"
#include "foundation/bytes/Scrambler.h"
#include "foundation/json/XJsonValue.h"
#include "foundation/settings/CUniStammdaten.h"
#include "foundation/system/Folders.h"

bool CloudTableService::EditLogin(CWnd* parent)
{
    CloudLogin login {IsActive(), m_user, m_password};
    if (!RunCloudLoginDialog(login, parent))
        return false;
    if (login.enabled == IsActive() && login.user == m_user && login.password == m_password)
        return false;
    SetActive(login.enabled);
    m_user = login.user;
    m_password = login.password;
    return true;
}

bool CloudTableService::SaveSettings()
{
    XJsonValue account;
    account.Set("enabled", XJsonValue(IsActive()));
    account.SetString("user", m_user);
    account.SetString("password", ScrambleText(m_password, 0));
    // The profile replaces the file as a whole: a crash leaves the old or the new account.
    CUniStammdaten settings(GetDataPath(kSettingsFile));
    return settings.WriteLocal(kSettingsKey, account.ToUtf8Text()) != FALSE;
}
