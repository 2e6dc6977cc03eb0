/*
 * Retries the stored login on each reconnect until one call gets past it, since a failure returns
 * before the shared flag is cleared, then retries the cloud options.
 */
#include "terminal/pages/ReconnectCommand.h"

#include "devices/webapi/ApiSession.h"
#include "terminal/app/TerminalServices.h"

bool& FirstReconnectFlag()
{
    static bool first = true;
    return first;
}

bool HandleApiReconnected()
{
    bool& first = FirstReconnectFlag();
    if (first) {
        CString user, password;
        if (GetApiSession().IsEmpty() && ReadStoredAccount(user, password) && !LogInToWebApi(user, password))
            return false;
        first = false;
    }
    RetryCloudOptions();
    return true;
}
