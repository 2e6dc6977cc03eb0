/*
 * Hands out one lazily built service; its tables share that lifetime.
 */
#include "data/cloud/CloudTableService.h"

CloudTableService& GetCloudTableService()
{
    static CloudTableService service;
    return service;
}

XTableArray& GetCloudTables()
{
    return GetCloudTableService().GetTables();
}
