#pragma once
// The process-wide cloud table service (the framework's cloud data store): the registered record
// types (an owning list; an index outside it gives a built-in empty record), one cached cloud
// table per record type, the process-wide drive client, the switch of the cloud store and the
// drive account. Every cloud-switchable record (records/VarData3.h) reads the switch at each
// operation: off, it works on the local record store; on, on its table here.
//
// Built on first use by each accessor below and destroyed at exit, its members in reverse order
// (the client before the tables). The switch is off when the service is built and stays off until
// the cloud login sets it; the terminal registers no record type. The switch is read from any
// thread; the record types, tables and account belong to the user-interface thread, or to the
// worker of a transfer while the user-interface thread waits for it.
#include <atomic>
#include <memory>

#include "data/cloud/DriveClient.h"
#include "data/cloud/records/VarData3.h"
#include "data/cloud/tables/XTableArray.h"
#include "foundation/containers/ClassVector.h"
#include "platform/CString.h"

class CloudTableService : public PtrArray<VarData3> {
public:
    CloudTableService() = default;
    CloudTableService(const CloudTableService&) = delete;
    CloudTableService& operator=(const CloudTableService&) = delete;

    // The switch: true while the records live in the cloud tables.
    bool IsActive() const { return m_enabled.load(); }
    void SetActive(bool active) { m_enabled.store(active); }

    XTableArray& GetTables() { return m_tables; }
    DriveClient& GetClient() { return m_client; }

    // Takes the record type; returns its index.
    int AddRecordType(std::unique_ptr<VarData3> record) { return Add(std::move(record)); }

    const CString& GetUser() const { return m_user; }
    void SetUser(const CString& user) { m_user = user; }
    // Kept in memory only; never logged.
    const CString& GetPassword() const { return m_password; }
    void SetPassword(const CString& password) { m_password = password; }

    // Drops every table (the built-in empty table stays) and logs the client out; user and
    // password stay, in the service and in the client.
    void Reset();

private:
    XTableArray m_tables {&m_client};
    DriveClient m_client;
    std::atomic<bool> m_enabled {false};
    CString m_user;
    CString m_password;
};

CloudTableService& GetCloudTableService();
// The service's tables.
XTableArray& GetCloudTables();
// The service's drive client (declared with the client in DriveClient.h too).
DriveClient& GetDriveClient();

// The local copy of a remote file: "<base folder>files/<name>", the name reduced to its last
// component (see ConfineToFolder); empty when that leaves nothing, so that the caller skips the
// file. Without a name, the folder "<base folder>files" itself.
CString FilesPath(const CString& name = CString());
