/*
 * Stores the cloud account and runs the operations that depend on it. The cache and transfer
 * operations first check the account's switches or the shared client's login state, then hand the
 * work to the registered tables or to the application's handler. They share the single object that
 * GetCloudAccount builds.
 */
#include "data/cloud/CloudAccount.h"

#include <vector>

#include "data/cloud/CloudClient.h"
#include "data/cloud/SqlTable.h"
#include "foundation/bytes/Scrambler.h"
#include "foundation/settings/CUniStammdaten.h"

void CloudAccount::Save()
{
    CUniStammdaten settings(settingsFile);
    settings.WriteGlobal("clouduser", ScrambleText(user, 0));
    settings.WriteGlobal("cloudpw", ScrambleText(password, 0));
    settings.WriteGlobalInt("usecloud", useCloud);
}

bool CloudAccount::SaveTableCaches()
{
    if (!useCloud)
        return true;
    GetCloudClient();  // built if needed; it has no disabled state
    if (!writeCaches)
        return true;
    std::vector<SqlTable*> tables;
    GetSqlTableRegistry().ListTables(tables);
    for (const SqlTable* table : tables)
        if (table->m_name.CompareNoCase(SqlTableRegistry::kFilesTable) != 0 && !table->WriteCacheFile())
            return false;
    return true;
}

bool CloudAccount::RunTransferHandler(CWnd* parent)
{
    if (!GetCloudClient().m_loggedIn || !transferHandler)
        return false;
    // Reached only when the handler will run; a refused call leaves the pointer list untouched.
    pointers.RemoveAll();
    return transferHandler->Run(parent);
}

CloudAccount& GetCloudAccount()
{
    static CloudAccount account;
    return account;
}
