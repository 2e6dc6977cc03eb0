#pragma once
// The process-wide cloud table service (the framework's cloud data store), built on first use,
// with its tables (one cached cloud table per record type). It is active only while the cloud
// data store is in use, which nothing switches on yet: live table changes are then not applied
// and the "Online" pane shows the store offline.
#include "data/cloud/tables/XTableArray.h"

class CloudTableService {
public:
    bool IsActive() const { return m_active; }
    XTableArray& GetTables() { return m_tables; }

private:
    bool m_active = false;
    XTableArray m_tables;
};

CloudTableService& GetCloudTableService();
// The service's tables.
XTableArray& GetCloudTables();
