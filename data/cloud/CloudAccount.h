#pragma once
// The process-wide account of the cloud database, built on first use. Its "usecloud" flag stays
// off until the cloud login is built, so the row caches of the cloud tables are never written.
class CloudAccount {
public:
    bool useCloud = false;
    bool cachesAllowed = false;

    // With "usecloud" on and cache writing allowed, writes the cache file of every registered
    // table except "files"; true when all were written. With the flag off it writes nothing: true.
    bool SaveTableCaches();
};

CloudAccount& GetCloudAccount();
