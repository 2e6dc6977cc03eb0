#pragma once
// The process-wide account of the cloud database (the service of CloudClient.h), built on first
// use and destroyed at exit: user, password, whether the cloud database is used and whether the
// row caches of its tables are written to disk, with the operations that store the account and
// write those caches. Both flags stay 0 until the application sets them; nothing here reads the
// stored account back.
//
// The accessor and Save belong to the user-interface thread; SaveTableCaches runs at shut-down
// (or on the thread of a cloud request). No lock.
#include <memory>

#include "platform/Collections.h"
#include "platform/CString.h"

class CWnd;

// What an application hands the account to copy all its cloud data to the local disk; this
// program has none. Released when the account is destroyed.
class CloudTransferHandler {
public:
    virtual ~CloudTransferHandler() = default;
    virtual bool Run(CWnd* parent) = 0;
};

class CloudAccount {
public:
    CloudAccount() = default;
    CloudAccount(const CloudAccount&) = delete;
    CloudAccount& operator=(const CloudAccount&) = delete;

    // Writes "clouduser" and "cloudpw" (each scrambled with a random seed) and "usecloud" into
    // section "GLOBAL" of the settings file (the default "data.ini" while settingsFile is
    // empty). A write that fails is ignored.
    void Save();
    // With useCloud and writeCaches set, writes the row cache file of every table of the
    // process-wide registry (SqlTable.h) except "files", in name order, and stops at the first
    // that cannot be made. True when none failed, and when there was nothing to write.
    bool SaveTableCaches();
    // False unless the cloud database client is logged in and a handler is set; otherwise the
    // pointer list is emptied and the handler's result returned.
    bool RunTransferHandler(CWnd* parent);

    CPtrArray pointers;              // emptied before the transfer handler runs
    CString settingsFile;            // empty: the default settings file
    CString user;
    CString password;                // plain in memory, scrambled when stored
    int useCloud = 0;                // stored as "usecloud"
    int writeCaches = 0;             // the row caches are written to disk
    std::unique_ptr<CloudTransferHandler> transferHandler;
};

CloudAccount& GetCloudAccount();
