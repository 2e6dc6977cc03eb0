#pragma once
// What the framework knows of the cloud database account's state: its storage limits, its
// usage (which the application's fill warning compares with the limits), lists and a table
// registry of its own. Nothing of this program fills them: the state starts cleared and stays
// so unless the application fills it. Built on first use (GetCloudState), destroyed at exit.
//
// The user-interface thread's; no lock.
#include "data/cloud/SqlTable.h"
#include "foundation/containers/ClassArray.h"
#include "foundation/containers/MyDWordArray.h"
#include "foundation/containers/MyStringArray.h"
#include "foundation/time/CDateTime.h"
#include "platform/Collections.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

// One time stamp of the state's list.
struct CTimeStamp {
    CDateTime time;
};
using TimeStampArray = Uni::BasicClassArrayT<CTimeStamp>;

class CloudState {
public:
    // All cleared, then Reset (which also drops the registry's built-in "files" table).
    CloudState();
    CloudState(const CloudState&) = delete;
    CloudState& operator=(const CloudState&) = delete;

    // Usage 0; the name list, the pointer list and the time stamps emptied; every table of the
    // registry deleted. The limits and the name stay.
    void Reset();

    ULONGLONG limitBytes[2] = {};    // storage limits
    DWORD limitCount = 0;
    CString name;
    ULONGLONG usedBytes[2] = {};     // current usage
    DWORD usedCount = 0;
    CMyStringArray names;
    CPtrArray pointers;
    CMyDWordArray idLists[2];
    TimeStampArray timeStamps;
    SqlTableRegistry tables;
};

CloudState& GetCloudState();
