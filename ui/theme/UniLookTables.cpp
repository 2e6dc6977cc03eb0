/*
 * Forwards each lookup to the framework's tables and keeps no copy, so a changed entry shows at
 * the next read.
 */
#include "ui/theme/UniLookTables.h"

#include "ui/theme/UniTables.h"

int UniLookTables::GetOption(unsigned entry) const
{
    return GetUniOption(entry);
}

COLORREF UniLookTables::GetColor(unsigned entry) const
{
    return GetUniColor(entry);
}

int UniLookTables::GetResourceId(unsigned entry) const
{
    return GetUniResourceId(entry);
}

void InstallUniLookTables()
{
    // Static, so the address handed over stays valid after the return.
    static const UniLookTables tables;
    SetLookTables(&tables);
}
