#pragma once
// The process-wide cloud table service (the framework's cloud data store), built on first use. It
// is active only while the cloud data store is in use, which nothing switches on yet: live table
// changes are then not applied and the "Online" pane shows the store offline.
class CloudTableService {
public:
    bool IsActive() const { return m_active; }

private:
    bool m_active = false;
};

CloudTableService& GetCloudTableService();
