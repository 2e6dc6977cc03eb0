#include "data/cloud/CloudAccount.h"

bool CloudAccount::SaveTableCaches()
{
    // No cloud table registers itself yet: with the flag on or off there is nothing to write.
    return true;
}

CloudAccount& GetCloudAccount()
{
    static CloudAccount account;
    return account;
}
