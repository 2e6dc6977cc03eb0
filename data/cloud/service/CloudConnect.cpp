// The cloud table service's connect loop and its reaction to a failed login.
#include "data/cloud/CloudTableService.h"

#include "data/cloud/DriveOfflineBar.h"
#include "foundation/system/MessageBoxes.h"
#include "platform/UiServices.h"

// Repeats the login until the client holds a token or is set offline, then adds one table per
// record type and opens them together. False means the service is off, the operator gave up, or
// the tables did not open.
bool CloudTableService::ConnectTables()
{
    Reset();
    do {
        // Checked again in each round, because the login dialog can switch the service off.
        if (!IsActive())
            return false;
        if (!m_client.SetCredentialsAndLogin(m_user, m_password) && !HandleConnectError())
            return false;
    } while (!m_client.HasToken() && !m_client.IsOffline());

    for (int i = 0; i < GetCount(); ++i)
        m_tables.AddTable(GetAt(i).CreateTable());
    if (!m_tables.OpenAll())
        return false;
    if (m_client.IsOffline())
        ShowDriveOfflineBar();  // shown with its reconnect worker, the frame laid out again
    return true;
}

// True sends ConnectTables on to its loop condition: once offline is set the loop ends, otherwise
// another login follows.
bool CloudTableService::HandleConnectError()
{
    const int status = m_client.GetLastStatus();
    if (status == DriveClient::kStatusNoAnswer || status == DriveClient::kStatusNoConnection) {
        switch (DriveClient::AskNoConnection()) {
        case IDYES:  // "Wiederholen"
            return true;
        case IDNO:  // "Offline starten"
            m_client.SetOffline(true);
            return true;
        default:
            return false;
        }
    }
    if (status == DriveClient::kStatusUnauthorized || status == DriveClient::kStatusNotFound) {
        ShowMessageBoxById(kWrongLoginText, MB_ICONEXCLAMATION, 0);
        // EditLogin also gives false when OK changed nothing, so an account just rejected is not
        // sent again.
        if (!EditLogin(nullptr))
            return false;
        SaveSettings();
        return true;
    }
    platform::UiMessageBox(m_client.FormatErrorBoxText(status), MB_ICONEXCLAMATION, 0);
    return false;
}
