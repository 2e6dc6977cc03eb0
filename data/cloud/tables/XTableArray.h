#pragma once
// XTableArray: the cloud table service's tables, one XTable per record type, found by name.
// Lookups search from the last table to the first, so that of two tables of one name the later
// one is found; a name that no table has gives the built-in empty table (no name, never open,
// set back to that state at every such lookup).
//
// OpenAll reads every table's cache file, announces the schemas to the drive and marks the tables
// whose cached rows match the drive's status as current; the others refresh on first use.
// ApplyLiveChange runs on the main window's thread for each change that the drive's live channel
// posts while the cloud table service is switched on.
#include <memory>

#include "data/cloud/tables/XTable.h"
#include "foundation/containers/ClassVector.h"
#include "platform/CString.h"

class DriveClient;
class XJsonValue;

class XTableArray : public KeyVector<CString, XTable> {
public:
    // client: the drive client of the announcement and of every table added; null for the
    // process-wide one.
    explicit XTableArray(DriveClient* client = nullptr) : m_client(client) {}

    // Takes the table, which then uses this array's drive client; returns its index.
    int AddTable(std::unique_ptr<XTable> table);

    // Position of the table of that name (exact comparison), -1 when there is none.
    int IndexOfTable(const CString& name) const { return IndexOfKey(name); }
    XTable& FindTable(const CString& name) { return FindByKey(name); }

    // Loads every table's cache file, then (online) announces the schemas of the tables that do
    // not skip it and takes each table's status from the answer. True offline without a request;
    // false when the announcement fails.
    bool OpenAll();
    // Applies the change to the table named by its "class"; false when "class" is empty or
    // names no table, or the table refuses the change.
    bool ApplyLiveChange(const XJsonValue& change);

    XTable& GetBuiltIn() const override;

private:
    DriveClient& Client() const;

    DriveClient* m_client;
};
