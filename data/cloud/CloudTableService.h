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
//
// The operations beyond the state live in service/: the connect loop and its reaction to a failed
// login (CloudConnect.cpp), the account's editing and storing (CloudAccountStore.cpp) and the
// transfer of the whole cloud content into local storage (CloudTransfer.cpp).
#include <atomic>
#include <memory>

#include "data/cloud/DriveClient.h"
#include "data/cloud/records/VarData3.h"
#include "data/cloud/tables/XTableArray.h"
#include "foundation/containers/ClassVector.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

class CWnd;
class CloudProgress;

class CloudTableService : public PtrArray<VarData3> {
public:
    static constexpr UINT kWrongLoginText = 29143;
    static constexpr UINT kTransferTitle = 29258;
    // The stored account: this key in this computer's section of the file in the data folder.
    static constexpr const char* kSettingsFile = "local.ini";
    static constexpr const char* kSettingsKey = "clouddrive";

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

    // The connect loop: Reset, then, while the switch is on, the login with the service's account
    // until it holds a token or the client went offline (HandleConnectError decides after each
    // failure); then one table per record type, in order, and OpenAll. True when the tables are
    // open, online or offline; offline, the offline bar is shown. False at once, without a
    // request, while the switch is off.
    bool ConnectTables();
    // After a failed login, by the client's last status: no answer (0, 501) asks to retry, start
    // offline (the client's offline flag set) or cancel; 401 and 404 say so and run the login
    // dialog (a changed account saved); any other status shows the drive's error. True: log in
    // again, or go on offline when the offline flag is set.
    bool HandleConnectError();
    // The login dialog on copies of switch, user and password; true when it ended with OK and
    // changed at least one of them, which the service then takes over. Nothing is written.
    // parent null: the main window.
    bool EditLogin(CWnd* parent);
    // Writes the stored account: UTF-8 JSON {"enabled","user","password"}, the password
    // scrambled. False only when the file could not be written.
    bool SaveSettings();
    // The whole cloud content copied into local storage under the progress dialog (TransferAll),
    // the live channel's messages dropped meanwhile. True when the transfer ran to its end; false
    // when cancelled and without a progress dialog. The dialog stands over the main window,
    // whatever parent is given.
    bool RunTransfer(CWnd* parent);
    // The progress dialog's operation (argument: the service), on its worker: the local records
    // of every record type removed, each type downloaded from its table while not cancelled (the
    // store's next id repaired after it), then every remote file of the product's folder that has
    // no local copy downloaded. 1 when finished, 0 when cancelled.
    static int TransferAll(void* service, CloudProgress* progress);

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
